#pragma once
// Command line and settings file of the devserver.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Faults.h"
#include "engine/base/Result.h"

namespace devserver {

struct Settings {
    unsigned short port = 0;  // 0 picks a free one
    // The envelope's cipher: 16 ASCII characters and 8 ASCII characters. Never logged.
    std::string passphrase;
    std::string iv;
    std::vector<std::pair<std::string, Fault>> faults;
    // The database accounts and sessions are kept in across runs; empty: in memory only.
    std::string stateFile;
    // A JSON state file of the earlier form, imported once into a new database.
    std::string importState;
    // How long a session lasts from its login, seconds.
    double sessionLifetime = 24 * 3600.0;
    // How long a request may take to arrive once its first byte has, seconds.
    unsigned requestReadLimit = 10;
    // Seeds the accounts' draws; none: a fresh seed each start.
    std::optional<std::uint64_t> seed;
    // Moves the server day's clock this many seconds from the real clock; it still runs
    // on real time, so a run can keep clear of midnight and its day change.
    std::int64_t dayClockOffset = 0;
    // What a "/__control" request must carry in its "X-Control-Token" header; empty:
    // the control endpoint refuses every request. Never logged.
    std::string controlToken;
};

// devserver [--port N] [--settings FILE | --settings-fd N] [--passphrase TEXT] [--iv TEXT] [--state FILE]
//           [--import-state FILE] [--session-lifetime SECONDS] [--request-read-limit SECONDS]
//           [--seed N] [--day-clock-offset SECONDS] [--control-token-file FILE]
//           [--fail KEY=MODE[:ARG]]...
// The settings file is JSON: {"passphrase": "...", "iv": "...", "control_token": "..."}; flags
// given after it override it.
engine::Result<Settings> ParseCommandLine(int argc, char** argv);
const char* Usage();

}  // namespace devserver
