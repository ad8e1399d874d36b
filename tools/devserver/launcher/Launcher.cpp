/*
 * Starts a server process and ends it again. Start builds the settings as one JSON object, passes
 * them on through an inherited pipe or a file, forks, execs the binary and reads the port from the
 * child's first output line. Stop signals the child, reaps it and resets the port, the token and
 * the settings file. Start calls Stop both before a new run and on failures after the fork, so the
 * members describe one run at a time.
 */
#include "tools/devserver/launcher/Launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace devserver {

namespace {

std::string JsonText(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            // Bytes of 0x80 and up, such as UTF-8 sequences, pass unchanged: without the unsigned
            // cast in the test above, a signed char would make them negative and so below 0x20.
            out += c;
        }
    }
    return out + "\"";
}

std::string SettingsText(std::string_view passphrase, std::string_view iv, std::string_view token) {
    return "{\"passphrase\": " + JsonText(passphrase) + ", \"iv\": " + JsonText(iv) +
           ", \"control_token\": " + JsonText(token) + "}\n";
}

// 32 random bytes as hex; empty when the kernel has no random bytes to give.
std::string NewControlToken() {
    unsigned char bytes[32];
    // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from `done` until all 32 are there.
    std::size_t done = 0;
    while (done < sizeof bytes) {
        const ssize_t got = ::getrandom(bytes + done, sizeof bytes - done, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return {};
        done += static_cast<std::size_t>(got);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // High four bits first: 0xa7 becomes "a7", and 32 bytes make 64 characters.
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

// Created 0600, and set to 0600 if it existed, before a byte of the cipher is in it.
bool WriteSettings(const std::filesystem::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The mode given to open counts only for a file it creates, hence the fchmod before the write.
    // A short write is a failure too.
    const bool written =
        ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close comes first in the condition so that the descriptor is released even when the write
    // failed.
    return ::close(fd) == 0 && written;
}

// The first line the server prints, read until `timeout`.
std::string ReadAnnouncement(int fd, std::chrono::milliseconds timeout) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (line.find('\n') == std::string::npos) {
        // Measured anew on each pass, so output arriving in small pieces cannot stretch the total
        // wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero means that no write end is open any more, as when the child has exited; what came
        // so far is returned for the error text.
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    return line;
}

}  // namespace

engine::Result<int> Launcher::Start(const LaunchOptions& options) {
    using R = engine::Result<int>;
    Stop();
    // Set only after Stop, which deletes the earlier run's file and clears this path. From here
    // on, Stop deletes the new one.
    _settingsFile = options.settingsFile;
    const std::string binary = options.binary.string();
    if (::access(binary.c_str(), X_OK) != 0) {
        Stop();
        return R::Fail("no devserver binary at " + binary);
    }
    // The pipe's read end goes to the child; the settings are written into it at once
    // (far less than a pipe holds), so nothing waits on the child to read.
    int settingsPipe[2] = {-1, -1};
    std::vector<std::string> args = {binary, "--port", "0"};
    _controlToken = NewControlToken();
    if (_controlToken.empty()) {
        Stop();
        return R::Fail("no random bytes for the control token");
    }
    const std::string text = SettingsText(options.passphrase, options.iv, _controlToken);
    if (_settingsFile.empty()) {
        if (::pipe2(settingsPipe, O_CLOEXEC) != 0) return R::Fail("pipe failed");
        const bool written =
            ::write(settingsPipe[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(settingsPipe[1]);
        if (!written) {
            ::close(settingsPipe[0]);
            return R::Fail("cannot hand the settings to the devserver");
        }
        args.insert(args.end(), {"--settings-fd", std::to_string(settingsPipe[0])});
    } else {
        if (!WriteSettings(_settingsFile, text)) {
            Stop();
            return R::Fail("cannot write " + options.settingsFile.string());
        }
        args.insert(args.end(), {"--settings", _settingsFile.string()});
    }
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must not change or grow until the
    // exec.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        if (settingsPipe[0] >= 0) ::close(settingsPipe[0]);
        Stop();
        return R::Fail("pipe failed");
    }
    // Taken before the fork so the child can tell whether its parent died before the death signal
    // was set up; in that case no signal would come, and it exits.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out[0]);
        ::close(out[1]);
        if (settingsPipe[0] >= 0) ::close(settingsPipe[0]);
        Stop();
        return R::Fail("fork failed");
    }
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) _exit(127);
        ::dup2(out[1], STDOUT_FILENO);
        // Clears close-on-exec in the child's copy alone; the descriptor keeps the number given in
        // the arguments.
        if (settingsPipe[0] >= 0) ::fcntl(settingsPipe[0], F_SETFD, 0);  // kept across exec
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(out[1]);
    if (settingsPipe[0] >= 0) ::close(settingsPipe[0]);
    // Set before the announcement is read, so that Stop can end a child that fails to announce
    // itself.
    _pid = pid;
    const std::string line = ReadAnnouncement(out[0], options.timeout);
    ::close(out[0]);

    const std::string prefix = "listening 127.0.0.1:";
    // The newline is required because a line cut short could hold only the first digits of the
    // port.
    if (line.rfind(prefix, 0) != 0 || line.find('\n') == std::string::npos) {
        Stop();
        return R::Fail("devserver did not start: '" + line + "'");
    }
    const int port = std::atoi(line.c_str() + prefix.size());
    if (port <= 0) {
        Stop();
        return R::Fail("devserver announced no port: '" + line + "'");
    }
    _port = port;
    return port;
}

void Launcher::Stop(bool kill) {
    if (_pid > 0) {
        ::kill(_pid, kill ? SIGKILL : SIGTERM);
        int status = 0;
        bool reaped = false;
        // Polls up to 100 times, 20 ms apart, so about two seconds pass before SIGKILL and a
        // blocking wait.
        for (int i = 0; i < 100 && !reaped; ++i) {
            if (::waitpid(_pid, &status, WNOHANG) == _pid)
                reaped = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!reaped) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, &status, 0);
        }
        // Once reaped, the pid may be given to another process; a second Stop, such as the
        // destructor's, must not signal it.
        _pid = -1;
    }
    _port = 0;
    _controlToken.clear();
    if (!_settingsFile.empty()) {
        std::error_code ec;
        std::filesystem::remove(_settingsFile, ec);
        _settingsFile.clear();
    }
}

}  // namespace devserver
