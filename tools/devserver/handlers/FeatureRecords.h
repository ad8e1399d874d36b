#pragma once
// The feature records that "/get_player" repeats, read from the same place as their own commands.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Accounts.h"

namespace devserver {

class WeaponModel;

// WeaponModel.h: the weapons, currencies, stage, maker stock and boost times, which
// "/get_weapon" and "/get_player" both send; features that pay or grant go through it.
bool NewUserEventDone(Account& account);  // Events.cpp
Json LabShopItem(Account& account);       // Lab.cpp: the "lab_shop_item" object
// Lab.cpp: what the account's laboratory levels add, as the client applies them level by
// level: board maximum, seconds off the make period, stock maximum, make-level and
// double-merge chances.
struct LabRise {
    std::int32_t board = 0, stock = 0;
    double periodCut = 0;
    std::array<double, 7> normalChances{};
    std::array<double, 8> doubleMergeChances{};
};
LabRise LabRises(Account& account);
// Lab.cpp: "lab_level_gem" or "lab_level_obsidian" ("gem", "obsidian"): [{data_table_id, current_level}].
Json LabLevels(Account& account, const char* list);
// Boosts.cpp: the "shop_functionality_level" array, [{data_table_id, current_level}].
Json ShopFunctionalityLevels(Account& account);
// Boosts.cpp: what the account's functional shop levels of one `_type` add (level x the
// row's `_shop_params[1]`, summed over its rows).
double ShopFunctionalityRise(const Account& account, std::int64_t type);
// Boosts.cpp: the same for the whole-number parameter (`_shop_param_int`).
std::int64_t ShopFunctionalityIntRise(const Account& account, std::int64_t type);
Json RelicCollection(Account& account);  // Relics.cpp: the "collection_relic" array
// Relics.cpp: the account's relic record (made on first use), and a new relic onto a copy of
// it: the next id, whole, unequipped, no random options; its kind goes into the book.
nlohmann::json& RelicRecordOf(Account& account);
Json AddNewRelic(nlohmann::json& record, std::int64_t dataKey, std::int64_t optionGrade);
// ShopExchange.cpp: the free boxes' record, "honor_free_at" and "crystal_sword_1_free_at" (Unix s).
nlohmann::json& ShopExchangeRecord(Account& account);
// Relics.cpp: "relic_slot_max", "relics" and "collection_relic", as the downloads send them.
Json RelicState(Account& account);
// Relics.cpp: a new relic of the account (no options, unequipped), as the downloads send it.
Json AddNewRelic(Account& account, std::int64_t dataKey, std::int64_t optionGrade);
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
// Events.cpp: "tb_event", the events a control added before the model's own.
Json EventList(State& state, Account& account, const WeaponModel& model);
// Events.cpp and Attendance.cpp: the server day counted as a login day of the running
// seven-day event and of attendance; a day already counted is left alone.
void CountSevenDay(State& state, Account& account);
void CountAttendanceDay(State& state, Account& account);
// Events.cpp: payment-event points of a store credit; each step newly reached is mailed.
void AddPaymentPoints(State& state, Account& account, std::int64_t points);
// Store.cpp: the daily goods of bought packages due by today become mails.
void DeliverStoreDailies(State& state, Account& account);
// Store.cpp: "inapp", "pension", "pakage_limited", "player.is_fan" and
// "player_etc.is_no_ads" of the player download, from the account's purchases.
void AddStoreState(State& state, Account& account, Json& body);

// Guild.cpp: the guild points of an ego merge of normal index 9 to 11, to the member and its
// guild, within the day's cap.
void AddGuildMergePoints(State& state, Account& account, std::int32_t norIndex);

// Exhibitions.cpp: "exhibition" and "exhibition_slot" of the account, as the downloads send them.
Json ExhibitionState(Account& account);
// Exhibitions.cpp: the exhibitions whose opening stage a current stage change from `stageBefore`
// to `stageAfter` passed (upward) become refreshable.
void DiscoverExhibitions(Account& account, std::int64_t stageBefore, std::int64_t stageAfter);

// OtherPlayers.cpp: the account's player record as another player's fight reads it
// ("player_info", "collection_reward", "weapons", "abilities", "relics", "skins",
// "skin_formation"); the league, the knockout and the co-op partner all send this one.
Json OtherPlayerRecord(State& state, Account& account);

// Mine.cpp, Maze.cpp: one ticket more from a watched video, past the maximum if need be.
void AddMineTicket(State& state, Account& account);
// Mine.cpp: whether no reward of the finished ranking day waits ("is_take_mine_reward").
bool MineRankingRewardTaken(State& state, Account& account);
void AddMazeTicket(Account& account);
// Ads.cpp: "player_ad" of the player download, from the account's video cool-downs.
Json PlayerAdState(State& state, Account& account);
// Ads.cpp: uses up an unused completion of a watched video with the custom data
// "speed_up" received in the last ten minutes; false when there is none.
bool TakeSpeedUpView(State& state, Account& account);
// Knockout.cpp: "knockoutstageinfo", "knockoutstages" and "knockoutstagerank" of the player
// download, while the tournament is open to the account.
void AddKnockoutKeys(State& state, Account& account, Json& body);
// Infinity.cpp: the daily info "/get_player" and "/get_infinity" send; a watched video's
// extra ticket; the best stage reached (the hard mission's record).
Json InfinityDailyInfo(State& state, Account& account);
void AddInfinityTicket(State& state, Account& account);
std::int64_t InfinityBestStage(const Account& account);

}  // namespace devserver
