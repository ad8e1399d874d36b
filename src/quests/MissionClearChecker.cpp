/*
 * Puts a checker component on a scene object for a mission key and lets it find out when that
 * mission is fulfilled. Init returns true while there is something left to watch: the overrides
 * call the base Init first, test in most cases whether the goal is already met, and only then
 * listen for an event, poll each frame or start a routine. An ending calls Done first, then
 * reports the progress, shows Mission_Complete and destroys the component, at once or after a
 * panel has closed. The _finished tests keep a late event or frame from ending a mission twice.
 */
#include "quests/MissionClearChecker.h"

#include <algorithm>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "core/Msg.h"
#include "modes/maze/MazeData.h"
#include "modes/mine/MineData.h"
#include "progression/AbilityData.h"
#include "quests/MissionManager.h"
#include "state/GameData.h"
#include "tables/_114_lab_Obsidian.h"
#include "tutorial/TutorialData.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"

namespace Msg = ObserverSystem::Msg;
using Table_Enums::EWeaponType;

namespace {

// Returns null when the object already has such a checker, so attaching the same key twice does
// not watch the mission twice.
template <class T>
MissionClearChecker* AttachOne(engine::SceneObject& object) {
    // For the plain checker any checker counts as one of its class.
    if (object.GetComponent<T>()) return nullptr;
    return object.AddComponent<T>();
}

// The ego weapon, or none for a normal one (told apart by its kind first: the growth
// checkers ask it of every board weapon every frame).
const WeaponInfo_Ego* AsEgo(const WeaponInfo& weapon) {
    if (weapon.GetWeaponType() == EWeaponType::Normal) return nullptr;
    return dynamic_cast<const WeaponInfo_Ego*>(&weapon);
}

}  // namespace

// The class suffix is not the key: key 12 gives MissionClearChecker_2_2. Keys 1, 2, 10, 19 and 23
// get the base class, which has no goal test of its own and only gives notice of an item that is
// already complete. Null means an unknown key or a checker that is already there.
MissionClearChecker* MissionClearChecker::Attach(engine::SceneObject& object, int32_t key) {
    switch (key) {
        case 1:
        case 2:
        case 10:
        case 19:
        case 23:
            return AttachOne<MissionClearChecker>(object);
        case 3:
            return AttachOne<MissionClearChecker_1_2>(object);
        case 4:
            return AttachOne<MissionClearChecker_1_3>(object);
        case 5:
            return AttachOne<MissionClearChecker_1_4>(object);
        case 6:
            return AttachOne<MissionClearChecker_1_5>(object);
        case 7:
            return AttachOne<MissionClearChecker_1_6>(object);
        case 8:
            return AttachOne<MissionClearChecker_1_7>(object);
        case 9:
            return AttachOne<MissionClearChecker_1_8>(object);
        case 11:
            return AttachOne<MissionClearChecker_2_1>(object);
        case 12:
            return AttachOne<MissionClearChecker_2_2>(object);
        case 13:
            return AttachOne<MissionClearChecker_2_3>(object);
        case 14:
            return AttachOne<MissionClearChecker_2_4>(object);
        case 15:
            return AttachOne<MissionClearChecker_2_5>(object);
        case 16:
            return AttachOne<MissionClearChecker_2_6>(object);
        case 17:
            return AttachOne<MissionClearChecker_2_7>(object);
        case 18:
            return AttachOne<MissionClearChecker_2_8>(object);
        case 20:
            return AttachOne<MissionClearChecker_3_1>(object);
        case 21:
            return AttachOne<MissionClearChecker_3_2>(object);
        case 22:
            return AttachOne<MissionClearChecker_3_3>(object);
        case 24:
            return AttachOne<MissionClearChecker_4_1>(object);
        case 25:
            return AttachOne<MissionClearChecker_4_2>(object);
        case 26:
            return AttachOne<MissionClearChecker_4_3>(object);
        case 27:
            return AttachOne<MissionClearChecker_4_4>(object);
        default:
            return nullptr;
    }
}

bool MissionClearChecker::IsNoticeBlocked() {
    for (EUIPanelType p : {EUIPanelType::WorldMap, EUIPanelType::WeaponNewItem, EUIPanelType::Attendance,
                           EUIPanelType::OfflinePlay, EUIPanelType::WeaponReinforce_Result})
        if (IsShown(p)) return true;
    return false;
}

// These pointers must be set before Init runs, because the overrides read them right away.
void MissionClearChecker::Awake() {
    _gameData = &GameData::Instance();
    _abilityData = &_gameData->pAbilityData();
    _weaponData = &_gameData->pWeaponData();
    _mineData = &_gameData->pMineData();
    _mazeData = &_gameData->pMazeData();
    _tutorialData = &_gameData->pTutorialData();
}

void MissionClearChecker::Update() {
    if (_everyFrame && !_finished) FrameTest();
}

// An open item returns true and is left to the override. A complete item whose reward waits gets
// only its notice, with no new report. A taken one returns false and nothing is started.
bool MissionClearChecker::Init(const MissionData::ItemPtr& item) {
    _missionItem = item;
    if (!item->pIsComplete() && !item->_isTakeReward) return true;
    if (!item->_isTakeReward) {
        Done();
        StartNotice();
    }
    return false;
}

// The old progress is passed on capped at one below the goal, because a frame test may already
// have stored the final value. With a condition of 5 and a stored 5, min(5, 4) hands over 4, so
// the step to completion stays visible.
void MissionClearChecker::Report(int32_t progress) {
    const int32_t before = _missionItem->_progress;
    _missionItem->_progress = progress;
    MissionManager::ReportComplete(_missionItem, std::min(before, _missionItem->_tableInfo->_condition - 1));
}

// The balloon panel, when asked for, comes before Mission_Complete. After Destroy only ShowPanel
// follows, which reads no member of the checker.
void MissionClearChecker::Finish(int32_t progress, bool balloon) {
    Done();
    Report(progress);
    if (balloon) ShowPanel(EUIPanelType::MakeSpeedBalloon);
    engine::Destroy(this);
    ShowPanel(EUIPanelType::Mission_Complete);
}

void MissionClearChecker::FinishAfterPanel(EUIPanelType panel, int32_t progress) {
    Done();
    StartRoutine(CoAfterPanel(panel, progress), {.name = "MissionClearChecker.AfterPanel"});
}

engine::Routine MissionClearChecker::CoAfterPanel(EUIPanelType panel, int32_t progress) {
    // Reported before the wait, so an open panel holds back only the Mission_Complete panel. If
    // the panel is not shown, the loop ends at once.
    Report(progress);
    while (IsShown(panel)) co_await engine::NextFrame();
    engine::Destroy(this);
    ShowPanel(EUIPanelType::Mission_Complete);
}

// For a goal met before the watching began. Mission_Complete waits until none of the panels in
// IsNoticeBlocked is shown, but the report does not wait for them.
void MissionClearChecker::FinishByNotice() {
    Done();
    StartNotice();
    Report(1);
}

void MissionClearChecker::StartNotice() {
    StartRoutine(CoNotice(), {.name = "MissionClearChecker.Notice"});
}

engine::Routine MissionClearChecker::CoNotice() {
    while (IsNoticeBlocked()) co_await engine::NextFrame();
    ShowPanel(EUIPanelType::Mission_Complete);
    engine::Destroy(this);
}

// Goes through the board weapons, then the equipped ones, skips empty places and stops at the
// first hit. A test that returns false throughout visits every weapon, which the counting and
// best-level callers rely on.
template <class F>
bool MissionClearChecker::AnyWeapon(F&& test) const {
    for (const auto& w : _weaponData->pWeapons())
        if (w && test(*w)) return true;
    for (const auto& e : _weaponData->pEquips())
        if (e.pWeapon() && test(*e.pWeapon())) return true;
    return false;
}

int32_t MissionClearChecker::CountNotNormal() const {
    int32_t n = 0;
    AnyWeapon([&n](const WeaponInfo& w) {
        n += IsNormal(w) ? 0 : 1;
        return false;
    });
    return n;
}

bool MissionClearChecker::IsNormal(const WeaponInfo& weapon) {
    return weapon.GetWeaponType() == EWeaponType::Normal;
}

// Without a UIManager the panel is skipped, while the mission's report and ending still go
// through.
void MissionClearChecker::ShowPanel(EUIPanelType type) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(type);
}

// A missing manager or panel counts as not shown, so a wait for closing ends then and a wait for
// opening goes on.
bool MissionClearChecker::IsShown(EUIPanelType type) {
    UIManager* ui = UIManager::Instance();
    return ui && ui->FindPanel(type) && ui->IsShowPanel(type);
}

// --- 3: a laboratory research

bool MissionClearChecker_EveryFrame::Init(const MissionData::ItemPtr& item) {
    // Prepare has to come before the frame watch, because the research checker needs the row key
    // it looks up there.
    if (!MissionClearChecker::Init(item)) return false;
    Prepare();
    WatchEveryFrame();
    return !_finished;
}

void MissionClearChecker_1_2::Prepare() {
    for (const auto* row : _114_lab_Obsidian::_list()) {
        // The first Lab_HaveMax row is taken and the search stops.
        if (row->_buff_type != Table_Enums::EBuffType::Lab_HaveMax) continue;
        _labTableKey = row->_key;
        break;
    }
}

void MissionClearChecker_1_2::FrameTest() {
    const auto& levels = _abilityData->pLabLevels_Obsidian();
    const auto it = levels.find(_labTableKey);
    // A research without an entry counts as level 0. The progress is stored on each frame, so it
    // follows the level before the goal is reached too.
    _missionItem->_progress = it == levels.end() ? 0 : it->second;
    if (_missionItem->_progress >= _missionItem->_tableInfo->_condition) Finish(_missionItem->_progress);
}

// --- 4, 9, 14, 16, 22, 27: a switch or a screen

void MissionClearChecker_1_3::FrameTest() {
    if (_abilityData->GetIsMakeSpeed2X()) Finish(1, true);
}

void MissionClearChecker_1_8::FrameTest() {
    if (_abilityData->GetIsAutoMerge()) Finish(1);
}

void MissionClearChecker_2_4::FrameTest() {
    if (_abilityData->GetIsGameSpeedUp()) Finish(1);
}

void MissionClearChecker_2_6::FrameTest() {
    if (IsShown(EUIPanelType::WeaponDetail)) Finish(1, true);
}

void MissionClearChecker_3_3::FrameTest() {
    // The open panel alone is not enough here, unlike for key 16: it must also be showing the
    // passive soul.
    if (!IsShown(EUIPanelType::WeaponDetail)) return;
    UIManager* ui = UIManager::Instance();
    const auto* detail =
        ui ? dynamic_cast<UIPanel_Weapon_Detail*>(ui->FindPanel(EUIPanelType::WeaponDetail)) : nullptr;
    if (detail && detail->IsShowPassiveSoul()) Finish(1, true);
}

void MissionClearChecker_4_4::FrameTest() {
    // Only a step of exactly -1 finishes; with another value the polling goes on.
    if (_tutorialData->_step_Relic == -1) Finish(1);
}

// --- 5, 7, 8: a weapon of an index

bool MissionClearChecker_MergeIndex::Init(const MissionData::ItemPtr& item) {
    if (!MissionClearChecker::Init(item)) return false;
    // An ego weapon passes whatever its index, so a player who is already past the normal weapons
    // does not have to merge up to the index again.
    if (AnyWeapon([this](const WeaponInfo& w) { return !IsNormal(w) || w.GetIndex() >= _index; })) {
        Finish(1);
        return false;
    }
    // The event tells only of later merges, which is why the weapons at hand were tested first.
    Listen(ObserverSystem::EType::OnWeaponMerge);
    return true;
}

void MissionClearChecker_MergeIndex::OnEvent(const Msg::Base& msg) {
    const auto* merge = msg.As<Msg::OnWeaponMerge>();
    // A merge message without a result weapon is ignored.
    if (_finished || !merge || !merge->_result) return;
    if (merge->_result->GetIndex() >= _index) Finish(1);
}

// --- 6: the second slot

bool MissionClearChecker_1_5::Init(const MissionData::ItemPtr& item) {
    if (!MissionClearChecker::Init(item)) return false;
    if (!_weaponData->pIsEquipLocks()[1]) {
        Finish(1);
        return false;
    }
    Listen(ObserverSystem::EType::OnWeaponSlotActivated);
    return true;
}

// The message is not examined: the activation of any slot finishes the mission.
void MissionClearChecker_1_5::OnEvent(const Msg::Base&) {
    if (!_finished) Finish(1);
}

// --- 11, 17: ego weapons made by merging

bool MissionClearChecker_2_1::Init(const MissionData::ItemPtr& item) {
    if (!MissionClearChecker::Init(item)) return false;
    // The ego may come from an earlier session or still be on display, so the ending waits for the
    // WeaponNewItem panel in both cases.
    if (CountNotNormal() > 0) {
        FinishAfterPanel(EUIPanelType::WeaponNewItem, 1);
        return false;
    }
    Listen(ObserverSystem::EType::OnWeaponMerge);
    return true;
}

void MissionClearChecker_2_1::OnEvent(const Msg::Base& msg) {
    const auto* merge = msg.As<Msg::OnWeaponMerge>();
    // Once finishing, later merges are not reported again.
    if (_finished || !merge || !merge->_result || IsNormal(*merge->_result)) return;
    // The checker lives on until the panel closes, and more merges can happen meanwhile, so it
    // stops listening here.
    ObserverSystem::Handler::RemoveListner(this);
    FinishAfterPanel(EUIPanelType::WeaponNewItem, 1);
}

// The first ego weapon is not counted: one gives progress 0, two give 1, three give 2 and fulfil
// the mission. That is why both callers report 2.
bool MissionClearChecker_2_7::Count() {
    const int32_t n = CountNotNormal();
    _missionItem->_progress = std::max(0, n - 1);
    return n >= 3;
}

bool MissionClearChecker_2_7::Init(const MissionData::ItemPtr& item) {
    if (!MissionClearChecker::Init(item)) return false;
    if (Count()) {
        FinishAfterPanel(EUIPanelType::WeaponNewItem, 2);
        return false;
    }
    Listen(ObserverSystem::EType::OnWeaponMerge);
    return true;
}

void MissionClearChecker_2_7::OnEvent(const Msg::Base& msg) {
    const auto* merge = msg.As<Msg::OnWeaponMerge>();
    // Merges that make a normal weapon do not change the count and are passed over before the
    // recount.
    if (_finished || !merge || !merge->_result || IsNormal(*merge->_result)) return;
    if (!Count()) return;
    ObserverSystem::Handler::RemoveListner(this);
    FinishAfterPanel(EUIPanelType::WeaponNewItem, 2);
}

// --- 12: an ego weapon equipped

bool MissionClearChecker_2_2::Init(const MissionData::ItemPtr& item) {
    if (!MissionClearChecker::Init(item)) return false;
    // Only the equip slots are searched; an ego weapon lying on the board does not count.
    for (const auto& e : _weaponData->pEquips()) {
        if (e.pWeapon() && !IsNormal(*e.pWeapon())) {
            Finish(1);
            return false;
        }
    }
    Listen(ObserverSystem::EType::OnWeaponEquip);
    return true;
}

void MissionClearChecker_2_2::OnEvent(const Msg::Base& msg) {
    const auto* equip = msg.As<Msg::OnWeaponEquip>();
    // A message without a weapon, or with a normal one, leaves the checker waiting.
    if (!_finished && equip && equip->_equip && !IsNormal(*equip->_equip)) Finish(1);
}

// --- 13: an active skill

bool MissionClearChecker_2_3::Init(const MissionData::ItemPtr& item) {
    if (!MissionClearChecker::Init(item)) return false;
    // Done once, before listening, and only for a mission still open. Slots without a hero are
    // skipped. There is no test of the past, so only a skill used from now on counts.
    if (HeroManager* heroes = HeroManager::Instance())
        for (int32_t i = 0; i < HeroManager::kSlotCount; ++i)
            if (Hero* hero = heroes->GetPlayer_WithEquipIndex(i)) hero->InitCoolTime_Active();
    Listen(ObserverSystem::EType::OnCharacterSkill);
    return true;
}

void MissionClearChecker_2_3::OnEvent(const Msg::Base&) {
    if (!_finished) Finish(1);
}

// --- 15, 18, 21: an ego weapon's growth

void MissionClearChecker_2_5::FrameTest() {
    // The item can be completed or taken elsewhere while this checker polls; it then goes without
    // a second report.
    if (IsDoneOrTaken()) {
        Done();
        engine::Destroy(this);
        return;
    }
    // Starts from the stored progress, so the value does not fall when the best weapon is gone.
    int32_t best = _missionItem->_progress;
    AnyWeapon([&best](const WeaponInfo& w) {
        if (const auto* ego = AsEgo(w)) best = std::max(best, ego->GetLevelGold());
        return false;
    });
    _missionItem->_progress = best;
    // The condition is reported, not the level: with a condition of 10 and a best level of 12 the
    // progress ends at 10.
    if (best >= _missionItem->_tableInfo->_condition) Finish(_missionItem->_tableInfo->_condition);
}

void MissionClearChecker_2_8::FrameTest() {
    if (IsDoneOrTaken()) {
        Done();
        engine::Destroy(this);
        return;
    }
    // One reinforced ego weapon is enough. The ending waits for the reinforce result panel, so the
    // two panels do not overlap.
    if (AnyWeapon([](const WeaponInfo& w) {
            const auto* ego = AsEgo(w);
            return ego && ego->GetReinforce() > 0;
        }))
        FinishAfterPanel(EUIPanelType::WeaponReinforce_Result, 1);
}

void MissionClearChecker_3_2::FrameTest() {
    if (IsDoneOrTaken()) {
        Done();
        // Unlike the two growth checkers above, this one still shows Mission_Complete when the
        // item was completed elsewhere.
        ShowPanel(EUIPanelType::Mission_Complete);
        engine::Destroy(this);
        return;
    }
    if (AnyWeapon([](const WeaponInfo& w) {
            const auto* ego = AsEgo(w);
            return ego && ego->GetLevelSoul() > 0;
        }))
        Finish(_missionItem->_tableInfo->_condition);
}

// --- 20: a rebirth

bool MissionClearChecker_3_1::Init(const MissionData::ItemPtr& item) {
    if (!MissionClearChecker::Init(item)) return false;
    // The count includes earlier rebirths, so a player who has one finishes without waiting for
    // the event.
    if (_gameData->GetRebirthCount() >= 1) {
        Finish(1);
        return false;
    }
    Listen(ObserverSystem::EType::OnRebirth);
    return true;
}

void MissionClearChecker_3_1::OnEvent(const Msg::Base&) {
    if (!_finished) Finish(1);
}

// --- 24: an exhibition weapon

bool MissionClearChecker_4_1::Init(const MissionData::ItemPtr& item) {
    if (!MissionClearChecker::Init(item)) return false;
    // Earlier takes are not looked up; only one that happens after this point finishes the
    // mission.
    Listen(ObserverSystem::EType::OnTakeExhibitionWeapon);
    return true;
}

void MissionClearChecker_4_1::OnEvent(const Msg::Base&) {
    if (!_finished) Finish(1);
}

// --- 25, 26: a mine run, a maze stage

bool MissionClearChecker_ResultWatch::Init(const MissionData::ItemPtr& item) {
    if (!MissionClearChecker::Init(item)) return false;
    // A run from before the mission has no result panel left to wait for, so it ends through the
    // notice.
    if (PlayedBefore()) {
        FinishByNotice();
        return false;
    }
    StartRoutine(CoWatch(), {.name = "MissionClearChecker.ResultWatch"});
    return true;
}

engine::Routine MissionClearChecker_ResultWatch::CoWatch() {
    while (!IsShown(_result)) co_await engine::NextFrame();
    // The result panel's opening is the proof of a played run. The report goes out at once, and
    // the second wait keeps Mission_Complete from covering the result.
    Done();
    Report(1);
    while (IsShown(_result)) co_await engine::NextFrame();
    engine::Destroy(this);
    ShowPanel(EUIPanelType::Mission_Complete);
}

bool MissionClearChecker_4_2::PlayedBefore() const {
    return _mineData->pBestDamage() > 0;
}

bool MissionClearChecker_4_3::PlayedBefore() const {
    const auto& mazes = _mazeData->pItems();
    // One maze with a stage index of 1 or more is enough; null entries are skipped and an empty
    // list means not played.
    return std::any_of(mazes.begin(), mazes.end(), [](const auto& m) { return m && m->_stageIndex >= 1; });
}
