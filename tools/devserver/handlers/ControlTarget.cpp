// Also the server-day clock's control:
//   server_day   remain=seconds (1 to 86400) stops the clock with that much of the current
//                day left; advance=seconds (0 to 86400) stops it and moves it on; run=1
//                lets it run on real time again, moved by --day-clock-offset as at the start
#include "ControlTarget.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "State.h"

namespace devserver {

namespace {

// Gives control handlers their parsed form fields and target account, and other handlers one
// shared day clock. The day readings go through DayClock, which returns the stopped value held in
// State if there is one and otherwise system time plus the configured offset. The "server_day"
// action sets or clears that stopped value, so a change shows in the next reading of the day
// number, the remaining seconds and the clock alike. The form parsers accept a field only when the
// whole text is consumed, but they differ in how they report a bad one.
constexpr double kDay = 86400;

double DayClock(const State& state) {
    // A stopped value already contains the offset, because it was computed from an earlier
    // DayClock reading; adding the offset here would count it twice.
    if (state.stoppedDayClock) return *state.stoppedDayClock;
    using namespace std::chrono;
    return std::floor(duration<double>(system_clock::now().time_since_epoch()).count()) +
           state.dayClockOffset;
}

// Leaves `bad` untouched on success or absence, so one flag can collect the result of several
// calls.
std::optional<double> Seconds(const engine::net::FormFields& form, const char* name, bool& bad) {
    const std::string* text = engine::net::FindField(form, name);
    if (!text) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || ec != std::errc() || end != text->data() + text->size()) {
        bad = true;
        return std::nullopt;
    }
    return static_cast<double>(value);
}

Reply ServerDayControl(State& state, const engine::net::FormFields& form) {
    // The presence of "run" is enough, its value is not read, and it wins over the other two
    // fields. Dropping the stopped value also drops every earlier "advance".
    if (engine::net::FindField(form, "run")) {
        state.stoppedDayClock.reset();
        return StatusReply(1);
    }
    bool bad = false;
    const auto remain = Seconds(form, "remain", bad);
    const auto advance = Seconds(form, "advance", bad);
    const double now = DayClock(state);
    if (!bad && remain && *remain >= 1 && *remain <= kDay) {
        // Midnight of the current day plus the part already used: on day 20000, remain=100 gives
        // 1728000000 + 86400 - 100 = 1728086300. This stays within the same day, so it may turn
        // the clock back; remain=86400 lands on its midnight.
        state.stoppedDayClock = std::floor(now / kDay) * kDay + kDay - *remain;
        return StatusReply(1);
    }
    if (!bad && !remain && advance && *advance >= 0 && *advance <= kDay) {
        // Repeated calls add up, since `now` is then the stopped value; advance=0 just freezes the
        // clock.
        state.stoppedDayClock = now + *advance;
        return StatusReply(1);
    }
    return Reply::Error(400,
                        "server_day: needs \"remain\" (1 to 86400), \"advance\" (0 to 86400) or \"run\"");
}

ControlAction serverDay{"server_day", &ServerDayControl};

}  // namespace

std::int64_t ServerDay(State& state) {
    return static_cast<std::int64_t>(std::floor(DayClock(state) / kDay));
}

// At midnight this is 86400, and one second before the next midnight it is 1.
std::int64_t RemainOfServerDay(State& state) {
    const double now = DayClock(state);
    return static_cast<std::int64_t>(kDay - (now - std::floor(now / kDay) * kDay));
}

double DayClockNow(State& state) {
    return DayClock(state);
}

std::int64_t DayClockSeconds(State& state) {
    return static_cast<std::int64_t>(DayClock(state));
}

// A non-empty "device_id" wins when both fields are given. `refused` is filled on each path that
// returns null, so callers may dereference it after a null check.
Account* ControlTarget(State& state, const engine::net::FormFields& form, std::optional<Reply>& refused) {
    Accounts& accounts = Accounts::Of(state);
    if (const std::string* device = engine::net::FindField(form, "device_id"); device && !device->empty())
        return &accounts.ForDevice(*device);
    if (const std::string* id = engine::net::FindField(form, "player_id")) {
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(id->data(), id->data() + id->size(), value);
        if (ec == std::errc() && end == id->data() + id->size())
            if (Account* a = accounts.ById(value)) return a;
        refused = Reply::Error(400, "no account with player_id " + *id);
        return nullptr;
    }
    refused = Reply::Error(400, "needs \"device_id\" or \"player_id\"");
    return nullptr;
}

// On a malformed field a value still comes back, for "12x" the 12, so callers must check `bad`
// before using it.
std::optional<std::int64_t> ControlInt(const engine::net::FormFields& form, const char* name, bool& bad) {
    const std::string* text = engine::net::FindField(form, name);
    if (!text) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || ec != std::errc() || end != text->data() + text->size()) bad = true;
    return value;
}

std::optional<double> ControlNumber(const engine::net::FormFields& form, const char* name, bool& bad) {
    const std::string* text = engine::net::FindField(form, name);
    if (!text) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars also reads "inf" and "nan" as doubles, hence the finite check.
    if (text->empty() || ec != std::errc() || end != text->data() + text->size() || !std::isfinite(value)) {
        bad = true;
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ControlFlag(const engine::net::FormFields& form, const char* name) {
    const std::string* text = engine::net::FindField(form, name);
    if (!text) return std::nullopt;
    if (*text == "1") return true;
    if (*text == "0") return false;
    return std::nullopt;
}

// Here an empty result means a bad field, not an absent one. `fallback` is not checked against the
// range, so a caller can pass a value outside it to recognise absence.
std::optional<std::int64_t> ControlWhole(const engine::net::FormFields& form, const char* name,
                                         std::int64_t fallback, std::int64_t min, std::int64_t max) {
    const std::string* text = engine::net::FindField(form, name);
    if (!text) return fallback;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || ec != std::errc() || end != text->data() + text->size() || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

bool IsBlocked(Account& account) {
    return FeatureRecord(account, "player").value("blocked", false);
}

}  // namespace devserver
