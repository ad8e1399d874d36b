// The main tutorial as a new player plays it: the real scenes on the frame driver against
// the devserver over HTTP, every step passed by taps and drags on the screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SleepModeManager.h"
#include "battle/UIPanel_HUD.h"
#include "engine/base/Random.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Selectable.h"
#include "fixtures/TutorialRoads.h"
#include "quests/ContentsLockData.h"
#include "quests/UICom_HUD_Mission.h"
#include "state/GlobalDefines.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/UIPanel_Tutorial.h"
#include "weapons/board/UICom_Formation_Slot.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/model/EquipInfo.h"

namespace {

using namespace testing_support;
namespace tap = engine::ui::test;

std::string TalkText(engine::SceneObject* view) {
    engine::SceneObject* label = view ? view->Find("Talk/Text") : nullptr;
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string();
}

class TutorialRoad : public TutorialRoads {
protected:
    void SetUp() override {
        playsTutorial = true;
        BoardRoad::SetUp();
        // The devserver's new account brings starting weapons, with which the first steps
        // count as done; this player starts from an empty board.
        ASSERT_NO_FATAL_FAILURE(Control("clear_weapons", ThisDevice()));
    }

    std::string LogText() {
        std::string out;
        for (const auto& e : Log().Entries()) out += "\n" + e.message;
        return out;
    }
    static std::vector<std::string> Steps() {
        std::vector<std::string> out;
        for (const auto& e : engine::services::Analytics::Events())
            if (e.name == "tutorial_begin" || e.name == "tutorial_complete")
                for (const auto& p : e.params)
                    if (p.name == "step") out.push_back(e.name + " " + std::get<std::string>(p.value));
        return out;
    }
};

TEST_F(TutorialRoad, ANewPlayerIsWalkedFromTheGreetingToTheGuideMissions) {
    ASSERT_NO_FATAL_FAILURE(EnterTutorial());
    ASSERT_NO_FATAL_FAILURE(AtGreeting());
    // The greeting names the player and keeps its lock for 2 s plus the control delay.
    engine::SceneObject* greeting = View(0);
    EXPECT_NE(TalkText(greeting).find(playerName), std::string::npos) << TalkText(greeting);
    driver.RunFor(2.3, 1.0f / 60);
    EXPECT_TRUE(Visible(greeting->Find("ControlLock")));
    driver.RunFor(0.3, 1.0f / 60);
    EXPECT_FALSE(Visible(greeting->Find("ControlLock")));
    EXPECT_TRUE(Visible(greeting->Find("Talk/Done")));
    ASSERT_NO_FATAL_FAILURE(TapTalk(0));
    ASSERT_EQ(State(), E::Main_Step_01);
    EXPECT_TRUE(MakeOn());
    EXPECT_EQ(Counters()._step_Main, 1);
    EXPECT_EQ(StoredMain(), 0) << "1 lives in memory only";

    const size_t syncsBefore = Asked("/sync_infos");
    ASSERT_NO_FATAL_FAILURE(MakeOne());
    ASSERT_NO_FATAL_FAILURE(Stored(2, E::Main_Step_02));
    EXPECT_GT(Asked("/sync_infos"), syncsBefore) << "the flush goes first";
    EXPECT_EQ(Asked("/set_tutorial"), 1u);
    EXPECT_FALSE(MakeOn());

    ASSERT_NO_FATAL_FAILURE(EquipFirst());
    ASSERT_NO_FATAL_FAILURE(Stored(3, E::Main_Step_03));
    EXPECT_NE(Weapons().GetEquip(0)->pWeapon(), nullptr);

    // Step 03's first tap only turns the page.
    ASSERT_NO_FATAL_FAILURE(TapTalk(3));
    EXPECT_EQ(TalkText(View(3)), TableManager::GetString(99102763));
    EXPECT_EQ(State(), E::Main_Step_03);
    ASSERT_NO_FATAL_FAILURE(TapTalk(3));
    ASSERT_NO_FATAL_FAILURE(Stored(4, E::Main_Step_04));

    // The two weapons of step 04 land where the merge lesson points.
    const float m = GlobalDefines::_mergeArea.yMin();
    ASSERT_NO_FATAL_FAILURE(MakeOne());
    const auto first = Weapons().pWeapons().back();
    EXPECT_EQ(first->pPos(), (engine::Vec2{-225, m + 60}));
    EXPECT_TRUE(Visible(View(4)->Find("Talk/OneMore")));
    ASSERT_NO_FATAL_FAILURE(MakeOne());
    const auto second = Weapons().pWeapons().back();
    EXPECT_EQ(second->pPos(), (engine::Vec2{-39, m + 200}));
    ASSERT_NO_FATAL_FAILURE(Stored(5, E::Main_Step_05));
    EXPECT_FALSE(MakeOn());

    ASSERT_TRUE(Run([&] { return Settled(first) && Settled(second); }));
    DragOnto(first, second);
    ASSERT_NO_FATAL_FAILURE(Stored(6, E::Main_Step_06));
    ASSERT_NO_FATAL_FAILURE(EquipFirst());
    ASSERT_NO_FATAL_FAILURE(Stored(7, E::Main_Step_07));

    ASSERT_TRUE(GameData::Instance().pContentsLockData().IsLock(ContentsLockData::ELockType::_hud_mission));
    ASSERT_NO_FATAL_FAILURE(TapTalk(7));
    ASSERT_NO_FATAL_FAILURE(Stored(8, E::Main_Step_08));
    EXPECT_FALSE(GameData::Instance().pContentsLockData().IsLock(ContentsLockData::ELockType::_hud_mission));
    auto* hud = Panel<UIPanel_HUD>(EUIPanelType::HUD);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(Run([hud] { return hud->_mission && Visible(hud->_mission->gameObject()); }));

    tap::Tap(hud->_mission->gameObject());
    ASSERT_TRUE(Run([] { return Counters()._step_Main == -1; })) << testing::PrintToString(boxes);
    ASSERT_TRUE(Run([] { return !Shown(EUIPanelType::Tutorial); }));
    EXPECT_TRUE(Shown(EUIPanelType::Mission));
    EXPECT_EQ(StoredMain(), -1);
    EXPECT_TRUE(MakeOn());
    // The feature tracks are still to come.
    EXPECT_EQ(State(), E::Idle);

    const std::vector<std::string> expected = {
        "tutorial_begin main_0",    "tutorial_complete main_2", "tutorial_complete main_3",
        "tutorial_complete main_4", "tutorial_complete main_5", "tutorial_complete main_6",
        "tutorial_complete main_7", "tutorial_complete main_8", "tutorial_complete main_clear"};
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(ServerRefusals(), "");

    // Once every track is finished, Idle hands over to the end state; a relogin shows nothing.
    ASSERT_NO_FATAL_FAILURE(Quit([this] {
        Control("tutorial",
                ThisDevice(
                    {{"ego", "-1"}, {"exhibition", "-1"}, {"mine", "-1"}, {"maze", "-1"}, {"relic", "-1"}}));
    }));
    ASSERT_NO_FATAL_FAILURE(EnterTutorial());
    ASSERT_TRUE(Run([] { return State() == E::Nothing; }));
    EXPECT_EQ(Counters()._step_Main, -1);
    // Past the main track the game may fall asleep.
    auto* sleep = Scene_Game::Find()->gameObject()->GetComponentInChildren<SleepModeManager>();
    ASSERT_NE(sleep, nullptr);
    const float awake = sleep->pRemainTime();
    Idle(0.5);
    EXPECT_LT(sleep->pRemainTime(), awake);
    EXPECT_FALSE(Shown(EUIPanelType::Tutorial));
}

TEST_F(TutorialRoad, ARestartResumesAtTheStoredStep) {
    ASSERT_NO_FATAL_FAILURE(EnterTutorial());
    // Killed at the greeting: 1 was never stored, so the greeting comes again.
    ASSERT_NO_FATAL_FAILURE(AtGreeting());
    ASSERT_NO_FATAL_FAILURE(TapTalk(0));
    ASSERT_NO_FATAL_FAILURE(Quit());
    ASSERT_NO_FATAL_FAILURE(EnterTutorial());
    ASSERT_NO_FATAL_FAILURE(PlayToStep04());

    // Killed at step 04 with one weapon made: the step resumes with its first entry.
    ASSERT_NO_FATAL_FAILURE(MakeOne());
    ASSERT_NO_FATAL_FAILURE(Quit());
    ASSERT_NO_FATAL_FAILURE(EnterTutorial());
    ASSERT_TRUE(Run([] { return State() == E::Main_Step_04 && ViewShown(4); }));
    EXPECT_EQ(TutorialManager::Instance()->pFsm().GetPreviousStateID(), E::Idle);
    EXPECT_TRUE(Visible(View(4)->Find("Talk/OneMore")));
    ASSERT_EQ(Weapons().pWeapons().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(MakeOne());
    EXPECT_EQ(Weapons().pWeapons().back()->pPos(),
              (engine::Vec2{-39, GlobalDefines::_mergeArea.yMin() + 200}));
    ASSERT_NO_FATAL_FAILURE(Stored(5, E::Main_Step_05));
}

TEST_F(TutorialRoad, AFailedStoreAsksAndSendsAgainAndALostAnswerIsAcceptedOnRepeat) {
    ASSERT_NO_FATAL_FAILURE(EnterTutorial());
    ASSERT_NO_FATAL_FAILURE(AtGreeting());
    ASSERT_NO_FATAL_FAILURE(TapTalk(0));

    // A refusal once: the box names the code; the counter moves only with the resend.
    Control({{"action", "fail"},
             {"key", "/set_tutorial"},
             {"mode", "game_status"},
             {"status", "-1"},
             {"count", "1"}});
    ASSERT_NO_FATAL_FAILURE(MakeOne());
    ASSERT_TRUE(Run([this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), "ERROR CODE : -1");
    EXPECT_EQ(Counters()._step_Main, 1);
    EXPECT_EQ(StoredMain(), 0);
    EXPECT_EQ(State(), E::Main_Step_01);
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    ASSERT_NO_FATAL_FAILURE(Stored(2, E::Main_Step_02));

    // The answer of the next store is lost: the server holds 3, the client sends again.
    ASSERT_NO_FATAL_FAILURE(
        Control({{"action", "fail"}, {"key", "/set_tutorial"}, {"mode", "drop_reply"}, {"count", "1"}}));
    ASSERT_NO_FATAL_FAILURE(EquipFirst());
    ASSERT_TRUE(Run(
        [this] {
            if (Box()) AnswerBox(true);
            return Counters()._step_Main == 3 && State() == E::Main_Step_03;
        },
        false, 30))
        << testing::PrintToString(boxes) << " " << EnumName(State()) << " " << Counters()._step_Main << " "
        << StoredMain() << " " << testing::PrintToString(Requests()) << LogText();
    EXPECT_EQ(StoredMain(), 3);
    // The refused try, its resend, the try whose answer was lost and its repeat.
    EXPECT_EQ(Asked("/set_tutorial"), 4u);
    EXPECT_EQ(ServerRefusals(), "");
}

}  // namespace
