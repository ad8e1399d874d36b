#pragma once
// What an account could have done in the time the server's own clock measured, worked
// out from the same tables the client plays by; every gain a client claims is bounded
// by it.
//
// One accounting of time per account: a period that begins where the account was last
// heard of before its current session (its last accepted batch, else the session's
// start), so the time between two sessions is in it, and sums what the account has
// claimed since. A request is taken only when the period's claims with its own fit what
// the whole period allows: a batch that arrives late (a flush held up by a pause) uses
// only what it carries, and leaves the rest of the time to the batches after it.
#include <cstdint>

#include "Accounts.h"
#include "State.h"

namespace devserver::allowance {

// The one slack every bound of time is given: network and flush timing can make a
// window look this much shorter than the play it carries.
inline constexpr double kTimingMargin = 1.5;
// A clear's fade-out runs on real time, so no game speed makes a stage shorter.
inline constexpr double kShortestClearSeconds = 0.5;
// What a clear advances: one stage, 10, 5 and 1 more on each of the three stage-pass rolls
// that succeeds, and 10 more when the jump boost's roll on every eighth clear of its gauge
// succeeds. A jump never passes the best stage, which a clear raises by one at most.
inline constexpr std::int64_t kPass10 = 10;
inline constexpr std::int64_t kPass5 = 5;
inline constexpr std::int64_t kPass1 = 1;
inline constexpr std::int64_t kJumpBonus = 10;
inline constexpr std::int64_t kJumpGauge = 8;

// The most successes `rolls` rolls at `chance` can honestly give: the expected count with
// the timing margin over it, four deviations and one more; none at a chance of 0, every
// roll at 1. The client rolls these chances and the server cannot see the rolls, so a
// count is refused only where no honest run of luck reaches it.
std::int64_t MostSuccesses(double chance, std::int64_t rolls);

// The server's clock (a test may stop it and move it on: "weapon_clock").
double Now(const State& state);
// Tells the account's sessions apart (a new login, a new value), without keeping its token.
std::uint64_t SessionOf(const Account& account);

// The account's own gain multipliers and advance chances, as its client computes them:
// gold and soul 1 plus what its equipped weapons' passives and functional-shop levels add; the stage-pass
// chances its functional-shop levels give; the jump boost's chance its equipped weapons' jumping abilities
// give.
struct Rates {
    double gold = 1;
    double soul = 1;
    double pass1 = 0, pass5 = 0, pass10 = 0;
    double jump = 0;
    // Each the higher of the two: a period is bounded by the most the account held in it.
    Rates Max(const Rates& other) const;
};

// The account's accounting period and its claims so far.
struct Period {
    double since = 0;
    std::int64_t stages = 0;  // stages added
    std::int64_t gold = 0;    // gold gained (spending added back)
    std::int64_t soul = 0;    // soul dropped
    std::int64_t top = 1;     // the highest stage reached
    std::int64_t best = 1;    // the best stage when the period began
    Rates rates;              // the most the account held in the period
};
// The period as it stands; a new one, from the account's best stage `best`, when the
// account logged in since its last claim.
Period PeriodOf(const State& state, const Account& account, std::int64_t best);
// Keeps the period with an accepted request's claims in it.
void Keep(const State& state, Account& account, const Period& period);
// Seconds from the period's start to now; never negative.
double Seconds(const State& state, const Period& period);

// The most stage entries (clears and restarts) `seconds` allow, with the margin; one
// straddling the period's start counts too.
std::int64_t Clears(double seconds);
// The last row of the stage table; stages never pass it.
std::int64_t LastStage();

// The most a period can hold.
struct Gains {
    std::int64_t clears = 0;
    std::int64_t stages = 0;  // its clears' advance and the offline rule's stages
    std::int64_t gold = 0;
    std::int64_t soul = 0;
};

// What `seconds` of play that added `stages` stages, none past `top`, can pay at `rates`:
// every stage entry its first wave and its portal, every respawn a wave at the highest
// game speed, every stage added a clear's pay, each at the prices of stage `top` (prices
// only rise with the stage), and the offline rule's stages for the same time. Its clears
// advance by the jumps the account's chances can give.
Gains Over(double seconds, std::int64_t stages, std::int64_t top, const Rates& rates);

}  // namespace devserver::allowance
