// The weapon list played against the devserver over HTTP through its buttons: the rows and
// their order, the layout and what is switched on, gold levels bought from a row and what
// the server keeps of them, the passive toasts, the lock marks, the automatic gold level-up
// switches and the disassemble mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Format.h"
#include "engine/frame/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/Toast.h"
#include "fixtures/WeaponRoad.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_111_passive_skill.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_Weapon_Detail_Base.h"
#include "weapons/screens/UICom_Weapon_Detail_Passive.h"
#include "weapons/screens/UICom_Weapon_Item.h"
#include "weapons/screens/UIPanel_Weapon.h"
#include "weapons/screens/UIPanel_Weapon_AskDisassemble.h"
#include "weapons/screens/UIPanel_Weapon_AutoGoldLvUpEachSlot.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"

namespace {

using ELockType = ContentsLockData::ELockType;
using EgoPtr = std::shared_ptr<WeaponInfo_Ego>;
using Table_Enums::EWeaponType;
namespace tap = engine::ui::test;

// What the account holds: two equipped ego weapons, given slot 1 first so that slot order
// and not the order of the grants shows; three on the board, one of them a super-ego
// weapon and one of the same merge step as an equipped one; and two normal weapons.
constexpr int32_t kSlot0 = 103102, kSlot1 = 103201;
constexpr int32_t kBoard[3] = {103101, 103202, 103150};

class WeaponListRoad : public testing_support::WeaponRoadTest {
protected:
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_TRUE(Seed({{"action", "clear_weapons"}}));
        ASSERT_TRUE(Seed({{"action", "set_weapon_slots"}, {"lock_1", "0"}}));
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "100"}, {"best", "100"}}));
        Grant(kSlot1, {{"slot", "1"}});
        Grant(kSlot0, {{"slot", "0"}});
        for (int32_t key : kBoard) Grant(key);
        ASSERT_TRUE(Seed({{"action", "grant_normal_weapon"}, {"index", "0"}, {"count", "2"}}));
        ASSERT_NO_FATAL_FAILURE(Download());
        // Gold for 20 gold levels of the first board weapon.
        const int64_t gold = WeaponManager::GetGoldLevelUpNeedGold(Ego(kBoard[0]).get(), 20);
        ASSERT_TRUE(
            Seed({{"action", "set_currency"}, {"currency", "gold"}, {"value", std::to_string(gold)}}));
        ASSERT_NO_FATAL_FAILURE(Download());
        driver.RunFor(1.0);  // a while after start-up, as a player comes to the screen
        ASSERT_NO_FATAL_FAILURE(OpenList());
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        WeaponRoadTest::TearDown();
    }

    static GameData& Game() { return GameData::Instance(); }
    void Grant(int32_t key, engine::net::FormFields more = {}) {
        more.insert(more.begin(), {{"action", "grant_ego_weapon"}, {"key", std::to_string(key)}});
        ASSERT_TRUE(Seed(std::move(more)));
    }
    // A new login: the board starts empty and takes what the server holds.
    void Download() {
        Game().pWeaponData().pWeapons().clear();
        ASSERT_NO_FATAL_FAILURE(LogIn());
        Game().pSyncData().ClearInfos(loginSyncId);
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        WeaponManager::RefreshAll(true);
        // The contents the list and the detail use, open.
        for (ELockType t : {ELockType::_menu_weapon, ELockType::_weapon_autoGoldLvUp,
                            ELockType::_weapon_disassemble, ELockType::_weaponDetail_reinforce}) {
            Game().pContentsLockData()._dicLock[t] = false;
            Game().pContentsLockData()._dicLockReward[t] = true;
        }
    }
    // The owned ego weapon of that key, on the board or in a slot.
    static EgoPtr Ego(int32_t key) {
        WeaponData& data = Game().pWeaponData();
        for (const auto& w : data.pWeapons())
            if (auto e = std::dynamic_pointer_cast<WeaponInfo_Ego>(w); e && e->GetKey() == key) return e;
        for (const auto& slot : data.pEquips())
            if (auto e = std::dynamic_pointer_cast<WeaponInfo_Ego>(slot.pWeapon()); e && e->GetKey() == key)
                return e;
        return nullptr;
    }
    // Bottom menu, then its weapon button.
    void OpenList() {
        auto* bar = dynamic_cast<UIPanel_MenuController*>(ui->ShowPanel(EUIPanelType::MenuController));
        ASSERT_NE(bar, nullptr);
        driver.RunFrames(2);
        ASSERT_TRUE(bar->_gbjBtn_Weapon->activeInHierarchy());
        tap::Tap(bar->_gbjBtn_Weapon.Get());
        driver.RunFrames(3);
        list = dynamic_cast<UIPanel_Weapon*>(ui->FindPanel(EUIPanelType::Weapon));
        ASSERT_TRUE(list && list->IsShow());
    }
    std::vector<int32_t> RowKeys() const {
        std::vector<int32_t> keys;
        for (const auto& ref : list->pItems()) keys.push_back(ref->pWeapon()->GetKey());
        return keys;
    }
    UICom_Weapon_Item* Row(int32_t key) const {
        for (const auto& ref : list->pItems())
            if (ref->pWeapon()->GetKey() == key) return ref.Get();
        return nullptr;
    }
    static engine::SceneObject* Btn(UICom_Weapon_Item* row, int i) {
        return row->_levelBtns[static_cast<size_t>(i)]->_gbj.Get();
    }
    static bool Revealed(UICom_Weapon_Item* row) {
        return Btn(row, 1)->activeSelf() && Btn(row, 2)->activeSelf();
    }
    // A press on x1 held for `seconds`, then lifted where it was.
    void Hold(UICom_Weapon_Item* row, double seconds) {
        const engine::Vec2 at = tap::ScreenPointOf(Btn(row, 0));
        tap::Press(at);
        driver.RunFrame();
        driver.RunFor(seconds);
        tap::Release(at);
        driver.RunFrame();
    }
    void TapAndRun(engine::SceneObject* o, int frames = 3) {
        ASSERT_TRUE(o && o->activeInHierarchy()) << (o ? o->name() : "none");
        tap::Tap(o);
        driver.RunFrames(frames);
    }
    void Flush() {
        std::optional<int32_t> flushed;
        client->SyncInfos([&](int32_t r) { flushed = r; }, false);
        ASSERT_TRUE(RunUntil([&] { return flushed.has_value(); }));
        ASSERT_EQ(*flushed, 1);
    }
    void WaitForRequests() {
        driver.RunFrames(3);
        ASSERT_TRUE(RunUntil([&] { return client->pRequests().empty(); }));
        driver.RunFrames(3);
    }

    UIPanel_Weapon* list = nullptr;
};

TEST_F(WeaponListRoad, SlotWeaponsComeFirstInSlotOrderThenTheBoardSortAndNoNormalWeapon) {
    std::vector<int32_t> board;
    for (const auto& w : Game().pWeaponData().pWeapons())
        if (w->GetWeaponType() != EWeaponType::Normal) board.push_back(w->GetKey());
    ASSERT_EQ(board.size(), 3u);
    std::vector<int32_t> expected = {kSlot0, kSlot1};
    expected.insert(expected.end(), board.begin(), board.end());
    EXPECT_EQ(RowKeys(), expected);
    const float h = list->pItemHeight();
    ASSERT_GT(h, 0);
    EXPECT_FLOAT_EQ(list->_rtContent->sizeDelta().y, 10 + 5 * (h + 10));
    for (size_t k = 0; k < list->pItems().size(); ++k)
        EXPECT_FLOAT_EQ(list->pItems()[k]->pRT()->anchoredPosition().y,
                        -(10 + static_cast<float>(k) * (h + 10)))
            << k;
    EXPECT_FALSE(list->_gbjEmpty->activeSelf());
    // A two-star weapon names its grade; a six-star one has no grade text of its own.
    EXPECT_EQ(Row(kSlot0)->_textGrade->text(), TableManager::GetString(99102394));
    EXPECT_EQ(Row(kBoard[2])->_textGrade->text(), "");
    EXPECT_EQ(Row(kSlot0)->_textName->text(), Ego(kSlot0)->GetName());
}

TEST_F(WeaponListRoad, ARowIsOnWhileItTouchesTheViewportAndTheOffsetStaysWithinTheList) {
    const float h = list->pItemHeight();
    UICom_Weapon_Item* first = list->pItems()[0].Get();
    auto scrollTo = [&](float offset) {
        list->_rtContent->SetAnchoredPosition({0, offset});
        list->OnChangedScrollValue();
    };
    // Row 0's bottom at the viewport's top marker, then a little above it.
    scrollTo(10 + h);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    scrollTo(10 + h + 1);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(list->pItems()[1]->gameObject()->activeSelf());

    // Rows released from the end: the offset comes back within the list, never below 0.
    // Six more board weapons make the list longer than its viewport.
    for (int i = 0; i < 6; ++i) Grant(kBoard[0]);
    ASSERT_NO_FATAL_FAILURE(Download());
    const float viewport = list->pScrollHeight();
    struct Case {
        int rows;  // left after the release
        float offset;
        float expected;
    };
    // Past the new end, within it, and a list now shorter than the viewport.
    for (const Case c : {Case{8, 10000, 10 + 8 * (h + 10) - viewport}, Case{8, 100, 100}, Case{3, 300, 0}}) {
        SCOPED_TRACE(c.rows);
        list->Refresh();
        ASSERT_EQ(list->pItems().size(), 11u);
        scrollTo(c.offset);
        std::vector<EgoPtr> going;
        for (size_t k = static_cast<size_t>(c.rows); k < list->pItems().size(); ++k)
            going.push_back(std::dynamic_pointer_cast<WeaponInfo_Ego>(list->pItems()[k]->pWeapon()));
        // A merge whose materials are rows of the list and whose result is normal takes them.
        for (const auto& w : going)
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponMerge(nullptr, w, nullptr));
        EXPECT_FLOAT_EQ(list->_rtContent->sizeDelta().y, 10 + static_cast<float>(c.rows) * (h + 10));
        EXPECT_NEAR(list->_rtContent->anchoredPosition().y, c.expected, 0.01f);
        // Moved back, the list ends at the viewport's bottom and its last row shows.
        if (c.expected != c.offset) {
            EXPECT_TRUE(list->pItems().back()->gameObject()->activeSelf()) << "the last row shows";
        }
    }
    EXPECT_EQ(list->pItems().size() + list->pFreeItems().size(), 11u)
        << "no row made while free ones were left";
}

TEST_F(WeaponListRoad, GoldLevelsBoughtFromARowReachTheServerInTheFlush) {
    const EgoPtr weapon = Ego(kBoard[0]);
    UICom_Weapon_Item* row = Row(kBoard[0]);
    ASSERT_NE(row, nullptr);
    const int32_t start = weapon->GetLevelGold();
    EXPECT_TRUE(row->_levelBtns[0]->_interactable) << "one level is affordable";

    Hold(row, 0.1);
    EXPECT_EQ(weapon->GetLevelGold(), start + 1);
    EXPECT_FALSE(Revealed(row));

    driver.RunFor(1.0);  // no quick tap
    Hold(row, 0.31);
    EXPECT_EQ(weapon->GetLevelGold(), start + 1) << "a hold buys nothing";
    ASSERT_TRUE(Revealed(row));
    EXPECT_TRUE(row->_levelBtns[1]->_interactable);
    EXPECT_FALSE(row->_levelBtns[2]->_interactable) << "gold for 20 levels only";
    ASSERT_NO_FATAL_FAILURE(TapAndRun(Btn(row, 1)));
    EXPECT_EQ(weapon->GetLevelGold(), start + 11);
    // x100 stays unaffordable: a tap buys nothing.
    tap::Tap(Btn(row, 2));
    driver.RunFrames(3);
    EXPECT_EQ(weapon->GetLevelGold(), start + 11);
    EXPECT_EQ(row->_needGold[0], WeaponManager::GetGoldLevelUpNeedGold(weapon.get(), 1));
    // The name and power read the new level at once; the revealed buttons close 2 s on.
    driver.RunFor(2.1);
    EXPECT_FALSE(Revealed(row));

    const int64_t gold = Game().GetGold();
    ASSERT_NO_FATAL_FAILURE(Flush());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NE(Ego(kBoard[0]), nullptr);
    EXPECT_EQ(Ego(kBoard[0])->GetLevelGold(), start + 11) << "the server's";
    EXPECT_EQ(Game().GetGold(), gold) << "the server's gold is the client's";
}

TEST_F(WeaponListRoad, QuickPurchasesRevealTheBiggerButtonsASlideOffBuysNothingAndLooksFollowTheGold) {
    const EgoPtr weapon = Ego(kBoard[0]);
    UICom_Weapon_Item* row = Row(kBoard[0]);
    ASSERT_NE(row, nullptr);
    const int32_t start = weapon->GetLevelGold();

    // Pressed, then slid off x1 before 0.3 s and lifted there.
    const engine::Vec2 at = tap::ScreenPointOf(Btn(row, 0));
    const engine::Vec2 off = tap::ScreenPointOf(row->_gbjBtn.Get());
    tap::Press(at);
    driver.RunFrame();
    driver.RunFor(0.1);
    tap::MoveTo(at, off, 2);
    driver.RunFrames(3);
    tap::Release(off);
    driver.RunFrames(2);
    EXPECT_EQ(weapon->GetLevelGold(), start);
    EXPECT_FALSE(row->_isLevelUpDown);
    EXPECT_FALSE(row->_levelBtns[0]->_gbjDim->activeSelf());

    // Three purchases, each within 0.5 s of the one before: the third reveals; a gap of
    // 0.5 s or more starts the count again.
    driver.RunFor(1.0);
    Hold(row, 0.05);
    driver.RunFor(0.6);
    Hold(row, 0.05);
    driver.RunFor(0.2);
    Hold(row, 0.05);
    EXPECT_FALSE(Revealed(row)) << "the first gap was too long";
    driver.RunFor(0.2);
    Hold(row, 0.05);
    EXPECT_TRUE(Revealed(row));
    EXPECT_EQ(weapon->GetLevelGold(), start + 4);
    // A purchase at 1.9 s keeps them out 2 s longer.
    driver.RunFor(1.8);
    ASSERT_NO_FATAL_FAILURE(TapAndRun(Btn(row, 0), 2));
    driver.RunFor(1.5);
    EXPECT_TRUE(Revealed(row));
    driver.RunFor(0.6);
    EXPECT_FALSE(Revealed(row));

    // The looks follow the gold in the first frame it crosses a cost, without a rebinding.
    Game().SetGold(row->_needGold[0] - 1);
    driver.RunFrame();
    EXPECT_FALSE(row->_levelBtns[0]->_interactable);
    Game().SetGold(row->_needGold[0]);
    driver.RunFrame();
    EXPECT_TRUE(row->_levelBtns[0]->_interactable);

    // A level bought elsewhere (the detail's road) redraws the row's name, icon and power.
    const std::string power = row->_textPower->text();
    std::optional<std::vector<const _111_passive_skill::Values*>> buffs;
    Game().SetGold(1'000'000'000);
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(weapon.get(), 50, buffs, false));
    driver.RunFrame();
    EXPECT_NE(row->_textPower->text(), power);
}

TEST_F(WeaponListRoad, APurchaseAnnouncesEachPassiveItUnlocksTwoSecondsApartAlsoWhilePaused) {
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "gold"}, {"value", "100000000"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    list->Refresh();
    const EgoPtr weapon = Ego(kSlot0);  // three passives
    UICom_Weapon_Item* row = Row(kSlot0);
    ASSERT_NE(row, nullptr);
    Hold(row, 0.31);
    ASSERT_TRUE(Revealed(row));
    driver.RunFrames(2);
    engine::Time::SetTimeScale(0);
    const int32_t before = weapon->GetLevelGold();
    ASSERT_NO_FATAL_FAILURE(TapAndRun(Btn(row, 2)));
    ASSERT_EQ(weapon->GetLevelGold(), before + 100);
    std::vector<std::string> announced;
    for (int32_t k = 0; k < 20; ++k) {
        const int32_t level = WeaponManager::GetPassiveActiveLevel(k);
        const int32_t passive = weapon->pTableInfo()->_passive[static_cast<size_t>(k)];
        if (passive == 0 || level <= before || level > before + 100) continue;
        auto text =
            engine::text::Format("<color=#ffcc00>{0}</color> {1} {2}", TableManager::GetString(99101913),
                                 WeaponManager::GetPassiveDesc(_111_passive_skill::GetItem(passive)),
                                 TableManager::GetString(99101727));
        announced.push_back(text ? *text : std::string());
    }
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_EQ(testing_support::BottomToast(), announced[0]);
    driver.RunFor(1.8);
    EXPECT_EQ(testing_support::BottomToast(), announced[0]);
    driver.RunFor(0.3);
    EXPECT_EQ(testing_support::BottomToast(), announced[1]);
    driver.RunFor(2.0);
    EXPECT_EQ(testing_support::BottomToast(), announced[2]);
}

TEST_F(WeaponListRoad, ARowOpensTheDetailAndTheLockThereMovesTheListsMarks) {
    const EgoPtr weapon = Ego(kBoard[1]);
    UICom_Weapon_Item* row = Row(kBoard[1]);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->_gbjUnlocked->activeSelf());
    EXPECT_FALSE(row->_gbjLocked->activeSelf());
    ASSERT_NO_FATAL_FAILURE(TapAndRun(row->_gbjBtn.Get()));
    auto* detail = dynamic_cast<UIPanel_Weapon_Detail*>(ui->FindPanel(EUIPanelType::WeaponDetail));
    ASSERT_TRUE(detail && detail->IsShow());
    EXPECT_EQ(detail->pWeapon(), weapon);
    EXPECT_FALSE(detail->pIsHideMenu());

    roadUI.waits.clear();
    ASSERT_NO_FATAL_FAILURE(TapAndRun(detail->_base->_gbjUnlocked.Get()));
    EXPECT_FALSE(roadUI.waits.empty()) << "a request went out";
    ASSERT_NO_FATAL_FAILURE(WaitForRequests());
    EXPECT_TRUE(weapon->pIsLocked());
    EXPECT_TRUE(row->_gbjLocked->activeSelf());
    EXPECT_FALSE(row->_gbjUnlocked->activeSelf());
    ASSERT_TRUE(detail->HideByBackButton());
    driver.RunFrames(3);

    // A refused lock: its code in the box, and the row keeps its unlocked mark.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/weapon_lock"},
                         {"mode", "game_status"},
                         {"status", "7"},
                         {"count", "1"}}));
    UICom_Weapon_Item* other = Row(kBoard[2]);
    ASSERT_NE(other, nullptr);
    ASSERT_NO_FATAL_FAILURE(TapAndRun(other->_gbjBtn.Get()));
    ASSERT_NO_FATAL_FAILURE(TapAndRun(detail->_base->_gbjUnlocked.Get()));
    ASSERT_NO_FATAL_FAILURE(WaitForRequests());
    const std::vector<std::string> boxes = roadUI.BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "ERROR CODE : 7");
    EXPECT_TRUE(other->_gbjUnlocked->activeSelf());
    EXPECT_FALSE(other->_gbjLocked->activeSelf());

    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_TRUE(Ego(kBoard[1])->pIsLocked()) << "the server keeps it";
    EXPECT_FALSE(Ego(kBoard[2])->pIsLocked());
}

TEST_F(WeaponListRoad, TheAutomaticLevelUpOpensItsSlotsAndTheSwitchesSurviveARelogin) {
    Game().InitFilePath();
    Game().Load();  // no file yet: allows saving
    AbilityData& ability = Game().pAbilityData();
    ASSERT_FALSE(ability.GetIsAutoGoldLvUp());
    // No time left: the help bubble, and the flag stays off; the bubble goes by itself.
    ability.SetAutoGoldLvUpRemainTime(0);
    ASSERT_NO_FATAL_FAILURE(TapAndRun(list->_gbjBtnAutoLvUp.Get()));
    EXPECT_FALSE(ability.GetIsAutoGoldLvUp());
    EXPECT_TRUE(list->_gbjHelp->activeSelf());
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::Weapon_AutoGoldLvUpEachSlot));
    driver.RunFor(3.7);
    EXPECT_FALSE(list->_gbjHelp->activeSelf());

    // An hour of it bought on the server.
    ASSERT_TRUE(Seed({{"action", "set_boosts"}, {"remain_auto_gold_lv_up_time", "3600"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_GT(ability.GetAutoGoldLvUpRemainTime(), 3000);
    driver.RunFrames(2);
    EXPECT_EQ(list->_textAutoLvUpRemainTime->text().empty(), false);
    ASSERT_NO_FATAL_FAILURE(TapAndRun(list->_gbjBtnAutoLvUp.Get()));
    EXPECT_TRUE(ability.GetIsAutoGoldLvUp());
    EXPECT_TRUE(list->_gbjAutoLvUp_On->activeSelf());
    EXPECT_EQ(ability.GetAutoGoldLvUpRemainTime_2(), ability.GetAutoGoldLvUpRemainTime_2_Max());
    auto* slots = dynamic_cast<UIPanel_Weapon_AutoGoldLvUpEachSlot*>(
        ui->FindPanel(EUIPanelType::Weapon_AutoGoldLvUpEachSlot));
    ASSERT_TRUE(slots && slots->IsShow());

    // Slot 0 off: its evolution partner goes off with it.
    const int32_t partner = _103_ego_weapon::GetItem(kSlot0)->_evolution;
    ASSERT_NE(partner, 0);
    ASSERT_TRUE(ability.GetAutoGoldLvUp_WeaponKey(kSlot0));
    ASSERT_NO_FATAL_FAILURE(TapAndRun(slots->_slotItems[0]->gameObject()->Find("BtnToggle")));
    EXPECT_FALSE(ability.GetAutoGoldLvUp_WeaponKey(kSlot0));
    EXPECT_FALSE(ability.GetAutoGoldLvUp_WeaponKey(partner));
    EXPECT_TRUE(ability.GetAutoGoldLvUp_WeaponKey(kSlot1));
    ASSERT_TRUE(slots->HideByBackButton());
    driver.RunFrames(2);

    // A level the automatic level-up gave: the row's costs follow, and the button's icon
    // pulses and its rising label shows, on real time while the game is paused.
    engine::Time::SetTimeScale(0);
    const EgoPtr slot1 = Ego(kSlot1);
    UICom_Weapon_Item* row = Row(kSlot1);
    std::optional<std::vector<const _111_passive_skill::Values*>> buffs;
    ASSERT_TRUE(WeaponManager::DoWeaponLevelUp_Gold(slot1.get(), 1, buffs, false));
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangedWeaponGoldLevel_Auto(slot1));
    EXPECT_EQ(row->_needGold[0], WeaponManager::GetGoldLevelUpNeedGold(slot1.get(), 1));
    driver.RunFor(0.15);
    EXPECT_GT(list->_gbjAutoLvUpIcon->localScale().x, 1.05f);
    driver.RunFor(0.4);
    EXPECT_NEAR(list->_gbjAutoLvUpIcon->localScale().x, 1.0f, 1e-3);
    EXPECT_NEAR(list->_textAutoLvUpEffect->color().a, 1.0f, 1e-3);
    engine::Time::SetTimeScale(1);

    // A new login reads the switches from the local save.
    ASSERT_TRUE(Game().Save());
    Game().Init(true);
    Game().Load();
    ASSERT_TRUE(Game().pIsLoaded());
    ASSERT_NO_FATAL_FAILURE(Download());
    AbilityData& again = Game().pAbilityData();
    EXPECT_TRUE(again.GetIsAutoGoldLvUp());
    EXPECT_FALSE(again.GetAutoGoldLvUp_WeaponKey(kSlot0));
    EXPECT_FALSE(again.GetAutoGoldLvUp_WeaponKey(partner));
    EXPECT_TRUE(again.GetAutoGoldLvUp_WeaponKey(kSlot1));
}

TEST_F(WeaponListRoad, TheDisassembleModeChecksTheSameStepAndBreaksTheCheckedDownOnBothSides) {
    // One board weapon locked on the server: it leaves the mode's list.
    Grant(103203, {{"locked", "1"}});
    Grant(103101);  // a second of the first board weapon's step
    ASSERT_NO_FATAL_FAILURE(Download());
    list->Refresh();
    ASSERT_NO_FATAL_FAILURE(TapAndRun(list->_gbjBtnDisassemble.Get()));
    ASSERT_TRUE(list->IsDisassembleMode());
    EXPECT_TRUE(list->_gbjDisassembleBar->activeSelf());
    EXPECT_FALSE(list->_gbjTopBar->activeSelf());
    std::vector<int32_t> keys = RowKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int32_t>{103101, 103101, 103150, 103202})) << "no equipped or locked weapon";
    for (const auto& ref : list->pItems()) EXPECT_TRUE(ref->IsShowDisassembleBtns());

    // Nothing checked: the toast, and the mode stays.
    ASSERT_NO_FATAL_FAILURE(TapAndRun(list->gameObject()->Find("DisassembleBar/BtnConfirm")));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99102699));
    EXPECT_TRUE(list->IsDisassembleMode());

    // Check one 103101, then check the same: the other 103101 only.
    UICom_Weapon_Item* first = Row(103101);
    ASSERT_NO_FATAL_FAILURE(TapAndRun(first->_gbjBtnCheck.Get()));
    EXPECT_TRUE(first->GetIsDisassembleChecked());
    EXPECT_TRUE(first->_gbjBtnCheckSame->activeSelf());
    ASSERT_NO_FATAL_FAILURE(TapAndRun(first->_gbjBtnCheckSame.Get()));
    std::vector<EgoPtr> checked;
    for (const auto& ref : list->pItems())
        if (ref->GetIsDisassembleChecked())
            checked.push_back(std::dynamic_pointer_cast<WeaponInfo_Ego>(ref->pWeapon()));
    ASSERT_EQ(checked.size(), 2u);
    for (const auto& w : checked) EXPECT_EQ(w->GetKey(), 103101);
    EXPECT_FALSE(first->_gbjBtnCheckSame->activeSelf());

    // An uncheck offers the uncheck-same button, which goes by itself after 3 s.
    UICom_Weapon_Item* other = Row(103202);
    ASSERT_NO_FATAL_FAILURE(TapAndRun(other->_gbjBtnCheck.Get()));
    ASSERT_NO_FATAL_FAILURE(TapAndRun(other->_gbjBtnChecked.Get()));
    EXPECT_FALSE(other->GetIsDisassembleChecked());
    EXPECT_TRUE(other->_gbjBtnUncheckSame->activeSelf());
    driver.RunFor(3.1);
    EXPECT_FALSE(other->_gbjBtnUncheckSame->activeSelf());

    // Confirm, the question, its confirmation: the request, and the rows go on both sides.
    ASSERT_NO_FATAL_FAILURE(TapAndRun(list->gameObject()->Find("DisassembleBar/BtnConfirm")));
    auto* ask =
        dynamic_cast<UIPanel_Weapon_AskDisassemble*>(ui->FindPanel(EUIPanelType::Weapon_AskDisassemble));
    ASSERT_TRUE(ask && ask->IsShow());
    driver.RunFor(0.6);
    ASSERT_NO_FATAL_FAILURE(TapAndRun(ask->_gbjBtnConfirm.Get()));
    ASSERT_NO_FATAL_FAILURE(WaitForRequests());
    EXPECT_FALSE(ask->IsShow());
    EXPECT_FALSE(list->IsDisassembleMode());
    EXPECT_TRUE(list->_gbjTopBar->activeSelf());
    EXPECT_EQ(Row(103101), nullptr);
    EXPECT_EQ(RowKeys().size(), 5u) << "two slot weapons, 103202, 103150 and the locked 103203";
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Ego(103101), nullptr) << "the server destroyed both";
    EXPECT_NE(Ego(103203), nullptr);
}

TEST_F(WeaponListRoad, EquippedRowsShowTheirLockInTheModeAndCancelBringsTheFullListBack) {
    // Opened from the bottom menu the mode lists no equipped weapon; one equipped while it is
    // open comes in by an event and keeps out, as does a locked one.
    ASSERT_NO_FATAL_FAILURE(TapAndRun(list->_gbjBtnDisassemble.Get()));
    const size_t listed = list->pItems().size();
    auto locked = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(103204), 0, ECampType::Player,
                                                   WeaponInfo_Ego::Bonus{});
    locked->pIsLocked(true);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponCreate(locked, false, false, false));
    EXPECT_EQ(list->pItems().size(), listed);
    auto fresh = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(103205), 0, ECampType::Player,
                                                  WeaponInfo_Ego::Bonus{});
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponCreate(fresh, false, false, false));
    ASSERT_EQ(list->pItems().size(), listed + 1);
    UICom_Weapon_Item* added = list->pItems().back().Get();
    EXPECT_TRUE(added->IsShowDisassembleBtns()) << "a row that comes in the mode takes its controls";
    EXPECT_FALSE(added->GetIsDisassembleChecked());

    ASSERT_NO_FATAL_FAILURE(TapAndRun(list->gameObject()->Find("DisassembleBar/BtnCancel")));
    EXPECT_FALSE(list->IsDisassembleMode());
    EXPECT_EQ(RowKeys().front(), kSlot0);
    for (const auto& ref : list->pItems()) EXPECT_FALSE(ref->IsShowDisassembleBtns());

    // An equipped row in the mode, bound by hand: its lock control answers with the toast.
    UICom_Weapon_Item* slot = Row(kSlot0);
    slot->ShowDisassembleBtns();
    ASSERT_NO_FATAL_FAILURE(TapAndRun(slot->_gbjBtnLock.Get()));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99102697));
    EXPECT_FALSE(slot->_gbjBtnCheck->activeSelf());
}

}  // namespace

// ---------------------------------------------------------------- the detail from a row

namespace {

class WeaponListDetailRoad : public WeaponListRoad {
protected:
    UIPanel_Weapon_Detail* OpenFromRow(UICom_Weapon_Item* row) {
        if (!row) return nullptr;
        tap::Tap(row->_gbjBtn.Get());
        driver.RunFrames(3);
        auto* d = dynamic_cast<UIPanel_Weapon_Detail*>(ui->FindPanel(EUIPanelType::WeaponDetail));
        return d && d->IsShow() ? d : nullptr;
    }
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
};

TEST_F(WeaponListDetailRoad, TheGrowthButtonsFollowTheReinforceTheKindAndTheContentLock) {
    for (const char* r : {"9", "10", "19", "20"}) Grant(103203, {{"reinforce", r}});
    ASSERT_NO_FATAL_FAILURE(Download());
    list->Refresh();
    struct Case {
        int32_t key, reinforce;
        bool reinforceBtn, superBtn, evolutionBtn;
    };
    const Case cases[] = {{103203, 9, true, false, true},
                          {103203, 10, false, true, true},
                          {103203, 19, false, true, true},
                          {103203, 20, false, false, true},
                          {103150, 0, true, false, false}};  // a super-ego weapon never evolves
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " at " << c.reinforce);
        UICom_Weapon_Item* row = nullptr;
        for (const auto& ref : list->pItems())
            if (auto e = std::dynamic_pointer_cast<WeaponInfo_Ego>(ref->pWeapon());
                e && e->GetKey() == c.key && e->GetReinforce() == c.reinforce)
                row = ref.Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->_textName->text(),
                  row->pWeapon()->GetName() + UICom_Weapon_Detail_Base::ReinforceMark(c.reinforce));
        // Off rows are scrolled to first, as a player would.
        list->_rtContent->SetAnchoredPosition({0, -row->pRT()->anchoredPosition().y - 10});
        list->OnChangedScrollValue();
        UIPanel_Weapon_Detail* d = OpenFromRow(row);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->pWeapon(), row->pWeapon());
        EXPECT_EQ(Shown(d->_gbjBtnReinforce), c.reinforceBtn);
        EXPECT_EQ(Shown(d->_gbjBtnReinforce_Super), c.superBtn);
        EXPECT_EQ(Shown(d->_gbjBtnEvolution), c.evolutionBtn);
        ASSERT_TRUE(d->HideByBackButton());
        driver.RunFrames(2);
    }

    // The reinforce content locked: no growth button; its unlock brings them back at once.
    Game().pContentsLockData()._dicLock[ELockType::_weaponDetail_reinforce] = true;
    list->MoveScrollToFirst();
    UIPanel_Weapon_Detail* d = OpenFromRow(list->pItems()[0].Get());
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(Shown(d->_gbjBtnReinforce) || Shown(d->_gbjBtnReinforce_Super) ||
                 Shown(d->_gbjBtnEvolution));
    Game().pContentsLockData().Unlock(ELockType::_weaponDetail_reinforce);
    EXPECT_TRUE(Shown(d->_gbjBtnReinforce));
    EXPECT_TRUE(Shown(d->_gbjBtnEvolution));

    // A plain ego weapon's two ability slots read why they are locked.
    d->OnBtnAbility();
    driver.RunFrames(2);
    EXPECT_EQ(d->_ability_1->_textLock->text(), TableManager::GetString(99103296));
    EXPECT_EQ(d->_ability_2->_textLock->text(), TableManager::GetString(99103297));
}

TEST_F(WeaponListDetailRoad, ADisplayWeaponKeepsItsMenusHiddenAcrossARebirthOverTheList) {
    auto display = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(103204), 0, ECampType::Player,
                                                    WeaponInfo_Ego::Bonus{});
    UIPanel_Weapon_Detail* d = weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, display, true, true);
    ASSERT_NE(d, nullptr);
    driver.RunFrames(2);
    EXPECT_FALSE(Shown(d->_menus));
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRebirth());
    driver.RunFrames(2);
    EXPECT_FALSE(Shown(d->_menus));
    EXPECT_EQ(d->pWeapon(), display);
    // The list under it rebuilt itself from the player's weapons, none of them the display one.
    EXPECT_EQ(RowKeys().size(), 5u);
}

}  // namespace

namespace {

TEST_F(WeaponListDetailRoad, AnEgoMergeJoinsTheListAndItsRevealOpensTheDetailWithMenus) {
    ASSERT_TRUE(Seed({{"action", "grant_normal_weapon"}, {"index", "9"}, {"count", "2"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    list->Refresh();
    std::vector<std::shared_ptr<WeaponInfo>> pair;
    for (const auto& w : Game().pWeaponData().pWeapons())
        if (w->GetWeaponType() == EWeaponType::Normal && w->GetIndex() == 9) pair.push_back(w);
    ASSERT_EQ(pair.size(), 2u);
    const size_t rows = list->pItems().size();

    // The merge board's part: the server's merge, then the reveal with its detail button.
    std::shared_ptr<WeaponInfo> made;
    int32_t godstone = 0;
    WeaponManager::MergeEgo(pair[0], pair[1], [&](std::shared_ptr<WeaponInfo> w, bool, int32_t g) {
        made = std::move(w);
        godstone = g;
    });
    ASSERT_TRUE(RunUntil([&] { return made != nullptr; }));
    driver.RunFrames(2);
    ASSERT_EQ(list->pItems().size(), rows + 1) << "the new weapon has its row";
    EXPECT_EQ(list->pItems().back()->pWeapon(), made);
    auto* reveal = dynamic_cast<UIPanel_Weapon_NewItem*>(ui->GetPanel(EUIPanelType::WeaponNewItem));
    ASSERT_NE(reveal, nullptr);
    reveal->Show();
    reveal->Add(std::dynamic_pointer_cast<WeaponInfo_Ego>(made), godstone, true, [] {});
    ASSERT_TRUE(RunUntil([&] { return Shown(reveal->_gbjBtnDetail); }));
    ASSERT_NO_FATAL_FAILURE(TapAndRun(reveal->_gbjBtnDetail.Get()));
    auto* d = dynamic_cast<UIPanel_Weapon_Detail*>(ui->FindPanel(EUIPanelType::WeaponDetail));
    ASSERT_TRUE(d && d->IsShow());
    EXPECT_EQ(d->pWeapon(), made);
    EXPECT_TRUE(Shown(d->_menus));
}

}  // namespace
