// The guide mission window through its buttons over the scripted transport: the tabs the
// current class allows, the pooled rows and where the list scrolls, a take with its reward
// popup, the class-complete take that moves to the next tab and opens attendance on close,
// the shortcut, and the reward icon and count rules the mission windows share.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/UIPanel_HUD.h"
#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/TimeUtils.h"
#include "engine/platform/Preferences.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/Screens.h"
#include "fixtures/Toast.h"
#include "net/WebClientTestFixture.h"
#include "progression/UIPanel_Laboratory.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionData.h"
#include "quests/UICom_HUD_Mission.h"
#include "quests/UICom_HUD_MissionHard.h"
#include "quests/UIPanel_Attendance.h"
#include "quests/UIPanel_Mission.h"
#include "quests/UIPanel_Mission_Graduation.h"
#include "quests/UIPanel_Mission_Hard.h"
#include "quests/UIPanel_Mission_Reward.h"
#include "relics/screens/UICom_Relic_Group.h"
#include "relics/screens/UIPanel_Relic.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "ui/UICom_Option_Coupon.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using EItemType = Table_Enums::EItemType;
using Records = std::vector<MissionData::ItemRecord>;
namespace tap = engine::ui::test;

MissionData& Missions() {
    return GameData::Instance().pMissionData();
}

// Class 1: the class-complete mission 1, then missions 2 to 9 in the list.
class MissionWindow : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        GameData::Instance().Init(true);
        GameData::Instance().pSyncData().Init(&GameData::Instance());
        http->SetResponder([](const engine::net::HttpRequest&) {
            return engine::net::ScriptedReply::Ok(R"({"status":1,"last_sync_id":0})");
        });
    }
    UIPanel_Mission* Open() {
        auto* window = dynamic_cast<UIPanel_Mission*>(ui->ShowPanel(EUIPanelType::Mission));
        Frames(2);
        return window;
    }
    static std::vector<UICom_Mission_Item*> Rows(UIPanel_Mission* window) {
        std::vector<UICom_Mission_Item*> rows;
        for (const auto& r : window->_items)
            if (r && r->gameObject()->activeSelf()) rows.push_back(r.Get());
        return rows;
    }
    static UICom_Mission_Item* Row(UIPanel_Mission* window, int32_t key) {
        for (auto* r : Rows(window))
            if (r->pItem()->_tableInfo->_key == key) return r;
        return nullptr;
    }
    static bool Interactable(engine::SceneObject* o) {
        auto* s = o ? o->GetComponent<engine::Selectable>() : nullptr;
        return s && s->interactable();
    }
    UIPanel_Mission_Reward* RewardPopup() const {
        auto* p = dynamic_cast<UIPanel_Mission_Reward*>(ui->GetPanel(EUIPanelType::Mission_Reward));
        return p && p->IsShow() ? p : nullptr;
    }
    size_t Asked(const std::string& cmd) const {
        const auto cmds = Cmds();
        return static_cast<size_t>(std::count(cmds.begin(), cmds.end(), cmd));
    }
    void TapAndAnswer(engine::SceneObject* button) {
        tap::Tap(button);
        Frames(20);
    }

    UIManager* ui = nullptr;
};

TEST_F(MissionWindow, OpensOnTheCurrentClassWithLaterTabsShutAndRowsInListOrder) {
    Missions().Init({{2, true, true}, {3, true, true}, {4, false, false}}, {}, false, false);
    UIPanel_Mission* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pSelectedClass(), 1);
    EXPECT_TRUE(Interactable(window->_gbjTabBtns[0].Get()));
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(Interactable(window->_gbjTabBtns[i].Get())) << i;
    window->OnTabBtn_Class_2();
    EXPECT_EQ(window->pSelectedClass(), 1) << "a tab above the current class ignores presses";
    EXPECT_TRUE(window->_gbjTabBtns_disabled[0]->activeSelf());

    std::vector<int32_t> keys;
    for (auto* r : Rows(window)) keys.push_back(r->pItem()->_tableInfo->_key);
    EXPECT_EQ(keys, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(window->_completeItem->pItem()->_tableInfo->_key, 1);
    // Taken, open and in progress, locked.
    EXPECT_TRUE(Row(window, 2)->_parts._gbjBtnTaken->activeSelf());
    EXPECT_TRUE(Row(window, 4)->_parts._gbjBtnShortcut->activeSelf());
    EXPECT_FALSE(Row(window, 4)->_parts._gbjLock->activeSelf());
    EXPECT_TRUE(Row(window, 5)->_parts._gbjLock->activeSelf());
    EXPECT_EQ(Row(window, 5)->_parts._textLock->text(), TableManager::GetString(99102724, 1, 4));
    // The list starts at its first untaken open mission, row 2: 330 of at most 8 x 165 - h + 2.
    EXPECT_FLOAT_EQ(window->_itemContainer->anchoredPosition().y, 330);

    // The pool is reused: closing and opening makes no new rows.
    const size_t pool = window->_items.size();
    window->OnBtnCancel();
    Frames(2);
    Open();
    EXPECT_EQ(window->_items.size(), pool);
}

TEST(MissionScroll, TheTargetStaysInsideTheListAndAtTheTopForShortLists) {
    struct Case {
        int32_t first, rows;
        float height, y;
    } cases[] = {{6, 8, 600, 722}, {2, 8, 600, 330}, {0, 8, 600, 0}, {2, 3, 600, 0}, {1, 0, 600, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(mission_ui::ScrollTarget(c.first, c.rows, c.height), c.y) << c.first << "/" << c.rows;
}

TEST_F(MissionWindow, ATakeShowsTheRewardPopupAndThenScrollsToTheNextOpenMission) {
    Missions().Init({{2, true, true}, {3, true, true}, {4, true, true}, {5, true, false}}, {}, false, false);
    UIPanel_Mission* window = Open();
    ASSERT_NE(window, nullptr);
    window->_rtScroll->SetSizeDelta({640, 600});
    ASSERT_TRUE(Row(window, 5)->_parts._gbjBtnTakeReward->activeSelf());
    TapAndAnswer(Row(window, 5)->_parts._gbjBtnTakeReward.Get());
    ASSERT_NE(RewardPopup(), nullptr);
    EXPECT_TRUE(Row(window, 5)->_parts._gbjBtnTaken->activeSelf());
    EXPECT_TRUE(Missions().pDicItem().at(5)->_isTakeReward);
    TapAndAnswer(RewardPopup()->gameObject()->Find("Container/BtnCancel"));
    EXPECT_EQ(RewardPopup(), nullptr);
    Frames(40);
    // Mission 6, opened by the take, is row 4: 4 x 165 = 660, inside 8 x 165 - 600 + 2.
    EXPECT_FLOAT_EQ(window->_itemContainer->anchoredPosition().y, 660);
}

TEST_F(MissionWindow, TheClassCompleteTakeMovesToTheNextTabAndClosingOpensAttendance) {
    Records done;
    for (int32_t key = 2; key <= 9; ++key) done.push_back({key, true, true});
    done.push_back({1, true, false});
    Missions().Init(done, {}, false, false);
    UIPanel_Mission* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->_completeItem->_parts._gbjBtnTakeReward->activeSelf());
    TapAndAnswer(window->_completeItem->_parts._gbjBtnTakeReward.Get());
    ASSERT_NE(RewardPopup(), nullptr);
    TapAndAnswer(RewardPopup()->gameObject()->Find("Container/BtnCancel"));
    EXPECT_EQ(window->pSelectedClass(), 2);
    EXPECT_TRUE(window->pIsShowAttendance());
    tap::Tap(window->_gbjBtnCancel.Get());
    Frames(2);
    EXPECT_FALSE(window->IsShow());
    auto* attendance = dynamic_cast<UIPanel_Attendance*>(ui->GetPanel(EUIPanelType::Attendance));
    ASSERT_NE(attendance, nullptr);
    EXPECT_TRUE(attendance->IsShow());
    EXPECT_FALSE(attendance->pIsShowNoticeNewWeapon());
    // The next opening forgets it.
    attendance->Hide(true);
    Open();
    window->OnBtnCancel();
    Frames(2);
    EXPECT_FALSE(attendance->IsShow());
}

TEST_F(MissionWindow, AShortcutClosesTheMenusAndTheWindowAndShowsTheMenuBar) {
    Missions().Init({{2, true, true}, {3, false, false}}, {}, false, false);
    ui->ShowPanel(EUIPanelType::Weapon);
    ui->ShowPanel(EUIPanelType::WorldMap);
    UIPanel_Mission* window = Open();
    ASSERT_NE(window, nullptr);
    tap::Tap(Row(window, 3)->_parts._gbjBtnShortcut.Get());
    Frames(30);
    EXPECT_FALSE(window->IsShow());
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::Weapon));
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::WorldMap));
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::MenuController));
}

TEST(MissionRewardIcon, EachKindTakesItsScaleOrKeepsIt) {
    struct Case {
        int32_t kind;
        float scale;  // 0: kept
    } cases[] = {{1, 2},  {11, 2}, {12, 1}, {21, 1}, {22, 0}, {23, 2}, {25, 2}, {26, 1}, {27, 2}, {32, 2},
                 {33, 1}, {44, 1}, {45, 0}, {46, 0}, {47, 1}, {48, 1}, {49, 0}, {50, 1}, {0, 0},  {51, 0}};
    for (const auto& c : cases) {
        const auto scale = mission_ui::RewardIconScale(static_cast<EItemType>(c.kind));
        if (c.scale == 0) {
            EXPECT_FALSE(scale.has_value()) << c.kind;
        } else {
            EXPECT_EQ(scale.value_or(-1), c.scale) << c.kind;
        }
    }
}

TEST_F(MissionWindow, TheRewardPopupPopsAndCountsOnlyPastOneAndTimeTicketsAsTime) {
    auto* popup = dynamic_cast<UIPanel_Mission_Reward*>(ui->ShowPanel(EUIPanelType::Mission_Reward));
    ASSERT_NE(popup, nullptr);
    int closed = 0;
    popup->Init(EItemType::Gem, 1, [&] { ++closed; });
    EXPECT_EQ(popup->_rtContainer->gameObject()->localScale().x, 0);
    EXPECT_EQ(popup->_textRewardCount->text(), "");
    Frames(40);
    EXPECT_FLOAT_EQ(popup->_rtContainer->gameObject()->localScale().x, 1);
    popup->Init(EItemType::Gem, 2500, nullptr);
    EXPECT_EQ(popup->_textRewardCount->text(), BigIntegerUtils::ConvertToUserAssetString(2500));
    popup->Init(EItemType::Add_GameSpeedUpTime_Ticket, 7200, [&] { ++closed; });
    EXPECT_EQ(popup->_textRewardCount->text(), TimeUtils::GetRemainTimeString_11(7200));
    EXPECT_TRUE(popup->HideByBackButton());
    EXPECT_EQ(closed, 1);
}

TEST_F(MissionWindow, TheGraduationPreviewsAChoiceAndItsTakeClosesTheWindowAndThePopup) {
    WeaponManager::Initialize();
    Records all;
    for (const auto& [key, item] : Missions().pDicItem()) all.push_back({key, true, true});
    Missions().Init(all, {}, false, false);
    UIPanel_Mission* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->_gbjGraduationCursor->activeSelf());
    tap::Tap(window->_gbjBtnGraduation.Get());
    Frames(2);
    auto* popup = dynamic_cast<UIPanel_Mission_Graduation*>(ui->GetPanel(EUIPanelType::Mission_Graduation));
    ASSERT_TRUE(popup && popup->IsShow());
    EXPECT_EQ(popup->_textProgress->text(),
              TableManager::GetString(99102755, static_cast<int32_t>(all.size()),
                                      static_cast<int32_t>(all.size())));
    EXPECT_TRUE(popup->_gbjCursor->activeSelf());
    EXPECT_FALSE(popup->_gbjBtnTake->activeSelf());
    tap::Tap(popup->_gbjBtnTake_Disabled.Get());
    Frames(5);
    EXPECT_EQ(Asked("/take_mission_graduation"), 0u);

    tap::Tap(popup->_gbjChoiceBtns[0].Get());
    Frames(2);
    EXPECT_EQ(popup->pSelected(), 0);
    ASSERT_NE(popup->pPreview(), nullptr);
    EXPECT_EQ(popup->pPreview()->GetKey(), 103010);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::WeaponDetail_2));
    EXPECT_TRUE(popup->_gbjSelecteds[0]->activeSelf());
    EXPECT_FALSE(popup->_gbjSelecteds[1]->activeSelf());
    EXPECT_FALSE(popup->_gbjCursor->activeSelf());
    ASSERT_TRUE(popup->_gbjBtnTake->activeSelf());

    http->SetResponder([](const engine::net::HttpRequest&) {
        return engine::net::ScriptedReply::Ok(R"({"status":1,"last_sync_id":0,"ego_server_id":77})");
    });
    TapAndAnswer(popup->_gbjBtnTake.Get());
    ASSERT_EQ(Asked("/take_mission_graduation"), 1u);
    for (const auto& r : http->Sent())
        if (Cmd(r) == "/take_mission_graduation") {
            EXPECT_EQ(Opened(r)["weapon_data_key"].get<int32_t>(), 103010);
        }
    EXPECT_TRUE(Missions().pIsGraduation());
    EXPECT_FALSE(window->IsShow());
    EXPECT_FALSE(popup->IsShow());
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::WeaponDetail_2));
}

TEST_F(MissionWindow, TheGraduationTakeWaitsForEveryRewardAndAFailedTakeKeepsThePopup) {
    Missions().Init({{2, true, true}}, {}, false, false);
    auto* popup = dynamic_cast<UIPanel_Mission_Graduation*>(ui->ShowPanel(EUIPanelType::Mission_Graduation));
    ASSERT_NE(popup, nullptr);
    Frames(2);
    EXPECT_FALSE(popup->_gbjCursor->activeSelf());
    popup->OnBtnSelected_3();
    EXPECT_EQ(popup->pPreview()->GetKey(), 103024);
    EXPECT_FALSE(popup->_gbjBtnTake->activeSelf()) << "not every reward is taken";
    EXPECT_TRUE(popup->_gbjBtnTake_Disabled->activeSelf());
    // Sent anyway by a direct call, the server's refusal keeps the popup.
    http->SetResponder(
        [](const engine::net::HttpRequest&) { return engine::net::ScriptedReply::Ok(R"({"status":-5})"); });
    popup->OnBtnTake();
    Frames(20);
    EXPECT_TRUE(popup->IsShow());
    EXPECT_FALSE(Missions().pIsGraduation());
    EXPECT_TRUE(popup->HideByBackButton());
    Frames(30);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::WeaponDetail_2));
}

// Hard missions A (taken), B (complete, order 5) and C (in progress, order 1).
constexpr int32_t kHardA = 140004, kHardB = 140005, kHardC = 140001;

class MissionHardWindow : public MissionWindow {
protected:
    void SetUp() override {
        MissionWindow::SetUp();
        Missions().Init({}, {{kHardA, 0, true}, {kHardB, 100, false}, {kHardC, 3, false}}, true, false);
    }
    UIPanel_Mission_Hard* OpenHard() {
        auto* window = dynamic_cast<UIPanel_Mission_Hard*>(ui->ShowPanel(EUIPanelType::Mission_Hard));
        Frames(2);
        return window;
    }
    static std::vector<int32_t> Order(UIPanel_Mission_Hard* window) {
        std::vector<int32_t> keys;
        for (const auto& r : window->_items)
            if (r && r->gameObject()->activeSelf()) keys.push_back(r->pItem()->_tableInfo->_key);
        return keys;
    }
    static UICom_Mission_Hard_Item* HardRow(UIPanel_Mission_Hard* window, int32_t key) {
        for (const auto& r : window->_items)
            if (r && r->gameObject()->activeSelf() && r->pItem()->_tableInfo->_key == key) return r.Get();
        return nullptr;
    }
};

TEST_F(MissionHardWindow, OpensSortedUntakenAndCompleteFirstAndSortsTheDataItself) {
    UIPanel_Mission_Hard* window = OpenHard();
    ASSERT_NE(window, nullptr);
    const auto order = Order(window);
    ASSERT_EQ(order.size(), Missions().pHardItems().size());
    EXPECT_EQ(order[0], kHardB);
    EXPECT_EQ(order[1], kHardC);
    EXPECT_EQ(order.back(), kHardA);
    EXPECT_EQ(Missions().pHardItems().front()->_tableInfo->_key, kHardB) << "the data's own list is sorted";
    EXPECT_TRUE(HardRow(window, kHardB)->_parts._gbjBtnTakeReward->activeSelf());
    EXPECT_TRUE(HardRow(window, kHardC)->_parts._gbjBtnShortcut->activeSelf());
    EXPECT_TRUE(HardRow(window, kHardA)->_parts._gbjBtnTaken->activeSelf());
    EXPECT_EQ(HardRow(window, kHardC)->_parts._textProgress->text(),
              TableManager::GetString(99102741, 3, 100));

    // A take refreshes in place; the taken row moves only at the next opening.
    TapAndAnswer(HardRow(window, kHardB)->_parts._gbjBtnTakeReward.Get());
    ASSERT_NE(RewardPopup(), nullptr);
    EXPECT_TRUE(HardRow(window, kHardB)->_parts._gbjBtnTaken->activeSelf());
    EXPECT_EQ(Order(window)[0], kHardB);
    RewardPopup()->OnBtnCancel();
    window->OnBtnCancel();
    Frames(2);
    window = OpenHard();
    EXPECT_EQ(Order(window)[0], kHardC);
}

TEST(MissionHardSort, TheOrderIsAStrictWeakOrderingAndTiesCompareBothWaysFalse) {
    _140_hard_mission::Values rowA{}, rowB{};
    rowA._order = 3;
    rowB._order = 3;
    rowA._condition = rowB._condition = 10;
    MissionData::HardItem a, b;
    a._tableInfo = &rowA;
    b._tableInfo = &rowB;
    EXPECT_FALSE(UIPanel_Mission_Hard::SortsBefore(a, a));
    EXPECT_FALSE(UIPanel_Mission_Hard::SortsBefore(a, b));
    EXPECT_FALSE(UIPanel_Mission_Hard::SortsBefore(b, a));
    b._progress = 10;
    EXPECT_TRUE(UIPanel_Mission_Hard::SortsBefore(b, a));
    EXPECT_FALSE(UIPanel_Mission_Hard::SortsBefore(a, b));
    b._isTakeReward = true;
    EXPECT_TRUE(UIPanel_Mission_Hard::SortsBefore(a, b));
}

TEST_F(MissionHardWindow, ARebirthShortcutWithoutTheRebirthButtonOnlyToastsAndAStageOneClosesTheMenus) {
    Missions().Init({}, {{140007, 1, false}, {140003, 1, false}}, true, false);
    ui->ShowPanel(EUIPanelType::Weapon);
    UIPanel_Mission_Hard* window = OpenHard();
    ASSERT_NE(window, nullptr);
    // The rebirth mission is row 6: scrolled to the viewport's top.
    window->_itemContainer->SetAnchoredPosition({0, 6 * mission_ui::kRowPitch});
    Frames(1);
    tap::Tap(HardRow(window, 140007)->_parts._gbjBtnShortcut.Get());
    Frames(2);
    EXPECT_EQ(testing_support::BottomToast(),
              TableManager::GetString(99103600) + "(" + TableManager::GetString(99103599) + ")");
    EXPECT_TRUE(window->IsShow());
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::Weapon));

    window->_itemContainer->SetAnchoredPosition({0, 0});
    Frames(1);
    tap::Tap(HardRow(window, 140003)->_parts._gbjBtnShortcut.Get());
    Frames(30);
    EXPECT_FALSE(window->IsShow());
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::Weapon));
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::MenuController));
}

// The shortcuts that land on a page of a menu screen: the laboratory's shop, and the relic
// screen's storage and broken tabs.
TEST_F(MissionHardWindow, AShortcutToAPageOpensTheMenuScreenOnThatPage) {
    using Lock = ContentsLockData::ELockType;
    for (Lock lock : {Lock::_menu_lab, Lock::_menu_relic, Lock::_lab_tabShop})
        GameData::Instance().pContentsLockData().Unlock(lock);
    struct Case {
        int32_t key;
        EUIPanelType screen;
        std::function<bool()> onPage;
    } cases[] = {
        {140039, EUIPanelType::Laboratory,
         [this] {
             auto* lab = dynamic_cast<UIPanel_Laboratory*>(ui->GetPanel(EUIPanelType::Laboratory));
             return lab && lab->IsShowShop();
         }},
        {140042, EUIPanelType::Relic,
         [this] {
             auto* relics = dynamic_cast<UIPanel_Relic*>(ui->GetPanel(EUIPanelType::Relic));
             return relics && relics->ActiveTab() && relics->ActiveTab() == relics->_storage.Get();
         }},
        {140043, EUIPanelType::Relic,
         [this] {
             auto* relics = dynamic_cast<UIPanel_Relic*>(ui->GetPanel(EUIPanelType::Relic));
             return relics && relics->ActiveTab() && relics->ActiveTab() == relics->_broken.Get();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Missions().Init({}, {{c.key, 1, false}}, true, false);
        UIPanel_Mission_Hard* window = OpenHard();
        ASSERT_NE(window, nullptr);
        const auto order = Order(window);
        const auto at = std::find(order.begin(), order.end(), c.key) - order.begin();
        window->_itemContainer->SetAnchoredPosition({0, static_cast<float>(at) * mission_ui::kRowPitch});
        Frames(1);
        ASSERT_NE(HardRow(window, c.key), nullptr);
        tap::Tap(HardRow(window, c.key)->_parts._gbjBtnShortcut.Get());
        Frames(30);
        EXPECT_FALSE(window->IsShow());
        EXPECT_TRUE(ui->IsShowPanel(c.screen));
        EXPECT_TRUE(c.onPage());
        ui->HidePanel(c.screen, true);
        Frames(2);
    }
}

TEST_F(MissionHardWindow, TheGraduationOffersTheRewardRowsAndTheRestOnlyClick) {
    WeaponManager::Initialize();
    auto* popup =
        dynamic_cast<UIPanel_Mission_Hard_Graduation*>(ui->ShowPanel(EUIPanelType::Mission_Hard_Graduation));
    ASSERT_NE(popup, nullptr);
    Frames(2);
    ASSERT_EQ(popup->_gbjChoiceBtns.size(), 6u);
    for (int i : {4, 5}) {
        tap::Tap(popup->_gbjChoiceBtns[i].Get());
        Frames(2);
        EXPECT_EQ(popup->pSelected(), -1) << i;
        EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::WeaponDetail_2)) << i;
    }
    EXPECT_EQ(popup->_imgRewardIcons[4]->sprite(), nullptr);
    tap::Tap(popup->_gbjChoiceBtns[1].Get());
    Frames(2);
    EXPECT_EQ(popup->pSelected(), 1);
    EXPECT_EQ(popup->pPreview()->GetKey(), 103250);
    EXPECT_FALSE(popup->_gbjBtnTake->activeSelf()) << "hard rewards are left";

    // Every hard reward taken: the take sends the 1-based choice and closes the window.
    std::vector<MissionData::HardRecord> all;
    for (const auto& [key, item] : Missions().pDicHardItem()) all.push_back({key, 0, true});
    Missions().Init({}, all, true, false);
    auto* window = OpenHard();
    popup->OnBtnSelected_3();
    ASSERT_TRUE(popup->_gbjBtnTake->activeSelf());
    TapAndAnswer(popup->_gbjBtnTake.Get());
    ASSERT_EQ(Asked("/take_mission_hard_graduation"), 1u);
    for (const auto& r : http->Sent())
        if (Cmd(r) == "/take_mission_hard_graduation") {
            EXPECT_EQ(Opened(r)["reward_key"].get<int32_t>(), 4);
        }
    EXPECT_TRUE(Missions().pIsGraduation_Hard());
    EXPECT_FALSE(window->IsShow());
    EXPECT_FALSE(popup->IsShow());
}

// The HUD's two buttons on its slow tick.
class MissionHud : public MissionWindow {
protected:
    void SetUp() override {
        MissionWindow::SetUp();
        engine::Preferences::DeleteAll();
        GameData::Instance().pContentsLockData().Unlock(contents_lock::ELockType::_hud_mission);
    }
    UIPanel_HUD* Hud() {
        auto* hud = dynamic_cast<UIPanel_HUD*>(ui->ShowPanel(EUIPanelType::HUD));
        Frames(1);
        return hud;
    }
    void Slow() { driver.RunFor(0.3, 0.05f); }
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); }
};

TEST_F(MissionHud, TheGuideButtonShowsTheClassProgressAndLightsOnlyWithNoBlockingPanelUp) {
    Missions().Init({{2, true, true}, {3, false, false}}, {}, false, false);
    UIPanel_HUD* hud = Hud();
    ASSERT_NE(hud, nullptr);
    UICom_HUD_Mission* button = hud->_mission.Get();
    Slow();
    ASSERT_TRUE(button->gameObject()->activeSelf());
    EXPECT_EQ(Text(button->_textBtnMissionProgress), "1 / 8");
    EXPECT_FALSE(button->pIsEffectOn());

    // Mission 3 done while the world map is up: the effects wait for it to close.
    ui->ShowPanel(EUIPanelType::WorldMap);
    Missions().pDicItem().at(3)->_progress = Missions().pDicItem().at(3)->_tableInfo->_condition;
    Slow();
    EXPECT_FALSE(button->pIsEffectOn());
    ui->HidePanel(EUIPanelType::WorldMap, true);
    Slow();
    EXPECT_TRUE(button->pIsEffectOn());
    ui->ShowPanel(EUIPanelType::WorldMap);
    Slow();
    EXPECT_TRUE(button->pIsEffectOn()) << "effects already on stay";
    ui->HidePanel(EUIPanelType::WorldMap, true);

    tap::Tap(button->gameObject());
    Frames(2);
    auto* window = dynamic_cast<UIPanel_Mission*>(ui->FindPanel(EUIPanelType::Mission));
    ASSERT_TRUE(window && window->IsShow());
    EXPECT_EQ(window->pSelectedClass(), 1);

    // The graduation hides it, even without the message.
    Missions().pIsGraduation(true);
    Slow();
    EXPECT_FALSE(button->gameObject()->activeSelf());
}

TEST_F(MissionHud, TheGuideButtonWaitsForItsUnlockAndAnEmptyConditionShowsAnEmptyBar) {
    GameData::Instance().pContentsLockData().Init();
    Missions().Init({{2, true, true}}, {}, false, false);
    UIPanel_HUD* hud = Hud();
    ASSERT_NE(hud, nullptr);
    UICom_HUD_Mission* button = hud->_mission.Get();
    if (GameData::Instance().pContentsLockData().IsLock(contents_lock::ELockType::_hud_mission)) {
        EXPECT_FALSE(button->gameObject()->activeSelf());
        GameData::Instance().pContentsLockData().Unlock(contents_lock::ELockType::_hud_mission);
        EXPECT_TRUE(button->gameObject()->activeSelf());
    }
    _134_guide_mission::GetItem(1)->_condition = 0;
    Slow();
    EXPECT_EQ(Text(button->_textBtnMissionProgress), "1 / 0");
    EXPECT_FLOAT_EQ(button->_sliderBtnMissionProgress->value(), 0);
}

TEST_F(MissionHud, TheHardButtonComesFromTheGateStageAndItsFirstPressCountsTheCoupon) {
    Missions().Init({}, {}, true, false);
    GameData::Instance().SetStageBest(49);
    UIPanel_HUD* hud = Hud();
    ASSERT_NE(hud, nullptr);
    UICom_HUD_MissionHard* button = hud->_missionHard.Get();
    Slow();
    EXPECT_FALSE(button->gameObject()->activeSelf());
    GameData::Instance().SetStageBest(50);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnStartStage());
    ASSERT_TRUE(button->gameObject()->activeSelf());
    Slow();
    EXPECT_TRUE(button->pIsFirstTime());
    EXPECT_TRUE(button->pIsEffectOn()) << "a fresh install lights it before any reward";
    int32_t progress = 0, max = 0;
    Missions().GetProgress_Hard(progress, max);
    EXPECT_EQ(Text(button->_textBtnMissionProgress), "0 / " + std::to_string(max));

    // The code was used on this account: the reply's refusal counts the coupon mission.
    http->SetResponder([](const engine::net::HttpRequest& r) {
        const std::string cmd = Cmd(r);
        return engine::net::ScriptedReply::Ok(cmd == "/check_coupon" ? R"({"status":-100030011})"
                                                                     : R"({"status":1,"last_sync_id":0})");
    });
    const auto coupon = Missions().GetHardItem(Table_Enums::EQuestType::Coupon_Use);
    ASSERT_NE(coupon, nullptr);
    const int32_t before = coupon->_progress;
    tap::Tap(button->gameObject());
    Frames(20);
    ASSERT_EQ(Asked("/check_coupon"), 1u);
    for (const auto& r : http->Sent())
        if (Cmd(r) == "/check_coupon") {
            EXPECT_EQ(Opened(r)["coupon_code"].get<std::string>(), UICom_Option_Coupon::MissionCouponCode());
        }
    EXPECT_EQ(coupon->_progress, before + 1);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::Mission_Hard));
    EXPECT_FALSE(button->pIsFirstTime());
    EXPECT_EQ(engine::Preferences::GetInt(UICom_HUD_MissionHard::kPrefFirstMission, 1), 0);
    Slow();
    EXPECT_FALSE(button->pIsEffectOn());

    // The hard graduation hides it.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakeMissionHardGraduation());
    EXPECT_FALSE(button->gameObject()->activeSelf());
}

}  // namespace
