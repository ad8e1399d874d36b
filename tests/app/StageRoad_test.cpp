// The game's main road played against the devserver over HTTP: a new account through the
// title into the game scene, its party clearing stage after stage on the frame driver,
// the gold flushed to the server; a rebirth from the stage it is allowed at; the time
// away on return; a treasure box opened on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "app/Scene_Game.h"
#include "battle/MapObjectManager.h"
#include "battle/MapObject_TresureBox.h"
#include "core/TimeScaler.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "fixtures/TitleRoad.h"
#include "progression/AbilityData.h"
#include "stage/GameState_Stage_Enter.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "stage/UIPanel_OfflinePlay.h"
#include "stage/UIPanel_Rebirth.h"
#include "state/SyncData.h"
#include "tables/_101_global_value.h"

namespace {

using namespace testing_support;
namespace tap = engine::ui::test;

constexpr float kFrame = 1.0f / 60.0f;

GameData& Game() {
    return GameData::Instance();
}

EGameState CurrentState() {
    Scene_Game* scene = Scene_Game::Find();
    return scene && scene->pFsm().GetCurrentState() ? scene->pFsm().GetCurrentStateID() : EGameState::Enter;
}

class StageRoad : public TitleRoad {
protected:
    void SetUp() override {
        serverArgs = {"--seed", "5"};
        TitleRoad::SetUp();
        engine::random::Seed(21);
    }

    // Through the title into the stage loop.
    void EnterGame() {
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(Run([] { return CurrentState() == EGameState::Stage_Play; }, false, 10));
        ASSERT_NO_FATAL_FAILURE(PastTheNotice());
    }

    // Game frames at 60 a second, as fast as they run; the game time they made.
    double Fight(const std::function<bool()>& done, double maxGameSeconds) {
        double played = 0;
        while (played < maxGameSeconds && !done()) {
            driver.RunFrame(kFrame);
            played += static_cast<double>(engine::Time::deltaTime());
        }
        return played;
    }

    // Holds the battle, lets what is flying land, and sends every delta to the server.
    void SettleAndFlush() {
        TimeScaler* scaler = TimeScaler::Instance();
        ASSERT_NE(scaler, nullptr);
        scaler->Pause(TimeScaler::EPauseOwnerType::Tutorial);
        Idle(1.5);  // drop icons fly on real time
        std::optional<int32_t> flushed;
        WebClient::Instance()->SyncInfos([&](int32_t r) { flushed = r; }, false);
        ASSERT_TRUE(Run([&] { return flushed.has_value(); }));
        ASSERT_EQ(*flushed, 1);
    }

    // The account as the server keeps it, read into the client.
    void Download() {
        std::optional<bool> downloaded;
        WebClient::Instance()->GetPlayer([&](bool ok, bool) { downloaded = ok; });
        ASSERT_TRUE(Run([&] { return downloaded.has_value(); }));
        ASSERT_TRUE(*downloaded);
    }
};

TEST_F(StageRoad, ANewPartyClearsTenStagesAndTheServerKeepsTheBestStageAndTheGold) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_EQ(Game().GetStageCur(), 1);
    // Bound measured on the first green run (about 60 s) with room for other seeds.
    const double played = Fight([] { return Game().GetStageBest() > 10; }, 180.0);
    ASSERT_GT(Game().GetStageBest(), 10) << "after " << played << " s of game time";
    std::cout << "[ stage road ] stages 1 to 10 cleared in " << played << " s of game time\n";
    EXPECT_GT(Game().GetGold(), 0);
    // The frames ran far ahead of the wall clock: the server's clock, which bounds what
    // the batches may claim, is moved on by the game time they made.
    Control("weapon_clock", {{"advance", std::to_string(static_cast<int>(std::ceil(played)) + 1)}});

    ASSERT_NO_FATAL_FAILURE(SettleAndFlush());
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    const int32_t best = Game().GetStageBest();
    const int64_t gold = Game().GetGold();
    Game().SetStageBest(0);
    Game().SetGold(0);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetStageBest(), best);
    EXPECT_EQ(Game().GetGold(), gold);
}

TEST_F(StageRoad, ARebirthFromItsStageStartsOverWithTheSoulTheServerGrants) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const auto* row = _101_global_value::GetItem(102089);
    ASSERT_NE(row, nullptr);
    const auto allowedFrom = static_cast<int32_t>(row->_value1);
    // The server's account stands at that stage; a fresh download brings it over.
    ASSERT_NO_FATAL_FAILURE(Control("set_stage", ThisDevice({{"cur", std::to_string(allowedFrom)},
                                                             {"best", std::to_string(allowedFrom)}})));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_EQ(Game().GetStageCur(), allowedFrom);
    // Soul dropped in play at that stage, on its way to the server with the next flush.
    Fight([] { return Game().GetDropedSoul() > 0; }, 120.0);
    ASSERT_GT(Game().GetDropedSoul(), 0);
    const int32_t best = Game().GetStageBest();

    UIManager::Instance()->ShowPanel(EUIPanelType::Rebirth);
    auto* panel = Panel<UIPanel_Rebirth>(EUIPanelType::Rebirth);
    ASSERT_NE(panel, nullptr);
    Idle(0.5);
    Tap(panel->gameObject()->Find("Container/Btn1X"), "rebirth 1X");
    ASSERT_TRUE(Run([&] { return Box() != nullptr; }));
    AnswerBox();
    ASSERT_TRUE(
        Run([] { return Game().GetStageCur() == 1 && CurrentState() == EGameState::Stage_Play; }, false, 20));
    const int64_t soul = Game().GetSoul();
    EXPECT_GT(soul, 0);
    EXPECT_EQ(Game().GetGold(), 0);
    EXPECT_EQ(Game().GetDropedSoul(), 0);
    EXPECT_EQ(Game().GetRebirthCount(), 1);
    EXPECT_EQ(Game().GetStageBest(), best);

    // The server agrees: it banked what it granted, which the client banked too.
    Game().SetSoul(0);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetSoul(), soul);
    EXPECT_EQ(Game().GetStageCur(), 1);
    EXPECT_EQ(Game().GetRebirthCount(), 1);
}

TEST_F(StageRoad, TenMinutesAwayAdvanceTheStageByTheTimeCappedAtTheBest) {
    ASSERT_NO_FATAL_FAILURE(Control("set_stage", ThisDevice({{"cur", "3"}, {"best", "40"}})));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_EQ(Game().GetStageCur(), 3);
    const auto* rate = _101_global_value::GetItem(101435);
    ASSERT_NE(rate, nullptr);
    // Stages per minute away, rounded half to even, from stage 3 and never past the best.
    const double perMinute =
        static_cast<double>(rate->_value2 * (Game().pAbilityData().GetOfflineStageRate() + 1));
    const int32_t expected = std::min(40, 3 + static_cast<int32_t>(std::nearbyint(10.0 * perMinute)));

    engine::Application::RaisePause();
    driver.RunFrame(600.0f);  // ten minutes in the background
    engine::Application::RaiseResume();
    EXPECT_TRUE(Shown(EUIPanelType::OfflinePlay));
    EXPECT_EQ(Game().GetStageCur(), expected);
    // The stage the lane shows is the new one, played at once.
    EXPECT_EQ(CurrentState(), EGameState::Stage_Play);
    ASSERT_NO_FATAL_FAILURE(SettleAndFlush());
    Game().SetStageCur(0);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetStageCur(), expected);
}

// The jump boost of an equipped weapon's jumping ability, its eighth step passing, takes
// the party from stage 5 to 16: the ten stages skipped pay their gold and soul, and the
// server takes the batch that carries them and keeps what the client shows.
TEST_F(StageRoad, AJumpsSkippedStagesPayReachesTheServerAndIsTaken) {
    ASSERT_NO_FATAL_FAILURE(Control("clear_weapons", ThisDevice()));
    ASSERT_NO_FATAL_FAILURE(Control("grant_ego_weapon", ThisDevice({{"key", "103101"},
                                                                    {"gold_level", "1"},
                                                                    {"skill_level", "1"},
                                                                    {"ability_1", "139001"},
                                                                    {"ability_2", "139004"},
                                                                    {"slot", "0"}})));
    ASSERT_NO_FATAL_FAILURE(Control("grant_ability", ThisDevice({{"key", "139004"}})));
    ASSERT_NO_FATAL_FAILURE(Control("set_stage", ThisDevice({{"cur", "5"}, {"best", "60"}})));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_EQ(Game().GetStageCur(), 5);
    // What the ability's buff gives the account (the client does not build it yet), at the
    // gauge's eighth step, with the roll passing.
    AbilityData& boosts = Game().pAbilityData();
    boosts.SetJump_buffCount(1);
    boosts.SetJump_chance(1.0f);
    boosts.SetJump_Setp(7);
    int64_t skippedGold = 0, skippedSoul = 0;
    for (int32_t s = 6; s <= 15; ++s) {
        skippedGold += static_cast<int64_t>(GameState_Stage_Enter::SkippedStageGold(s));
        skippedSoul += GameState_Stage_Enter::SkippedStageSoul(s);
    }
    ASSERT_GT(skippedGold, 0);
    ASSERT_GT(skippedSoul, 0);
    const int64_t gold = Game().GetGold();
    const int64_t soul = Game().GetDropedSoul();
    const double played = Fight([] { return Game().GetStageCur() != 5; }, 120.0);
    ASSERT_EQ(Game().GetStageCur(), 16) << "after " << played << " s of game time";
    EXPECT_GE(Game().GetGold() - gold, skippedGold);
    EXPECT_GE(Game().GetDropedSoul() - soul, skippedSoul);
    Control("weapon_clock", {{"advance", std::to_string(static_cast<int>(std::ceil(played)) + 1)}});

    ASSERT_NO_FATAL_FAILURE(SettleAndFlush());
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    const int64_t goldNow = Game().GetGold();
    const int64_t soulNow = Game().GetDropedSoul();
    Game().SetStageCur(0);
    Game().SetGold(0);
    Game().SetDropedSoul(0);
    ASSERT_NO_FATAL_FAILURE(Download());
    EXPECT_EQ(Game().GetStageCur(), 16);
    EXPECT_EQ(Game().GetGold(), goldNow);
    EXPECT_EQ(Game().GetDropedSoul(), soulNow);
}

TEST_F(StageRoad, ATreasureBoxOpenedOnTheWayGoesThroughTheFlush) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // The box boost: a box at every stage start, opened as soon as the camera nears it.
    AbilityData& ability = Game().pAbilityData();
    ability.SetTresureBoxChance(1.0f);
    ability.SetBoxAutoGetChance(1.0f);
    ability.SetGoldBoxRate(1.0f);
    int32_t opened = 0;
    const int32_t before = Game().pTresureBoxStage();
    Fight(
        [&] {
            if (Game().pTresureBoxStage() != before) opened = Game().pTresureBoxStage();
            return opened != 0;
        },
        120.0);
    ASSERT_NE(opened, 0) << "no box was opened";
    ASSERT_NO_FATAL_FAILURE(SettleAndFlush());
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
}

}  // namespace
