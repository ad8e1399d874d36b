#pragma once
// What an account could have done in the time the server's own clock measured: one
// accounting of time per account (the stamp of its last accepted batch or one-shot),
// and the most an honest client could have gained in such a window, worked out from
// the same tables the client plays by. Every gain a client claims is bounded by these.
#include <cstdint>

#include "Accounts.h"
#include "State.h"

namespace devserver::allowance {

// The one slack every bound of time is given: network and flush timing can make a
// window look this much shorter than the play it carries.
inline constexpr double kTimingMargin = 1.5;
// A clear's fade-out runs on real time, so no game speed makes a stage shorter.
inline constexpr double kShortestClearSeconds = 0.5;
// The most stages one clear can advance: the jump boost's bonus on its eighth step,
// and the three stage-pass rolls (11, 5 and 1) all at once.
inline constexpr std::int64_t kLargestAdvance = 10 + 11 + 5 + 1;

// The server's clock (a test may stop it and move it on: "weapon_clock").
double Now(const State& state);
// Seconds since the account's last accepted batch or one-shot (before the first one:
// since its session began); never negative.
double WindowSeconds(const State& state, const Account& account);
// Stamps an accepted batch or one-shot with the server's clock.
void Stamp(const State& state, Account& account);

// The most stage entries (clears and restarts) `seconds` allow, with the margin; one
// straddling the window's start counts too.
std::int64_t Clears(double seconds);
// The last row of the stage table; stages never pass it.
std::int64_t LastStage();

// The account's gain multipliers: 1 plus what its equipped weapons and shop levels add.
struct Rates {
    double gold = 1;
    double soul = 1;
};

// The most a window can pay.
struct Gains {
    std::int64_t clears = 0;
    std::int64_t gold = 0;
    std::int64_t soul = 0;
};

// What `seconds` of play from stage `from` to stage `to` can pay at `rates`: every stage
// entry its first wave and its portal, every respawn a wave at the highest game speed,
// every skipped stage a clear's pay, each at the prices of stage `to` (prices only rise
// with the stage), and the offline rule's stages for the same time.
Gains Over(double seconds, std::int64_t from, std::int64_t to, const Rates& rates);

}  // namespace devserver::allowance
