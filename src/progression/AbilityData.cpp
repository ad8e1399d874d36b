/*
 * Keeps the player's timed boosts, the lab and shop levels and the effects these levels add up to.
 * Init sets the base values; Read turns a server reply into a Record without touching the state,
 * and ApplyTimers and ApplyLevels then put it in place. Tick_Slow runs the countdowns, reports
 * used time to the server and drives the automatic gold level-ups. Replies reach the object
 * through a shared cell that Init replaces, so those of an earlier run are dropped. Save and Load
 * cover only the switches, not the times or levels.
 */
#include "progression/AbilityData.h"

#include <algorithm>
#include <functional>
#include <string>

#include "ads/ADManagerWrapper.h"
#include "core/EAssetType.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/TimeScaler.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/data/Bson.h"
#include "engine/platform/Analytics.h"
#include "modes/maze/MazeData.h"
#include "modes/mine/MineData.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_114_lab_Gem.h"
#include "tables/_114_lab_Obsidian.h"
#include "tables/_114_lab_Shop.h"
#include "ui/UIManager.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {
constexpr int32_t kSpeedUpRateKey = 101421;
constexpr int32_t kSpeedUpGrantKey = 101422;
constexpr int32_t kMakeSpeedGrantKey = 101423;
constexpr int32_t kAutoMergeTimeKey = 101429;
constexpr int32_t kTreasureChanceKey = 101085;
constexpr int32_t kGoldBoxRateKey = 101086;
constexpr int32_t kLabShopSlotKey = 101041;
constexpr int32_t kTextSpeedUpForVideo = 99101382;
constexpr int32_t kTextNoVideo = 99101383;
// Seconds between two usage reports, counted down in Tick_Slow.
constexpr double kReportPeriod = 60;
// ResetShopEffects creates level entries for the keys 0 to 17. AddShopItemLevel refuses a key
// without an entry, so a new shop row beyond that range needs a higher count.
constexpr int32_t kShopTypeCount = 18;

int64_t GlobalValue1(int32_t key) {
    const auto* row = _101_global_value::GetItem(key);
    // A missing row counts as 0 and is not logged.
    return row ? row->_value1 : 0;
}

float GlobalValue2(int32_t key, float fallback) {
    const auto* row = _101_global_value::GetItem(key);
    // The caller picks a harmless fallback: 1 for the speed rate, which leaves the game at normal
    // speed, and 0 for a chance.
    return row ? row->_value2 : fallback;
}

// `_value1` taken as a 32-bit integer, as the design reads these values.
int32_t GlobalInt(int32_t key) {
    // The way through the unsigned types keeps just the low 32 bits: 4294967301 becomes 5.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(GlobalValue1(key))));
}

template <class Table>
int32_t LabMaxLevel(int32_t key) {
    const auto* row = Table::GetItem(key);
    // A missing row gives a maximum of 0, so AddLabItemLevel then refuses every raise.
    return row ? row->_max_lv : 0;
}

// Raises an item once per level the server claims, stopping at the first refusal: a
// count beyond the table's maximum level costs no more than the maximum.
template <class Add>
void AddLevels(const std::vector<AbilityData::Record::Level>& items, const char* what, Add add) {
    // With a claimed level of 1000000 and a maximum of 10, ten raises succeed, the eleventh is
    // refused and logged once, and the loop goes on to the next item. A level of 0 or less adds
    // nothing.
    for (const auto& item : items) {
        for (int32_t i = 0; i < item.level; ++i) {
            if (add(item.key)) continue;
            engine::log::Warning(std::string(what) + " " + std::to_string(item.key) + ": level " +
                                 std::to_string(item.level) + " refused at " + std::to_string(i));
            break;
        }
    }
}

// The default scale is kept always; it is applied only while no owner pauses the game,
// whose resume brings the default back. Without a scaler (at the title) nothing happens.
void ApplyDefaultTimeScale(float scale) {
    TimeScaler* scaler = TimeScaler::Instance();
    if (!scaler) return;
    // Stored before the pause check, so that a paused game finds the new default when it resumes.
    scaler->pDefaultTimeScale(scale);
    for (int32_t i = 0; i < static_cast<int32_t>(TimeScaler::EPauseOwnerType::End); ++i)
        if (scaler->GetIsPause(static_cast<TimeScaler::EPauseOwnerType>(i))) return;
    scaler->Set_AtDefalut();
}

// A period and its countdown shortened by `seconds`, neither below 0.
template <class Data>
void ShortenTicketRefresh(Data& data, double seconds) {
    // With a period of 600, a countdown of 100 and 120 seconds to take, the results are 480 and 0.
    // Negative seconds lengthen both, which is how ResetShopEffects gives time back.
    data.pTicketRefreshTimeMax(std::max(0.0, data.pTicketRefreshTimeMax() - seconds));
    data.pTicketRefreshTime(std::max(0.0, data.pTicketRefreshTime() - seconds));
}

// A box with Confirm and Cancel; headless it is answered as its first button would be.
void AskConfirm(int32_t textKey, std::function<void(bool)> onResult) {
    // Without a UI the answer comes at once, before this function returns, and onResult is called
    // unchecked, so it must not be empty.
    const std::string text = TableManager::GetString(textKey);
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowMessageBox(text, EMessageBoxType::ConfirmCancel, std::move(onResult));
        return;
    }
    engine::log::Info("message box: " + text);
    onResult(true);
}

void ShowOk(int32_t textKey) {
    const std::string text = TableManager::GetString(textKey);
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowMessageBox(text, EMessageBoxType::OK);
        return;
    }
    engine::log::Info("message box: " + text);
}
}  // namespace

// The cell holds this object's address. Reply handlers keep only a weak pointer to it and must
// find both the cell alive and the address not null before they touch the object.
AbilityData::AbilityData() : _self(std::make_shared<AbilityData*>(this)) {}

AbilityData::~AbilityData() = default;

// Puts everything back to the state before any server data, apart from the per-weapon gold
// switches, which are kept. The reduced ticket times are deliberately not cleared in this body,
// because ResetShopEffects needs the old amounts to give them back.
void AbilityData::Init() {
    _autoMergeRemainTime = GlobalInt(kAutoMergeTimeKey);
    _isGameAutoSkills.fill(false);
    _isGameAutoSkill = false;
    _labLevelGem.clear();
    _labLevelObsidian.clear();
    // Each table key gets an entry at level 0, since AddLabItemLevel refuses keys that are not in
    // the map.
    for (const auto* row : _114_lab_Gem::_list()) _labLevelGem[row->_key] = 0;
    for (const auto* row : _114_lab_Obsidian::_list()) _labLevelObsidian[row->_key] = 0;
    _labShopSlotCount = static_cast<int32_t>(GlobalValue1(kLabShopSlotKey));
    _labShopProducts.clear();
    _labShopRemainTime = 0;
    _isAutoMerge = _isMakeSpeed2X = _isAutoGoldLvUp = _isGameSpeedUp = false;
    _autoMergeSyncTime = 0;
    _makeSpeed2XRemainTime = _makeSpeed2XSyncTime = 0;
    _autoMergeInFlight = _makeSpeed2XInFlight = 0;
    _autoGoldLvUpRemainTime = _autoGoldLvUpRemainTime_2 = 0;
    // One second between automatic gold cycles; Tick_Slow reloads the countdown from this value.
    _autoGoldLvUpRemainTime_2_Max = 1;
    _gameSpeedUpRemainTime = _autoTresureGetRemainTime = 0;
    _remainTime_AutoMergeAndMake2X = kReportPeriod;
    _jump_buffCount = _jump_step = 0;
    _jump_chance = 0;
    ResetShopEffects();
    // A new run's replies must not reach the state this Init left.
    *_self = nullptr;
    // Clearing the old cell stops a handler that already holds it, and replacing it lets the weak
    // pointers of earlier requests expire. Requests sent from now on use the new cell.
    _self = std::make_shared<AbilityData*>(this);
}

// Returns all shop effects and levels to their starting values so that levels can be added afresh.
// The new speed rate is only stored; a caller with the speed-up running has to apply it, as
// ApplyLevels does.
void AbilityData::ResetShopEffects() {
    // The mine and the maze keep their shortened periods; give back what the old levels took.
    if (_mineTicketReduceTime > 0)
        ShortenTicketRefresh(GameData::Instance().pMineData(), -_mineTicketReduceTime);
    if (_mazeTicketReduceRate > 0)
        ShortenTicketRefresh(GameData::Instance().pMazeData(), -_mazeTicketReduceRate);
    _shopItemLevels.clear();
    for (int32_t type = 0; type < kShopTypeCount; ++type) _shopItemLevels[type] = 0;
    // These three start from global values and the shop levels add to them; the other effects
    // start from 0.
    _gameSpeedUp = GlobalValue2(kSpeedUpRateKey, 1.0f);
    _tresureBoxChance = GlobalValue2(kTreasureChanceKey, 0.0f);
    _goldBoxRate = static_cast<float>(GlobalInt(kGoldBoxRateKey));
    _gold_get_rate = _soul_get_rate = _soul_bonus_rate = 0;
    _stageJumpChance_1 = _stageJumpChance_5 = _stageJumpChance_10 = 0;
    _exhibitionGetRate = _boxAutoGetChance = _goldBoxJackpotChance = 0;
    _mineObsidianRate = _mazePointRate = _offlineStageRate = 0;
    // Cleared only after the time was given back above. A second reset in a row therefore finds 0
    // and lengthens no period twice.
    _mineTicketReduceTime = _mazeTicketReduceRate = 0;
}

// Advances all countdowns by dt seconds. Expiry comes before the automatic gold cycle, so a switch
// that runs out in this tick no longer starts one.
void AbilityData::Tick_Slow(double dt) {
    // A step of two seconds or more is not charged to the merge and make times at all, whereas the
    // other countdowns take it in full.
    if (dt < 2 && _isAutoMerge) {
        _autoMergeRemainTime -= dt;
        if (_autoMergeRemainTime < 0) {
            _isAutoMerge = false;
            // Raised back to 0, so the next report counts only time that was there: with 0.3 left
            // and a step of 0.5, it is 0.3 that counts as used.
            _autoMergeRemainTime = 0;
        }
    }
    if (dt < 2 && _isMakeSpeed2X) {
        _makeSpeed2XRemainTime -= dt;
        if (_makeSpeed2XRemainTime < 0) {
            _isMakeSpeed2X = false;
            _makeSpeed2XRemainTime = 0;
        }
    }
    // The speed-up's time runs whether it is on or off.
    if (_gameSpeedUpRemainTime > 0) {
        _gameSpeedUpRemainTime -= dt;
        if (_gameSpeedUpRemainTime <= 0) {
            _gameSpeedUpRemainTime = 0;
            SetActiveGameSpeedUp(false);
        }
    }
    if (_autoGoldLvUpRemainTime > 0) {
        _autoGoldLvUpRemainTime -= dt;
        if (_autoGoldLvUpRemainTime <= 0) {
            _autoGoldLvUpRemainTime = 0;
            _isAutoGoldLvUp = false;
        }
    }
    if (_autoTresureGetRemainTime > 0)
        _autoTresureGetRemainTime = std::max(0.0, _autoTresureGetRemainTime - dt);
    _labShopRemainTime = std::max(0.0, _labShopRemainTime - dt);
    _remainTime_AutoMergeAndMake2X -= dt;
    if (_remainTime_AutoMergeAndMake2X < 0) {
        // Starts again from the full period and drops the overshoot, so a long step causes one
        // report and not several.
        _remainTime_AutoMergeAndMake2X = kReportPeriod;
        SyncAutoMergeAndMakeTime();
    }
    if (_isAutoGoldLvUp) {
        _autoGoldLvUpRemainTime_2 -= dt;
        if (_autoGoldLvUpRemainTime_2 < 0) {
            // Also reloaded in full, so a long step runs a single cycle.
            _autoGoldLvUpRemainTime_2 = _autoGoldLvUpRemainTime_2_Max;
            RunAutoGoldLvUpCycle();
        }
    }
}

// Gives each equipped ego weapon whose switch is on one gold level per cycle, as far as the gold
// reaches. It works on shared pointers, so a weapon stays alive until its message is sent.
void AbilityData::RunAutoGoldLvUpCycle() {
    auto& equips = GameData::Instance().pWeaponData().pEquips();
    // At most one weapon per slot: a fixed array keeps the cycle free of allocations.
    std::array<std::shared_ptr<WeaponInfo>, WeaponData::kEquipCount> flagged;
    size_t count = 0;
    for (const auto& slot : equips) {
        const auto& weapon = slot.pWeapon();
        const auto* ego = dynamic_cast<const WeaponInfo_Ego*>(weapon.get());
        // An empty slot and any other weapon class both give a null cast and are skipped. A weapon
        // that was never switched counts as on.
        if (!ego || !GetAutoGoldLvUp_WeaponKey(ego->GetKey())) continue;
        flagged[count++] = weapon;
    }
    // Lowest gold level first, equal levels in slot order: the lowest gets the gold
    // when it runs short. An insertion sort is stable and needs no buffer.
    auto level = [](const std::shared_ptr<WeaponInfo>& w) {
        // The unchecked cast holds because only weapons that passed the dynamic cast were
        // collected.
        return static_cast<const WeaponInfo_Ego*>(w.get())->GetLevelGold();
    };
    // Levels 7, 3, 3 in slot order become 3, 3, 7, with the two equal ones left in their slot
    // order because the comparison is strict.
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && level(flagged[j]) < level(flagged[j - 1]); --j)
            std::swap(flagged[j], flagged[j - 1]);
    for (size_t i = 0; i < count; ++i) {
        std::optional<std::vector<const _111_passive_skill::Values*>> buffs;
        // A refused raise sends no message and does not end the loop; the weapons after it are
        // still tried.
        if (WeaponManager::DoWeaponLevelUp_Gold(flagged[i].get(), 1, buffs, false))
            ObserverSystem::Handler::Broadcast(
                ObserverSystem::Msg::OnChangedWeaponGoldLevel_Auto(flagged[i]));
    }
}

// Reports the merge and make time used since the last accepted report. Used time is the remaining
// minus the synced minus the amount in flight: 540 left, 600 synced and nothing in flight gives
// -60. Once that is in flight the result is 540 - 600 + 60 = 0, so the same seconds are not sent
// twice.
void AbilityData::SyncAutoMergeAndMakeTime() {
    const bool merge = _autoMergeRemainTime - _autoMergeSyncTime - _autoMergeInFlight != 0;
    const bool make = _makeSpeed2XRemainTime - _makeSpeed2XSyncTime - _makeSpeed2XInFlight != 0;
    if (!merge && !make) return;
    SendUsageReport(merge, make);
}

// Sends the used time for the chosen boosts and books it when the answer comes. At least one flag
// must be true, because the last branch sends the make time without checking.
void AbilityData::SendUsageReport(bool merge, bool make) {
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // Negative: minus the seconds used since the last report the server took.
    const auto addMerge = static_cast<float>(_autoMergeRemainTime - _autoMergeSyncTime - _autoMergeInFlight);
    const auto addMake =
        static_cast<float>(_makeSpeed2XRemainTime - _makeSpeed2XSyncTime - _makeSpeed2XInFlight);
    // The book-keeping uses the very float that is sent, widened to double. What rounding cut off
    // stays in the difference and goes out with a later report.
    const double sentMerge = merge ? addMerge : 0;
    const double sentMake = make ? addMake : 0;
    // Added before the request goes out, so a report made while this one waits leaves these
    // seconds out.
    _autoMergeInFlight += sentMerge;
    _makeSpeed2XInFlight += sentMake;
    // Grants add to the remaining and the sync time alike, so moving the sync time by
    // what was sent keeps the difference equal to the time used since.
    auto done = [self = std::weak_ptr<AbilityData*>(_self), sentMerge, sentMake](bool ok) {
        const auto owner = self.lock();
        if (!owner || !*owner) return;
        AbilityData& a = **owner;
        // The amount leaves the in-flight sum whatever the answer. After a failure the sync time
        // stays, so the seconds count as unreported again; after success 600 synced plus -60 gives
        // 540, equal to the remaining time.
        a._autoMergeInFlight -= sentMerge;
        a._makeSpeed2XInFlight -= sentMake;
        if (!ok) return;
        a._autoMergeSyncTime += sentMerge;
        a._makeSpeed2XSyncTime += sentMake;
    };
    // If both boosts were used, a single request carries both, so they succeed or fail together.
    if (merge && make) {
        client->AddAutoMergeMakeTime(addMerge, addMake, std::move(done), false);
    } else if (merge) {
        client->AddAutoMergeTime(addMerge, std::move(done), false);
    } else {
        client->AddMakeSpeedUpTime(addMake, std::move(done), false);
    }
}

// The automatic skill switch is remembered per content type; this takes up the one of the content
// entered. A type outside the array counts as off.
void AbilityData::OnChangeContent(EContentType contentType) {
    const auto i = static_cast<size_t>(contentType);
    _isGameAutoSkill = i < _isGameAutoSkills.size() && _isGameAutoSkills[i];
}

void AbilityData::SetActiveGameAutoSkill(bool isActive) {
    const auto i = static_cast<size_t>(GameData::Instance().pContentType());
    // The switch takes effect even for a type outside the array, but is then not remembered for
    // the next visit.
    if (i < _isGameAutoSkills.size()) _isGameAutoSkills[i] = isActive;
    _isGameAutoSkill = isActive;
}

// Brings a speed-up that was on, for instance from the save file, into the game just entered.
void AbilityData::OnGameEnter() {
    if (_isGameSpeedUp && _gameSpeedUpRemainTime > 0) {
        // Cleared first, because SetActiveGameSpeedUp returns at once if the state already matches
        // and would never set the time scale.
        _isGameSpeedUp = false;
        SetActiveGameSpeedUp(true);
        return;
    }
    // With no time left the switch just goes off. Going through SetActiveGameSpeedUp(true) here
    // would ask the player for a grant on entry.
    _isGameSpeedUp = false;
}

// Switching off restores the normal speed but keeps the remaining time, which Tick_Slow goes on
// counting down. Switching on with time left takes effect at once; without time it asks for a
// grant, and the state stays off until the server's answer.
void AbilityData::SetActiveGameSpeedUp(bool isActive) {
    if (isActive == _isGameSpeedUp) return;
    if (!isActive) {
        _isGameSpeedUp = false;
        ApplyDefaultTimeScale(1.0f);
        return;
    }
    if (_gameSpeedUpRemainTime > 0) {
        _isGameSpeedUp = true;
        ApplyDefaultTimeScale(_gameSpeedUp);
        return;
    }
    // No time left: nothing changes until the server grants more.
    AskForGrant(static_cast<int32_t>(MissionData::EQuestType::Speed_Bt_Use), kTextSpeedUpForVideo,
                kTextNoVideo, [self = std::weak_ptr<AbilityData*>(_self)] {
                    // The player may take long over the box and the video, so the object is looked
                    // up again instead of capturing this.
                    const auto owner = self.lock();
                    if (owner && *owner) (*owner)->RequestGameSpeedUpGrant();
                });
}

// A grant is free while its mission exists and is not complete, and never after graduation.
bool AbilityData::IsGrantFree(int32_t missionType) {
    const MissionData& missions = GameData::Instance().pMissionData();
    if (missions.pIsGraduation()) return false;
    const auto mission = missions.GetItem(static_cast<MissionData::EQuestType>(missionType));
    // Without such a mission the free grant has nothing to wait for: the video path.
    return mission && !mission->pIsComplete();
}

// Runs grant at once if it is free, shows a notice if no video is ready, and otherwise asks first
// and runs grant only after a rewarded view. Grant may thus run before this returns, much later or
// not at all.
void AbilityData::AskForGrant(int32_t missionType, int32_t videoText, int32_t noVideoText,
                              std::function<void()> grant) {
    if (IsGrantFree(missionType)) {
        grant();
        return;
    }
    ADManagerWrapper* ads = ADManagerWrapper::Instance();
    if (!ads || !ads->IsReady()) {
        ShowOk(noVideoText);
        return;
    }
    AskConfirm(videoText, [grant = std::move(grant)](bool confirmed) {
        if (!confirmed) return;
        // Fetched again because the confirmation can come long after the check above.
        ADManagerWrapper* ads = ADManagerWrapper::Instance();
        if (!ads) return;
        // The game server grants a speed-up only on the network's report of this view.
        ads->Show(
            [grant](const std::string& rewardName, int32_t amount) {
                // An empty reward name or an amount of 0 or less means the view earned nothing, so
                // no grant is requested.
                if (rewardName.empty() || amount <= 0) return;
                grant();
            },
            "speed_up");
    });
}

// Asks the server for more make time and changes the state only when it agrees. A refusal leaves
// both the switch and the times alone.
void AbilityData::RequestMakeSpeed2XGrant() {
    WebClient* client = WebClient::Instance();
    if (!client) return;
    const auto seconds = static_cast<float>(GlobalValue1(kMakeSpeedGrantKey));
    client->AddMakeSpeedUpTime(
        seconds,
        [self = std::weak_ptr<AbilityData*>(_self), seconds](bool ok) {
            const auto owner = self.lock();
            if (!ok || !owner || !*owner) return;
            AbilityData& a = **owner;
            a._isMakeSpeed2X = true;
            // Into both, so the grant never counts as time used in the next report.
            a._makeSpeed2XRemainTime += seconds;
            // With 100 left, 130 synced and a grant of 600, the values become 700 and 730, and the
            // 30 used seconds still await their report.
            a._makeSpeed2XSyncTime += seconds;
        },
        true);
}

void AbilityData::RequestGameSpeedUpGrant() {
    WebClient* client = WebClient::Instance();
    if (!client) return;
    const int32_t seconds = GlobalInt(kSpeedUpGrantKey);
    client->AddGameSpeedUpTime(seconds, [self = std::weak_ptr<AbilityData*>(_self), seconds](bool ok) {
        const auto owner = self.lock();
        if (!ok || !owner || !*owner) return;
        AbilityData& a = **owner;
        a._isGameSpeedUp = true;
        // Set, not added: with 20 seconds left and a grant of 600 the result is 600. This time has
        // no sync counterpart, as it is not part of the usage reports.
        a._gameSpeedUpRemainTime = seconds;
        ApplyDefaultTimeScale(a._gameSpeedUp);
    });
}

// An unknown key or another asset type reads as level 0, and the lookup adds no entry.
int32_t AbilityData::GetLabItemLevel(EAssetType assetType, int32_t key) const {
    const std::map<int32_t, int32_t>* levels = assetType == EAssetType::Gem        ? &_labLevelGem
                                               : assetType == EAssetType::Obsidian ? &_labLevelObsidian
                                                                                   : nullptr;
    if (!levels) return 0;
    const auto it = levels->find(key);
    return it == levels->end() ? 0 : it->second;
}

// Raises one research item by one level and applies that level's buff. It returns false without
// any change for another asset type, an unknown key or an item at its maximum, which is what ends
// the loop in AddLevels.
bool AbilityData::AddLabItemLevel(EAssetType assetType, int32_t key) {
    if (assetType != EAssetType::Gem && assetType != EAssetType::Obsidian) return false;
    auto& levels = assetType == EAssetType::Gem ? _labLevelGem : _labLevelObsidian;
    auto it = levels.find(key);
    if (it == levels.end()) return false;
    const int32_t maxLevel =
        assetType == EAssetType::Gem ? LabMaxLevel<_114_lab_Gem>(key) : LabMaxLevel<_114_lab_Obsidian>(key);
    if (it->second >= maxLevel) return false;
    // The buff gets the level before the raise, so 0 marks the very first level, which LabChance
    // treats differently.
    const int32_t before = it->second++;
    ApplyLabItemBuff(assetType, key, before);
    return true;
}

namespace {

using Table_Enums::EBuffType;

void LabChance(std::vector<float>& chances, const std::array<float, 5>& p, int32_t level, const char* kind) {
    // The table counts positions from 1: a p[1] of 1 means the first chance, while 0 gives -1 and
    // is rejected as an index error.
    const int64_t i = static_cast<int64_t>(std::nearbyint(p[1])) - 1;
    if (i < 0 || i >= static_cast<int64_t>(chances.size())) {
        engine::log::Error(std::string("UICom_Laboratory_Gem_Item, ") + kind + ", index error");
        return;
    }
    // The first level adds p[0] and each later one p[2]. With p = {5, 2, 1}, three levels add 5 +
    // 1 + 1 = 7 to the second chance.
    chances[static_cast<size_t>(i)] += level == 0 ? p[0] : p[2];
}

// Applies the buff of a single level to the weapon data or the ability. Each call adds to the
// present values, so one level must not be applied twice without a reset between.
void ApplyLabBuff(AbilityData& ability, EBuffType type, const std::array<float, 5>& p, int32_t level) {
    using ObserverSystem::Handler;
    namespace Msg = ObserverSystem::Msg;
    WeaponData& weapons = GameData::Instance().pWeaponData();
    // Under the default rounding mode halves go to the even number, so 2.5 gives 2 and 3.5 gives
    // 4.
    const auto nearest = [](float x) { return static_cast<int32_t>(std::nearbyint(x)); };
    switch (type) {
        case EBuffType::Lab_HaveMax:
            // Saturating, so a large table value stops at the integer limit and does not wrap to a
            // negative maximum.
            weapons.SetHaveMax(engine::num::SaturatingAdd(weapons.GetHaveMax(), nearest(p[0])));
            Handler::Broadcast(Msg::OnChangedWeaponHaveMax());
            break;
        case EBuffType::Lab_MakeSpeed: {
            const double period = weapons.GetNormalTimeMax();
            // Progress is carried over as a fraction, so a shorter period neither finishes nor
            // restarts the current weapon. With a period of 10, 5 elapsed and a cut of 2, the new
            // period is 8 and the progress 4, as long as 8 is above the minimum. A period of 0
            // counts as no progress.
            const double f = period > 0 ? std::clamp(weapons.GetNormalTimeCur() / period, 0.0, 1.0) : 0.0;
            // Never down to 0: the maker divides by its period.
            const double next = std::max(AbilityData::kMinMakePeriod, period - p[0]);
            weapons.SetNormalTimeMax(next);
            weapons.SetNormalTimeCur(static_cast<float>(f) * static_cast<float>(next));
            Handler::Broadcast(Msg::OnChangedWeaponMakeSpeed());
            break;
        }
        case EBuffType::Lab_MakeMax:
            weapons.SetNormalCreateMax(
                engine::num::SaturatingAdd(weapons.GetNormalCreateMax(), nearest(p[0])));
            Handler::Broadcast(Msg::OnChangedWeaponMakeMax());
            break;
        case EBuffType::Lab_MakeHighWeapon:
            LabChance(weapons.pNormalChances(), p, level, "Lab_MakeHighWeapon");
            break;
        case EBuffType::Lab_TwoCompose:
            LabChance(weapons.pDoubleMergeChances(), p, level, "Lab_TwoCompose");
            break;
        case EBuffType::Lab_SellSlotAdd:
            ability.SetLabShopSlotCount(
                engine::num::SaturatingAdd(ability.GetLabShopSlotCount(), nearest(p[0])));
            break;
        default:
            break;
    }
}

}  // namespace

// The level is the one before the raise, as AddLabItemLevel passes it. A key without a table row
// changes nothing.
void AbilityData::ApplyLabItemBuff(EAssetType assetType, int32_t key, int32_t level) {
    if (assetType == EAssetType::Gem) {
        if (const auto* row = _114_lab_Gem::GetItem(key))
            ApplyLabBuff(*this, row->_buff_type, row->_buff_params, level);
    } else if (assetType == EAssetType::Obsidian) {
        if (const auto* row = _114_lab_Obsidian::GetItem(key))
            ApplyLabBuff(*this, row->_buff_type, row->_buff_params, level);
    }
}

void AbilityData::AddLabShopProduct(int32_t shopItemTableKey) {
    const auto* row = _114_lab_Shop::GetItem(shopItemTableKey);
    if (!row) {
        engine::log::Error("_114_lab_Shop not found(key = " + std::to_string(shopItemTableKey) + ")");
        return;
    }
    // The index is the number of products so far and stays with the product through the sort. It
    // is therefore not its position in the list, and GrantLabShopProduct has to search for it.
    _labShopProducts.emplace_back(static_cast<int32_t>(_labShopProducts.size()), shopItemTableKey,
                                  row->_buy_max_count);
    SortLabShopProducts();
}

void AbilityData::SortLabShopProducts() {
    // Stable: products of one order keep the server's order.
    auto order = [](const LabShopProduct& p) {
        const auto* row = _114_lab_Shop::GetItem(p._key);
        // A product whose table row is missing sorts as order 0.
        return row ? row->_order : 0;
    };
    std::stable_sort(_labShopProducts.begin(), _labShopProducts.end(),
                     [&](const LabShopProduct& a, const LabShopProduct& b) { return order(a) < order(b); });
}

// Carries out a purchase: lowers the remaining count, hands over the item, takes the price and
// logs the spending. It returns false only for an unknown index or a missing table row, and both
// are checked before anything changes.
bool AbilityData::GrantLabShopProduct(int32_t index) {
    auto it = std::find_if(_labShopProducts.begin(), _labShopProducts.end(),
                           [index](const LabShopProduct& p) { return p._index == index; });
    if (it == _labShopProducts.end()) return false;
    const auto* row = _114_lab_Shop::GetItem(it->_key);
    if (!row) return false;
    // Held at 0, so the count never turns negative.
    it->_remainCount = std::max(0, it->_remainCount - 1);
    using Table_Enums::LabShop_ItemType;
    switch (row->_type) {
        case LabShop_ItemType::Weapon: {
            UIManager* ui = UIManager::Instance();
            auto* maker =
                ui ? dynamic_cast<UIPanel_WeaponGenerator*>(ui->GetPanel(EUIPanelType::WeaponGenerator))
                   : nullptr;
            if (maker) {
                maker->Generate(row->_item);
            } else {
                engine::log::Warning("lab shop weapon " + std::to_string(row->_item) + ": no weapon maker");
            }
            break;
        }
        case LabShop_ItemType::AutoMerge:
            // Added to the remaining and the sync time alike; otherwise the next usage report
            // would take the purchase for a change in used time.
            _autoMergeRemainTime += row->_item;
            _autoMergeSyncTime += row->_item;
            break;
        case LabShop_ItemType::Speed2X:
            _makeSpeed2XRemainTime += row->_item;
            _makeSpeed2XSyncTime += row->_item;
            break;
        default:
            break;
    }
    GameData& game = GameData::Instance();
    const int64_t price = row->_price;
    // Stays null for an asset type not listed below; then nothing is deducted and no event is
    // sent.
    const char* currency = nullptr;
    using Table_Enums::EItemType;
    switch (row->_asset_type) {
        case EItemType::Obsidian:
            game.SetObsidian(game.GetObsidian() - price);
            currency = "Obsidian";
            break;
        case EItemType::Gem:
            game.SetGem(game.GetGem() - price);
            currency = "Gem";
            break;
        case EItemType::Quartz:
            game.SetQuartz(game.GetQuartz() - price);
            currency = "Quartz";
            break;
        default:
            break;
    }
    if (currency)
        engine::services::Analytics::LogEvent("spend_virtual_currency",
                                              {{"virtual_currency_name", std::string(currency)},
                                               {"value", price},
                                               {"source", std::string("Lab_shop")},
                                               {"level", static_cast<int64_t>(game.GetCurStage())}});
    return true;
}

// Raises a shop item by one level and adds its effect. A null row, a key without a level entry or
// an item at its maximum is refused with nothing changed, so the effects always match the level
// count.
bool AbilityData::AddShopItemLevel(const _128_shop_Functionality::Values* tableInfo) {
    if (!tableInfo) return false;
    auto it = _shopItemLevels.find(tableInfo->_key);
    if (it == _shopItemLevels.end() || it->second >= tableInfo->_max_lv) return false;
    ++it->second;
    ApplyShopItemBuff(tableInfo->_type, tableInfo->_shop_params, tableInfo->_shop_param_int);
    return true;
}

bool AbilityData::AddShopItemLevel(int32_t key) {
    return AddShopItemLevel(_128_shop_Functionality::GetItem(key));
}

int32_t AbilityData::GetShopItemLevel(int32_t key) const {
    auto it = _shopItemLevels.find(key);
    return it == _shopItemLevels.end() ? 0 : it->second;
}

// Adds the effect without raising the level, so ResetShopEffects is the only way back from it.
void AbilityData::ApplyShopItemBuff(int32_t key) {
    if (const auto* row = _128_shop_Functionality::GetItem(key))
        ApplyShopItemBuff(row->_type, row->_shop_params, row->_shop_param_int);
}

void AbilityData::ApplyShopItemBuff(EShopType buffType, const std::array<float, 3>& parameters,
                                    int32_t parameter_int) {
    // The rates and chances use the second parameter, while the two ticket time cuts use the
    // separate integer.
    const float p = parameters[1];
    const int32_t n = parameter_int;
    switch (buffType) {
        case EShopType::FastRatio:
            _gameSpeedUp += p;
            // A running speed-up must follow the new rate at once; otherwise it would keep the old
            // scale until it is switched again.
            if (_isGameSpeedUp) ApplyDefaultTimeScale(_gameSpeedUp);
            break;
        case EShopType::StagePassChance_1:
            _stageJumpChance_1 += p;
            break;
        case EShopType::StagePassChance_5:
            _stageJumpChance_5 += p;
            break;
        case EShopType::StagePassChance_10:
            _stageJumpChance_10 += p;
            break;
        case EShopType::GoldDrop:
            _gold_get_rate += p;
            break;
        case EShopType::SoulDrop:
            _soul_get_rate += p;
            break;
        case EShopType::SoulBonus:
            _soul_bonus_rate += p;
            break;
        case EShopType::WeaponGetChance:
            _exhibitionGetRate += p;
            break;
        case EShopType::BoxAppearChance:
            _tresureBoxChance += p;
            break;
        case EShopType::BoxGoldAdd:
            _goldBoxRate += p;
            break;
        case EShopType::BoxGoldHitChance:
            _goldBoxJackpotChance += p;
            break;
        case EShopType::AutoBoxChance:
            _boxAutoGetChance += p;
            break;
        case EShopType::MineGetAdd:
            _mineObsidianRate += p;
            break;
        case EShopType::MazeGetAdd:
            _mazePointRate += p;
            break;
        case EShopType::MineTimeMinus:
            // The sum is what ResetShopEffects gives back later: two levels of 60 seconds add up
            // to 120.
            _mineTicketReduceTime = engine::num::SaturatingAdd(_mineTicketReduceTime, n);
            ShortenTicketRefresh(GameData::Instance().pMineData(), n);
            break;
        case EShopType::MazeTimeMinus:
            // Holds seconds just like the mine's sum, in spite of its name.
            _mazeTicketReduceRate = engine::num::SaturatingAdd(_mazeTicketReduceRate, n);
            ShortenTicketRefresh(GameData::Instance().pMazeData(), n);
            break;
        case EShopType::OffStageSpeed:
            _offlineStageRate += p;
            break;
        default:
            break;
    }
}

// Turns the reply into a Record and leaves the object's state alone, so a reply that fails halfway
// changes nothing. Missing numbers count as 0.
AbilityData::Record AbilityData::Read(const ReplyReader& reply) {
    Record r;
    const ReplyReader etc = reply.Object("player_etc");
    r.autoMerge = etc.Get<float>("auto_merge_time", 0);
    r.makeSpeed = etc.Get<float>("make_speed_up_time", 0);
    r.autoGold = etc.Get<float>("remain_auto_gold_lv_up_time", 0);
    r.autoTreasure = etc.Get<float>("remain_auto_tresure_get_time", 0);
    r.gameSpeed = etc.Get<int32_t>("remain_game_speed_up_time", 0);
    auto levels = [&](const char* key) {
        // The three level lists share one shape, an item's table key and its level, so one reader
        // serves them all.
        return reply.Items(key, [](const ReplyReader& i) {
            return Record::Level{i.Get<int32_t>("data_table_id", 0), i.Get<int32_t>("current_level", 0)};
        });
    };
    r.labGem = levels("lab_level_gem");
    r.labObsidian = levels("lab_level_obsidian");
    auto shop = ReadLabShop(reply.Object("lab_shop_item"));
    r.labShopRemain = shop.remainTime;
    r.labShopProducts = std::move(shop.products);
    r.shopLevels = levels("shop_functionality_level");
    return r;
}

// Takes over the times from the server. The values are the server's own, so nothing counts as used
// at this moment.
void AbilityData::ApplyTimers(const Record& r) {
    SetAutoMergeRemainTime(r.autoMerge);
    SetMakeSpeed2XRemainTime(r.makeSpeed);
    SetAutoGoldLvUpRemainTime(std::max(0.0, r.autoGold));
    SetAutoTresureGetRemainTime(std::max(0.0, r.autoTreasure));
    // Must follow the remaining times: reading them back makes both pairs equal, and the next
    // report then holds only time used from now on.
    SetAutoMergeSyncTime(GetAutoMergeRemainTime());
    SetMakeSpeed2XSyncTime(GetMakeSpeed2XRemainTime());
    // A switch that the save file left on must not outlive its time.
    if (GetAutoGoldLvUpRemainTime() <= 0) SetIsAutoGoldLvUp(false);
    SetGameSpeedUpRemainTime(r.gameSpeed > 0 ? r.gameSpeed : 0);
}

// Rebuilds all lab and shop levels from the record by raising them one at a time, so that each
// level's buff is applied in turn.
void AbilityData::ApplyLevels(const Record& r) {
    // Every level adds its buff, so a replay after levels were applied starts again from
    // the values before any research.
    bool applied = false;
    for (auto* levels : {&_labLevelGem, &_labLevelObsidian})
        for (auto& [key, level] : *levels) {
            applied = applied || level > 0;
            // The level is reset but the entry stays, as AddLabItemLevel needs it to accept the
            // key.
            level = 0;
        }
    // On a first run no level is above 0, so the weapon data still has its starting values and the
    // reset is left out.
    if (applied) {
        _labShopSlotCount = static_cast<int32_t>(GlobalValue1(kLabShopSlotKey));
        GameData::Instance().pWeaponData().ResetToGlobalValues();
    }
    AddLevels(r.labGem, "lab_level_gem",
              [this](int32_t key) { return AddLabItemLevel(EAssetType::Gem, key); });
    AddLevels(r.labObsidian, "lab_level_obsidian",
              [this](int32_t key) { return AddLabItemLevel(EAssetType::Obsidian, key); });
    RefreshLabShopProducts(r.labShopRemain, r.labShopProducts);
    // Levels add their effects one by one, so a replay starts from nothing.
    ResetShopEffects();
    AddLevels(r.shopLevels, "shop_functionality_level",
              [this](int32_t key) { return AddShopItemLevel(key); });
    // The rate was reset and built up again above, so a running speed-up needs its scale set anew.
    if (_isGameSpeedUp) ApplyDefaultTimeScale(_gameSpeedUp);
}

// Reads products item_0, item_1 and so on, up to 50, and stops at the first that is missing or 0:
// with item_0, item_1 and item_3, the last is not read. Without remain_time the result is empty
// and its time unset, which RefreshLabShopProducts takes as no shop.
AbilityData::LabShop AbilityData::ReadLabShop(const ReplyReader& shop) {
    LabShop out;
    if (!shop.Has("remain_time")) return out;
    out.remainTime = shop.Get<double>("remain_time");
    for (int32_t i = 0; i < 50; ++i) {
        const std::string key = "item_" + std::to_string(i);
        const int32_t item = shop.Get<int32_t>(key, 0);
        if (item == 0) break;
        // The position in the reply becomes the product's index, so a later purchase finds the
        // right one even after sorting.
        out.products.emplace_back(i, item, shop.Get<int32_t>(key + "_remain", 0));
    }
    return out;
}

void AbilityData::RefreshLabShopProducts(std::optional<double> remainTime,
                                         std::vector<LabShopProduct> products) {
    _labShopProducts.clear();
    // Without a time the list ends up empty, while the remaining time keeps its last value.
    if (!remainTime) return;
    _labShopRemainTime = *remainTime;
    _labShopProducts = std::move(products);
    SortLabShopProducts();
}

// Writes only the switches. The remaining times and levels come from the server through the
// Record, so they are left out of the file.
void AbilityData::Save(engine::bson::Document& saveData) const {
    saveData.Set("IsGameSpeedUp", _isGameSpeedUp);
    saveData.Set("IsAutoMerge", _isAutoMerge);
    saveData.Set("IsMakeSpeed2X", _isMakeSpeed2X);
    saveData.Set("IsAutoGoldLvUp", _isAutoGoldLvUp);
    engine::bson::Document keys;
    // Document keys are text, so the weapon keys are written as decimal numbers, and Load turns
    // them back.
    for (const auto& [key, on] : _isAutoGoldlvUp_Weaponkey) keys.Set(std::to_string(key), on);
    saveData.Set("IsAutoGoldLvUp_WeaponKey", std::move(keys));
    engine::bson::Array skills;
    for (bool on : _isGameAutoSkills) skills.emplace_back(on);
    saveData.Set("GameAutoSkill", std::move(skills));
}

engine::Status AbilityData::Load(const engine::bson::Document& saveData, int32_t) {
    // Everything is checked before anything is taken, so a bad file changes nothing here.
    auto flag = [&](const char* key) -> engine::Result<std::optional<bool>> {
        // There are three outcomes: an absent key gives an empty value and keeps the present
        // switch, a wrong type fails the load, and anything else is taken.
        if (!saveData.Contains(key)) return std::optional<bool>{};
        auto v = engine::bson::Get<bool>(saveData, key);
        if (!v) return engine::Result<std::optional<bool>>::Fail(v.error());
        return std::optional<bool>(**v);
    };
    auto speed = flag("IsGameSpeedUp");
    auto merge = flag("IsAutoMerge");
    auto make = flag("IsMakeSpeed2X");
    auto gold = flag("IsAutoGoldLvUp");
    for (auto* r : {&speed, &merge, &make, &gold})
        if (!*r) return engine::Status::Fail(r->error());
    // Starts from the present switches, which stay if the file has no such entry; if it has one,
    // the file's list replaces them all.
    std::map<int32_t, bool> weaponKeys = _isAutoGoldlvUp_Weaponkey;
    if (saveData.Contains("IsAutoGoldLvUp_WeaponKey")) {
        auto doc = engine::bson::Get<engine::bson::Document>(saveData, "IsAutoGoldLvUp_WeaponKey");
        if (!doc) return engine::Status::Fail(doc.error());
        weaponKeys.clear();
        for (const auto& [key, value] : **doc) {
            const bool* on = value.If<bool>();
            if (!on) return engine::Status::Fail("IsAutoGoldLvUp_WeaponKey: not a switch");
            try {
                // std::stoi throws for text that does not begin with a number and for one too
                // large for an int; either fails the whole load.
                weaponKeys[std::stoi(key)] = *on;
            } catch (const std::exception&) {
                return engine::Status::Fail("IsAutoGoldLvUp_WeaponKey: not a weapon key");
            }
        }
    }
    std::array<bool, kContentCount> autoSkill = _isGameAutoSkills;
    if (saveData.Contains("GameAutoSkill")) {
        auto skills = engine::bson::Get<engine::bson::Array>(saveData, "GameAutoSkill");
        if (!skills) return engine::Status::Fail(skills.error());
        // A shorter array leaves the remaining switches as they are, and surplus entries are
        // ignored, so files with a different number of content types still load.
        for (size_t i = 0; i < (*skills)->size() && i < autoSkill.size(); ++i) {
            const bool* on = (**skills)[i].If<bool>();
            if (!on) return engine::Status::Fail("GameAutoSkill: not a switch");
            autoSkill[i] = *on;
        }
    }
    // From here on nothing can fail. The speed-up is only marked as on; OnGameEnter checks its
    // time and applies the scale.
    if (speed->has_value()) _isGameSpeedUp = **speed;
    if (merge->has_value()) _isAutoMerge = **merge;
    if (make->has_value()) _isMakeSpeed2X = **make;
    if (gold->has_value()) _isAutoGoldLvUp = **gold;
    _isAutoGoldlvUp_Weaponkey = std::move(weaponKeys);
    _isGameAutoSkills = autoSkill;
    return engine::Ok{};
}

bool AbilityData::GetAutoGoldLvUp_WeaponKey(int32_t weaponKey) {
    // A weapon seen for the first time is entered as on, so merely asking adds an entry that Save
    // then writes.
    return _isAutoGoldlvUp_Weaponkey.try_emplace(weaponKey, true).first->second;
}

// Keeps a weapon and its evolution on the same setting. If row 10 names 20 as its evolution and 20
// has none itself, switching either one sets both.
void AbilityData::SetAutoGoldLvUp_WeaponKey(int32_t weaponKey, bool isOn) {
    _isAutoGoldlvUp_Weaponkey[weaponKey] = isOn;
    if (const auto* row = _103_ego_weapon::GetItem(weaponKey); row && row->_evolution != 0) {
        _isAutoGoldlvUp_Weaponkey[row->_evolution] = isOn;
        return;
    }
    // The weapon has no evolution of its own, so it may be the evolved form of another: the first
    // row that names it gets the same setting.
    for (const auto& row : _103_ego_weapon::_list())
        if (row && row->_evolution == weaponKey) {
            _isAutoGoldlvUp_Weaponkey[row->_key] = isOn;
            return;
        }
}
