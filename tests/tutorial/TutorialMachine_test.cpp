// The tutorial machine without a server: what Idle starts from the counters, the mission
// shortcut's table, the holders' show contract and the merge lesson's pulls.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/frame/TestDriver.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tutorial/MergePairSearch.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialState_Hint.h"
#include "tutorial/UICom_Tutorial_Hints.h"
#include "tutorial/UIPanel_Tutorial.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace {

using E = ETutorialState;

// SetUp calls Init(true) on GameData before a test touches it, so the counters a test writes are
// not overwritten by initialisation. Tests of the state machine set the counters first and then
// call Start. Tests of the views need no manager: they instantiate the overlay's template or build
// a bare holder, and call Show_Step themselves.
class TutorialMachine : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        GameData::Instance().Init(true);
    }
    TutorialData& Counters() { return GameData::Instance().pTutorialData(); }
    // Writes all six track counters, the main one included. A test that wants one track to differ
    // has to set it after this call. With -1 everywhere the machine settles in Nothing.
    void SetAll(int32_t v) {
        TutorialData& t = Counters();
        t._step_Main = t._step_Ego = t._step_Exhibition = t._step_Mine = t._step_Maze = t._step_Relic = v;
    }
    // The counters must be set before this call: the single frame run here is enough for the
    // machine to choose its state from them, so a later change would come after that choice.
    TutorialManager* Start() {
        auto* host = engine::SceneObject::Create("Tutorial");
        auto* manager = host->AddComponent<TutorialManager>();
        driver.RunFrame();
        return manager;
    }
    engine::frame::TestDriver driver;
};

// Three outcomes are told apart. All counters at -1 end in Nothing, a main counter with a step of
// its own starts that step (3 gives Main_Step_03), and a main counter outside the track, 9 or -2,
// leaves the machine in Idle. Auto skill goes off whenever the main counter is not -1, even when
// no step starts.
TEST_F(TutorialMachine, IdleStartsTheMainStepOfTheCounterOrEndsWhenEveryTrackIsDone) {
    struct Case {
        const char* name;
        int32_t main;
        int32_t others;
        E state;
        bool autoSkillOff;
    };
    const Case cases[] = {
        {"every track finished", -1, -1, E::Nothing, false},
        {"a feature track to come", -1, 0, E::Idle, false},
        {"the main track resumes", 3, -1, E::Main_Step_03, true},
        {"the greeting", 0, 0, E::Main_Step_00, true},
        {"a counter past the track", 9, -1, E::Idle, true},
        {"a counter below -1", -2, -1, E::Idle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The world is rebuilt for each row, so the manager and data of the row before cannot
        // influence this one. Init has to come after the reset and before the counters are
        // written.
        engine::world::Reset();
        GameData::Instance().Init(true);
        SetAll(c.others);
        // Must follow SetAll, which writes the main counter too. In the other order the second row
        // would run with main at 0 instead of -1 and start the greeting.
        Counters()._step_Main = c.main;
        // Switched on beforehand so that the last check can tell a machine that turned it off from
        // one that left it alone.
        GameData::Instance().pAbilityData().SetActiveGameAutoSkill(true);
        TutorialManager* manager = Start();
        ASSERT_EQ(manager->pFsm().StateCount(), static_cast<size_t>(kTutorialLiveStates));
        EXPECT_EQ(manager->pFsm().GetCurrentStateID(), c.state)
            << EnumName(manager->pFsm().GetCurrentStateID());
        EXPECT_EQ(GameData::Instance().pAbilityData().GetIsGameAutoSkill(), !c.autoSkillOff);
    }
}

TEST_F(TutorialMachine, TheCountersStayFinishedUntilThePlayerRecordArrives) {
    TutorialData fresh;
    EXPECT_FALSE(fresh.HasTutorial());
    // One track is enough: a single counter moving to 0 flips the answer while the other five keep
    // their initial values.
    fresh._step_Maze = 0;
    EXPECT_TRUE(fresh.HasTutorial());
}

TEST_F(TutorialMachine, MissionShortcutsNameTheFirstStateOfTheirHint) {
    // Keys 5, 7 and 8 share one hint. The keys without a hint sit next to ones that have one (10
    // after 9, 19 after 18, 23 after 22, 2 before 3, 28 after 27), so a lookup that matched ranges
    // instead of exact keys would be caught.
    const std::pair<int32_t, std::optional<E>> cases[] = {{3, E::Mission_1_2_Step_00},
                                                          {5, E::Mission_1_4_Step_00},
                                                          {7, E::Mission_1_4_Step_00},
                                                          {8, E::Mission_1_4_Step_00},
                                                          {9, E::Mission_1_8_Step_00},
                                                          {18, E::Mission_2_8_Step_00},
                                                          {22, E::Mission_3_3_Step_00},
                                                          {27, E::Mission_4_4_Step_00},
                                                          {10, std::nullopt},
                                                          {19, std::nullopt},
                                                          {23, std::nullopt},
                                                          {2, std::nullopt},
                                                          {28, std::nullopt}};
    for (const auto& [key, hint] : cases) EXPECT_EQ(TutorialManager::HintOf(key), hint) << key;
}

TEST_F(TutorialMachine, EveryKeyOfTheShortcutTableStartsItsHintWithTheMission) {
    SetAll(-1);
    TutorialManager* manager = Start();
    // Starting from Nothing shows that no track is running, so the states reached below come from
    // the shortcut.
    ASSERT_EQ(manager->pFsm().GetCurrentStateID(), E::Nothing);
    // Sized once before the loop because the items keep raw pointers into it; growing it later
    // could move the rows and leave those pointers dangling. Slot 0 stays unused so that a key is
    // its own index.
    std::vector<_134_guide_mission::Values> rows(29);
    for (int32_t key = 1; key <= 28; ++key) {
        const auto hint = TutorialManager::HintOf(key);
        if (!hint) continue;
        rows[static_cast<size_t>(key)]._key = key;
        auto item = std::make_shared<MissionData::Item>();
        item->_tableInfo = &rows[static_cast<size_t>(key)];
        // No frame runs and no state is left between two keys, so the button must switch at once,
        // and must also do so from a hint that is already running.
        manager->OnBtnMissionShortcut(item);
        ASSERT_EQ(manager->pFsm().GetCurrentStateID(), *hint) << key;
        auto* state = dynamic_cast<TutorialState_Hint*>(manager->pFsm().GetCurrentState());
        ASSERT_NE(state, nullptr) << key;
        // Comparing the item matters for keys 5, 7 and 8: they lead to the same state, so the
        // state id alone would not show that the later shortcuts were taken up.
        EXPECT_EQ(state->pMissionItem(), item) << key;
    }
    EXPECT_FALSE(Log().Contains("not built yet"));
}

// A step view that counts its shows.
class CountingView : public UICom_Tutorial_StepView {
public:
    // The base Show still runs, so the holder deals with a view that behaves as usual; the count
    // only records how often the holder reached it.
    void Show(const TutorialParams& parameters) override {
        UICom_Tutorial_StepView::Show(parameters);
        ++shows;
    }
    int shows = 0;
};

// Builds a holder of type H without the panel template. A view's place in the returned list is the
// step number that shows it, and the pointers are plain references into the scene.
template <class H>
std::pair<H*, std::vector<CountingView*>> HolderWith(int views) {
    auto* root = engine::SceneObject::Create("Holder");
    auto* holder = root->AddComponent<H>();
    std::vector<CountingView*> list;
    for (int i = 0; i < views; ++i) {
        auto* v = engine::SceneObject::Create("View", root)->AddComponent<CountingView>();
        // Hidden at the start, so a view found active later was brought up by the holder.
        v->gameObject()->SetActive(false);
        holder->_steps.emplace_back(v);
        list.push_back(v);
    }
    return {holder, list};
}

TEST_F(TutorialMachine, TrackHoldersRestartAViewAndHintHoldersKeepIt) {
    auto [track, trackViews] = HolderWith<UICom_Tutorial_Ego>(3);
    track->Show_Step(1, {});
    track->Show_Step(1, {});
    EXPECT_EQ(trackViews[1]->shows, 2) << "a track view's entrance restarts";
    // Step 9 lies past the three views. The holder must treat it as a step with nothing to show
    // and hide what was up, not index into its list.
    track->Show_Step(9, {});
    for (auto* v : trackViews) EXPECT_FALSE(v->gameObject()->activeSelf());

    auto [hint, hintViews] = HolderWith<UICom_Tutorial_Mission_2_3>(2);
    hint->Show_Step(0, {});
    hint->Show_Step(0, {});
    EXPECT_EQ(hintViews[0]->shows, 1) << "a hint view on screen stays as it is";
    // There is no view 5 among the two, yet the holder records the step and takes the view of step
    // 0 off the screen.
    hint->Show_Step(5, {});
    EXPECT_EQ(hint->_step, 5);
    EXPECT_FALSE(hintViews[0]->gameObject()->activeSelf());
    // Deactivated (as a new show of the panel does), the holder forgets its step.
    hint->gameObject()->SetActive(false);
    hint->Show_Step(5, {});
    EXPECT_EQ(hint->_step, 5);

    // Unlike the holder above, this one passes a repeated step on to its view. The reinforce list
    // test further down depends on that, since it calls step 1 four times with a choice as the
    // parameter.
    auto [eight, eightViews] = HolderWith<UICom_Tutorial_Mission_2_8>(2);
    eight->Show_Step(1, {});
    eight->Show_Step(1, {});
    EXPECT_EQ(eightViews[1]->shows, 2) << "its views take new parameters every call";
}

TEST_F(TutorialMachine, TheOverlayShowsNothingUntilAStepAsksAndASecondShowKeepsTheView) {
    engine::SceneObject* root =
        engine::resources::Instantiate(ui_panel_type::TemplatePath(EUIPanelType::Tutorial));
    ASSERT_NE(root, nullptr);
    auto* panel = root->GetComponent<UIPanel_Tutorial>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Holders().size(), static_cast<size_t>(kTutorialHolderCount));
    for (auto* h : panel->Holders()) EXPECT_NE(h, nullptr);
    EXPECT_EQ(panel->pType(), EUIPanelType::Tutorial);
    ASSERT_TRUE(panel->Show());
    for (auto* h : panel->Holders()) EXPECT_FALSE(h->gameObject()->activeSelf());
    // A step is put up between the two Show calls on purpose. The second Show returns false
    // because the panel is already open, and it must not clear the holders the way the first one
    // left them.
    panel->pMain()->Show_Step(3, {std::function<void()>{}, int32_t{2}});
    EXPECT_FALSE(panel->Show());
    EXPECT_TRUE(panel->pMain()->gameObject()->activeSelf());
    EXPECT_TRUE(root->Find("Main/Step_03")->activeSelf());
}

// Counts the tutorial's moves of board weapons.
class Moves : public ObserverSystem::Listener {
public:
    // Registration lasts as long as the object: the destructor takes the listener out again,
    // otherwise the handler would keep a pointer to a destroyed local.
    Moves() {
        ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnChangeWeaponPositionForTutorial);
    }
    ~Moves() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // As gives null for other message types, which are ignored. The position is read while the
        // event is delivered, so a weapon that moves twice leaves both of its stops in the list.
        if (const auto* m = msg.As<ObserverSystem::Msg::OnChangeWeaponPositionForTutorial>())
            seen.push_back(m->_weapon->pPos());
    }
    std::vector<engine::Vec2> seen;
};

TEST_F(TutorialMachine, TheMergeLessonPullsBoardWeaponsIntoReach) {
    GlobalDefines::_mergeArea = engine::Rect(-300, -400, 600, 500);
    // The area's y origin, -400. The cases give heights relative to it, so m + 35 is -365.
    const float m = -400;
    engine::SceneObject* root =
        engine::resources::Instantiate(ui_panel_type::TemplatePath(EUIPanelType::Tutorial));
    auto* view = dynamic_cast<UICom_Tutorial_Main_Step_05*>(
        root->GetComponent<UIPanel_Tutorial>()->pMain()->_steps[5].Get());
    ASSERT_NE(view, nullptr);
    struct Case {
        engine::Vec2 from;
        std::vector<engine::Vec2> announced;
    };
    // Each axis is corrected and announced on its own, x before y. The weapon at (30, -100) goes
    // to (24, -100) and then to (24, -160), which makes two messages. Positions already within
    // reach, such as (24, -160) itself, send none.
    const Case cases[] = {
        {{-300, m + 100}, {{-275, m + 100}}},
        {{30, m + 300}, {{24, m + 300}, {24, m + 240}}},
        {{0, m + 35}, {}},
        {{24, m + 240}, {}},
        {{-100, m + 10}, {{-100, m + 35}}},
    };
    auto& board = GameData::Instance().pWeaponData().pWeapons();
    for (const Case& c : cases) {
        board = {std::make_shared<WeaponInfo_Normal>(0)};
        board[0]->pPos(c.from);
        // Created after the weapon has been placed, so the list holds just what PullWeapons
        // announces.
        Moves moves;
        view->PullWeapons();
        EXPECT_EQ(moves.seen, c.announced) << c.from.x << ", " << c.from.y;
    }
    // The board still holds the weapon of the last case, now pulled to (-100, -365). The finger
    // stands 20 to its right, and its height is counted from m - 150, which is -550: -365 + 550 =
    // 185.
    EXPECT_EQ(UICom_Tutorial_Main_FingerView::GetFingerPos(board[0].get()),
              (engine::Vec2{-80, m + 35 - (m - 150)}));
    // No weapon gives the zero vector, so a caller may pass null.
    EXPECT_EQ(UICom_Tutorial_Main_FingerView::GetFingerPos(nullptr), (engine::Vec2{}));
}

// The talk views keep their control lock until their entrance and the control delay are over.
TEST_F(TutorialMachine, TalkViewsHoldTheirLockThroughTheirEntrance) {
    struct Case {
        const char* name;
        int32_t step;
        int32_t kind;
        double unlockedAt;
    };
    // Kind 1 is a first entry and kind 2 a continued one. In both pairs the first entry holds the
    // lock 1.5 seconds longer: 2.5 against 1.0 and 3.0 against 1.5.
    const Case cases[] = {
        {"greeting, first", 0, 1, 2.5},       {"greeting, continued", 0, 2, 1.0},
        {"merge talk, first", 3, 1, 3.0},     {"merge talk, continued", 3, 2, 1.5},
        {"guide talk, continued", 7, 2, 1.5}, {"guide button, continued", 8, 2, 2.0},
    };
    engine::SceneObject* root =
        engine::resources::Instantiate(ui_panel_type::TemplatePath(EUIPanelType::Tutorial));
    UICom_Tutorial_Main* main = root->GetComponent<UIPanel_Tutorial>()->pMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view of step 8 has no button and takes the entry kind alone.
        const TutorialParams params =
            c.step == 8 ? TutorialParams{c.kind} : TutorialParams{std::function<void()>{}, c.kind};
        // The cases share one panel. Steps 0 and 3 come twice in a row, so the second show also
        // has to raise a lock that the first has already dropped.
        main->Show_Step(c.step, params);
        char path[40];
        std::snprintf(path, sizeof path, "Main/Step_%02d/ControlLock", c.step);
        engine::SceneObject* lock = root->Find(path);
        ASSERT_NE(lock, nullptr);
        // The view of step 8 only ever hides its lock; shown here, it goes at its time.
        if (c.step == 8) lock->SetActive(true);
        // The two runs bracket the moment: for 2.5 seconds the lock must still be up after 2.4 and
        // be gone by 2.6. The step is fixed at a sixtieth of a second, so the window spans about
        // twelve frames.
        driver.RunFor(c.unlockedAt - 0.1, 1.0f / 60);
        EXPECT_TRUE(lock->activeSelf());
        driver.RunFor(0.2, 1.0f / 60);
        EXPECT_FALSE(lock->activeSelf());
    }
}

TEST_F(TutorialMachine, TheMergeTalkTurnsItsPageBeforeItReports) {
    engine::SceneObject* root =
        engine::resources::Instantiate(ui_panel_type::TemplatePath(EUIPanelType::Tutorial));
    UICom_Tutorial_Main* main = root->GetComponent<UIPanel_Tutorial>()->pMain();
    int reported = 0;
    main->Show_Step(3, {std::function<void()>([&reported] { ++reported; }), int32_t{2}});
    auto* view = dynamic_cast<UICom_Tutorial_Main_Step_03*>(main->_steps[3].Get());
    ASSERT_NE(view, nullptr);
    // The handler is called directly and no time is run, so the control lock plays no part. The
    // first click only moves from page 0 to page 1; the second one reports.
    view->OnBtnClick();
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(view->_step, 1);
    view->OnBtnClick();
    EXPECT_EQ(reported, 1);
    // A new show starts on the first page again.
    main->Show_Step(3, {std::function<void()>([&reported] { ++reported; }), int32_t{2}});
    EXPECT_EQ(view->_step, 0);

    // Step 04's mark waits for the first weapon of the two, also when shown before.
    main->pStep_04()->Show_OneMore();
    main->Show_Step(4, {});
    EXPECT_FALSE(root->Find("Main/Step_04/Talk/OneMore")->activeSelf());
    // The earlier call left no trace because showing the step hides the mark. Show_OneMore
    // therefore has to come after Show_Step(4) to be seen.
    main->pStep_04()->Show_OneMore();
    EXPECT_TRUE(root->Find("Main/Step_04/Talk/OneMore")->activeSelf());
    // A step the track does not have shows nothing.
    main->Show_Step(9, {});
    for (const auto& v : main->_steps) EXPECT_FALSE(v->gameObject()->activeSelf());
}

// A board weapon of a given index.
class Indexed : public WeaponInfo {
public:
    // Returns the given number as the index, which lets the search be fed values such as 900 or -5
    // without any weapon table.
    explicit Indexed(int32_t index) : _index(index) {}
    int32_t GetIndex() const override { return _index; }

private:
    int32_t _index;
};

// The search takes the highest index that at least two weapons share. weapon_1 is the last weapon
// on the board with it and weapon_2 the closest one before that. In {1, 1, 6, 0, 0, 6, 3, 6} index
// 6 stands at 2, 5 and 7, so the pair is 7 and 5. In {9, 3, 3} the 9 has no partner and the threes
// win.
TEST(MergePairSearch, FindsTheHighestSharedIndexFromTheLastWeaponBackToTheNearestBeforeIt) {
    struct Case {
        const char* name;
        std::vector<int32_t> board;  // the indexes in board order
        int32_t weapon_1, weapon_2;  // board positions; -1: no pair
    };
    const Case cases[] = {
        {"empty board", {}, -1, -1},
        {"no two alike", {0, 1, 2, 3}, -1, -1},
        {"one pair", {4, 1, 4}, 2, 0},
        {"three of the highest index", {1, 1, 6, 0, 0, 6, 3, 6}, 7, 5},
        {"a higher pair before a lower", {7, 7, 2, 2}, 1, 0},
        {"a higher single does not count", {9, 3, 3}, 2, 1},
        {"large and negative indexes", {-5, 900, 2, 900, -5}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<WeaponInfo>> board;
        for (int32_t index : c.board) board.push_back(std::make_shared<Indexed>(index));
        const MergePair pair = FindMergePair(board);
        ASSERT_EQ(static_cast<bool>(pair), c.weapon_1 >= 0);
        if (!pair) continue;
        // Shared pointers are compared, not indexes. All candidates of a case have the same index,
        // so only identity shows that the right two were picked, and in the right order.
        EXPECT_EQ(pair.weapon_1, board[static_cast<size_t>(c.weapon_1)]);
        EXPECT_EQ(pair.weapon_2, board[static_cast<size_t>(c.weapon_2)]);
    }
}

TEST_F(TutorialMachine, TheReinforceListMarksFollowTheChoiceAndChoiceTwoRestartsANewMarksMotion) {
    engine::SceneObject* root =
        engine::resources::Instantiate(ui_panel_type::TemplatePath(EUIPanelType::Tutorial));
    ASSERT_NE(root, nullptr);
    auto* overlay = root->GetComponent<UIPanel_Tutorial>();
    UICom_Tutorial_Mission_2_8* holder = overlay->pMission_2_8();
    ASSERT_NE(holder, nullptr);
    engine::SceneObject* page = holder->gameObject()->Find("Step_01");
    // Gives the three marks as digits in order, so "110" means the first two are on and the third
    // is off.
    const auto marks = [page] {
        std::string on;
        for (const char* m : {"Finger_1", "Finger_2", "Finger_3"})
            on += page->Find(m)->activeSelf() ? "1" : "0";
        return on;
    };
    // The count adds up over the whole test. Reading 1 again after a repeated choice therefore
    // means that no further restart took place.
    const auto restarts = [page](const char* mark) {
        return page->Find(mark)->GetComponentInChildren<UICom_Tutorial_MarkMotion>(true)->pRestarts();
    };
    holder->Show_Step(1, {int32_t{1}});
    EXPECT_EQ(marks(), "100");
    holder->Show_Step(1, {int32_t{2}});
    EXPECT_EQ(marks(), "110");
    EXPECT_EQ(restarts("Finger_2"), 1) << "newly shown by choice 2";
    EXPECT_EQ(restarts("Finger_1"), 0) << "already shown";
    holder->Show_Step(1, {int32_t{2}});
    EXPECT_EQ(restarts("Finger_2"), 1) << "the same choice again changes nothing";
    // Choice 3 replaces the marks where choice 2 added to them: both earlier ones go off and only
    // the third is on.
    holder->Show_Step(1, {int32_t{3}});
    EXPECT_EQ(marks(), "001");
    EXPECT_EQ(holder->_step, 1);
}

}  // namespace
