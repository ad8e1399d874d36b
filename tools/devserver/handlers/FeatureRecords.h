#pragma once
// The feature records that "/get_player" repeats, read from the same place as their own commands.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Accounts.h"

namespace devserver {

// WeaponModel.h: the weapons, currencies, stage, maker stock and boost times, which
// "/get_weapon" and "/get_player" both send; features that pay or grant go through it.
bool NewUserEventDone(Account& account);  // Events.cpp
Json LabShopItem(Account& account);       // Lab.cpp: the "lab_shop_item" object
// Boosts.cpp: the "shop_functionality_level" array, [{data_table_id, current_level}].
Json ShopFunctionalityLevels(Account& account);
// Boosts.cpp: what the account's functional shop levels of one `_type` add (level x the
// row's `_shop_params[1]`, summed over its rows).
double ShopFunctionalityRise(const Account& account, std::int64_t type);
Json RelicCollection(Account& account);  // Relics.cpp: the "collection_relic" array
// Relics.cpp: "relic_slot_max", "relics" and "collection_relic", as the downloads send them.
Json RelicState(Account& account);
// Skins.cpp: "myskins", "skin_info" and "myskinformation", as the player download sends them.
Json SkinState(Account& account);
// Skins.cpp: the account's skin record, and a skin onto it (new, or its draw exp on an owned
// one) as the draw replies list it.
nlohmann::json& SkinRecord(Account& account);
Json AddSkin(nlohmann::json& record, std::int64_t key);
// Relics.cpp: the best reinforce level the account's relics reached, or hold.
std::int64_t RelicBestReinforce(Account& account);
// ContentsLock.cpp: the "contents_lock" and "contents_lock_reward" arrays.
Json ContentsLockList(Account& account);
Json ContentsLockRewardList(Account& account);
// StageRewards.cpp: "next_best_stage_reward_id" and "next_accum_stage_reward_id" into "stage".
void AddStageRewardIds(Account& account, Json& stage);
// StageRanking.cpp: the "ranking_reward" object, whether the day's rewards were taken.
Json RankingRewardTaken(State& state, Account& account);
// ContentsLock.cpp: a content opened by a mission's reward (its reward flag kept).
void UnlockContent(Account& account, std::int64_t id);
// Channel.cpp: a value of the remote configuration; none for a name it does not have.
std::optional<std::string> ChannelConfigValue(State& state, const std::string& name);
// Missions.cpp: the four keys of the player download ("missions", "mission_hard",
// "mission_graduation", "mission_hard_graduation"); the download also starts the
// beginner maker of an account without ego weapons.
void AddMissionKeys(State& state, Account& account, Json& body);
// Missions.cpp: whether the guide missions are as far as `key` (complete) or graduated.
bool GuideMissionDone(Account& account, std::int64_t key);
// Missions.cpp: the beginner maker ends with the first ego merge.
void EndBeginnerMaker(Account& account);
bool BeginnerMaker(Account& account);
// Player.cpp: a value of "tb_db_global" as the account's player download sends it; none
// for an id it does not send.
std::optional<std::int64_t> ServerValue(Account& account, std::int32_t id);
// Tutorial.cpp: the "player_tutorial" object, and one track's counter ("main" ... "relic").
Json TutorialObject(Account& account);
std::int64_t TutorialCounter(Account& account, const char* track);
// Roulette.cpp: the "roulette" object of the state reply and the player download.
Json RouletteState(State& state, Account& account);
// Mail.cpp: a mail of up to five rewards, (item type, count), into the account's mailbox,
// for a week; every feature that mails goods calls it.
void AddMail(State& state, Account& account, std::string title, std::string msg,
             const std::vector<std::pair<std::int32_t, std::int64_t>>& items);

}  // namespace devserver
