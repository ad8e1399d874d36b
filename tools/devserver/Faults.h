#pragma once
// Failures the server is told to produce, by command ("cmd" or plain path) or "*" for all.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace devserver {

struct Fault {
    // Drop: the request is never served; DropReply: it is served, then its answer lost.
    enum class Mode { Status, GameStatus, Drop, DropReply, Delay, NonJson };
    Mode mode = Mode::Status;
    int status = 500;    // Status: the HTTP status sent (999 included); GameStatus: the reply's "status"
    int delayMs = 0;     // Delay: then the request is served normally
    int remaining = -1;  // how many requests it hits; -1 until cleared
};

class Faults {
public:
    void Set(std::string key, Fault fault) { _faults[std::move(key)] = fault; }
    void Clear() { _faults.clear(); }
    // The fault for this command (or "*"), counting one use.
    std::optional<Fault> Take(std::string_view key);

    // "KEY=status:503", "KEY=999", "KEY=drop", "KEY=drop_reply", "KEY=delay:1500", "KEY=non_json".
    // A "status" outside 100 to 999 (-3, 0, 1000) and every "game_status" is no HTTP
    // failure but HTTP 200 with the body {"status": N}.
    static engine::Result<std::pair<std::string, Fault>> Parse(std::string_view text);
    static engine::Result<Fault> Make(std::string_view mode, std::string_view argument);

private:
    std::map<std::string, Fault, std::less<>> _faults;
};

}  // namespace devserver
