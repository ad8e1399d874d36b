#include "Faults.h"

#include <charconv>

namespace devserver {

using engine::Result;

namespace {

std::optional<int> ToInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Fault> Faults::Take(std::string_view key) {
    auto it = _faults.find(key);
    if (it == _faults.end()) it = _faults.find("*");
    if (it == _faults.end()) return std::nullopt;
    Fault f = it->second;
    if (it->second.remaining > 0 && --it->second.remaining == 0) _faults.erase(it);
    return f;
}

Result<Fault> Faults::Make(std::string_view mode, std::string_view argument) {
    Fault f;
    if (mode == "status" || mode == "999" || mode == "game_status") {
        auto status = mode == "999" ? std::optional<int>(999) : ToInt(argument);
        if (!status) return Result<Fault>::Fail(std::string(mode) + " needs a whole number");
        const bool http = mode != "game_status" && *status >= 100 && *status <= 999;
        f.mode = http ? Fault::Mode::Status : Fault::Mode::GameStatus;
        f.status = *status;
    } else if (mode == "drop") {
        f.mode = Fault::Mode::Drop;
    } else if (mode == "drop_reply") {
        f.mode = Fault::Mode::DropReply;
    } else if (mode == "delay") {
        auto ms = ToInt(argument);
        if (!ms || *ms < 0 || *ms > 600'000)
            return Result<Fault>::Fail("delay needs milliseconds from 0 to 600000");
        f.mode = Fault::Mode::Delay;
        f.delayMs = *ms;
    } else if (mode == "non_json") {
        f.mode = Fault::Mode::NonJson;
    } else {
        return Result<Fault>::Fail("unknown fault mode '" + std::string(mode) +
                                   "' (status, game_status, 999, drop, drop_reply, delay, non_json)");
    }
    return f;
}

Result<std::pair<std::string, Fault>> Faults::Parse(std::string_view text) {
    using R = Result<std::pair<std::string, Fault>>;
    size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return R::Fail("fault must be KEY=MODE[:ARG]: " + std::string(text));
    std::string_view rest = text.substr(eq + 1);
    size_t colon = rest.find(':');
    auto fault = Make(rest.substr(0, colon), colon == std::string_view::npos ? "" : rest.substr(colon + 1));
    if (!fault) return R::Fail(fault.error());
    return std::pair<std::string, Fault>{std::string(text.substr(0, eq)), *fault};
}

}  // namespace devserver
