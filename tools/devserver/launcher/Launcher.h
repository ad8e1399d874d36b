#pragma once
// Starts the devserver binary on a free port of 127.0.0.1 and stops it again. The
// envelope cipher is handed over through a pipe the server inherits (or, when asked,
// a settings file that only this user can read), never on the command line, with a
// control token made fresh for each start: only who started the server may control it.
// The server dies with the process that started it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace devserver {

struct LaunchOptions {
    std::filesystem::path binary;
    std::string passphrase;
    std::string iv;
    // Empty (the default): the settings go through an inherited pipe, so nothing of
    // the cipher is ever on the disk. Else written (mode 0600) before the start and
    // removed by Stop and by a failed start.
    std::filesystem::path settingsFile;
    // Follow "--port 0 --settings <file>" (or "--settings-fd N"), so they may override either.
    std::vector<std::string> extraArgs;
    // How long the server may take to announce its port.
    std::chrono::milliseconds timeout = std::chrono::seconds(10);
};

class Launcher {
public:
    Launcher() = default;
    ~Launcher() { Stop(); }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Stops any earlier run, then starts one; the announced port, or why it did not start.
    engine::Result<int> Start(const LaunchOptions& options);
    // SIGTERM, then SIGKILL after a grace period (`kill`: SIGKILL at once, as a crash
    // would end it); waits for the process.
    void Stop(bool kill = false);

    bool Running() const { return _pid > 0; }
    int Port() const { return _port; }
    pid_t Pid() const { return _pid; }
    // What "/__control" requests to this run must carry (the "X-Control-Token" header).
    const std::string& ControlToken() const { return _controlToken; }

private:
    pid_t _pid = -1;
    int _port = 0;
    std::string _controlToken;
    std::filesystem::path _settingsFile;
};

}  // namespace devserver
