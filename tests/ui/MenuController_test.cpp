// The bottom menu, played through its buttons: one screen at a time, the way back to
// the main screen, the locks and unlock rewards of its entries, the guild entry, the
// badges and the menu triggers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "guild/GuildData.h"
#include "guild/GuildInfo.h"
#include "guild/UIPanel_Guild_Main.h"
#include "modes/mine/MineData.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_115_worldmap_stage_reward.h"
#include "tables/_135_contents_lock.h"
#include "ui/UIPanel_MenuController.h"
#include "weapons/screens/UIPanel_Weapon.h"

namespace {

using engine::SceneObject;
using panels_test::PanelTest;
using ELockType = ContentsLockData::ELockType;
using Menu = UIPanel_MenuController;
namespace tap = engine::ui::test;

// The screens that exclude one another, in the order ShownScreens reports them. The guild's
// windows are not among them, so tests ask for those with Shown.
constexpr EUIPanelType kScreens[5] = {EUIPanelType::Weapon, EUIPanelType::Laboratory, EUIPanelType::Relic,
                                      EUIPanelType::WorldMap, EUIPanelType::Shop};
// The locks of the same five entries in the same order. The guild's lock is left out, so SetUp
// does not open it.
constexpr ELockType kKeys[5] = {ELockType::_menu_weapon, ELockType::_menu_lab, ELockType::_menu_relic,
                                ELockType::_menu_worldMap, ELockType::_menu_shop};

// Fixture for the menu bar tests. The five screen entries start open with their rewards taken and
// the badge sources quiet, so each test only sets what it is about.
class MainMenuBar : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        using namespace testing_support;
        ASSERT_NO_FATAL_FAILURE(LoadBuiltTable<_135_contents_lock_Loader>());
        // SetAccountLevel and GuildLevel both read rows of this table, so it has to be loaded
        // before any test sets a level.
        ASSERT_NO_FATAL_FAILURE(LoadBuiltTable<_101_global_value_Loader>());
        ASSERT_NO_FATAL_FAILURE(LoadBuiltTable<_115_worldmap_stage_reward_Loader>());
        TableManager::SetLanguage(ELanguage::English);
        PreloadSounds();
        GameData& game = GameData::Instance();
        // Must come before the loop that opens the entries, because Init locks everything again.
        game.pContentsLockData().Init();
        // No badge of its own: the world-map reward is not reached, the mine's is taken.
        game.pNextAccumStageRewardID(0);
        game.pMineData().pIsTakenRankingReward(true);
        for (ELockType key : kKeys) Open(key);
    }

    ContentsLockData& Locks() { return GameData::Instance().pContentsLockData(); }
    // Unlocked with the reward taken: the entry's real button.
    void Open(ELockType key) {
        // Clearing the lock is not enough: an entry that is unlocked with its reward untaken shows
        // the reward icon instead of its button. Hence the call that follows.
        Locks()._dicLock[key] = false;
        Locks().OnTakeReward(key);
    }
    // Shows the bar only when it is hidden, so calling it again does not refresh an open bar.
    // Closes and Markers go through it, which means that they bring up a bar the test has hidden.
    Menu* Bar() {
        auto* bar = Panel<Menu>(EUIPanelType::MenuController);
        EXPECT_NE(bar, nullptr);
        if (!bar->IsShow()) {
            bar->Show();
            driver.RunFrames(1);
        }
        return bar;
    }
    // Checks that the object can really be pressed, then runs three frames so the click takes
    // effect before the caller looks. A failed check leaves this helper only.
    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }
    // Every panel that counts as shown.
    bool Shown(EUIPanelType type) {
        // A panel that has not been made yet is null here and counts as not shown.
        UIPanel_Base* p = Manager().FindPanel(type);
        return p && p->IsShow();
    }
    // The result follows the order of kScreens, not the order of opening. One entry proves that
    // the previous screen was closed.
    std::vector<EUIPanelType> ShownScreens() {
        std::vector<EUIPanelType> shown;
        for (EUIPanelType t : kScreens)
            if (Shown(t)) shown.push_back(t);
        return shown;
    }
    std::vector<std::string> ActiveOf(std::initializer_list<SceneObject*> objects) {
        std::vector<std::string> names;
        for (SceneObject* o : objects)
            if (o->activeSelf()) names.push_back(o->name());
        return names;
    }
    // The names of the close buttons that are up. The weapon, laboratory and relic screens use the
    // first, the world map the second and the shop the third.
    std::vector<std::string> Closes() {
        return ActiveOf({Bar()->_btnClose_1.Get(), Bar()->_btnClose_2.Get(), Bar()->_btnClose_3.Get()});
    }
    // The names of the selection marks that are up, where more than one would mean that the
    // previous entry was not cleared.
    std::vector<std::string> Markers() {
        Menu* b = Bar();
        return ActiveOf({b->_gbjBtnSelected_Weapon.Get(), b->_gbjBtnSelected_Laboratory.Get(),
                         b->_gbjBtnSelected_Relic.Get(), b->_gbjBtnSelected_WorldMap.Get(),
                         b->_gbjBtnSelected_Shop.Get()});
    }
    // Each position on the screen has one toast item. An item that has no object yet, or whose
    // object is off, gives an empty string, so a missing toast fails a text comparison instead of
    // crashing.
    std::string Toast(UIPanel_SimpleMsg::ShowPosition pos) {
        auto* toasts = Panel<UIPanel_SimpleMsg>(EUIPanelType::SimpleMsg);
        auto& item = toasts->_items[static_cast<size_t>(pos)];
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }
    // Reaches a level by way of the best stage, from which the level is worked out. If the table
    // row held 10 stages per level, level 3 would need stage (3 - 1) * 10 = 20, and level 1 is
    // always stage 0. The closing assertion checks that the game agrees.
    void SetAccountLevel(int32_t level) {
        GameData& game = GameData::Instance();
        game.SetStageBest((level - 1) * static_cast<int32_t>(_101_global_value::GetItem(101076)->_value1));
        game.RefreshAccountLevel();
        ASSERT_EQ(game.GetAccountLevel(), level);
    }
    // Read from the table, so the guild tests keep working when the opening level is changed
    // there.
    int64_t GuildLevel() { return _101_global_value::GetItem(Menu::kGuildLevelKey)->_value1; }
};

TEST_F(MainMenuBar, EachEntryShowsItsButtonLockOrRewardByTheLockState) {
    struct Case {
        bool locked, taken;
        const char* shows;
    };
    // The lock outranks the reward: a locked entry shows its lock even when the reward is marked
    // as taken. The reward flag matters only once the lock is open.
    const Case cases[] = {
        {true, false, "Lock_"}, {true, true, "Lock_"}, {false, false, "LockReward_"}, {false, true, "Btn_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        for (ELockType key : kKeys) {
            Locks()._dicLock[key] = c.locked;
            Locks()._dicLockReward[key] = c.taken;
        }
        // The flags were written straight into the maps, so the bar is hidden and shown again to
        // make it read them.
        Bar()->Hide(true);
        Menu* b = Bar();
        const std::vector<std::vector<SceneObject*>> entries = {
            {b->_gbjBtn_Weapon.Get(), b->_gbjLock_Weapon.Get(), b->_gbjLockReward_Weapon.Get()},
            {b->_gbjBtn_Laboratory.Get(), b->_gbjLock_Lab.Get(), b->_gbjLockReward_Lab.Get()},
            {b->_gbjBtn_Relic.Get(), b->_gbjLock_Relic.Get(), b->_gbjLockReward_Relic.Get()},
            {b->_gbjBtn_WorldMap.Get(), b->_gbjLock_WorldMap.Get(), b->_gbjLockReward_WorldMap.Get()},
            {b->_gbjBtn_Shop.Get(), b->_gbjLock_Shop.Get(), b->_gbjLockReward_Shop.Get()}};
        for (const auto& e : entries) {
            const auto shown = ActiveOf({e[0], e[1], e[2]});
            // The three objects share one place, so exactly one of them may be up.
            ASSERT_EQ(shown.size(), 1u) << e[0]->name();
            // rfind from position 0 tests for a prefix. The underscore matters: "LockReward_Shop"
            // does not begin with "Lock_", so a reward icon cannot pass for a lock.
            EXPECT_EQ(shown[0].rfind(c.shows, 0), 0u) << shown[0];
        }
    }
}

TEST_F(MainMenuBar, OneScreenAtATimeAndASecondPressGoesBackToMain) {
    Menu* b = Bar();
    Tap(b->_gbjBtn_Weapon.Get());
    EXPECT_EQ(ShownScreens(), std::vector<EUIPanelType>{EUIPanelType::Weapon});
    EXPECT_EQ(Closes(), std::vector<std::string>{"BtnClose_1"});
    EXPECT_EQ(Markers(), std::vector<std::string>{"Selected_Weapon"});

    Tap(b->_gbjBtn_Shop.Get());  // straight to another screen
    EXPECT_EQ(ShownScreens(), std::vector<EUIPanelType>{EUIPanelType::Shop});
    EXPECT_EQ(Closes(), std::vector<std::string>{"BtnClose_3"});
    EXPECT_EQ(Markers(), std::vector<std::string>{"Selected_Shop"});

    Tap(b->_gbjBtn_WorldMap.Get());
    EXPECT_EQ(Closes(), std::vector<std::string>{"BtnClose_2"});
    Tap(b->_gbjBtn_Relic.Get());
    EXPECT_EQ(Closes(), std::vector<std::string>{"BtnClose_1"});

    // The main screen stays closed while one of the five is open, so its return below is the work
    // of the second press.
    EXPECT_FALSE(Shown(EUIPanelType::Main));
    Tap(b->_gbjBtn_Relic.Get());  // the same entry again
    EXPECT_TRUE(ShownScreens().empty());
    EXPECT_TRUE(Closes().empty());
    EXPECT_TRUE(Markers().empty());
    EXPECT_TRUE(Shown(EUIPanelType::Main));
    // The formation panel comes back together with the main screen.
    EXPECT_TRUE(Shown(EUIPanelType::Formation));

    // The close button leads back the same way.
    Tap(b->_gbjBtn_Laboratory.Get());
    driver.RunFor(0.3);
    Tap(b->_btnClose_1.Get());
    EXPECT_TRUE(ShownScreens().empty());
    EXPECT_TRUE(Closes().empty());
    EXPECT_TRUE(Shown(EUIPanelType::Main));
}

TEST_F(MainMenuBar, TheWeaponListStartsAtItsTopWhetherOpenedOrClosed) {
    Menu* b = Bar();
    auto* weapon = Panel<UIPanel_Weapon>(EUIPanelType::Weapon);
    ASSERT_NE(weapon, nullptr);
    engine::ScrollRect* list = weapon->_scrollRect.Get();
    engine::RectTransform* content = weapon->_rtContent.Get();
    ASSERT_NE(content, nullptr);
    // Scrolled down and flung: the button brings it back to its top.
    for (bool opening : {true, false}) {
        SCOPED_TRACE(opening);
        content->SetAnchoredPosition({0, 300});
        // The position alone would not do: with speed left over, the list would drift away again
        // in the frames that Tap runs.
        list->SetVelocity({0, 500});
        Tap(b->_gbjBtn_Weapon.Get());
        EXPECT_EQ(Shown(EUIPanelType::Weapon), opening);
        EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
        EXPECT_EQ(list->velocity().y, 0) << "a fling in progress stops";
    }
}

TEST_F(MainMenuBar, TheBackKeyClosesAnOpenScreenAndPassesOtherwise) {
    Menu* b = Bar();
    std::vector<bool> consumed;
    // Records for each press whether the manager used the key, true when it closed something and
    // false when the key is left to others.
    engine::ui::EventSystem::AddBackListener([&] { consumed.push_back(Manager().HideByBackButton()); });
    tap::PressBack();
    driver.RunFrames(2);
    EXPECT_EQ(consumed, std::vector<bool>{false});

    Tap(b->_gbjBtn_Shop.Get());
    tap::PressBack();
    driver.RunFrames(2);
    EXPECT_EQ(consumed, (std::vector<bool>{false, true}));
    EXPECT_TRUE(ShownScreens().empty());
    EXPECT_TRUE(Shown(EUIPanelType::Main));
}

TEST_F(MainMenuBar, ALockedEntryTellsWhatOpensIt) {
    // Only the lock is set. The reward still counts as taken from SetUp, and the lock wins over
    // it.
    Locks()._dicLock[ELockType::_menu_relic] = true;
    // Level 1 also keeps the guild entry locked, which the second half of the test needs.
    SetAccountLevel(1);
    Menu* b = Bar();
    using Pos = UIPanel_SimpleMsg::ShowPosition;
    Tap(b->_gbjLock_Relic.Get());
    // The wording comes from the relic's row in the lock table, so the test follows the table's
    // text.
    EXPECT_EQ(Toast(Pos::Bottom), TableManager::GetString(_135_contents_lock::GetItem(17)->_message));
    EXPECT_TRUE(ShownScreens().empty());

    // The guild's notice names the level it opens at.
    EXPECT_TRUE(b->_gbjLock_Guild->activeSelf());
    EXPECT_FALSE(b->_gbjBtn_Guild->activeSelf());
    Tap(b->_gbjLock_Guild.Get());
    EXPECT_EQ(Toast(Pos::Bottom), "Opens at account level " + std::to_string(GuildLevel()) + ".");
}

TEST_F(MainMenuBar, TheGuildEntryFollowsTheLevelAndItsSwitch) {
    // One level short of the opening level, the last value at which the entry must stay closed.
    SetAccountLevel(static_cast<int32_t>(GuildLevel()) - 1);
    Menu* b = Bar();
    EXPECT_FALSE(b->_gbjBtn_Guild->activeSelf());
    SetAccountLevel(static_cast<int32_t>(GuildLevel()));
    EXPECT_FALSE(b->_gbjBtn_Guild->activeSelf());  // until the next stage starts
    // A new level alone does not move the bar; it reads the level again on this event.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnStartStage());
    EXPECT_TRUE(b->_gbjBtn_Guild->activeSelf());
    EXPECT_FALSE(b->_gbjLock_Guild->activeSelf());
    EXPECT_FALSE(b->_gbjLockReward_Guild->activeSelf());

    // Switched off on the server: an update is needed first.
    Tap(b->_gbjBtn_Guild.Get());
    // This notice appears in the middle, while the notices of locked entries appear at the bottom.
    EXPECT_EQ(Toast(UIPanel_SimpleMsg::ShowPosition::Middle), Menu::kNeedUpdate);
    EXPECT_FALSE(Shown(EUIPanelType::Guild_List));
    driver.RunFor(4.5);  // the toast's text takes touches while it is up

    // Turns the guild on the way server values arrive, by refilling the table with the switch set
    // to 1.
    const DBGlobalValue on[] = {{Menu::kGuildSwitchId, 1}};
    ASSERT_TRUE(DBGlobalValues::Refill(on).ok());
    // Opens one of the five screens first, so the check below can show that the guild entry closes
    // it.
    Tap(b->_gbjBtn_Weapon.Get());
    // The guild record was just read: the screens open from the stored id.
    GameData::Instance().pGuildData().RefreshGuildPlayerRefreshTime();
    Tap(b->_gbjBtn_Guild.Get());
    EXPECT_TRUE(Shown(EUIPanelType::Guild_List));  // no guild yet
    EXPECT_TRUE(ShownScreens().empty());
    driver.RunFor(0.3);
    // A second press leads back to the main screen, as it does for the other entries.
    Tap(b->_gbjBtn_Guild.Get());
    EXPECT_TRUE(Shown(EUIPanelType::Main));
    EXPECT_TRUE(Shown(EUIPanelType::Formation));

    // The list is put away before the id is set, so that finding it closed at the end proves the
    // entry did not open it again.
    Manager().HidePanel(EUIPanelType::Guild_List, true);
    driver.RunFor(0.3);
    // Any earlier press had no guild id to go by and led to the list. With an id stored, the entry
    // leads to the guild's own window.
    GameData::Instance().pGuildData()._playerGuildId = 7;
    EXPECT_FALSE(Manager().IsShowPanel(EUIPanelType::Guild_List));
    Tap(b->_gbjBtn_Guild.Get());
    // The guild's window, started on the guild; without a server its read fails and it closes.
    auto* main = dynamic_cast<UIPanel_Guild_Main*>(Manager().FindPanel(EUIPanelType::Guild_Main));
    ASSERT_NE(main, nullptr);
    // The window may already be closed here, so the test looks at the guild it was started on and
    // not at whether it is shown.
    ASSERT_TRUE(main->pGuildInfo());
    EXPECT_EQ(main->pGuildInfo()->_id, 7);
    EXPECT_FALSE(Shown(EUIPanelType::Guild_List));
}

TEST_F(MainMenuBar, AnUnlockShowsTheRewardIconButNotTheButton) {
    // Takes back the entries that SetUp opened.
    Locks().Init();
    SetAccountLevel(1);
    Menu* b = Bar();
    EXPECT_TRUE(b->_gbjLock_WorldMap->activeSelf());
    // The bar is up and is not shown again, so the icon has to change through the unlock event.
    Locks().Unlock(ELockType::_menu_worldMap);
    EXPECT_EQ(
        ActiveOf({b->_gbjBtn_WorldMap.Get(), b->_gbjLock_WorldMap.Get(), b->_gbjLockReward_WorldMap.Get()}),
        std::vector<std::string>{"LockReward_WorldMap"});
    Locks().Unlock(ELockType::_menu_guild);
    EXPECT_TRUE(b->_gbjLockReward_Guild->activeSelf());
    EXPECT_FALSE(b->_gbjLock_Guild->activeSelf());
    // An unlock that belongs to no entry must leave the bar alone, so the shop keeps its lock.
    Locks().Unlock(ELockType::_hud_quest);  // not an entry of the bar
    EXPECT_TRUE(b->_gbjLock_Shop->activeSelf());

    // A show never offers the guild's reward.
    b->Hide(true);
    Bar();
    EXPECT_FALSE(b->_gbjLockReward_Guild->activeSelf());
}

TEST_F(MainMenuBar, BadgesAreReadEveryQuarterSecondWhileTheBarIsUp) {
    Menu* b = Bar();
    GuildData& guild = GameData::Instance().pGuildData();
    EXPECT_FALSE(b->_gbjGuildNew->activeSelf());
    guild._playerGuildId = 3;
    // With a guild id set, a negative remaining time lights the guild badge, and the 10 set
    // further down puts it out.
    guild._remainAttendanceTime = -1;
    // Up to the next beat.
    int frames = 0;
    // Steps to the beat itself, so the timing below is counted from a known point. The limit of 10
    // frames, 0.5 s, ends the loop if the badge never lights.
    while (!b->_gbjGuildNew->activeSelf() && frames < 10) {
        driver.RunFrame(0.05f);
        ++frames;
    }
    ASSERT_TRUE(b->_gbjGuildNew->activeSelf());
    // A quarter of a second is 5 frames of 0.05 s; the sixth leaves room for rounding.
    ASSERT_LE(frames, 6);
    guild._remainAttendanceTime = 10;
    // 0.2 s falls short of the next beat, so the old badge must still stand. The 0.1 s that follow
    // make 0.3 s and carry it past the beat.
    driver.RunFor(0.2, 0.05f);
    EXPECT_TRUE(b->_gbjGuildNew->activeSelf());  // the next beat is 0.25 s after that one
    driver.RunFor(0.1, 0.05f);
    EXPECT_FALSE(b->_gbjGuildNew->activeSelf());

    // The world map's badge: the mine's ranking reward waits; the shop's: a free box.
    GameData::Instance().pMineData().pIsTakenRankingReward(false);
    driver.RunFor(0.3, 0.05f);
    EXPECT_TRUE(b->_gbjWorldMapNew->activeSelf());
    EXPECT_FALSE(b->_gbjShopNew->activeSelf());

    // Hidden, the bar stops reading.
    b->Hide(true);
    GameData::Instance().pMineData().pIsTakenRankingReward(true);
    // Long enough for two beats. The reward is taken by now, so a bar that still read its badges
    // would have put this one out.
    driver.RunFor(0.6, 0.05f);
    EXPECT_TRUE(b->_gbjWorldMapNew->activeSelf());
}

TEST_F(MainMenuBar, OnlyTheFirstStoreTriggerOpensTheShop) {
    using Type = ObserverSystem::Msg::OnBottomMenuTrigger::BottomMenuType;
    Bar();
    // These triggers open nothing, and each logs one error, which gives the count of 4 below.
    for (Type t : {Type::Store_2, Type::Store_3, Type::Store_4_1, Type::Store_4_2}) {
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBottomMenuTrigger(t));
        EXPECT_TRUE(ShownScreens().empty()) << static_cast<int>(t);
    }
    // Counts the errors of the whole test, so one from any other source would fail it as well.
    EXPECT_EQ(Log().Count(engine::log::Level::Error), 4u);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "missing process."));
    // Sent without any tap: the event alone opens the shop and sets its close button, as a press
    // on the entry would.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBottomMenuTrigger(Type::Store_1));
    EXPECT_EQ(ShownScreens(), std::vector<EUIPanelType>{EUIPanelType::Shop});
    EXPECT_EQ(Closes(), std::vector<std::string>{"BtnClose_3"});
}

}  // namespace
