// The play state: when a run ends and how, the pause that holds it, the treasure box's
// automatic pickup, the hand-overs to rebirth and the modes; and the finished state.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "battle/Hero.h"
#include "battle/Monster.h"
#include "battle/UIPanel_HUD.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Application.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "progression/AbilityData.h"
#include "stage/UIPanel_AllStageClear.h"
#include "stage/UIPanel_StageClear.h"
#include "ui/UIPanel_Base.h"

namespace {

using stage_test::StageLoopEar;
using stage_test::StageLoopWorld;
using EType = ObserverSystem::EType;
namespace tap = engine::ui::test;

// The state the play state hands over to, with what it passed.
class StageLoopRecordingRebirth : public FSMState<EGameState> {
public:
    // Keeps a copy of the parameters and does nothing else, so a test can read them after the
    // hand-over.
    void Enter(const FSMParams& parameters) override { entered = parameters; }
    FSMParams entered;
};

// Standing is public because a listener that is not itself a fixture calls it through a
// StageLoopPlay pointer.
class StageLoopPlay : public StageLoopWorld {
public:
    // Monsters other than the portal still standing.
    int Standing() {
        int n = 0;
        for (Monster* m : monsters->pMonsters()) n += !m->IsPortal() && !m->IsDied();
        return n;
    }

protected:
    // The outcome the last run reported, "" for none.
    static std::string LastLevelEnd() {
        // Later events overwrite earlier ones, so the result belongs to the newest level_end. The
        // value is the text "true" or "false", not a bool, and std::get throws if the parameter
        // holds another type.
        std::string success;
        for (const auto& e : engine::services::Analytics::Events())
            if (e.name == "level_end")
                for (const auto& p : e.params)
                    if (p.name == "success") success = std::get<std::string>(p.value);
        return success;
    }
    // EnterStage reaches the play state without a frame being run, so callers see the state
    // exactly as entry left it. A failed ASSERT here returns from Play only, not from the calling
    // test.
    void Play(int32_t stage) {
        AtStage(stage, stage);
        EnterStage();
        ASSERT_EQ(Current(), EGameState::Stage_Play);
    }
    UIPanel_HUD* Hud() { return dynamic_cast<UIPanel_HUD*>(ui->FindPanel(EUIPanelType::HUD)); }
};

TEST_F(StageLoopPlay, AFallenPortalClearsTheRunWhateverMonstersStillStand) {
    EquipParty();
    Play(4);
    RunFrames(20);
    ASSERT_GT(Standing(), 0);
    // The count has to be taken inside the OnEndStage broadcast: the entry that follows in the
    // same frame kills the monsters, and afterwards it would read 0. The initial -1 tells "never
    // called" apart from "nobody standing".
    struct EndEar : ObserverSystem::Listener {
        StageLoopPlay* test = nullptr;
        int standingAtEnd = -1;
        void OnEvent(const ObserverSystem::Msg::Base&) override { standingAtEnd = test->Standing(); }
    } ear;
    ear.test = this;
    ObserverSystem::Handler::RegListner(&ear, EType::OnEndStage);
    // Taking the portal off the lane stands in for its fall, and the play state notices on the
    // next frame.
    lane->RemoveFromMap(lane->pPortals()[0]);
    RunFrames(1);
    // The listener lives on the stack, so it must be unregistered before the test body ends.
    ObserverSystem::Handler::RemoveListner(&ear);
    EXPECT_EQ(Current(), EGameState::Stage_Enter);
    EXPECT_GT(ear.standingAtEnd, 0) << "the run ended with monsters on the lane";
    EXPECT_EQ(LastLevelEnd(), "true");
    EXPECT_EQ(Standing(), 0) << "the entry kills them";
    RunFor(0.6);  // the fade-out
    EXPECT_EQ(Current(), EGameState::Stage_Play);
    EXPECT_EQ(Game().GetStageCur(), 5);
}

TEST_F(StageLoopPlay, APartyWithEverySlotEmptyOrDeadFailsTheRunAndReplaysTheStage) {
    // No weapon equipped: every slot is empty.
    Play(6);
    RunFrames(1);
    EXPECT_EQ(Current(), EGameState::Stage_Enter);
    EXPECT_EQ(LastLevelEnd(), "false");

    // A full party is down only when the last of it falls.
    EquipParty();
    // The party is equipped while the entry is still fading, so the replayed run starts with all
    // six slots filled.
    RunFor(0.6);
    ASSERT_EQ(Current(), EGameState::Stage_Play);
    EXPECT_EQ(Game().GetStageCur(), 6);
    RunFrames(5);
    std::vector<Hero*> party;
    for (const auto& slot : heroes->pPlayers())
        if (slot) party.push_back(slot.Get());
    ASSERT_EQ(party.size(), 6u);
    // Stops one short of the end, so five heroes fall and the last stays up. Half the int64
    // maximum is a huge blow that can still be doubled without overflowing.
    for (size_t i = 0; i + 1 < party.size(); ++i) party[i]->Damage(std::numeric_limits<int64_t>::max() / 2);
    RunFrames(3);
    EXPECT_EQ(Current(), EGameState::Stage_Play);
    party.back()->Damage(std::numeric_limits<int64_t>::max() / 2);
    RunFrames(3);
    EXPECT_EQ(Current(), EGameState::Stage_Enter);
    RunFor(0.6);
    EXPECT_EQ(Game().GetStageCur(), 6);
}

TEST_F(StageLoopPlay, NoRunEndsWhileTheGameIsPaused) {
    Play(3);
    timeScaler->Pause(TimeScaler::EPauseOwnerType::Rebirth);
    // Both endings are now due at once: the portal is gone, and no weapon was equipped, so the
    // party is empty. Only the pause holds the run.
    lane->RemoveFromMap(lane->pPortals()[0]);
    RunFor(30.0);
    EXPECT_EQ(Current(), EGameState::Stage_Play) << "neither the clear nor the empty party ends it";
    timeScaler->Resume(TimeScaler::EPauseOwnerType::Rebirth);
    RunFrames(1);
    EXPECT_EQ(Current(), EGameState::Stage_Enter);
    // When the clear and the empty party are found in the same frame, the clear wins.
    EXPECT_EQ(LastLevelEnd(), "true");
}

TEST_F(StageLoopPlay, WithoutABoxTheAutomaticPickupIsGivenUpAtOnce) {
    EquipParty();
    // Must be set before Play, since the flag is checked right after entry with no frame between.
    // A chance of 1 leaves nothing to luck: the flag goes up on entry, and the first frame drops
    // it because there is no box.
    Game().pAbilityData().SetBoxAutoGetChance(1.0f);
    Play(2);
    EXPECT_TRUE(PlayState()->pIsAbleToBoxAutoGet());
    RunFrames(1);
    EXPECT_FALSE(PlayState()->pIsAbleToBoxAutoGet());
}

TEST_F(StageLoopPlay, EachNewWaveMakesThePortalPlayItsSpawn) {
    EquipParty();
    Play(900);
    Monster* portal = lane->pPortals()[0];
    // Lets the portal's opening spawn finish. The ASSERT then makes sure that a Portal_Spawn seen
    // later was caused by the broadcast.
    RunFrames(30);
    ASSERT_NE(portal->GetCurrentStateID(), EMonsterState::Portal_Spawn);
    // What the wave timer sends after each wave.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnMonstersInStage());
    // Checked without running a frame, so the portal has to react within the broadcast itself.
    EXPECT_EQ(portal->GetCurrentStateID(), EMonsterState::Portal_Spawn);
}

TEST_F(StageLoopPlay, TheRunTimeIsScaledGameTimeAndReachesTheClearPanel) {
    EquipParty();
    Play(900);  // a portal that stands for a while
    engine::Time::SetTimeScale(2.0f);
    // RunFor is not stretched by the time scale: 1.05 s at scale 2 gives 2.1 s of play time.
    RunFor(1.05);
    ASSERT_EQ(Current(), EGameState::Stage_Play);
    EXPECT_NEAR(PlayState()->pPlayTime(), 2.1f, 0.05f);
    lane->RemoveFromMap(lane->pPortals()[0]);
    RunFrames(1);
    RunFor(0.6);
    auto* clear = dynamic_cast<UIPanel_StageClear*>(ui->FindPanel(EUIPanelType::StageClear));
    ASSERT_NE(clear, nullptr);
    // The panel shows whole seconds. The run ended a little over 2.1 s, so the fraction is dropped
    // and "00 : 02" remains.
    EXPECT_EQ(clear->_textClearTime->text(), "Clear time 00 : 02");
}

TEST_F(StageLoopPlay, TheRebirthButtonLooksActiveOnlyWhilePlaying) {
    Play(2);
    EXPECT_TRUE(Hud()->GetActiveRebirthBtn());
    // Created after the stage was entered, so it counts only what the mine hand-over sends:
    // leaving for the mine ends the stage exactly once.
    StageLoopEar ear({EType::OnEndStage});
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnterMine());
    EXPECT_EQ(Current(), EGameState::Mine_Enter);
    EXPECT_FALSE(Hud()->GetActiveRebirthBtn());
    EXPECT_EQ(ear.Count(EType::OnEndStage), 1);
}

TEST_F(StageLoopPlay, ARebirthAskedForInPlayOrWhenFinishedCarriesItsPriceAndSoul) {
    auto* root = host->gameObject();
    // The real rebirth state gives way to the recorder under the same id, so the broadcast's
    // values can be inspected without a rebirth being carried out.
    Fsm().RemoveState(EGameState::Stage_Rebirth);
    auto* rebirth = Fsm().AddState<StageLoopRecordingRebirth>(root, EGameState::Stage_Rebirth);
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "playing");
        // The stage is 9 in both passes, so this flag alone decides between Stage_Finished and
        // Stage_Play. It has to be set before EnterStage, which makes the choice. The second pass
        // starts from the rebirth state the first one ended in.
        Game().pIsStageFinish(finished);
        AtStage(9, 9);
        EnterStage();
        ASSERT_EQ(Current(), finished ? EGameState::Stage_Finished : EGameState::Stage_Play);
        // The explicit int64_t matters: std::any_cast needs the exact stored type and would throw
        // if a plain int had been passed along. The price comes first, the soul second.
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoRebirth(int64_t{300}, int64_t{123456789}));
        ASSERT_EQ(Current(), EGameState::Stage_Rebirth);
        ASSERT_EQ(rebirth->entered.size(), 2u);
        EXPECT_EQ(std::any_cast<int64_t>(rebirth->entered[0]), 300);
        EXPECT_EQ(std::any_cast<int64_t>(rebirth->entered[1]), 123456789);
    }
}

class StageLoopFinished : public StageLoopWorld {
protected:
    void SetUp() override {
        StageLoopWorld::SetUp();
        // The rebirth screen's own template comes with the rebirth; a bare panel stands in.
        const auto rebirthPath = ui_panel_type::TemplatePath(EUIPanelType::Rebirth);
        if (!engine::resources::HasTemplate(rebirthPath))
            engine::resources::RegisterTemplate(rebirthPath, [](engine::SceneObject& root) {
                root.AddComponent<UIPanel_Placeholder>(EUIPanelType::Rebirth)->pIsFade(false);
            });
        AtStage(1000, 1000);
        // Entering after a clear at stage 1000 ends in Stage_Finished instead of another run; the
        // half second afterwards gives the all-clear panel time to come up.
        EnterAfterClear();
        ASSERT_EQ(Current(), EGameState::Stage_Finished);
        RunFor(0.5);
    }
    UIPanel_AllStageClear* AllClear() {
        return dynamic_cast<UIPanel_AllStageClear*>(ui->FindPanel(EUIPanelType::AllStageClear));
    }
    // The path is relative to the all-clear panel's root. The button must be active along with all
    // its parents, so a tap on a hidden button fails here and not later as a missing effect. The
    // three frames let the click take effect.
    void Tap(const std::string& path) {
        engine::SceneObject* button = AllClear()->gameObject()->Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->activeInHierarchy()) << path;
        tap::Tap(button);
        RunFrames(3);
    }
};

TEST_F(StageLoopFinished, TheAllClearPanelComesBackUnlessTheRebirthPanelIsUp) {
    ASSERT_TRUE(ui->IsShowPanel(EUIPanelType::AllStageClear));
    ui->HidePanel(EUIPanelType::AllStageClear, true);
    // One frame is enough for the finished state to see that its panel is gone and show it again.
    RunFrames(1);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::AllStageClear)) << "closing it alone brings it back";

    Tap("Container/BtnRebirth");
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::Rebirth));
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::AllStageClear));
    RunFor(2.0);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::AllStageClear)) << "not over the rebirth panel";
    ui->HidePanel(EUIPanelType::Rebirth, true);
    // Bounded at 60 frames, so a rebirth panel that never closes fails the test instead of hanging
    // it. The extra frame after the loop lets the finished state react to the closing.
    for (int i = 0; i < 60 && ui->IsShowPanel(EUIPanelType::Rebirth); ++i) RunFrames(1);  // its fade, if any
    RunFrames(1);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::AllStageClear));
    EXPECT_EQ(Current(), EGameState::Stage_Finished);
    EXPECT_TRUE(monsters->pMonsters().empty()) << "no battle runs";
}

TEST_F(StageLoopFinished, TheQuitButtonLeavesTheGame) {
    // Makes sure that the quit seen at the end comes from the button and was not already under
    // way.
    ASSERT_FALSE(engine::Application::IsQuitting());
    Tap("Container/BtnAppQuit");
    // Either answer counts, because the request may still be pending after the tap's three frames.
    EXPECT_TRUE(engine::Application::IsQuitting() || engine::Application::QuitPending());
}

}  // namespace
