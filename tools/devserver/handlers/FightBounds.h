#pragma once
// The fight ceiling: what a line-up could have done in a fight, so a mode's handler can
// refuse a fight result the account's own team could not have reached. Every mode that
// takes a fight's outcome from the client (league, knockout, mine, maze, co-op) bounds it
// here.
//
// The team is built from a player record (OtherPlayerRecord's shape) by the same stat
// rule the client builds its heroes with: the ego row at the weapon's level and
// reinforce, collection levels, passives, relic and relic-set options, skin options,
// the skins' HP bonus and the abilities' critical-damage bonus. Its figures:
//   H  the team's maximum HP, the sum of its weapons' maximum HP;
//   D  the most damage per second of game time it can deal: for each weapon, its attack
//      times its largest skill or critical factor and its damage rates, over its shortest
//      attack interval;
//   S  the account's fastest game speed (global value 101421's `_value2` under the
//      account's functional-shop rises), never below 1.
// Only kFightSlack is allowed on top: a damage claim over t real seconds may reach
// kFightSlack x D x S x t, and a win over a team of maximum HP H' takes at least
// H' / (kFightSlack x D x S) real seconds.
//
// Typical use in a handler:
//   const FightTeam mine = FightTeamOf(state, account, {.countGoldLevel = true, .pvp = true});
//   if (!DamageClaimFits(mine, claimedDamage, elapsedSeconds)) -> refuse, change nothing
//   const FightTeam theirs = FightTeamOfRecord(enemyRecord, {.accountLevel = mine.accountLevel}, 1);
//   if (win && !WinFits(mine, theirs.maxHp, elapsedSeconds)) -> refuse
//
// Control action (POST /__control, device_id or player_id; a refusal is HTTP 400):
//   fight_bounds [gold=0|1 (0: soul levels only, as another player's snapshot counts)]
//                [pvp=0|1 (0)] [damage=D seconds=T] [enemy_hp=H seconds=T]
//     -> {"status": 1, "max_hp", "damage_per_second", "game_speed", "account_level",
//         "weapons": [{"weapon_key", "max_hp", "att", "att_speed", "cri_dmg_rate",
//                      "damage_per_second"}],
//         "most_damage" and "damage_fits" (with damage), "shortest_win" and "win_fits"
//         (with enemy_hp)}
#include <cstdint>
#include <vector>

#include "Accounts.h"

namespace devserver {

inline constexpr double kFightSlack = 1.5;

// How the record's weapons count.
struct FightRule {
    // The player's own heroes count gold and soul levels; another player's snapshot
    // counts soul levels only.
    bool countGoldLevel = false;
    // The level the account-level options multiply by: the fighting device's account.
    std::int64_t accountLevel = 1;
    // League fights: the league's damage rate and the largest attack penalty count.
    bool pvp = false;
};

struct FightWeapon {
    std::int32_t key = 0;
    std::int64_t maxHp = 0;
    std::int64_t att = 0;
    float attSpeed = 0;
    float criDmgRate = 0;
    double damagePerSecond = 0;
};

struct FightTeam {
    std::vector<FightWeapon> weapons;  // in line-up order
    std::int64_t maxHp = 0;            // H
    double damagePerSecond = 0;        // D, per second of game time
    double gameSpeed = 1;              // S
    std::int64_t accountLevel = 1;
};

// The team of a player record with the given game speed (at least 1).
FightTeam FightTeamOfRecord(const Json& record, const FightRule& rule, double gameSpeed);
// The account's own team, its level and its fastest game speed; `rule.accountLevel` is
// replaced by the account's own.
FightTeam FightTeamOf(State& state, Account& account, FightRule rule);
// S of an account.
double FastestGameSpeed(const Account& account);

// kFightSlack x D x S x t.
double MostDamage(const FightTeam& team, double seconds);
// A claim of `damage` over `seconds` real seconds (negative values never fit).
bool DamageClaimFits(const FightTeam& team, double damage, double seconds);
// H' / (kFightSlack x D x S); infinite when the team deals no damage.
double ShortestWin(const FightTeam& winner, std::int64_t loserMaxHp);
bool WinFits(const FightTeam& winner, std::int64_t loserMaxHp, double seconds);

}  // namespace devserver
