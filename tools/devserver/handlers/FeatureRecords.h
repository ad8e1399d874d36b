#pragma once
// The feature records that "/get_player" repeats, read from the same place as their own commands.
#include <optional>

#include "Accounts.h"

namespace devserver {

// WeaponModel.h: the weapons, currencies, stage, maker stock and boost times, which
// "/get_weapon" and "/get_player" both send; features that pay or grant go through it.
bool NewUserEventDone(Account& account);  // Events.cpp
Json LabShopItem(Account& account);       // Lab.cpp: the "lab_shop_item" object
Json RelicCollection(Account& account);   // Relics.cpp: the "collection_relic" array
// Relics.cpp: "relic_slot_max", "relics" and "collection_relic", as the downloads send them.
Json RelicState(Account& account);
// Skins.cpp: "myskins", "skin_info" and "myskinformation", as the player download sends them.
Json SkinState(Account& account);
// Relics.cpp: the best reinforce level the account's relics reached, or hold.
std::int64_t RelicBestReinforce(Account& account);
// ContentsLock.cpp: the "contents_lock" and "contents_lock_reward" arrays.
Json ContentsLockList(Account& account);
Json ContentsLockRewardList(Account& account);
// StageRewards.cpp: "next_best_stage_reward_id" and "next_accum_stage_reward_id" into "stage".
void AddStageRewardIds(Account& account, Json& stage);
// StageRanking.cpp: the "ranking_reward" object, whether the day's rewards were taken.
Json RankingRewardTaken(State& state, Account& account);
// Equip.cpp: the guide missions' "missions" array and whether they are graduated.
Json GuideMissionList(Account& account);
bool GuideMissionsGraduated(Account& account);
// Player.cpp: a value of "tb_db_global" as the account's player download sends it; none
// for an id it does not send.
std::optional<std::int64_t> ServerValue(Account& account, std::int32_t id);
// Player.cpp: a mail with one reward into the account's mailbox record, listed by "/get_mail".
void AddMail(Account& account, std::string title, std::string msg, std::int32_t itemId, std::int64_t count);

}  // namespace devserver
