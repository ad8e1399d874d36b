// The rebirth state: the departure on real time, what the rebirth resets and keeps, the
// review prompt, and the stage entry it ends in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RebirthFixture.h"
#include "core/FSMSystem.h"
#include "engine/data/Json.h"
#include "engine/frame/Time.h"
#include "stage/GameState_Stage_Enter.h"
#include "stage/GameState_Stage_Rebirth.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"

namespace {

using Owner = TimeScaler::EPauseOwnerType;

// Counts the OnRebirth broadcasts heard during its lifetime. The handler is given a bare pointer
// to it, so the destructor takes it off the list before the object dies.
class RebirthHeard : public ObserverSystem::Listener {
public:
    RebirthHeard() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnRebirth); }
    ~RebirthHeard() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base&) override { ++count; }
    int count = 0;
};

// Drives the state through a machine of its own. The fixture does not tick that machine: the
// driver's frames alone have to carry the departure to its end.
class RebirthState : public rebirth_test::RebirthWorld {
protected:
    void SetUp() override {
        RebirthWorld::SetUp();
        auto* owner = engine::SceneObject::Create("Game");
        fsm.AddState<GameState_Stage_Enter>(owner, EGameState::Stage_Enter);
        rebirth = fsm.AddState<GameState_Stage_Rebirth>(owner, EGameState::Stage_Rebirth);
        // The values a rebirth resets start away from their reset values, so a reset can be told
        // from a value left alone; stage 180 against best 200 also keeps those two apart.
        GameData& game = Game();
        game.SetStageCur(180);
        game.SetStageBest(200);
        game.SetStageAccum(900);
        game.SetGold(5000);
        game.SetSoul(10);
        game.SetTotalSoul(20);
        game.SetDropedSoul(1000);
        game.SetGem(500);
        game.pIsStageFinish(true);
        game.pTresureBoxStage(7);
        game.pSyncData().AddGold(5000);
    }

    // Parameters go by position: the gems to pay first, then the soul to bank.
    void Enter(int64_t price, int64_t soul) {
        fsm.ChangeState(EGameState::Stage_Rebirth, true, {price, soul});
    }
    EGameState Current() const { return fsm.GetCurrentStateID(); }

    FSMSystem<EGameState> fsm;
    GameState_Stage_Rebirth* rebirth = nullptr;
};

TEST_F(RebirthState, TheDepartureRunsOnRealTimeWhileTheGameStandsStill) {
    Enter(0, 1098);
    EXPECT_TRUE(scaler->GetIsPause(Owner::Rebirth));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::InGameTouchLock));

    // The frames add up to 1.4 s and then 1.6 s, and the departure ends between the two. The time
    // scale is 0 until then, so a wait on scaled time would not finish.
    driver.RunFor(1.4, 0.05f);
    EXPECT_EQ(Current(), EGameState::Stage_Rebirth);
    EXPECT_EQ(Game().GetStageCur(), 180);
    driver.RunFor(0.2, 0.05f);
    EXPECT_EQ(Current(), EGameState::Stage_Enter);
    EXPECT_EQ(Game().GetStageCur(), 1);
    // Leaving lifts the pause and the touch lock.
    EXPECT_FALSE(scaler->GetIsPause(Owner::Rebirth));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::InGameTouchLock));
}

// Price 180 and soul 2196 give the figures below: 500 - 180 = 320 gems, 10 + 2196 = 2206 soul and
// 20 + 2196 = 2216 total soul. The soul is added both to the balance and to the total.
TEST_F(RebirthState, ARebirthResetsTheRunBanksTheSoulAndKeepsTheBestStage) {
    auto board = Ego(30, -1, 1);
    auto slot = Ego(25, 0, 2);
    board->SetLevelSoul(4);
    RebirthHeard heard;

    Game().SetPlayerName("Me");
    // The row starts at the account's own total soul of 20, so 2216 in it shows that the rebirth
    // updated the ranking as well.
    Game().Init_StageRanking(nlohmann::json::array({{{"ranking", 1},
                                                     {"player_name", "Me"},
                                                     {"total_soul", 20},
                                                     {"best_stage", 200},
                                                     {"guild_name", "G"}}}),
                             1, 1);
    Enter(180, 2196);
    // Called directly, the rebirth happens at once without waiting out the departure.
    rebirth->DoRebirth();
    GameData& game = Game();
    ASSERT_TRUE(game.pStageRanking() && !game.pStageRanking()->empty());
    EXPECT_EQ(game.pStageRanking()->front()._totalSoul, 2216) << "the ranking row has the banked soul";
    EXPECT_EQ(game.GetStageCur(), 1);
    EXPECT_EQ(game.GetStageBest(), 200);
    EXPECT_EQ(game.GetStageAccum(), 900);
    EXPECT_EQ(game.GetGold(), 0);
    EXPECT_EQ(game.GetGem(), 320);
    EXPECT_EQ(game.GetSoul(), 2206);
    EXPECT_EQ(game.GetTotalSoul(), 2216);
    EXPECT_EQ(game.GetDropedSoul(), 0);
    EXPECT_EQ(game.GetRebirthCount(), 1);
    EXPECT_FALSE(game.pIsStageFinish());
    EXPECT_EQ(game.pTresureBoxStage(), 0);
    EXPECT_EQ(board->GetLevelGold(), 0);
    EXPECT_EQ(slot->GetLevelGold(), 0);
    EXPECT_EQ(board->GetLevelSoul(), 4);
    // Gold not yet sent is dropped: the server sets its own to 0.
    EXPECT_EQ(game.pSyncData().GetLastSyncInfo()->_addGold, 0);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(Current(), EGameState::Stage_Enter);

    // Once per entry: the departure that was under way does not do it again.
    rebirth->DoRebirth();
    // Two seconds outlast the departure, which takes less than 1.6 s. A second payout would show
    // as 4402 soul and a count of 2.
    driver.RunFor(2.0, 0.05f);
    EXPECT_EQ(game.GetSoul(), 2206);
    EXPECT_EQ(game.GetRebirthCount(), 1);
    EXPECT_EQ(heard.count, 1);
}

TEST_F(RebirthState, TheReviewIsAskedOnTwoRebirthsInARowUnlessGiven) {
    // The bundled count is 3: the third and fourth rebirth ask.
    const struct {
        int32_t countBefore;
        bool reviewed;
        bool asked;
    } cases[] = {{1, false, false}, {2, false, true}, {3, false, true}, {4, false, false}, {2, true, false}};
    // Each round counts one rebirth on top of countBefore: 2 becomes 3 and 3 becomes 4, which ask,
    // while 1 becomes 2 and 4 becomes 5, which do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.countBefore) + (c.reviewed ? " reviewed" : ""));
        // A panel left open by the round before would otherwise pass for a new request.
        ui->HidePanel(EUIPanelType::AskReview, true);
        Game().SetRebirthCount(c.countBefore);
        Game().pIsReview(c.reviewed);
        Enter(0, 10);
        driver.RunFor(1.6, 0.05f);
        EXPECT_EQ(Current(), EGameState::Stage_Enter);
        EXPECT_EQ(ui->IsShowPanel(EUIPanelType::AskReview), c.asked);
    }
}

}  // namespace
