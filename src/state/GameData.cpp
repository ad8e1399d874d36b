/*
 * Holds one player's account in memory, resets it, runs its countdowns, answers questions about it
 * and credits rewards to it. Tick and Tick_Slow do nothing until Init has run, and each measures
 * elapsed real time from its own timestamp. Tick_Slow does most of the work: it lets Tick_Date
 * turn the day and week over, counts the account's timers down, passes the same step to the
 * feature objects, saves, and asks the server for whatever has run out. Flags and retry timers
 * kept beside the data stop a request from being repeated while one is pending. Rewards arrive
 * through TakeGrantedReward or TakeReward, which change balances directly or go through the
 * feature objects.
 */
#include "state/GameData.h"

#include <algorithm>
#include <limits>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Algo.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/tween/Tween.h"
#include "guild/BlockedUserInChat.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "modes/infinity/InfinityData.h"
#include "modes/maze/MazeData.h"
#include "modes/mine/MineData.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "progression/ExhibitionData.h"
#include "pvp/PVPData.h"
#include "quests/Attendance.h"
#include "quests/ContentsLockData.h"
#include "quests/MailData.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "relics/RelicData.h"
#include "relics/WeaponAbilityData.h"
#include "state/GameDataTables.h"
#include "state/SyncData.h"
#include "tables/TableEnumData.h"
#include "tables/_101_global_value.h"
#include "tables/_105_stage.h"
#include "tables/_137_Skins.h"
#include "tutorial/TutorialData.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponManager.h"

namespace {

constexpr int32_t kStagesPerLevelKey = 101076;
constexpr int32_t kLastStageKey = 101428;
constexpr int32_t kInfinityKeyAdsKey = 1010955;
constexpr double kDay = 86400.0;
constexpr double kWeek = 604800.0;
// This and the next limit are compared with the seconds left in the day, so they mark moments
// after the turnover: 86400 - 85800 is 600 seconds in, and 86400 - 82700 is 3700 seconds in.
constexpr double kAskRankingBelow = 85800.0;
constexpr double kForceGuildBelow = 82700.0;
constexpr double kKeepAliveSeconds = 300.0;
constexpr double kEventSevenRetry = 3600.0;
constexpr double kAttendanceRetryFirst = 60.0;
constexpr double kAttendanceRetryMost = 600.0;

// A missing row reads as 0, so callers must cope with that value: RefreshAccountLevel checks it
// before dividing, and GetLastStage then returns no more than 0.
int32_t GlobalInt(int32_t key) {
    const auto* row = _101_global_value::GetItem(key);
    return row ? static_cast<int32_t>(row->_value1) : 0;
}

double Now() {
    return engine::Time::realtimeSinceStartup();
}

// Stops at exactly 0, so 5 seconds left with a step of 7 gives 0, not -2. Use it for timers where
// the overshoot has no meaning; the daily and weekly timers keep theirs.
void CountDownToZero(double& t, double dt) {
    t = t - dt < 0 ? 0 : t - dt;
}

}  // namespace

GameData::GameData()
    : _attendance(std::make_unique<Attendance>()),
      _tutorialData(std::make_unique<TutorialData>()),
      _syncData(std::make_unique<SyncData>()),
      _questData(std::make_unique<QuestData>()),
      _abilityData(std::make_unique<AbilityData>()),
      _weaponData(std::make_unique<WeaponData>()),
      _weaponAbilityData(std::make_unique<WeaponAbilityData>()),
      _relicData(std::make_unique<RelicData>()),
      _exhibitionData(std::make_unique<ExhibitionData>()),
      _mazeData(std::make_unique<MazeData>()),
      _mineData(std::make_unique<MineData>()),
      _pvpData(std::make_unique<PVPData>()),
      _mailData(std::make_unique<MailData>()),
      _contentsLockData(std::make_unique<ContentsLockData>()),
      _missionData(std::make_unique<MissionData>()),
      _infinityData(std::make_unique<InfinityData>()),
      _guildData(std::make_unique<GuildData>()),
      _blockedUserInChat(std::make_unique<BlockedUserInChat>()) {
    _firstLogin = engine::time::NowLocal();
    // SyncData receives a pointer to this object, so the call waits for the constructor body, when
    // all the feature objects exist.
    _syncData->Init(this);
}

// Defined here because the header only forward-declares the feature classes, and unique_ptr needs
// the complete types to delete them.
GameData::~GameData() = default;

// ResetAccount assigns into this object and does not replace the pointer, so a reference taken
// here still refers to the live record after a reset.
Attendance& GameData::pAttendance() {
    return *_attendance;
}
TutorialData& GameData::pTutorialData() {
    return *_tutorialData;
}
SyncData& GameData::pSyncData() {
    return *_syncData;
}
QuestData& GameData::pQuestData() {
    return *_questData;
}
AbilityData& GameData::pAbilityData() {
    return *_abilityData;
}
WeaponData& GameData::pWeaponData() {
    return *_weaponData;
}
WeaponAbilityData& GameData::pWeaponAbilityData() {
    return *_weaponAbilityData;
}
RelicData& GameData::pRelicData() {
    return *_relicData;
}
ExhibitionData& GameData::pExhibitionData() {
    return *_exhibitionData;
}
MazeData& GameData::pMazeData() {
    return *_mazeData;
}
MineData& GameData::pMineData() {
    return *_mineData;
}
PVPData& GameData::pPVPData() {
    return *_pvpData;
}
MailData& GameData::pMailData() {
    return *_mailData;
}
ContentsLockData& GameData::pContentsLockData() {
    return *_contentsLockData;
}
MissionData& GameData::pMissionData() {
    return *_missionData;
}
InfinityData& GameData::pInfinityData() {
    return *_infinityData;
}
GuildData& GameData::pGuildData() {
    return *_guildData;
}
BlockedUserInChat& GameData::pBlockedUserInChat() {
    return *_blockedUserInChat;
}

// The account's own fields back to a fresh instance's values; the save bookkeeping
// (path, loaded and allowed flags) stays.
void GameData::ResetAccount() {
    _playerID = -1;
    _playerName.clear();
    _saveCode.clear();
    _accountLevel = 0;
    _rebirthCount = 0;
    _teamStatPower = 0;
    _isNoAds = _isFan = _isAgreeTerms = _isReview = false;
    _firstLogin = engine::time::NowLocal();
    _passedTime = _playTime = _offlinePlayTime = 0;
    _isForceRefreshGuild = false;
// Driven by the same list that generates the fields and accessors, so a currency added to
// GAMEDATA_CURRENCIES is reset without a change here.
#define GAMEDATA_RESET_CURRENCY(field, Name) field = 0;
    GAMEDATA_CURRENCIES(GAMEDATA_RESET_CURRENCY)
#undef GAMEDATA_RESET_CURRENCY
    _stageCur = 1;
    _stageBest = 1;
    _stageAccum = 1;
    _isStageFinish = false;
    _nextBestStageRewardID = 1;
    _nextAccumStageRewardID = 0;
    _monsterGold = 0;
    _tresureBoxStage = 0;
#define GAMEDATA_RESET_PENSION(n) _pension_pakage##n = 0;
    GAMEDATA_PENSIONS(GAMEDATA_RESET_PENSION)
#undef GAMEDATA_RESET_PENSION
    _adRewardRemainTime_Obsidian = _adRewardRemainTime_RelicStone = _adRewardRemainTime_MazeKey = 0;
    // With no time left, the next slow tick with a positive step refills the ad count from the
    // table and starts a day-long countdown, so the zero count set below lasts only until then.
    _adRewardRemainTime_MineKey = _adRewardRemainTime_InfinityKey = 0;
    _adRewardRemainCount_InfinityKey = 0;
    _shopExchangeRemainTime_HonorFreeBox = _shopExchangeRemainTime_CrystalSword_1 = 0;
    // At zero, the next Tick_Date with a positive step runs the day and week turnovers, unless the
    // real remaining times have been set before it.
    _remainTimeOfToday = _remainTimeOfWeek = 0;
    _eventSeven_remainTime = 0;
    // Starts with a whole interval, so the first keep-alive goes out five minutes later and not on
    // the next slow tick.
    _remainTime_SyncInfo2 = kKeepAliveSeconds;
    _eventNewUser = Event_NewUser{};
    _purchaseInfos.clear();
    *_attendance = Attendance{};
    _shopLimited.clear();
    _isTakenStageRankingReward = _isAskTakenRankingReward = _isRecvTakenRankingReward = false;
    _askRankingRewardRetry = 0;
    _roulette = RouletteData{};
    _skin_info = PlayerSkinInfo{};
    _skin_formation = SkinFormation{};
    _skins.clear();
    _skin_bonus_hp_ratio = 0;
    _knockout_stage_info = _knockout_stage_info_latest = KnockoutStageInformation{};
    _knockout_stage_players.clear();
    _knockout_stage_players_latest.clear();
    _knockout_stage_my_rank = KnockoutStageRank{};
    _knockout_stage_top_rankers.clear();
}

void GameData::Init(bool isForce) {
    // A second unforced call (an outdated client sent back to the title) changes
    // nothing: the account it keeps is still the player's.
    if (!isForce && _isInit) return;
    // A start-over must not show or keep the last account's values. Until the next
    // player download names a player, saves are refused, so the teardown that follows
    // a reset cannot write the reset state over the player's file.
    ResetAccount();
    _isResetPending = true;
    // Both timestamps start from this moment; otherwise the first tick would count time from
    // before the reset. With Init at 40 seconds and a slow tick at 41, the step is 1.
    _realtimeSinceStartup = Now();
    _realtimeSinceStartup_ForSlow = _realtimeSinceStartup;
    // Must follow ResetAccount, because the level is derived from _stageBest, which has just gone
    // back to 1.
    RefreshAccountLevel();
    _tutorialData->Init();
    _syncData->Init(this);
    _abilityData->Init();
    _weaponData->Init();
    _weaponAbilityData->Init();
    _relicData->Init();
    _exhibitionData->Init();
    _mazeData->Init();
    _mineData->Init();
    _pvpData->Init();
    _mailData->Init();
    _contentsLockData->Init();
    _missionData->Init();
    _infinityData->Init();
    _guildData->InIt();
    // The first automatic save falls due ten seconds after a reset; Tick_Slow then spaces them
    // twenty seconds apart.
    _saveTime = static_cast<float>(Now() + 10.0);
    // Emptying the optional marks the ranking as not downloaded, which readers can tell apart from
    // a downloaded ranking without rows.
    _stageRanking.reset();
    _stageLastRanking = 0;
    _stageMyRanking = 0;
    _recvedStageRankingTime = 0;
    _shopPakageOrderRemainTime = 600.0;
    // The bound must match the size of the _skinOptions array, and each option is given its own
    // index.
    for (int32_t i = 0; i < 6; ++i) _skinOptions[static_cast<size_t>(i)] = SkinOption(ECampType::Player, i);
    _events.clear();
    _eventPayment.reset();
    _shopPromotions.clear();
    _isInit = true;
    _shopAssetItemInfo.reset();
}

// Integer division makes the level step up on exact multiples: with a divisor of 100, best stage
// 99 gives level 1 and stage 100 gives level 2. SetStageBest does not call this, so code that
// changes the best stage has to refresh the level itself.
void GameData::RefreshAccountLevel() {
    const int32_t perLevel = GlobalInt(kStagesPerLevelKey);
    // A table without a positive divisor leaves every account at level 1.
    _accountLevel = perLevel > 0 ? _stageBest / perLevel + 1 : 1;
}

// The new type is stored before AbilityData is told, so anything that reads pContentType during
// that call already sees it.
void GameData::SetContentType(EContentType contentType) {
    _contentType = contentType;
    engine::services::Analytics::LogEvent("select_content",
                                          {{"content_type", std::string(EContentTypeName(contentType))},
                                           {"item_id", std::string()},
                                           {"level", static_cast<int64_t>(_stageCur)}});
    _abilityData->OnChangeContent(contentType);
}

// Takes the lower of the configured limit and the key of the last stage row, so a limit of 5000
// with a table ending at 4800 gives 4800. Reading only the final row relies on the table being in
// ascending key order. An empty table counts as 0.
int32_t GameData::GetLastStage() const {
    const auto& rows = _105_stage::_list();
    const int32_t last = rows.empty() ? 0 : rows.back()->_key;
    return std::min(GlobalInt(kLastStageKey), last);
}

// True as soon as one of the given types is both unlocked and off its timer. Only the two types
// with a free-item timer are considered; others are skipped, and an empty list gives false.
bool GameData::IsAbleToTakeShopExchangeFreeItem(std::span<const ERandomBoxType> types) const {
    for (ERandomBoxType type : types) {
        if (type != ERandomBoxType::CrystalSword_1 && type != ERandomBoxType::Honor_Total) continue;
        const int32_t key = type == ERandomBoxType::CrystalSword_1 ? 14 : 16;
        const auto condition = game_tables::RandomBoxConditionLevel(key);
        // A missing condition row blocks the item; it does not open it to every level.
        if (!condition || _accountLevel < *condition) continue;
        const double timer = type == ERandomBoxType::CrystalSword_1 ? _shopExchangeRemainTime_CrystalSword_1
                                                                    : _shopExchangeRemainTime_HonorFreeBox;
        if (timer <= 0) return true;
    }
    return false;
}

// Compares what was reached with what was claimed: a day count of 3 with a reward marker of 2
// leaves one to take. The same test applies to the special track, and the combo milestones are
// checked after both.
bool GameData::IsAbleToTakeAttendance() const {
    const Attendance& a = *_attendance;
    if (a._dayReward < a._dayCount || a._specialReward < a._specialCount) return true;
    // A milestone is claimable when it is reached but lies above the last one claimed. With a
    // combo count of 7 and a claimed marker of 3, a milestone at 5 qualifies, while one at 10 is
    // not reached yet.
    for (int32_t combo : game_tables::ComboAttendanceCounts())
        if (combo <= a._comboCount && combo > a._comboReward) return true;
    return false;
}

// ---------------------------------------------------------------- ticks

void GameData::Tick() {
    if (!_isInit) return;
    const double now = Now();
    const double elapsed = now - _realtimeSinceStartup;
    // Moved forward before the time is handed on, so each stretch of real time is counted once.
    _realtimeSinceStartup = now;
    _weaponData->Tick(elapsed);
}

// Works from measured time, so the rate at which it is called does not change how fast timers run.
// It keeps a timestamp apart from Tick's; sharing one would give each method only the time since
// the other last ran.
void GameData::Tick_Slow() {
    if (!_isInit) return;
    const double now = Now();
    const double dt = now - _realtimeSinceStartup_ForSlow;
    _realtimeSinceStartup_ForSlow = now;

    // Runs first, so the daily resets are in place before the feature objects tick with the same
    // step.
    Tick_Date(dt);
    _passedTime += dt;
    _playTime += dt;
    CountDownToZero(_adRewardRemainTime_Obsidian, dt);
    CountDownToZero(_adRewardRemainTime_RelicStone, dt);
    CountDownToZero(_adRewardRemainTime_MazeKey, dt);
    CountDownToZero(_adRewardRemainTime_MineKey, dt);
    // Not clamped, because the overshoot carries into the next day: 2 seconds left and a step of 5
    // gives -3, then 86397 after the day is added. One call adds one day, so after a gap of
    // several days the following slow ticks catch up one by one.
    _adRewardRemainTime_InfinityKey -= dt;
    if (_adRewardRemainTime_InfinityKey < 0) {
        _adRewardRemainCount_InfinityKey = GlobalInt(kInfinityKeyAdsKey);
        _adRewardRemainTime_InfinityKey += kDay;
    }
#define GAMEDATA_TICK_PENSION(n) CountDownToZero(_pension_pakage##n, dt);
    GAMEDATA_PENSIONS(GAMEDATA_TICK_PENSION)
#undef GAMEDATA_TICK_PENSION
    for (auto& s : _shopLimited) {
        // Neither value is clamped, so both go below zero once their moment has passed.
        s._beginTime -= dt;
        s._remainTime -= dt;
    }
    CountDownToZero(_shopExchangeRemainTime_HonorFreeBox, dt);
    CountDownToZero(_shopExchangeRemainTime_CrystalSword_1, dt);

    _syncData->Tick_Slow(dt);
    _questData->Tick_Slow(dt);
    _abilityData->Tick_Slow(dt);
    _relicData->Tick_Slow(dt);
    _mazeData->Tick_Slow(dt);
    _mineData->Tick_Slow(dt);
    _pvpData->Tick_Slow(dt);
    _mailData->Tick_Slow(dt);
    _missionData->Tick_Slow(dt);
    _infinityData->Tick_Slow(dt);
    _guildData->Tick_Slow(dt);

    // Recomputed after the feature objects have ticked. This overwrites any value given through
    // SetTeamStatPower, which therefore lasts only until the next slow tick.
    _teamStatPower = WeaponManager::GetTeamAttPower();

    // The next attempt is scheduled whatever Save returns, so a refused save is simply tried again
    // twenty seconds later.
    if (now > _saveTime) {
        Save();
        _saveTime = static_cast<float>(now + 20.0);
    }

    _attendance->_remainTime -= dt;
    if (_attendance->_remainTime < 0) {
        _attendance->_remainTime = 0;
        // The timer goes below zero again on each later tick, so this flag is what keeps a pending
        // request from being sent twice.
        if (!_attendance->_isRequestToServer) {
            // Set before the request, so that a callback that clears it has the last word even if
            // it runs during the call.
            _attendance->_isRequestToServer = true;
            // A failed refresh is sent again after a wait that doubles up to ten minutes;
            // a success replaces the record, wait included.
            if (WebClient* web = WebClient::Instance())
                web->GetAttendance(false, [this](int32_t status) {
                    // Status 1 is the success case, where the record has been replaced already and
                    // must keep its new countdown.
                    if (status == 1) return;
                    Attendance& a = *_attendance;
                    // Successive failures wait 60, 120, 240, 480 and then 600 seconds, since 960
                    // is cut to the limit.
                    a._retryWait = a._retryWait <= 0 ? kAttendanceRetryFirst
                                                     : std::min(a._retryWait * 2, kAttendanceRetryMost);
                    a._remainTime = a._retryWait;
                    // Clearing the flag lets the countdown set above trigger the next attempt.
                    a._isRequestToServer = false;
                });
        }
    }
    _shopPakageOrderRemainTime -= dt;
    _roulette.remain_nexttime -= dt;
    for (auto& e : _events) {
        e._passedTime += dt;
        e._remainTime -= dt;
    }
    // The countdown runs only while an event of this type is active and no request is pending.
    if (GetEvent(EEventType::Seven) != nullptr && !_isEventSeven_request) {
        _eventSeven_remainTime -= dt;
        if (_eventSeven_remainTime < 0) {
            _isEventSeven_request = true;
            if (WebClient* web = WebClient::Instance())
                web->GetEventSeven([this](bool ok) {
                    // Cleared on both outcomes so that later requests can go out. Only a failure
                    // sets the timer here, to an hour; without that the next slow tick would ask
                    // again at once.
                    _isEventSeven_request = false;
                    if (!ok) _eventSeven_remainTime = kEventSevenRetry;
                });
        }
    }
    for (auto& p : _shopPromotions) {
        p._passedTime += dt;
        p._remainTime -= dt;
    }
    // Init drops this record, so there may be nothing to count down.
    if (_shopAssetItemInfo) {
        CountDownToZero(_shopAssetItemInfo->_remainTime_weaponStone_2, dt);
        CountDownToZero(_shopAssetItemInfo->_remainTime_infinityMarble, dt);
        CountDownToZero(_shopAssetItemInfo->_remainTime_soulStone_6, dt);
    }
}

// Handles the day first, then the two actions due some time into the day, then the week and the
// keep-alive. Day and week have separate countdowns and can turn over in the same call or apart.
void GameData::Tick_Date(double dt) {
    _remainTimeOfToday -= dt;
    if (_remainTimeOfToday < 0) {
        // Adding a day, not assigning one, keeps the overshoot: -3 becomes 86397, so late ticks do
        // not push the turnover back.
        _remainTimeOfToday += kDay;
        // The new day's reward state is unknown until it is asked for, so the reward counts as
        // taken and both progress flags are cleared. Clearing the asked flag also lets the request
        // further down go out again.
        _isAskTakenRankingReward = false;
        _isRecvTakenRankingReward = false;
        _isTakenStageRankingReward = true;
        _isForceRefreshGuild = false;
        _mineData->OnChangeDay();
        _syncData->OnChangeDay();
        _pvpData->OnChangeDay();
        // False selects the daily limited products here, and the weekly block below passes true. A
        // product without a purchase record has no count to reset.
        for (const auto& product : game_tables::LimitedPackageProducts(false))
            if (auto* info = GetPurchaseInfo(product)) info->_buyCount = 0;
        _guildData->RefreshOnedayGuildExp();
        _roulette.claim_count = 0;
        _roulette.remain_nexttime = 0;
        // Refills the count with the day as well; the item's own countdown is left alone and
        // refills it separately when it lapses.
        _adRewardRemainCount_InfinityKey = GlobalInt(kInfinityKeyAdsKey);
        // The server's tables turn over with the day; asked a little later so that
        // every client of the server does not ask at the same instant.
        engine::tween::DelayedCall(
            engine::random::Range(3.0f, 7.0f),
            [] {
                // The client is looked up when the delayed call fires, not when it is scheduled,
                // so one that has gone by then is skipped.
                if (WebClient* client = WebClient::Instance()) client->GetTables(nullptr);
            },
            true);
        // Sent after the resets above, so listeners that read the counters see the new day's
        // values.
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeDay());
    }
    CountDownToZero(_askRankingRewardRetry, dt);
    // Due once at least ten minutes of the day have passed, and at once if the client starts later
    // than that. The flag allows one request at a time, and the retry timer holds back a repeat
    // after a failed one.
    if (!_isAskTakenRankingReward && _remainTimeOfToday < kAskRankingBelow && _askRankingRewardRetry <= 0) {
        _isAskTakenRankingReward = true;
        if (WebClient* web = WebClient::Instance()) web->GetRankingReward(nullptr);
    }
    // Happens once a day, a little over an hour after the turnover; the flag is cleared again when
    // the day changes.
    if (!_isForceRefreshGuild && _remainTimeOfToday < kForceGuildBelow) {
        _isForceRefreshGuild = true;
        GuildManager::ForceGuildRefresh();
    }
    _remainTimeOfWeek -= dt;
    if (_remainTimeOfWeek < 0) {
        _remainTimeOfWeek += kWeek;
        for (const auto& product : game_tables::LimitedPackageProducts(true))
            if (auto* info = GetPurchaseInfo(product)) info->_buyCount = 0;
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeWeek());
    }
    _remainTime_SyncInfo2 -= dt;
    if (_remainTime_SyncInfo2 < 0) {
        if (WebClient* client = WebClient::Instance()) client->SyncInfo2();
        // Restarts from the full interval and drops the overshoot, since only the spacing between
        // calls matters here, not a fixed schedule.
        _remainTime_SyncInfo2 = kKeepAliveSeconds;
    }
}

// ---------------------------------------------------------------- queries

bool GameData::IsEvent() const {
    // An unfinished newcomer event is enough by itself, even when the event list is empty.
    if (!_eventNewUser._isDone) return true;
    return std::any_of(_events.begin(), _events.end(), [](const EventInfo& e) { return e.IsActive(); });
}

// Returns the first active event of the type, or null. The pointer leads into _events, so do not
// keep it across a change to that vector.
EventInfo* GameData::GetEvent(EEventType type) {
    for (auto& e : _events)
        if (e.IsActive() && e._type == type) return &e;
    return nullptr;
}

// The id must match exactly. Null means no record exists, and the pointer is valid only until
// _purchaseInfos changes.
PurchaseInfo* GameData::GetPurchaseInfo(const std::string& product_id) {
    for (auto& p : _purchaseInfos)
        if (p._productID == product_id) return &p;
    return nullptr;
}

// Only the stored id is trimmed before comparing, so the caller must pass one without surrounding
// whitespace.
ShopLimited* GameData::GetShopLimited(const std::string& productID) {
    auto trim = [](const std::string& s) {
        const auto b = s.find_first_not_of(" \t\r\n\v\f");
        // Text made only of whitespace becomes empty; without this check, substr would be given
        // npos as its start and throw.
        if (b == std::string::npos) return std::string();
        const auto e = s.find_last_not_of(" \t\r\n\v\f");
        // Both ends are inclusive, hence the + 1: for two spaces, "a1" and one space, b is 2 and e
        // is 3, giving a length of 2.
        return s.substr(b, e - b + 1);
    };
    for (auto& s : _shopLimited)
        if (trim(s._productID) == productID) return &s;
    return nullptr;
}

// Goes from the slot to the formation's skin id, then to the owned skin with that id, then to the
// table row of its item. A slot outside 0 to 5 is treated as empty, and an id that matches no
// owned skin gives null.
_137_Skins::Values* GameData::GetSkinTableDataBySlotNo(int32_t slot_no) const {
    const auto ids = _skin_formation.GetIds();
    const int32_t id = slot_no >= 0 && slot_no < 6 ? ids[static_cast<size_t>(slot_no)] : 0;
    // 0 is an empty slot, and also the id of every mailed skin record.
    if (id == 0) return nullptr;
    for (const auto& s : _skins)
        if (s.skin_id == id) return _137_Skins::GetItem(s.item_id, true);
    return nullptr;
}

// Adds up the bonus for each skin's star grade and level; skins whose item has no grade add
// nothing. It depends only on the list passed in, so it works for skins other than the account's
// own.
float GameData::GetSkin_CalculatedBonusHpRate(const std::vector<SkinData>& skins) {
    float sum = 0;
    for (const auto& skin : skins)
        if (const auto grade = game_tables::SkinStarGrade(skin.item_id))
            sum += tables::SkinHpBonus(*grade, skin.skin_level);
    return sum;
}

// Looks up the owned copy by item key, then compares its experience with what its current level
// requires. A skin that is not owned gives false.
bool GameData::Skin_CanLevelUp(const _137_Skins::Values& data) const {
    const int32_t starGrade = data._star_grade;
    const SkinData* owned = nullptr;
    for (const auto& s : _skins)
        if (s.item_id == data._key) {
            owned = &s;
            break;
        }
    if (!owned) return false;
    // No level table, no price: the server refuses such a level-up, so it is never offered.
    if (starGrade < 1 || starGrade > 3) return false;
    const auto row = tables::SkinLevelRow(starGrade, owned->skin_level);
    // Reaching the requirement exactly is enough, so 100 of 100 qualifies. A level without a row
    // gives false.
    return row && owned->skin_exp >= row->exp_max;
}

// ---------------------------------------------------------------- rewards

bool GameData::IsTakeRewardType(Table_Enums::EItemType type) {
    // The types TakeReward's switch names; keep the two in step.
    using T = Table_Enums::EItemType;
    // Gold is deliberately absent: TakeReward ignores it, so this returns false for it even though
    // TakeGrantedReward does credit it.
    switch (type) {
        case T::Obsidian:
        case T::Gem:
        case T::gem_cash:
        case T::Quartz:
        case T::MazePoint:
        case T::MazeKey:
        case T::RelicStone:
        case T::WeaponStone_1:
        case T::WeaponStone_2:
        case T::Ego_Piece:
        case T::RelicPoint:
        case T::HonorPoint:
        case T::Relic_shard1:
        case T::Relic_shard2:
        case T::Relic_shard3:
        case T::Relic_shard4:
        case T::Relic_shard5:
        case T::Relic_shard6:
        case T::Infinite_crystal:
        case T::Ability_orb:
        case T::Soulstone_5star:
        case T::Soulstone_6star:
        case T::God_shard:
        case T::Weapon_Nor_1:
        case T::Weapon_Nor_2:
        case T::Weapon_Nor_3:
        case T::Weapon_Nor_4:
        case T::Weapon_Nor_5:
        case T::Weapon_Nor_6:
        case T::Weapon_Nor_7:
        case T::Weapon_Nor_8:
        case T::Weapon_Nor_9:
        case T::Weapon_Nor_10:
        case T::Weapon_Nor_10_Shine:
        case T::Weapon_Nor_10_God:
        case T::Add_AutoMergeTime_Ticket:
        case T::Add_MakeSpeedUpTime_Ticket:
        case T::Add_GameSpeedUpTime_Ticket:
        case T::Add_AutoGetBoxTime_Ticket:
        case T::Add_AutoGoldUpTime_Ticket:
            return true;
        default:
            return false;
    }
}

void GameData::TakeGrantedReward(Table_Enums::EItemType type, int64_t count) {
    // Gold has to be caught before the call below, where it would fall into the default case and
    // be lost.
    if (type == Table_Enums::EItemType::Gold) {
        SetGold(engine::num::SaturatingAdd<int64_t>(GetGold(), count));
        return;
    }
    TakeReward(type, count);
}

// Credits the amount and nothing else; a type without a case is ignored silently, so callers that
// need to know should ask IsTakeRewardType first. The currency sums saturate, so a huge reward
// stops at the limit of int64_t and does not wrap to a negative balance.
void GameData::TakeReward(Table_Enums::EItemType type, int64_t count) {
    using T = Table_Enums::EItemType;
    auto normal = [&](EWeaponKey weaponKey) {
        const int32_t key = TableEnumData::GetWeaponKey(weaponKey);
        // Both -1 and 0 count as no weapon key, and a count of zero or less creates nothing.
        if (key == -1 || key == 0 || count <= 0) return;
        // Creates one weapon per unit, so the cost grows with the count, unlike the currency
        // cases.
        for (int64_t i = 0; i < count; ++i) WeaponManager::CreateNormal(key, false, false, false);
    };
    // The ticket cases read the count as seconds, so 3600 adds an hour.
    const double seconds = static_cast<double>(count);
    switch (type) {
        case T::Obsidian:
            _obsidian = engine::num::SaturatingAdd(_obsidian, count);
            break;
        case T::Gem:
        // Both gem types are paid into the same balance.
        case T::gem_cash:
            _gem = engine::num::SaturatingAdd(_gem, count);
            break;
        case T::Quartz:
            _quartz = engine::num::SaturatingAdd(_quartz, count);
            break;
        case T::MazePoint:
            _mazePoint = engine::num::SaturatingAdd(_mazePoint, count);
            break;
        case T::MazeKey:
            // Tickets are 32-bit, and adding as unsigned keeps the arithmetic defined where a
            // signed sum could overflow. Only the low 32 bits of the count take part; a negative
            // count still subtracts, so 5 with -2 gives 3.
            _mazeData->pTicket(static_cast<int32_t>(static_cast<uint32_t>(_mazeData->pTicket()) +
                                                    static_cast<uint32_t>(count)));
            break;
        case T::RelicStone:
            _relicStone = engine::num::SaturatingAdd(_relicStone, count);
            break;
        case T::WeaponStone_1:
            _weaponStone_1 = engine::num::SaturatingAdd(_weaponStone_1, count);
            break;
        case T::WeaponStone_2:
            _weaponStone_2 = engine::num::SaturatingAdd(_weaponStone_2, count);
            break;
        case T::Ego_Piece:
            _egoPiece = engine::num::SaturatingAdd(_egoPiece, count);
            break;
        case T::RelicPoint:
            _relicPoint = engine::num::SaturatingAdd(_relicPoint, count);
            break;
        case T::HonorPoint:
            _honorPoint = engine::num::SaturatingAdd(_honorPoint, count);
            break;
        case T::Relic_shard1:
            _relicPiece_Magic = engine::num::SaturatingAdd(_relicPiece_Magic, count);
            break;
        case T::Relic_shard2:
            _relicPiece_Rare = engine::num::SaturatingAdd(_relicPiece_Rare, count);
            break;
        case T::Relic_shard3:
            _relicPiece_Unique = engine::num::SaturatingAdd(_relicPiece_Unique, count);
            break;
        case T::Relic_shard4:
            _relicPiece_Legend = engine::num::SaturatingAdd(_relicPiece_Legend, count);
            break;
        case T::Relic_shard5:
            _relicPiece_Set = engine::num::SaturatingAdd(_relicPiece_Set, count);
            break;
        case T::Relic_shard6:
            _relicPiece_Set_Honor = engine::num::SaturatingAdd(_relicPiece_Set_Honor, count);
            break;
        case T::Infinite_crystal:
            _infinityStone = engine::num::SaturatingAdd(_infinityStone, count);
            break;
        case T::Ability_orb:
            _infinityMarble = engine::num::SaturatingAdd(_infinityMarble, count);
            break;
        case T::Soulstone_5star:
            _SoulStone_5Grade = engine::num::SaturatingAdd(_SoulStone_5Grade, count);
            break;
        case T::Soulstone_6star:
            _SoulStone_6Grade = engine::num::SaturatingAdd(_SoulStone_6Grade, count);
            break;
        case T::God_shard:
            _GodStone = engine::num::SaturatingAdd(_GodStone, count);
            break;
        case T::Weapon_Nor_1:
            normal(EWeaponKey::Normal_01);
            break;
        case T::Weapon_Nor_2:
            normal(EWeaponKey::Normal_02);
            break;
        case T::Weapon_Nor_3:
            normal(EWeaponKey::Normal_03);
            break;
        case T::Weapon_Nor_4:
            normal(EWeaponKey::Normal_04);
            break;
        case T::Weapon_Nor_5:
            normal(EWeaponKey::Normal_05);
            break;
        case T::Weapon_Nor_6:
            normal(EWeaponKey::Normal_06);
            break;
        case T::Weapon_Nor_7:
            normal(EWeaponKey::Normal_07);
            break;
        case T::Weapon_Nor_8:
            normal(EWeaponKey::Normal_08);
            break;
        case T::Weapon_Nor_9:
            normal(EWeaponKey::Normal_09);
            break;
        case T::Weapon_Nor_10:
            normal(EWeaponKey::Normal_10);
            break;
        case T::Weapon_Nor_10_Shine:
            normal(EWeaponKey::Normal_10_SHINE);
            break;
        case T::Weapon_Nor_10_God:
            normal(EWeaponKey::Normal_10_GOD);
            break;
        case T::Add_AutoMergeTime_Ticket:
            // Remaining time and sync time are raised by the same amount, which keeps the
            // difference between them unchanged. The make-speed ticket below follows the same
            // rule.
            _abilityData->SetAutoMergeRemainTime(_abilityData->GetAutoMergeRemainTime() + seconds);
            _abilityData->SetAutoMergeSyncTime(_abilityData->GetAutoMergeSyncTime() + seconds);
            break;
        case T::Add_MakeSpeedUpTime_Ticket:
            _abilityData->SetMakeSpeed2XRemainTime(_abilityData->GetMakeSpeed2XRemainTime() + seconds);
            _abilityData->SetMakeSpeed2XSyncTime(_abilityData->GetMakeSpeed2XSyncTime() + seconds);
            break;
        case T::Add_GameSpeedUpTime_Ticket:
            _abilityData->SetGameSpeedUpRemainTime(_abilityData->GetGameSpeedUpRemainTime() + seconds);
            // The extra time also switches the boost on, but only if it is off, so a running one
            // is not activated a second time. The gold level-up ticket does the same.
            if (!_abilityData->GetIsGameSpeedUp()) _abilityData->SetActiveGameSpeedUp(true);
            break;
        case T::Add_AutoGetBoxTime_Ticket:
            _abilityData->SetAutoTresureGetRemainTime(_abilityData->GetAutoTresureGetRemainTime() + seconds);
            break;
        case T::Add_AutoGoldUpTime_Ticket:
            _abilityData->SetAutoGoldLvUpRemainTime(_abilityData->GetAutoGoldLvUpRemainTime() + seconds);
            if (!_abilityData->GetIsAutoGoldLvUp()) _abilityData->SetIsAutoGoldLvUp(true);
            break;
        default:
            break;
    }
}
