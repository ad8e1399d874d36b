#pragma once
// The account a control action names: "device_id" (made on first use, so a test can
// prepare an account before its first login) or "player_id" (must exist).
#include <optional>

#include "Accounts.h"

namespace devserver {

// The account, or the refusal (HTTP 400) when the form names none.
Account* ControlTarget(State& state, const engine::net::FormFields& form, std::optional<Reply>& refused);

// The form's "name" as a whole number; none when absent, and `bad` set when it is no number.
std::optional<std::int64_t> ControlInt(const engine::net::FormFields& form, const char* name, bool& bad);

// The form's "name" as a finite number (a decimal point allowed); none when absent, and
// `bad` set when it is anything else.
std::optional<double> ControlNumber(const engine::net::FormFields& form, const char* name, bool& bad);

// The form's "name" as 0 or 1; none when absent or anything else.
std::optional<bool> ControlFlag(const engine::net::FormFields& form, const char* name);

// The form's "name" as a whole number within [min, max]; `fallback` when absent, none
// when it is anything else.
std::optional<std::int64_t> ControlWhole(const engine::net::FormFields& form, const char* name,
                                         std::int64_t fallback, std::int64_t min, std::int64_t max);

// The server day (days start at midnight UTC of the day clock, which "server_day" may
// stop and set): its number and the whole seconds left of it, 1 to 86400.
std::int64_t ServerDay(State& state);
std::int64_t RemainOfServerDay(State& state);
// The day clock itself, whole Unix seconds: for waits that "server_day" may move on.
std::int64_t DayClockSeconds(State& state);
// The same with its fraction, for spans shorter than a second.
double DayClockNow(State& state);

// Whether the account was blocked ("account_blocked"): its sync and player download say so.
bool IsBlocked(Account& account);

}  // namespace devserver
