// The feature tracks as a player meets them after the main track: the real
// scenes on the frame driver against the devserver over HTTP, every page passed by taps.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/frame/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "fixtures/TutorialRoads.h"
#include "modes/maze/UIPanel_Maze.h"
#include "modes/maze/UIPanel_Maze_Stage_Result.h"
#include "modes/mine/UIPanel_Mine.h"
#include "net/WebClient.h"
#include "progression/exhibitions/UICom_Exhibitions.h"
#include "progression/exhibitions/UIPanel_Exhibition.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionData.h"
#include "relics/screens/UICom_Relic_Slot.h"
#include "relics/screens/UIPanel_Relic.h"
#include "stage/UIPanel_WorldMap.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialState_Hint.h"
#include "tutorial/TutorialState_Tracks.h"
#include "tutorial/UIPanel_Tutorial.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_Weapon_Item.h"
#include "weapons/screens/UIPanel_Weapon.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"

namespace {

using namespace testing_support;
using ELockType = ContentsLockData::ELockType;
namespace tap = engine::ui::test;

class TutorialTracks : public TutorialRoads {
protected:
    void SetUp() override {
        playsTutorial = true;
        BoardRoad::SetUp();
        ASSERT_NO_FATAL_FAILURE(Control("clear_weapons", ThisDevice()));
        ASSERT_NO_FATAL_FAILURE(Control("tutorial", ThisDevice({{"main", "-1"}})));
    }

    static TutorialManager& Tutorial() { return *TutorialManager::Instance(); }
    // The mission item the current track or hint carries.
    static MissionData::ItemPtr Carried() {
        auto* track = dynamic_cast<TutorialState_HandedTrack*>(Tutorial().pFsm().GetCurrentState());
        auto* hint = dynamic_cast<TutorialState_Hint*>(Tutorial().pFsm().GetCurrentState());
        return track ? track->pMissionItem() : hint ? hint->pMissionItem() : nullptr;
    }
    // Page `step` of the track holder `track` ("Ego", "Exhibition", "Mine", "Maze", "Relic").
    static engine::SceneObject* Page(const char* track, int32_t step) {
        UIPanel_Tutorial* o = Overlay();
        if (!o) return nullptr;
        char path[40];
        std::snprintf(path, sizeof path, "%s/Step_%02d", track, step);
        return o->gameObject()->Find(path);
    }
    static bool PageShown(const char* track, int32_t step) {
        return Shown(EUIPanelType::Tutorial) && Visible(Page(track, step));
    }
    static std::string PageText(const char* track, int32_t step) {
        engine::SceneObject* label = Page(track, step) ? Page(track, step)->Find("Talk/Text") : nullptr;
        auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string();
    }
    // The one dim layout on, or -1.
    static int32_t LayoutOn(const char* track, int32_t step) {
        int32_t on = -1;
        for (int32_t i = 0; i < 5; ++i)
            if (engine::SceneObject* l = Page(track, step)->Find("Dim/Layout_" + std::to_string(i)))
                if (Visible(l)) on = on == -1 ? i : -2;
        return on;
    }
    // A tap on a page once its control lock is gone.
    void TapPage(const char* track, int32_t step) {
        ASSERT_TRUE(Run([&] {
            engine::SceneObject* v = Page(track, step);
            return PageShown(track, step) && !Visible(v->Find("ControlLock")) &&
                   Visible(v->Find("Talk/Done"));
        })) << track
            << " page " << step << " at " << EnumName(State());
        tap::Tap(Page(track, step)->Find("Talk"));
        driver.RunFrames(3);
    }
    // Waits for the track's store on both sides: the overlay goes, the machine idles.
    void Finished(int32_t TutorialData::*counter, const char* track) {
        ASSERT_TRUE(Run([&] {
            return Counters().*counter == -1 && !Shown(EUIPanelType::Tutorial) &&
                   !Shown(EUIPanelType::TouchLock);
        })) << EnumName(State())
            << " " << testing::PrintToString(boxes);
        EXPECT_EQ(Stored(track), -1);
    }
    void EnterGame() {
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(Run([] {
            return Board() && Board()->pIsMergeAreaReady() && TutorialManager::Instance() &&
                   State() == E::Idle;
        })) << EnumName(State());
        // A new player's notice of new weapons comes up over the screen first.
        if (Run([] { return Shown(EUIPanelType::NoticeNewWeapon); }, false, 3)) {
            ASSERT_NO_FATAL_FAILURE(PastTheNotice());
        }
    }
    void Open(ELockType content) {
        Control("contents_lock", ThisDevice({{"content_id", std::to_string(static_cast<int32_t>(content))},
                                             {"lock", "0"},
                                             {"taken", "1"}}));
    }
    static std::string ShownPanels() {
        std::string out;
        for (int32_t i = 0; i < 200; ++i)
            if (UIManager::Instance()->FindPanel(static_cast<EUIPanelType>(i)) &&
                Shown(static_cast<EUIPanelType>(i)))
                out += std::string(" ") + std::to_string(i);
        return out;
    }
    UIPanel_MenuController* Menu() { return Panel<UIPanel_MenuController>(EUIPanelType::MenuController); }
    static MissionData::ItemPtr Item(int32_t key) {
        return GameData::Instance().pMissionData().pDicItem().at(key);
    }
    // The world map's modes open; the stage is past the map's opening level.
    void WorldMapAccount() {
        Open(ELockType::_menu_worldMap);
        for (const ELockType key : UIPanel_WorldMap::kLockKeys) Open(key);
        Control("set_stage", ThisDevice({{"cur", "160"}, {"best", "160"}, {"accum", "160"}}));
    }
    static bool IsUp(EUIPanelType type) {
        UIPanel_Base* p = Ui()->FindPanel(type);
        return p && p->IsShow();
    }
    // The world map from the bottom menu, then a tap on its mode button `entry` (0 maze,
    // 1 mine, 2 exhibition) until that mode's screen is up.
    void EnterMode(size_t entry) {
        static constexpr EUIPanelType kModes[] = {EUIPanelType::Maze_List, EUIPanelType::Mine,
                                                  EUIPanelType::Exhibition};
        ASSERT_TRUE(Run([this] { return Menu() && Visible(Menu()->_gbjBtn_WorldMap.Get()); }));
        ASSERT_TRUE(TapUntil(Menu()->_gbjBtn_WorldMap.Get(), [] { return IsUp(EUIPanelType::WorldMap); }))
            << Covering(Menu()->_gbjBtn_WorldMap.Get()) << ShownPanels();
        auto* map = Panel<UIPanel_WorldMap>(EUIPanelType::WorldMap);
        ASSERT_TRUE(Run([&] { return Visible(map->_gbjBtns[entry].Get()); }))
            << testing::PrintToString(boxes);
        const EUIPanelType mode = kModes[entry];
        ASSERT_TRUE(TapUntil(map->_gbjBtns[entry].Get(), [mode] { return IsUp(mode); }))
            << Covering(map->_gbjBtns[entry].Get()) << ShownPanels() << testing::PrintToString(boxes);
    }
    // A free try on the first exhibition's first slot, from the exhibition's list, until the
    // weapon is taken.
    void TakeFromFirstExhibition() {
        auto* panel = Panel<UIPanel_Exhibition>(EUIPanelType::Exhibition);
        ASSERT_TRUE(Run([&] { return panel && panel->IsShowList() && !panel->_list->_rows.empty(); }));
        ASSERT_TRUE(
            TapUntil(panel->_list->_rows.at(0)->gameObject(), [&] { return panel->IsShowListDetail(); }));
        ASSERT_TRUE(Run([&] {
            return !panel->_one->_slots.empty() && Visible(panel->_one->_slots[0]->_gbjBtnFree.Get());
        }));
        UICom_Exhibitions_One_Slot* slot = panel->_one->_slots[0].Get();
        ASSERT_TRUE(TapUntil(slot->_gbjBtnFree.Get(), [slot] { return slot->_slot && slot->_slot->_isTake; }))
            << testing::PrintToString(boxes);
    }
    // Back to the main screen from a mode's screen and the world map.
    void CloseModes() {
        for (const EUIPanelType type :
             {EUIPanelType::Exhibition, EUIPanelType::Mine, EUIPanelType::Maze_List, EUIPanelType::WorldMap})
            if (IsUp(type)) Ui()->HidePanel(type, true);
        ASSERT_TRUE(Run([] { return !IsUp(EUIPanelType::WorldMap); }));
    }
    // A mine run from the lobby to its result screen. The lobby is a plain screen without an
    // entry button yet, so the run is entered as the mine window enters it: "/get_mine" and
    // "/enter_mine" accepted, then the run's message. The party fights a few seconds; the
    // HUD's exit question is held until the server's clock has passed the game time played,
    // since the server bounds the run's damage by its own clock.
    void PlayMineRun() {
        std::optional<int32_t> info, entered;
        WebClient::Instance()->GetMineInfo([&](int32_t r) { info = r; }, false);
        ASSERT_TRUE(Run([&] { return info.has_value(); }));
        ASSERT_EQ(*info, 1);
        WebClient::Instance()->EnterMine([&](int32_t r) { entered = r; });
        ASSERT_TRUE(Run([&] { return entered.has_value(); }));
        ASSERT_EQ(*entered, 1) << testing::PrintToString(boxes);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnterMine());
        ASSERT_TRUE(Run([] { return IsUp(EUIPanelType::Mine_HUD); }, false, 15)) << ShownPanels();
        const double start = engine::Time::time();
        Run([start] { return engine::Time::time() - start >= 3; }, false, 10);
        const double played = engine::Time::time() - start;
        auto* hud = Panel<UIPanel_Mine_HUD>(EUIPanelType::Mine_HUD);
        ASSERT_TRUE(TapUntil(hud->gameObject()->Find("Menus/BtnExit"), [this] { return Box() != nullptr; }));
        Idle(played + 1);
        ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
        ASSERT_TRUE(Run([] { return IsUp(EUIPanelType::Mine_Result); }, false, 15))
            << testing::PrintToString(boxes) << ShownPanels();
    }
    // The frames outrun the real clock, by which the server bounds the stages a batch
    // reports and a maze stage's time since its entry. A party strong enough for the maze
    // clears stages at that pace, so once it arrives the server's clocks follow the game's
    // own time instead, a whole second ahead.
    void FollowGameClock() {
        _followClock = true;
        _lastRealtime = engine::Time::realtimeSinceStartup();
    }
    void AfterFrame() override {
        if (!_followClock) return;
        const double now = engine::Time::realtimeSinceStartup();
        // A relaunch starts the game's clock again from 0.
        _played += now >= _lastRealtime ? now - _lastRealtime : now;
        _lastRealtime = now;
        const double due = std::ceil(_played) + 1;
        if (due - _clockMoved < 1) return;
        const std::string step = std::to_string(static_cast<int64_t>(due - _clockMoved));
        for (const char* clock : {"weapon_clock", "server_day"}) MoveClock(clock, step);
        _clockMoved = due;
    }
    // A control of its own, outside the game's frames.
    void MoveClock(const char* clock, const std::string& seconds) {
        std::optional<int> status;
        _clock.Send(server.ControlRequest({{"action", clock}, {"advance", seconds}}),
                    [&status](const auto&, const engine::net::HttpResponse& res) { status = res.status; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!status && std::chrono::steady_clock::now() < deadline) {
            _clock.Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        EXPECT_EQ(status.value_or(0), 200) << clock;
    }
    static UIPanel_Maze_Stage* MazeStage() { return Panel<UIPanel_Maze_Stage>(EUIPanelType::Maze_Stage); }
    static bool EntryShowing() { return MazeStage() && MazeStage()->IsShowEnter(); }
    // A party that wins a maze stage: two strong ego weapons in the first slots, nothing
    // else.
    void MazeParty() {
        // The levels are capped by the best stage.
        Control("set_stage", ThisDevice({{"cur", "160"}, {"best", "1000000"}, {"accum", "1000000"}}));
        Control("clear_weapons", ThisDevice());
        Control("set_weapon_slots", ThisDevice({{"lock_1", "0"}}));
        for (const auto& [key, slot] : {std::pair{"103101", "0"}, std::pair{"103201", "1"}})
            Control("grant_ego_weapon", ThisDevice({{"key", key},
                                                    {"gold_level", "300000"},
                                                    {"soul_level", "500"},
                                                    {"reinforce", "20"},
                                                    {"skill_level", "20"},
                                                    {"slot", slot}}));
    }
    // The enter button under step 4 of the maze hint, until the server accepts the entry:
    // the step goes at once, while the entry view still fades to black with its reward
    // chosen, and stays hidden for the rest of the state's stay.
    void AcceptEntry(const UICom_Tutorial_HintHolder* hint) {
        UICom_Maze_Stage_Enter* entry = MazeStage()->pEnter();
        ASSERT_NO_FATAL_FAILURE(TapUnder(EUIPanelType::Maze_Stage, "Enter/Menus/BtnEnter",
                                         [entry] { return Visible(entry->_gbjFade.Get()); }));
        EXPECT_TRUE(EntryShowing());
        EXPECT_NE(entry->GetSelectedRewardIndex(), -1);
        EXPECT_EQ(State(), E::Mission_4_3_Step_04);
        EXPECT_EQ(hint->_step, -1);
        ASSERT_TRUE(Run([] { return !EntryShowing(); }));
        EXPECT_EQ(State(), E::Mission_4_3_Step_04);
        EXPECT_EQ(hint->_step, -1);
    }
    // The stage-entry view's enter button, then the fight to the stage's result.
    void PlayMazeStage() {
        ASSERT_NO_FATAL_FAILURE(
            TapUnder(EUIPanelType::Maze_Stage, "Enter/Menus/BtnEnter", [] { return !EntryShowing(); }));
        ASSERT_TRUE(Run([] { return IsUp(EUIPanelType::Maze_Stage_Result); }, false, 90))
            << testing::PrintToString(boxes) << ShownPanels();
        EXPECT_TRUE(Panel<UIPanel_Maze_Stage_Result>(EUIPanelType::Maze_Stage_Result)->pIsSuccess());
    }
    // A tap on a button of a screen below the overlay, until `done`.
    void TapUnder(EUIPanelType type, const char* path, const std::function<bool()>& done) {
        engine::SceneObject* button = nullptr;
        ASSERT_TRUE(Run([&] {
            button = IsUp(type) ? Ui()->FindPanel(type)->gameObject()->Find(path) : nullptr;
            return Visible(button);
        })) << path;
        ASSERT_TRUE(TapUntil(button, done)) << path << " " << Covering(button) << ShownPanels();
        driver.RunFrames(2);
    }

private:
    engine::net::HttpClient _clock;
    bool _followClock = false;
    double _lastRealtime = 0, _played = 0, _clockMoved = 0;
};

TEST_F(TutorialTracks, TheFirstEgoWeaponIsExplainedOverItsRevealAndStoredOnlyWhenFinished) {
    // The merge rolls its ego at random: with an empty collection any roll is a first one.
    Control("clear_weapons", ThisDevice({{"collection", "1"}}));
    Control("grant_normal_weapon", ThisDevice({{"index", "9"}, {"count", "2"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    auto nines = Pair(9, 10);
    ASSERT_TRUE(Run([&] { return (nines = Pair(9, 10)).has_value(); }));
    tap::Drag(ScreenOf(nines->first), ScreenOf(nines->second), 6, 0);
    ASSERT_TRUE(Run([] { return State() == E::Ego_Step_00; }))
        << testing::PrintToString(boxes) << " reveal " << Shown(EUIPanelType::WeaponNewItem) << " board "
        << Weapons().pWeapons().size() << " ego " << Counters()._step_Ego << ShownPanels() << " collection "
        << Weapons().pDicCollection().size();
    auto* reveal = Panel<UIPanel_Weapon_NewItem>(EUIPanelType::WeaponNewItem);
    ASSERT_NE(reveal, nullptr);

    // While the reveal plays the page stays out of sight and holds every touch.
    engine::SceneObject* greeting = Page("Ego", 0);
    ASSERT_TRUE(PageShown("Ego", 0));
    driver.RunFor(0.5, 1.0f / 60);
    ASSERT_FALSE(reveal->pIsFinished());
    EXPECT_EQ(greeting->Find("Dim")->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    EXPECT_EQ(greeting->Find("Talk")->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
    EXPECT_TRUE(Visible(greeting->Find("ControlLock")));
    ASSERT_TRUE(Run([&] { return reveal->pIsFinished(); }));
    EXPECT_TRUE(Visible(greeting->Find("ControlLock")));
    ASSERT_NO_FATAL_FAILURE(TapPage("Ego", 0));
    EXPECT_EQ(greeting->Find("Dim")->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    ASSERT_EQ(State(), E::Ego_Step_01);
    EXPECT_EQ(Counters()._step_Ego, 1);

    // Killed in the middle: only -1 is ever stored, so the track starts over.
    ASSERT_NO_FATAL_FAILURE(TapPage("Ego", 1));
    EXPECT_EQ(Stored("ego"), 0);
    EXPECT_EQ(Asked("/set_tutorial"), 0u);
    ASSERT_NO_FATAL_FAILURE(Quit());
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    EXPECT_EQ(Counters()._step_Ego, 0);
    EXPECT_FALSE(Shown(EUIPanelType::Tutorial));

    // The next reveal of a new ego weapon brings it back at step 00.
    std::shared_ptr<WeaponInfo_Ego> ego;
    for (const auto& w : Weapons().pWeapons())
        if (auto e = std::dynamic_pointer_cast<WeaponInfo_Ego>(w)) ego = e;
    ASSERT_NE(ego, nullptr);
    auto* ui = UIManager::Instance();
    reveal = dynamic_cast<UIPanel_Weapon_NewItem*>(ui->ShowPanel(EUIPanelType::WeaponNewItem));
    reveal->Add(ego, 0, true, [] {});
    ASSERT_TRUE(Run([] { return State() == E::Ego_Step_00 && PageShown("Ego", 0); }));
    ASSERT_NO_FATAL_FAILURE(TapPage("Ego", 0));

    // Nine texts, the dim layout changing with every other one; a tap only turns the text.
    const int32_t layouts[] = {0, 1, 1, 2, 2, 3, 3, 4, 4};
    for (int32_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(State(), E::Ego_Step_01);
        EXPECT_EQ(PageText("Ego", 1), TableManager::GetString(99102795 + i));
        EXPECT_EQ(LayoutOn("Ego", 1), layouts[i]);
        ASSERT_NO_FATAL_FAILURE(TapPage("Ego", 1));
    }
    size_t beforeStore = 0;
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(State(), E::Ego_Step_02);
        EXPECT_EQ(Counters()._step_Ego, 2);
        EXPECT_EQ(PageText("Ego", 2), TableManager::GetString(99102804 + i));
        EXPECT_EQ(LayoutOn("Ego", 2), i);
        // The game stands still under the pages; a kill's gold, queued as the fight queues
        // it, is the progress the last tap's store must send first.
        if (i == 2) GameData::Instance().pSyncData().AddGold(1);
        beforeStore = Requests().size();
        ASSERT_NO_FATAL_FAILURE(TapPage("Ego", 2));
    }
    ASSERT_NO_FATAL_FAILURE(Finished(&TutorialData::_step_Ego, "ego"));
    EXPECT_EQ(State(), E::Idle);
    EXPECT_EQ(Asked("/set_tutorial"), 1u);
    // The progress queued until the last tap goes out before the store.
    const Strings after = Requests();
    const auto store = std::find(after.begin() + static_cast<std::ptrdiff_t>(beforeStore), after.end(),
                                 std::string("/set_tutorial"));
    ASSERT_NE(store, after.end());
    EXPECT_NE(std::find(after.begin() + static_cast<std::ptrdiff_t>(beforeStore), store,
                        std::string("/sync_infos")),
              store);
    EXPECT_EQ(ServerRefusals(), "");
}

TEST_F(TutorialTracks, TheExhibitionTrackTalksTwiceAndKeepsItsPageThroughAFailedStore) {
    WorldMapAccount();
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterMode(2));
    ASSERT_TRUE(Run([] { return State() == E::Exhibition_Step_00 && PageShown("Exhibition", 0); }))
        << EnumName(State()) << " " << testing::PrintToString(boxes);
    EXPECT_EQ(PageText("Exhibition", 0), TableManager::GetString(99102808));
    EXPECT_EQ(LayoutOn("Exhibition", 0), 0);
    ASSERT_NO_FATAL_FAILURE(TapPage("Exhibition", 0));
    EXPECT_EQ(PageText("Exhibition", 0), TableManager::GetString(99102809));
    EXPECT_EQ(LayoutOn("Exhibition", 0), 1);
    EXPECT_EQ(State(), E::Exhibition_Step_00);

    Control({{"action", "fail"},
             {"key", "/set_tutorial"},
             {"mode", "game_status"},
             {"status", "-1"},
             {"count", "1"}});
    ASSERT_NO_FATAL_FAILURE(TapPage("Exhibition", 0));
    ASSERT_TRUE(Run([this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), "ERROR CODE : -1");
    EXPECT_EQ(Counters()._step_Exhibition, 0);
    EXPECT_EQ(Stored("exhibition"), 0);
    EXPECT_TRUE(PageShown("Exhibition", 0));
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    ASSERT_NO_FATAL_FAILURE(Finished(&TutorialData::_step_Exhibition, "exhibition"));
    EXPECT_EQ(State(), E::Idle);
    EXPECT_TRUE(Shown(EUIPanelType::Exhibition));
}

TEST_F(TutorialTracks, TheRelicTrackWaitsForARelicsDetailAndLastEndsTheTutorial) {
    Open(ELockType::_menu_relic);
    // Guide mission 27 is open: its checker watches the relic track.
    Control("set_guide_missions", ThisDevice({{"complete_through", "26"}}));
    Control("grant_relic", ThisDevice({{"data_key", "120011"}, {"options", "122002"}}));
    Control("tutorial", ThisDevice({{"ego", "-1"}, {"exhibition", "-1"}, {"mine", "-1"}, {"maze", "-1"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // Mission 27's hint points at the relic button and hands the relic screen to the track.
    Tutorial().OnBtnMissionShortcut(Item(27));
    ASSERT_TRUE(Run([this] {
        return State() == E::Mission_4_4_Step_00 && Overlay()->pMission_4_4()->_step == 0;
    })) << EnumName(State());
    ASSERT_TRUE(Run([this] { return Menu() && Visible(Menu()->_gbjBtn_Relic.Get()); }));
    ASSERT_TRUE(TapUntil(Menu()->_gbjBtn_Relic.Get(), [] { return IsUp(EUIPanelType::Relic); }));
    ASSERT_TRUE(Run([] { return State() == E::Relic_Step_00 && PageShown("Relic", 0); }))
        << EnumName(State()) << " relic shown " << Shown(EUIPanelType::Relic) << " counter "
        << Counters()._step_Relic << testing::PrintToString(boxes) << ShownPanels();
    ASSERT_NO_FATAL_FAILURE(TapPage("Relic", 0));
    ASSERT_EQ(State(), E::Relic_Step_01);
    ASSERT_NO_FATAL_FAILURE(TapPage("Relic", 1));
    ASSERT_EQ(State(), E::Relic_Step_02);
    EXPECT_EQ(Counters()._step_Relic, 0) << "the relic steps raise nothing in memory";

    // No time limit and nothing to tap on the page: a relic of the screen below ends it.
    Idle(3.0);
    EXPECT_EQ(State(), E::Relic_Step_02);
    EXPECT_TRUE(PageShown("Relic", 2));
    // Taken away mid-track (as a guide-mission shortcut does), the machine leaves no page
    // behind; back in Idle over the relic screen, the track starts again at page 00.
    TutorialManager::Instance()->pFsm().ChangeState(E::Nothing, true);
    driver.RunFrames(2);
    EXPECT_FALSE(Visible(Page("Relic", 2)));
    TutorialManager::Instance()->pFsm().ChangeState(E::Idle, true);
    ASSERT_TRUE(Run([] { return State() == E::Relic_Step_00 && PageShown("Relic", 0); }))
        << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(TapPage("Relic", 0));
    ASSERT_NO_FATAL_FAILURE(TapPage("Relic", 1));
    ASSERT_EQ(State(), E::Relic_Step_02);

    auto* relics = Panel<UIPanel_Relic>(EUIPanelType::Relic);
    ASSERT_NE(relics, nullptr);
    UICom_Relic_Slot* slot = nullptr;
    ASSERT_TRUE(Run([&] {
        for (auto* s : relics->gameObject()->GetComponentsInChildren<UICom_Relic_Slot>())
            if (s->_btn && Visible(s->_btn->gameObject())) slot = s;
        return slot != nullptr;
    }));
    tap::Tap(slot->_btn->gameObject());
    ASSERT_TRUE(Run([] { return State() == E::Relic_Step_03 && PageShown("Relic", 3); }))
        << EnumName(State());
    EXPECT_TRUE(Shown(EUIPanelType::Relic_Detail));
    EXPECT_FALSE(Visible(Page("Relic", 2)));
    ASSERT_NO_FATAL_FAILURE(TapPage("Relic", 3));
    ASSERT_NO_FATAL_FAILURE(TapPage("Relic", 4));
    EXPECT_FALSE(Item(27)->pIsComplete());
    ASSERT_NO_FATAL_FAILURE(Finished(&TutorialData::_step_Relic, "relic"));
    EXPECT_TRUE(Run([] { return Item(27)->pIsComplete(); }));

    // Every track is finished: the machine rests, and the next start agrees with the server.
    ASSERT_TRUE(Run([] { return State() == E::Nothing; }));
    ASSERT_NO_FATAL_FAILURE(Quit());
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
    ASSERT_TRUE(Run([] { return TutorialManager::Instance() && State() == E::Nothing; }));
    EXPECT_FALSE(Shown(EUIPanelType::Tutorial));
    EXPECT_EQ(Stored("relic"), -1);
    EXPECT_EQ(ServerRefusals(), "");
}

TEST_F(TutorialTracks, TheMinePagesStoreOnlyOnTheLastTapAndAShortcutMidwayLeavesNoPage) {
    WorldMapAccount();
    // Guide mission 5 is open, with the pair whose merge completes it.
    Control("set_guide_missions", ThisDevice({{"complete_through", "4"}}));
    Control("grant_normal_weapon", ThisDevice({{"index", "2"}, {"count", "2"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterMode(1));
    ASSERT_TRUE(Run([] { return State() == E::Mine_Step_00 && PageShown("Mine", 0); }))
        << EnumName(State()) << " " << testing::PrintToString(boxes) << ShownPanels();
    EXPECT_TRUE(Shown(EUIPanelType::Mine));
    // The greeting's lock lasts its entrance: 2 s and the control delay.
    engine::SceneObject* lock = Page("Mine", 0)->Find("ControlLock");
    driver.RunFor(2.4);
    EXPECT_TRUE(Visible(lock));
    driver.RunFor(0.2);
    EXPECT_FALSE(Visible(lock));
    ASSERT_NO_FATAL_FAILURE(TapPage("Mine", 0));
    ASSERT_EQ(State(), E::Mine_Step_01);
    EXPECT_EQ(Counters()._step_Mine, 0) << "the mine steps raise nothing in memory";

    // Taken away by a guide-mission shortcut, as the guide window's button does it: the
    // page goes with the track, and the counter stays 0.
    Tutorial().OnBtnMissionShortcut(Item(5));
    EXPECT_EQ(State(), E::Mission_1_4_Step_00);
    EXPECT_FALSE(Visible(Page("Mine", 1)));
    EXPECT_FALSE(Visible(Page("Mine", 0)));
    EXPECT_EQ(Counters()._step_Mine, 0);
    ASSERT_NO_FATAL_FAILURE(
        TapUnder(EUIPanelType::Mine, "BtnClose", [] { return !Shown(EUIPanelType::Mine); }));
    // The bottom menu's close button, over the map's own, closes the map.
    ASSERT_NO_FATAL_FAILURE(
        TapUnder(EUIPanelType::MenuController, "BtnClose_2", [] { return !Shown(EUIPanelType::WorldMap); }));
    // The merge completes mission 5; its hint hands back to Idle.
    auto twos = Pair(2, 3);
    ASSERT_TRUE(Run([&] { return (twos = Pair(2, 3)).has_value(); }));
    DragOnto(twos->first, twos->second);
    ASSERT_TRUE(Run([] { return Item(5)->pIsComplete() && State() == E::Idle; })) << EnumName(State());
    EXPECT_EQ(Stored("mine"), 0);

    // The mission's notice is put away, and the next time the lobby opens the track starts
    // again at page 0.
    ASSERT_TRUE(Run([] { return IsUp(EUIPanelType::Mission_Complete); }));
    ASSERT_NO_FATAL_FAILURE(TapUnder(EUIPanelType::Mission_Complete, "Container/BtnCancel",
                                     [] { return !IsUp(EUIPanelType::Mission_Complete); }));
    ASSERT_NO_FATAL_FAILURE(EnterMode(1));
    ASSERT_TRUE(Run([] { return State() == E::Mine_Step_00 && PageShown("Mine", 0); })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(TapPage("Mine", 0));
    // Pages 1 and 2 keep their lock for the control delay and half a second.
    lock = Page("Mine", 1)->Find("ControlLock");
    driver.RunFor(0.85);
    EXPECT_TRUE(Visible(lock));
    ASSERT_NO_FATAL_FAILURE(TapPage("Mine", 1));
    ASSERT_EQ(State(), E::Mine_Step_02);
    EXPECT_EQ(Asked("/set_tutorial"), 0u);
    ASSERT_NO_FATAL_FAILURE(TapPage("Mine", 2));
    ASSERT_NO_FATAL_FAILURE(Finished(&TutorialData::_step_Mine, "mine"));
    EXPECT_EQ(State(), E::Idle) << "started from Idle, it ends there";
    EXPECT_EQ(Asked("/set_tutorial"), 1u);
    EXPECT_TRUE(Shown(EUIPanelType::Mine));
    EXPECT_EQ(ServerRefusals(), "");
}

TEST_F(TutorialTracks, TheMazeTrackPointsAtAMazeAndTalksTwiceOverTheInMazeScreen) {
    WorldMapAccount();
    // A maze is entered with a weapon equipped.
    Control("grant_normal_weapon", ThisDevice({{"index", "0"}, {"slot", "0"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(EnterMode(0));
    ASSERT_TRUE(Run([] { return State() == E::Maze_Step_00 && PageShown("Maze", 0); }))
        << EnumName(State()) << ShownPanels();
    ASSERT_NO_FATAL_FAILURE(TapPage("Maze", 0));
    ASSERT_EQ(State(), E::Maze_Step_01);

    // Page 1: the talk with the page's button, then the cursor at a maze.
    engine::SceneObject* point = Page("Maze", 1);
    ASSERT_TRUE(PageShown("Maze", 1));
    EXPECT_EQ(PageText("Maze", 1), TableManager::GetString(99102161));
    EXPECT_EQ(LayoutOn("Maze", 1), 0);
    EXPECT_FALSE(Visible(point->Find("Cursor")));
    EXPECT_FALSE(Visible(point->Find("ControlLock_2")));
    ASSERT_TRUE(
        Run([&] { return !Visible(point->Find("ControlLock")) && Visible(point->Find("Btn/Next")); }));
    ASSERT_TRUE(TapUntil(point->Find("Btn/Next"), [&] { return Visible(point->Find("Cursor")); }));
    driver.RunFrames(3);
    EXPECT_EQ(State(), E::Maze_Step_01) << "the button turns the page only";
    EXPECT_EQ(PageText("Maze", 1), TableManager::GetString(99102811));
    EXPECT_EQ(LayoutOn("Maze", 1), 1);
    EXPECT_TRUE(Visible(point->Find("Cursor")));
    EXPECT_TRUE(Visible(point->Find("ControlLock_2")));
    EXPECT_FALSE(Visible(point->Find("Btn/Next")));
    EXPECT_FALSE(Visible(point->Find("Talk/Done")));

    // The second lock leaves the maze under the cursor open: entering it moves the track on.
    ASSERT_NO_FATAL_FAILURE(TapUnder(EUIPanelType::Maze_List, "Items/Item_0/BtnEnter",
                                     [] { return IsUp(EUIPanelType::Maze_Stage); }));
    ASSERT_TRUE(Run([] { return State() == E::Maze_Step_02 && PageShown("Maze", 2); }))
        << EnumName(State()) << ShownPanels();
    EXPECT_TRUE(Shown(EUIPanelType::Maze_Stage));
    EXPECT_FALSE(Visible(point));
    EXPECT_EQ(PageText("Maze", 2), TableManager::GetString(99102812));
    ASSERT_NO_FATAL_FAILURE(TapPage("Maze", 2));
    EXPECT_EQ(State(), E::Maze_Step_02);
    EXPECT_EQ(PageText("Maze", 2), TableManager::GetString(99102813));
    EXPECT_EQ(Asked("/set_tutorial"), 0u);
    ASSERT_NO_FATAL_FAILURE(TapPage("Maze", 2));
    ASSERT_NO_FATAL_FAILURE(Finished(&TutorialData::_step_Maze, "maze"));
    EXPECT_EQ(State(), E::Idle);
    EXPECT_EQ(Counters()._step_Mine, 0);
    EXPECT_EQ(ServerRefusals(), "");
}

TEST_F(TutorialTracks, TheMineHintHandsTheLobbyToTheMineTrackAndTakesItBackWithItsMission) {
    WorldMapAccount();
    Control("set_guide_missions", ThisDevice({{"complete_through", "24"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const MissionData::ItemPtr mission = Item(25);
    UICom_Tutorial_HintHolder* hint = Overlay()->pMission_4_2();
    // As the guide window's shortcut button does it.
    Tutorial().OnBtnMissionShortcut(mission);
    ASSERT_TRUE(Run([&] { return State() == E::Mission_4_2_Step_00 && hint->_step == 0; }))
        << EnumName(State());

    // Over the world map, then the lobby: the mine track takes over, carrying the mission.
    ASSERT_NO_FATAL_FAILURE(EnterMode(1));
    ASSERT_TRUE(Run([] { return State() == E::Mine_Step_00 && PageShown("Mine", 0); })) << EnumName(State());
    EXPECT_EQ(Carried(), mission);
    ASSERT_NO_FATAL_FAILURE(TapPage("Mine", 0));
    ASSERT_NO_FATAL_FAILURE(TapPage("Mine", 1));
    EXPECT_EQ(Carried(), mission);
    ASSERT_NO_FATAL_FAILURE(TapPage("Mine", 2));
    // Stored, the track hands back to the hint's lobby step with the same mission.
    ASSERT_TRUE(Run([&] {
        return Counters()._step_Mine == -1 && State() == E::Mission_4_2_Step_02 && hint->_step == 2 &&
               Shown(EUIPanelType::Tutorial);
    })) << EnumName(State());
    EXPECT_EQ(Carried(), mission);
    EXPECT_FALSE(Visible(Page("Mine", 2)));
    EXPECT_EQ(Stored("mine"), -1);

    // Leaving the lobby goes back to the map's step; opening it again goes straight to the
    // lobby step now that the track is finished.
    ASSERT_NO_FATAL_FAILURE(
        TapUnder(EUIPanelType::Mine, "BtnClose", [] { return !Shown(EUIPanelType::Mine); }));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_4_2_Step_01 && hint->_step == 1; }))
        << EnumName(State());
    auto* map = Panel<UIPanel_WorldMap>(EUIPanelType::WorldMap);
    ASSERT_TRUE(TapUntil(map->_gbjBtns[1].Get(), [] { return IsUp(EUIPanelType::Mine); }));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_4_2_Step_02 && hint->_step == 2; }))
        << EnumName(State());
    EXPECT_EQ(Asked("/set_tutorial"), 1u);
    EXPECT_EQ(ServerRefusals(), "");
}

TEST_F(TutorialTracks, TheMazeHintHandsTheListToTheMazeTrackThenPointsAtARewardAndTheEnterButton) {
    WorldMapAccount();
    Control("grant_normal_weapon", ThisDevice({{"index", "0"}, {"slot", "0"}}));
    Control("set_guide_missions", ThisDevice({{"complete_through", "25"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const MissionData::ItemPtr mission = Item(26);
    UICom_Tutorial_HintHolder* hint = Overlay()->pMission_4_3();
    Tutorial().OnBtnMissionShortcut(mission);
    ASSERT_TRUE(Run([&] { return State() == E::Mission_4_3_Step_00 && hint->_step == 0; }))
        << EnumName(State());

    // The maze list hands over to the maze track, which carries the mission through its pages.
    ASSERT_NO_FATAL_FAILURE(EnterMode(0));
    ASSERT_TRUE(Run([] { return State() == E::Maze_Step_00 && PageShown("Maze", 0); })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(TapPage("Maze", 0));
    engine::SceneObject* point = Page("Maze", 1);
    ASSERT_TRUE(Run([&] { return !Visible(point->Find("ControlLock")); }));
    ASSERT_TRUE(TapUntil(point->Find("Btn/Next"), [&] { return Visible(point->Find("Cursor")); }));
    ASSERT_NO_FATAL_FAILURE(TapUnder(EUIPanelType::Maze_List, "Items/Item_0/BtnEnter",
                                     [] { return IsUp(EUIPanelType::Maze_Stage); }));
    ASSERT_TRUE(Run([] { return State() == E::Maze_Step_02; })) << EnumName(State());
    ASSERT_NE(dynamic_cast<TutorialState_HandedTrack*>(Tutorial().pFsm().GetCurrentState()), nullptr);
    EXPECT_EQ(Carried(), mission);
    ASSERT_NO_FATAL_FAILURE(TapPage("Maze", 2));
    ASSERT_NO_FATAL_FAILURE(TapPage("Maze", 2));

    // Stored, the track hands back to the stage-entry step: a reward, then the enter button.
    ASSERT_TRUE(Run([&] {
        return Counters()._step_Maze == -1 && State() == E::Mission_4_3_Step_03 && hint->_step == 3;
    })) << EnumName(State());
    EXPECT_EQ(Carried(), mission);
    ASSERT_NO_FATAL_FAILURE(TapUnder(EUIPanelType::Maze_Stage, "Enter/Reward_1",
                                     [] { return State() == E::Mission_4_3_Step_04; }));
    ASSERT_TRUE(Run([&] { return hint->_step == 4; })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(AcceptEntry(hint));

    // Leaving the in-maze screen (the fight's exit, confirmed) goes back to the list's step,
    // its page shown again.
    ASSERT_NO_FATAL_FAILURE(
        TapUnder(EUIPanelType::Maze_Stage, "Play/Menus/BtnExit", [this] { return Box() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    ASSERT_TRUE(Run([] { return !IsUp(EUIPanelType::Maze_Stage); }, false, 20));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_4_3_Step_02 && hint->_step == 2; }))
        << EnumName(State());
    EXPECT_FALSE(mission->pIsComplete());
    EXPECT_EQ(Stored("maze"), -1);
    EXPECT_EQ(ServerRefusals(), "");
}

TEST_F(TutorialTracks, TheExhibitionHintDrivesTheMapsCursorHandsTheListToItsTrackAndEndsWithATakenWeapon) {
    WorldMapAccount();
    Open(ELockType::_hud_mission);
    Control("set_guide_missions", ThisDevice({{"complete_through", "23"}}));
    // A take is the server's roll: every try succeeds.
    Control("force_exhibition_take", ThisDevice({{"outcome", "success"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const MissionData::ItemPtr mission = Item(24);
    UICom_Tutorial_HintHolder* hint = Overlay()->pMission_4_1();
    ASSERT_NO_FATAL_FAILURE(Shortcut(24));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_4_1_Step_00 && hint->_step == 0; }))
        << EnumName(State());

    // Over the world map the hint shows no page of its own: the map's cursor, hidden under a popup.
    ASSERT_TRUE(TapUntil(Menu()->_gbjBtn_WorldMap.Get(), [] { return IsUp(EUIPanelType::WorldMap); }));
    auto* map = Panel<UIPanel_WorldMap>(EUIPanelType::WorldMap);
    const auto cursor = [map] { return Visible(map->_gbjFirstExhibitionCursor.Get()); };
    ASSERT_TRUE(Run([&] { return State() == E::Mission_4_1_Step_01 && cursor(); })) << EnumName(State());
    EXPECT_EQ(hint->_step, -1);
    Ui()->ShowMessageBox("popup", EMessageBoxType::OK, [](bool) {});
    ASSERT_TRUE(Run([&] { return !cursor(); }));
    EXPECT_EQ(State(), E::Mission_4_1_Step_01);
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    ASSERT_TRUE(Run([&] { return cursor(); }));

    // The exhibition with its track unfinished: the track takes the mission and hands it back.
    ASSERT_TRUE(TapUntil(map->_gbjBtns[2].Get(), [] { return IsUp(EUIPanelType::Exhibition); }));
    ASSERT_TRUE(Run([] { return State() == E::Exhibition_Step_00 && PageShown("Exhibition", 0); }))
        << EnumName(State()) << testing::PrintToString(boxes);
    EXPECT_FALSE(cursor());
    ASSERT_NE(dynamic_cast<TutorialState_HandedTrack*>(Tutorial().pFsm().GetCurrentState()), nullptr);
    EXPECT_EQ(Carried(), mission);
    ASSERT_NO_FATAL_FAILURE(TapPage("Exhibition", 0));
    ASSERT_NO_FATAL_FAILURE(TapPage("Exhibition", 0));
    ASSERT_TRUE(Run([&] {
        return Counters()._step_Exhibition == -1 && State() == E::Mission_4_1_Step_02 && hint->_step == 2;
    })) << EnumName(State());
    EXPECT_EQ(Stored("exhibition"), -1);
    EXPECT_EQ(Carried(), mission);

    // Taking a weapon completes the mission.
    ASSERT_NO_FATAL_FAILURE(TakeFromFirstExhibition());
    ASSERT_TRUE(Run([] { return State() == E::Idle && !Shown(EUIPanelType::Tutorial); }))
        << EnumName(State());
    EXPECT_TRUE(mission->pIsComplete());

    // The mission open again on an account whose track is finished: the exhibition leads
    // straight to the hint's last step. The server holds the completion first, so that its
    // report cannot land after the mission is opened again.
    ASSERT_TRUE(Run(
        [this] { return ServerAccount()["features"]["missions"]["guide"]["24"].value("complete", false); }));
    ASSERT_NO_FATAL_FAILURE(Restart([this] {
        Control("set_guide_missions", ThisDevice({{"key", "24"}, {"complete", "0"}, {"taken", "0"}}));
    }));
    ASSERT_NO_FATAL_FAILURE(Shortcut(24));
    hint = Overlay()->pMission_4_1();
    ASSERT_NO_FATAL_FAILURE(EnterMode(2));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_4_1_Step_02 && hint->_step == 2; }))
        << EnumName(State());
    EXPECT_FALSE(Visible(Page("Exhibition", 0)));
    EXPECT_EQ(Asked("/set_tutorial"), 1u) << "only the track's own store, before the restart";
    EXPECT_EQ(ServerRefusals(), "");
}

// The whole new-player road on one account: the main track from the greeting, then each
// guide mission of the third and fourth classes from its shortcut in the guide window, its
// reward taken there to open the next. The mine and maze missions complete with a run: a
// mine run from its lobby, a maze stage fought to its result.
TEST_F(TutorialTracks, ANewPlayerIsLedFromTheMainTrackThroughEveryGuideHintToTheEnd) {
    Control("tutorial", ThisDevice({{"main", "0"}}));
    ASSERT_NO_FATAL_FAILURE(EnterTutorial());
    ASSERT_NO_FATAL_FAILURE(PlayToStep04());
    ASSERT_NO_FATAL_FAILURE(PlayFromStep04());
    ASSERT_TRUE(TapUntil(Panel<UIPanel_Mission>(EUIPanelType::Mission)->_gbjBtnCancel.Get(),
                         [] { return !Shown(EUIPanelType::Mission); }));

    // The first two classes are another road's; this one's account has grown meanwhile: the
    // world map's modes, a stage that allows a rebirth, an ego weapon with soul to raise it
    // and a relic. The ego weapon's own track belongs to its making.
    ASSERT_NO_FATAL_FAILURE(Restart([this] {
        WorldMapAccount();
        Control("set_guide_missions", ThisDevice({{"complete_through", "18"}}));
        for (const ELockType key : {ELockType::_hud_rebirth, ELockType::_menu_weapon,
                                    ELockType::_weaponDetail_soulLvUp, ELockType::_menu_relic})
            Open(key);
        Control("grant_ego_weapon", ThisDevice({{"key", "103101"}, {"slot", "-1"}}));
        Control("set_currency", ThisDevice({{"currency", "soul"}, {"value", "100000000"}}));
        Control("grant_relic", ThisDevice({{"data_key", "120011"}, {"options", "122002"}}));
        Control("force_exhibition_take", ThisDevice({{"outcome", "success"}}));
        Control("tutorial", ThisDevice({{"ego", "-1"}}));
    }));
    ASSERT_EQ(State(), E::Idle);

    // 3_1: the HUD's rebirth button, the rebirth panel, a rebirth.
    ASSERT_NO_FATAL_FAILURE(Shortcut(20));
    ASSERT_TRUE(Run([] {
        return State() == E::Mission_3_1_Step_00 && Overlay()->pMission_3_1()->_step == 0;
    })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(
        TapUnder(EUIPanelType::HUD, "Top/BtnRebirth", [] { return IsUp(EUIPanelType::Rebirth); }));
    ASSERT_TRUE(
        Run([] { return State() == E::Mission_3_1_Step_01 && Overlay()->pMission_3_1()->_step == 1; }));
    ASSERT_NO_FATAL_FAILURE(
        TapUnder(EUIPanelType::Rebirth, "Container/Btn1X", [this] { return Box() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    ASSERT_TRUE(Run([] { return Item(20)->pIsComplete() && State() == E::Idle; }, false, 20))
        << EnumName(State()) << testing::PrintToString(boxes);
    ASSERT_TRUE(Run([] { return GameData::Instance().GetStageCur() == 1 && !Shown(EUIPanelType::Tutorial); },
                    false, 20));
    ASSERT_NO_FATAL_FAILURE(CloseCompleteNotice());
    ASSERT_NO_FATAL_FAILURE(TakeReward(20));

    // 3_2 and 3_3: the weapon list, the ego weapon's detail, then its soul level or soul passives.
    std::shared_ptr<WeaponInfo> ego;
    for (const auto& w : Weapons().pWeapons())
        if (w->GetWeaponType() != Table_Enums::EWeaponType::Normal) ego = w;
    ASSERT_NE(ego, nullptr);
    const struct {
        int32_t key;
        E detail;
        const char* finish;
    } souls[] = {{21, E::Mission_3_2_Step_02, "Menus/SoulLevelUp/Btn_1"},
                 {22, E::Mission_3_3_Step_02, "Tab"}};
    for (const auto& soul : souls) {
        SCOPED_TRACE(soul.key);
        ASSERT_NO_FATAL_FAILURE(Shortcut(soul.key));
        ASSERT_TRUE(TapUntil(Menu()->_gbjBtn_Weapon.Get(), [] { return IsUp(EUIPanelType::Weapon); }));
        auto* list = Panel<UIPanel_Weapon>(EUIPanelType::Weapon);
        engine::SceneObject* row = nullptr;
        ASSERT_TRUE(Run([&] {
            for (const auto& r : list->pItems())
                if (r && r->gameObject()->activeSelf() && r->pWeapon() == ego) row = r->_gbjBtn.Get();
            return Visible(row);
        }));
        ASSERT_TRUE(TapUntil(row, [] { return IsUp(EUIPanelType::WeaponDetail); }));
        ASSERT_TRUE(Run([&] { return State() == soul.detail; })) << EnumName(State());
        auto* detail = Panel<UIPanel_Weapon_Detail>(EUIPanelType::WeaponDetail);
        engine::SceneObject* button = std::string(soul.finish) == "Tab"
                                          ? detail->_tabBtns[2].Get()
                                          : detail->gameObject()->Find(soul.finish);
        ASSERT_TRUE(TapUntil(button, [&] { return Item(soul.key)->pIsComplete(); }));
        ASSERT_TRUE(Run([] { return State() == E::Idle && !Shown(EUIPanelType::Tutorial); }))
            << EnumName(State());
        ASSERT_NO_FATAL_FAILURE(CloseCompleteNotice());
        ASSERT_TRUE(TapUntil(detail->gameObject()->Find("BtnClose"),
                             [] { return !IsUp(EUIPanelType::WeaponDetail); }));
        ASSERT_TRUE(TapUntil(Menu()->_gbjBtn_Weapon.Get(), [] { return !IsUp(EUIPanelType::Weapon); }));
        ASSERT_NO_FATAL_FAILURE(TakeReward(soul.key));
    }
    // The class's own mission, on top of the window, opens the next class.
    ASSERT_NO_FATAL_FAILURE(TakeReward(19));

    // 4_1: the world map's cursor, the exhibition's track, a taken weapon.
    ASSERT_NO_FATAL_FAILURE(Shortcut(24));
    ASSERT_NO_FATAL_FAILURE(EnterMode(2));
    ASSERT_TRUE(Run([] { return State() == E::Exhibition_Step_00; })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(TapPage("Exhibition", 0));
    ASSERT_NO_FATAL_FAILURE(TapPage("Exhibition", 0));
    ASSERT_TRUE(Run([] { return State() == E::Mission_4_1_Step_02; })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(TakeFromFirstExhibition());
    ASSERT_TRUE(Run([] { return Item(24)->pIsComplete() && State() == E::Idle; })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(CloseCompleteNotice());
    ASSERT_NO_FATAL_FAILURE(CloseModes());
    ASSERT_NO_FATAL_FAILURE(TakeReward(24));

    // 4_2: the mine lobby, its track, back to the lobby's step.
    ASSERT_NO_FATAL_FAILURE(Shortcut(25));
    ASSERT_NO_FATAL_FAILURE(EnterMode(1));
    ASSERT_TRUE(Run([] { return State() == E::Mine_Step_00; })) << EnumName(State());
    for (int32_t page = 0; page < 3; ++page) ASSERT_NO_FATAL_FAILURE(TapPage("Mine", page));
    ASSERT_TRUE(Run([] {
        return State() == E::Mission_4_2_Step_02 && Overlay()->pMission_4_2()->_step == 2;
    })) << EnumName(State())
        << ShownPanels();
    // A run from the lobby: its result completes the mission, whose notice comes once the
    // result is closed and the stage is back.
    ASSERT_NO_FATAL_FAILURE(PlayMineRun());
    ASSERT_TRUE(Run([] { return Item(25)->pIsComplete(); })) << EnumName(State());
    auto* result = Panel<UIPanel_Mine_Result>(EUIPanelType::Mine_Result);
    ASSERT_TRUE(Run([&] { return result->_rtContainer->gameObject()->localScale().x >= 1; }));
    ASSERT_TRUE(TapUntil(result->gameObject()->Find("Container/BtnClose"),
                         [] { return !IsUp(EUIPanelType::Mine_Result); }));
    ASSERT_NO_FATAL_FAILURE(CloseCompleteNotice());
    ASSERT_TRUE(Run([] { return State() == E::Idle && !Shown(EUIPanelType::Tutorial); }))
        << EnumName(State());
    ASSERT_TRUE(Run([this] {
        return ServerAccount()["features"]["missions"]["guide"]["25"].value("complete", false);
    })) << "the server took the mission";
    ASSERT_NO_FATAL_FAILURE(CloseModes());
    ASSERT_NO_FATAL_FAILURE(TakeReward(25));

    // 4_3 wants a party that wins a maze stage: two strong ego weapons in the first slots,
    // given over a restart as the account grows, now that no mission left would take them
    // for its own completion.
    FollowGameClock();
    ASSERT_NO_FATAL_FAILURE(Restart([this] { MazeParty(); }));
    ASSERT_EQ(State(), E::Idle);

    // 4_3: the maze list, its track, the stage entry's reward and enter button.
    ASSERT_NO_FATAL_FAILURE(Shortcut(26));
    UICom_Tutorial_HintHolder* maze = Overlay()->pMission_4_3();
    ASSERT_NO_FATAL_FAILURE(EnterMode(0));
    ASSERT_TRUE(Run([] { return State() == E::Maze_Step_00; })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(TapPage("Maze", 0));
    engine::SceneObject* point = Page("Maze", 1);
    ASSERT_TRUE(Run([&] { return !Visible(point->Find("ControlLock")); }));
    ASSERT_TRUE(TapUntil(point->Find("Btn/Next"), [&] { return Visible(point->Find("Cursor")); }));
    ASSERT_NO_FATAL_FAILURE(TapUnder(EUIPanelType::Maze_List, "Items/Item_0/BtnEnter",
                                     [] { return IsUp(EUIPanelType::Maze_Stage); }));
    ASSERT_NO_FATAL_FAILURE(TapPage("Maze", 2));
    ASSERT_NO_FATAL_FAILURE(TapPage("Maze", 2));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_4_3_Step_03 && maze->_step == 3; }))
        << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(TapUnder(EUIPanelType::Maze_Stage, "Enter/Reward_1",
                                     [] { return State() == E::Mission_4_3_Step_04; }));
    ASSERT_TRUE(Run([&] { return maze->_step == 4; })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(AcceptEntry(maze));
    // Out of the fight (its exit, confirmed) and so out of the in-maze screen: back to the
    // maze list's step. An abandoned fight completes nothing.
    ASSERT_NO_FATAL_FAILURE(
        TapUnder(EUIPanelType::Maze_Stage, "Play/Menus/BtnExit", [this] { return Box() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    ASSERT_TRUE(Run([] { return !IsUp(EUIPanelType::Maze_Stage); }, false, 20));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_4_3_Step_02 && maze->_step == 2; }))
        << EnumName(State());
    EXPECT_FALSE(Item(26)->pIsComplete());

    // The maze again, its track finished: straight to the stage-entry step, then a stage
    // played to its result, which completes the mission.
    ASSERT_NO_FATAL_FAILURE(TapUnder(EUIPanelType::Maze_List, "Items/Item_0/BtnEnter",
                                     [] { return IsUp(EUIPanelType::Maze_Stage); }));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_4_3_Step_03 && maze->_step == 3; }))
        << EnumName(State());
    EXPECT_FALSE(Visible(Page("Maze", 2)));
    ASSERT_NO_FATAL_FAILURE(TapUnder(EUIPanelType::Maze_Stage, "Enter/Reward_0",
                                     [] { return State() == E::Mission_4_3_Step_04; }));
    ASSERT_TRUE(Run([&] { return maze->_step == 4; })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(PlayMazeStage());
    ASSERT_TRUE(Run([] {
        return Item(26)->pIsComplete() && State() == E::Idle && !Shown(EUIPanelType::Tutorial);
    })) << EnumName(State());
    // Its notice comes once the result is closed; the next stage's entry view leads out.
    auto* stageResult = Panel<UIPanel_Maze_Stage_Result>(EUIPanelType::Maze_Stage_Result);
    ASSERT_TRUE(Run([&] { return stageResult->_btnClose && stageResult->_btnClose->interactable(); }));
    Settle(stageResult);
    ASSERT_TRUE(TapUntil(stageResult->_btnClose->gameObject(), [stageResult] {
        return !IsUp(EUIPanelType::Maze_Stage_Result) || !stageResult->_btnClose->interactable();
    }));
    ASSERT_NO_FATAL_FAILURE(CloseCompleteNotice());
    ASSERT_TRUE(Run([] { return EntryShowing(); }, false, 20));
    ASSERT_NO_FATAL_FAILURE(TapUnder(EUIPanelType::Maze_Stage, "Enter/Menus/BtnExit",
                                     [] { return !IsUp(EUIPanelType::Maze_Stage); }));
    ASSERT_TRUE(Run([] { return IsUp(EUIPanelType::Maze_List); }, false, 20));
    EXPECT_EQ(State(), E::Idle);
    ASSERT_TRUE(Run([this] {
        return ServerAccount()["features"]["missions"]["guide"]["26"].value("complete", false);
    })) << "the server took the mission";
    ASSERT_NO_FATAL_FAILURE(CloseModes());
    ASSERT_NO_FATAL_FAILURE(TakeReward(26));

    // 4_4: the relic button hands the relic screen to its track, whose end completes the mission.
    ASSERT_NO_FATAL_FAILURE(Shortcut(27));
    ASSERT_TRUE(
        Run([] { return State() == E::Mission_4_4_Step_00 && Overlay()->pMission_4_4()->_step == 0; }));
    ASSERT_TRUE(TapUntil(Menu()->_gbjBtn_Relic.Get(), [] { return IsUp(EUIPanelType::Relic); }));
    ASSERT_TRUE(Run([] { return State() == E::Relic_Step_00; })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(TapPage("Relic", 0));
    ASSERT_NO_FATAL_FAILURE(TapPage("Relic", 1));
    auto* relics = Panel<UIPanel_Relic>(EUIPanelType::Relic);
    UICom_Relic_Slot* slot = nullptr;
    ASSERT_TRUE(Run([&] {
        for (auto* s : relics->gameObject()->GetComponentsInChildren<UICom_Relic_Slot>())
            if (s->_btn && Visible(s->_btn->gameObject())) slot = s;
        return slot != nullptr;
    }));
    ASSERT_TRUE(TapUntil(slot->_btn->gameObject(), [] { return State() == E::Relic_Step_03; }))
        << EnumName(State()) << Covering(slot->_btn->gameObject());
    ASSERT_NO_FATAL_FAILURE(TapPage("Relic", 3));
    ASSERT_NO_FATAL_FAILURE(TapPage("Relic", 4));
    ASSERT_TRUE(Run([] { return Item(27)->pIsComplete() && State() == E::Nothing; })) << EnumName(State());
    ASSERT_NO_FATAL_FAILURE(CloseCompleteNotice());
    ASSERT_TRUE(TapUntil(Panel<UIPanel_Base>(EUIPanelType::Relic_Detail)->gameObject()->Find("BtnClose"),
                         [] { return !IsUp(EUIPanelType::Relic_Detail); }));
    ASSERT_TRUE(TapUntil(Menu()->_gbjBtn_Relic.Get(), [] { return !IsUp(EUIPanelType::Relic); }));
    ASSERT_NO_FATAL_FAILURE(TakeReward(27));
    ASSERT_NO_FATAL_FAILURE(TakeReward(23));

    // Every guide mission is complete and every counter finished, on both sides.
    for (const auto& [key, item] : GameData::Instance().pMissionData().pDicItem())
        EXPECT_TRUE(item->pIsComplete()) << "mission " << key;
    const TutorialData& t = Counters();
    EXPECT_EQ((std::vector<int32_t>{t._step_Main, t._step_Ego, t._step_Exhibition, t._step_Mine, t._step_Maze,
                                    t._step_Relic}),
              std::vector<int32_t>(6, -1));
    for (const char* track : {"main", "ego", "exhibition", "mine", "maze", "relic"})
        EXPECT_EQ(Stored(track), -1) << track;

    // Relaunched, the machine rests from its first frame and the overlay never shows.
    ASSERT_NO_FATAL_FAILURE(Quit());
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    bool overlaySeen = false;
    ASSERT_TRUE(Play(
        [&] {
            overlaySeen = overlaySeen || Shown(EUIPanelType::Tutorial);
            return TutorialManager::Instance() && Tutorial().pFsm().GetCurrentState();
        },
        30));
    EXPECT_EQ(State(), E::Nothing);
    Idle(1.0);
    EXPECT_EQ(State(), E::Nothing);
    EXPECT_FALSE(overlaySeen || Shown(EUIPanelType::Tutorial));
    EXPECT_EQ(ServerRefusals(), "");
}

}  // namespace
