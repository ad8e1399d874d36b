// The stage entry: closing a run, the advance and its limits, the skipped stages' pay, the
// stage events, the jump boost's steps, and the guards on tables and global values.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "battle/Monster.h"
#include "core/BuildSettings.h"
#include "engine/platform/Analytics.h"
#include "progression/AbilityData.h"
#include "progression/ExhibitionData.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "stage/UICom_StageClear_Jumping.h"
#include "stage/UIPanel_StageClear.h"
#include "stage/UIPanel_StageJump.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "tables/_101_global_value.h"
#include "tables/_105_stage.h"

namespace {

using stage_test::StageLoopEar;
using stage_test::StageLoopWorld;
using EType = ObserverSystem::EType;
using EEffect = UICom_StageClear_Jumping::EEffectType;

class StageLoopEnter : public StageLoopWorld {
protected:
    AbilityData& Boosts() { return Game().pAbilityData(); }
    // The batch that collects what is still to be sent. It keeps adding up within a test, so loops
    // over several clears compare differences.
    SyncInfo& Batch() { return *Game().pSyncData().GetLastSyncInfo(); }
    UIPanel_StageClear* ClearPanel() {
        return dynamic_cast<UIPanel_StageClear*>(ui->FindPanel(EUIPanelType::StageClear));
    }
    UIPanel_StageJump* JumpPanel() {
        return dynamic_cast<UIPanel_StageJump*>(ui->FindPanel(EUIPanelType::StageJump));
    }
    static void SetGlobal(int32_t key, int64_t value) { _101_global_value::GetItem(key)->_value1 = value; }
    // Counts events, not amounts. The name is compared before the value is read as a string,
    // because std::get throws when a parameter holds another type.
    int64_t EarnEvents(const std::string& currency) {
        int64_t n = 0;
        for (const auto& e : engine::services::Analytics::Events()) {
            if (e.name != "earn_virtual_currency") continue;
            for (const auto& p : e.params)
                if (p.name == "virtual_currency_name" && std::get<std::string>(p.value) == currency) ++n;
        }
        return n;
    }
};

// Checks an order that the end state cannot show: the kills have to come before the panel, so each
// death looks at whether the panel is up at that moment.
TEST_F(StageLoopEnter, AClearKillsTheMonstersStillAliveBeforeTheClearPanelShows) {
    EquipParty();
    AtStage(3, 3);
    EnterStage();
    ASSERT_EQ(Current(), EGameState::Stage_Play);
    RunFrames(30);
    std::vector<Monster*> alive;
    for (Monster* m : monsters->pMonsters())
        if (!m->IsDied()) alive.push_back(m);
    ASSERT_GE(alive.size(), 2u) << "the first wave and the portal stand";

    struct DeathEar : ObserverSystem::Listener {
        UIManager* ui = nullptr;
        int died = 0, diedUnderPanel = 0;
        void OnEvent(const ObserverSystem::Msg::Base&) override {
            ++died;
            if (ui->IsShowPanel(EUIPanelType::StageClear)) ++diedUnderPanel;
        }
    } ear;
    ear.ui = ui;
    ObserverSystem::Handler::RegListner(&ear, EType::OnCharacterDie);
    EnterAfterClear();
    // This ear has no destructor that unregisters it, so it is taken off by hand before it leaves
    // the scope.
    ObserverSystem::Handler::RemoveListner(&ear);

    EXPECT_GE(ear.died, static_cast<int>(alive.size()));
    EXPECT_EQ(ear.diedUnderPanel, 0);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::StageClear));
    EXPECT_EQ(Game().GetStageCur(), 4);
}

TEST_F(StageLoopEnter, WithoutJumpChancesAClearAdvancesOneStageAndPaysNoSkippedStage) {
    AtStage(5, 10);
    // Kept to show that a plain step pays nothing: only stages jumped over do, and here there are
    // none.
    const int64_t gold = Game().GetGold(), soul = Game().GetDropedSoul();
    StageLoopEar ear({EType::OnChangeStage, EType::OnStartStage});
    EnterAfterClear(42.7f);

    EXPECT_EQ(Game().GetStageCur(), 6);
    EXPECT_EQ(Game().GetStageBest(), 10);
    EXPECT_EQ(Game().GetGold(), gold);
    EXPECT_EQ(Game().GetDropedSoul(), soul);
    EXPECT_EQ(Batch()._addStage, 1);
    EXPECT_EQ(Batch()._addGold, 0);
    EXPECT_EQ(Batch()._addDropedSoul, 0);
    EXPECT_EQ(EarnEvents("Gold"), 0);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::StageJump));
    ASSERT_EQ(ear.changes.size(), 1u);
    EXPECT_EQ(ear.changes[0], std::make_pair(5, 6));
    EXPECT_EQ(ear.heard.back(), EType::OnStartStage) << "the stage starts after its number is settled";
    EXPECT_EQ(Current(), EGameState::Stage_Play);
    EXPECT_EQ(ClearPanel()->_textTitle->text(), "STAGE 5") << "the stage that was cleared";
    // 42.7 s is cut, not rounded, to 42.
    EXPECT_EQ(ClearPanel()->_textClearTime->text(), "Clear time 00 : 42");
    // Integer division: 36 / 10 gives 3, so the kill gold is 13.
    EXPECT_EQ(Game().GetMonsterGold(), (6 * 6) / 10 + 10) << "the kill gold of the new stage";
    ASSERT_EQ(lane->pPortals().size(), 1u);
}

// The landing is the smallest of three ends: current + 17, the best stage but at least one step
// on, and 1000. From 5 that is 22 with best 100 and 10 with best 10; from 990 it is 1000, not
// 1007.
TEST_F(StageLoopEnter, JumpsStopAtTheBestAndTheLastStage) {
    struct Case {
        int32_t cur, best;
        int32_t landed;
    };
    // Every roll succeeds: 11 + 5 + 1 = 17 stages rolled, 16 announced.
    const Case cases[] = {
        {5, 100, 22},       // room for the whole roll
        {5, 10, 10},        // shrinks to best - current
        {10, 10, 11},       // at the best stage: one step
        {12, 10, 13},       // past the best (a rebirth lowered nothing): still one step
        {990, 1000, 1000},  // the last stage caps the roll
        {999, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.cur << " with best " << c.best);
        Boosts().SetStageJumpChances(1.0f, 1.0f, 1.0f);
        AtStage(c.cur, c.best);
        const int64_t addBefore = Batch()._addStage;
        EnterAfterClear();
        EXPECT_EQ(Game().GetStageCur(), c.landed);
        EXPECT_EQ(Game().GetStageBest(), std::max(c.best, c.landed));
        EXPECT_EQ(Batch()._addStage - addBefore, c.landed - c.cur);
        ASSERT_TRUE(ui->IsShowPanel(EUIPanelType::StageJump));
        // The panel tells the rolled bonus of 16 even where the limits leave a single step.
        EXPECT_EQ(JumpPanel()->_text->text(), "STAGE JUMP + <color=#fff600>16</color>");
        // Hidden again, or the next case would find this one's panel.
        ui->HidePanel(EUIPanelType::StageJump, true);
    }
}

TEST_F(StageLoopEnter, TheLastStagesClearFinishesWithoutAFadeOrAnAdvance) {
    AtStage(1000, 1000);
    StageLoopEar ear({EType::OnChangeStage, EType::OnStartStage});
    // The fade is asked for, yet the state has changed by the time the call returns, with no frame
    // run.
    EnterAfterClear(10.0f, /*fade=*/true);
    EXPECT_EQ(Current(), EGameState::Stage_Finished) << "at once, inside the entry";
    EXPECT_TRUE(Game().pIsStageFinish());
    EXPECT_EQ(Game().GetStageCur(), 1000);
    EXPECT_TRUE(ear.heard.empty());
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::AllStageClear));
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::StageClear)) << "the clear itself is still announced";

    // Once finished, any later entry goes there again.
    EnterStage({false, false, false, true, 0.0f});
    // The third flag was false, so it takes no new clear to end up here.
    EXPECT_EQ(Current(), EGameState::Stage_Finished);
}

// OnChangeStage is sent with 7 before and 7 after, so the message alone does not mean an advance;
// a listener has to compare the two numbers.
TEST_F(StageLoopEnter, AnEntryWithoutAClearKeepsTheStageAndStillAnnouncesIt) {
    AtStage(7, 9);
    StageLoopEar ear({EType::OnChangeStage, EType::OnStartStage});
    EnterStage({false, true, false, true, 12.0f});
    EXPECT_EQ(Game().GetStageCur(), 7);
    ASSERT_EQ(ear.changes.size(), 1u);
    EXPECT_EQ(ear.changes[0], std::make_pair(7, 7));
    EXPECT_EQ(ear.Count(EType::OnStartStage), 1);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::StageClear));
    EXPECT_EQ(Batch()._addStage, 0);
    EXPECT_EQ(Current(), EGameState::Stage_Play);
}

// Steps 0 to 6 only count up, whatever the chance. Step 7 is the eighth clear: it rolls, and
// whether it succeeds or not the step returns to 0. Success lands at 20 + 11 = 31, failure at 21.
TEST_F(StageLoopEnter, TheJumpBoostCountsEightClearsAndTheEighthRolls) {
    struct Case {
        int32_t step;  // as stored
        float chance;
        int32_t shownStep;
        EEffect effect;
        int32_t stepAfter;
        int32_t advance;
    };
    const Case cases[] = {
        {0, 1.0f, 0, EEffect::Normal, 1, 1},
        {3, 1.0f, 3, EEffect::Normal, 4, 1},
        {6, 1.0f, 6, EEffect::Normal, 7, 1},
        {7, 1.0f, 7, EEffect::Success, 0, 11},
        {7, 0.0f, 7, EEffect::Failed, 0, 1},
        // Saved or server steps outside the eight marbles are brought back inside.
        {12, 1.0f, 7, EEffect::Success, 0, 11},
        {-3, 1.0f, 0, EEffect::Normal, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " chance " << c.chance);
        AtStage(20, 100);
        Boosts().SetJump_buffCount(1);
        Boosts().SetJump_Setp(c.step);
        Boosts().SetJump_chance(c.chance);
        EnterAfterClear();
        UICom_StageClear_Jumping* gauge = ClearPanel()->_jumping.Get();
        ASSERT_TRUE(gauge->gameObject()->activeSelf());
        // The gauge shows the step as it was before the clear, after limiting: a stored 12 shows
        // 7, and a stored 3 shows 3 while 4 is saved.
        EXPECT_EQ(gauge->_step, c.shownStep);
        EXPECT_EQ(gauge->_effectType, c.effect);
        EXPECT_EQ(Boosts().GetJump_step(), c.stepAfter);
        EXPECT_EQ(Game().GetStageCur(), 20 + c.advance);
    }
    // Without the boost the gauge stays hidden and the step is left alone.
    Boosts().SetJump_buffCount(0);
    Boosts().SetJump_Setp(3);
    EnterAfterClear();
    EXPECT_FALSE(ClearPanel()->_jumping->gameObject()->activeSelf());
    EXPECT_EQ(Boosts().GetJump_step(), 3);
}

// The sums below run over stages 11 to 15; the stage landed on pays nothing. Soul divides in
// integers: for stage 15, 225 / 20 = 11, + 5 = 16, x 1.5 = 24. Gold keeps the fraction until the
// end: for stage 11, 10 + 12.1 = 22.1, x 2 x 5.2 = 229.84, cut to 229, where an integer division
// would give 228. Together that is 98 soul and 1406 gold.
TEST_F(StageLoopEnter, SkippedStagesPayGoldAndSoulByTheFormulaIntoTheSyncBatch) {
    // A jump of 6 from stage 10 skips 11 to 15 and lands on 16.
    Boosts().SetStageJumpChances(0.0f, 1.0f, 0.0f);
    // A get rate is added to 1: 0.5 pays soul 1.5 times and 1.0 pays gold twice.
    Boosts().SetSoulGetRate(0.5f);
    Boosts().SetGoldGetRate(1.0f);
    Boosts().SetTresureBoxChance(0.5f);
    Boosts().SetGoldBoxJackpotChance(0.2f);
    Boosts().SetGoldBoxRate(10.0f);
    AtStage(10, 100);
    Game().SetGold(1000);
    Game().SetDropedSoul(0);
    EnterAfterClear();
    ASSERT_EQ(Game().GetStageCur(), 16);

    // Soul: s*s / 20 + 5 per stage (11, 12, 13, 14, 16), times 1.5 truncated.
    const int64_t soul = 16 + 18 + 19 + 21 + 24;
    // Gold: (10 + s*s / 10) * 2 * box, box = 0.1 + 0.5 * (0.1 * 0.2 + 1) * 10 = 5.2 (in the
    // tables' single-precision values), truncated per stage.
    const int64_t gold = 229 + 253 + 279 + 307 + 338;
    EXPECT_EQ(Game().GetDropedSoul(), soul);
    EXPECT_EQ(Game().GetGold(), 1000 + gold);
    EXPECT_EQ(Batch()._addDropedSoul, soul);
    EXPECT_EQ(Batch()._addGold, gold);
    EXPECT_EQ(Batch()._addStage, 6);
    EXPECT_EQ(EarnEvents("Gold"), 5);
    EXPECT_EQ(EarnEvents("DropedSoul"), 5);
}

TEST_F(StageLoopEnter, AMilestoneOfTheBestStageIsReportedOnceWhenItIsFirstReached) {
    // The tokens come from the build settings and may be absent, so they are asserted before being
    // dereferenced.
    const auto token50 = BuildSettings::Text(GameState_Stage_Enter::MilestoneSetting(50));
    const auto token100 = BuildSettings::Text(GameState_Stage_Enter::MilestoneSetting(100));
    ASSERT_TRUE(token50 && token100);
    auto count = [](const std::string& token) {
        int n = 0;
        for (const auto& e : engine::services::Attribution::Events()) n += e == token;
        return n;
    };
    AtStage(49, 49);
    EnterAfterClear();
    EXPECT_EQ(count(*token50), 1);
    // Replaying below the best (after a rebirth) and clearing stage 50 again sends nothing.
    AtStage(49, 50);
    // From 49 to 50, then from 50 to 51: the first clear reaches 50 again and the second leaves
    // it, while the best was 50 already.
    EnterAfterClear();
    EnterAfterClear();
    EXPECT_EQ(count(*token50), 1);
    // Jumps stop at the best stage, so the best crosses a milestone one clear at a time.
    Boosts().SetStageJumpChances(0.0f, 0.0f, 1.0f);
    // Best and current are both 99, so even a successful roll makes one step and lands exactly on
    // 100.
    AtStage(99, 99);
    EnterAfterClear();
    EXPECT_EQ(count(*token100), 1);
    for (int32_t m = 50; m <= 1000; m += 50)
        EXPECT_TRUE(BuildSettings::Text(GameState_Stage_Enter::MilestoneSetting(m))) << m;
}

// The entry reports no clear, so the correction belongs to the entry itself. It has to come before
// the stage table is read, or the lookup of row 1200 would be logged as an error.
TEST_F(StageLoopEnter, AStageBeyondTheTablesLastRowIsBroughtBackToTheLastStage) {
    AtStage(1200, 1200);
    EnterStage();
    EXPECT_EQ(Game().GetStageCur(), 1000);
    EXPECT_EQ(Current(), EGameState::Stage_Play);
    EXPECT_EQ(lane->pPortals().size(), 1u);
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, "_105_stage"));
}

TEST_F(StageLoopEnter, APortalMonsterMissingFromTheEnemyTableIsPassedOver) {
    _105_stage::Values* row = _105_stage::GetItem(7);
    const int32_t known = row->_mon[0];
    // One kind that exists, one 0 and one key the enemy table lacks: the portal's health must come
    // from the first alone.
    row->_mon = {known, 0, 999999};
    AtStage(7, 7);
    EnterStage();
    ASSERT_EQ(lane->pPortals().size(), 1u);
    Monster* portal = lane->pPortals()[0];
    const auto* enemy = _104_enemy::GetItem(known);
    // The stage counts from 1 and the level from 0, so stage 7 gives level 6.
    const int64_t level = 6;
    EXPECT_EQ(portal->pStatus()->pHpMax_Cal(),
              (enemy->_hp_ratio * level + enemy->_hp) * _101_global_value::GetItem(101044)->_value1);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "_104_enemy not found(key = 999999)"));

    // With no known kind at all the portal stands with nothing: one strike ends it.
    row->_mon = {999998, 999999, 0};
    EnterStage();
    ASSERT_EQ(lane->pPortals().size(), 1u);
    EXPECT_EQ(lane->pPortals()[0]->pStatus()->pHpMax_Cal(), 0);
    EXPECT_EQ(Current(), EGameState::Stage_Play);
}

// The request comes 10 frames, a sixth of a second, into the fade. Leaving at once would lose the
// clear, since the stage is still 8; the entry therefore holds the request until it has advanced.
// Half a second later, stage 9 and a batch of 1 show that the clear was booked.
TEST_F(StageLoopEnter, AModeAskedForDuringTheFadeOutIsEnteredAfterTheClearIsBooked) {
    AtStage(8, 20);
    EnterAfterClear(20.0f, /*fade=*/true);
    ASSERT_EQ(Current(), EGameState::Stage_Enter);
    RunFrames(10);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnterMine());
    EXPECT_EQ(Current(), EGameState::Stage_Enter) << "the entry is not abandoned";
    EXPECT_EQ(Game().GetStageCur(), 8);
    RunFor(0.5);
    EXPECT_EQ(Current(), EGameState::Mine_Enter);
    EXPECT_EQ(Game().GetStageCur(), 9);
    EXPECT_EQ(Batch()._addStage, 1);
}

TEST_F(StageLoopEnter, ModeEventsChangeToTheirEntriesOnceTheEntryHasEnded) {
    struct Case {
        EType type;
        EGameState state;
    };
    const Case cases[] = {{EType::DoEnterMine, EGameState::Mine_Enter},
                          {EType::DoEnter_PVP_NormalLeague, EGameState::PVP_Enter},
                          {EType::DoEnter_PVP_KnockoutStage, EGameState::PVP_Enter},
                          {EType::DoEnter_PVP_Championship, EGameState::PVP_Enter},
                          {EType::DoEnter_Infinity, EGameState::Infinity_Enter},
                          {EType::DoEnterMaze, EGameState::Maze_Enter}};
    // From the second round on, the stage is entered from the mode the last round ended in. The
    // fade keeps the entry going, so the message arrives while Stage_Enter is still current.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        AtStage(4, 4);
        EnterStage({true, true, false, true, 0.0f});
        // Each message is a type of its own and cannot be made from the enum value, hence the
        // switch; the default branch stands for DoEnterMaze.
        switch (c.type) {
            case EType::DoEnterMine:
                ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnterMine());
                break;
            case EType::DoEnter_PVP_NormalLeague:
                ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnter_PVP_NormalLeague());
                break;
            case EType::DoEnter_PVP_KnockoutStage:
                ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnter_PVP_KnockoutStage());
                break;
            case EType::DoEnter_PVP_Championship:
                ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnter_PVP_Championship());
                break;
            case EType::DoEnter_Infinity:
                ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnter_Infinity());
                break;
            default:
                ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoEnterMaze(nullptr));
                break;
        }
        RunFor(0.6);
        EXPECT_EQ(Current(), c.state);
    }
}

TEST_F(StageLoopEnter, ZeroDivisorsGiveZeroAndHugePowersSaturate) {
    Boosts().SetTresureBoxChance(0);  // no treasure-box share in the skipped gold
    // These three keys are divisors in the formulas. At 0 the divided term becomes 0 instead of
    // failing, which leaves the base of 10 in the kill gold.
    SetGlobal(101035, 0);
    SetGlobal(101079, 0);
    SetGlobal(101653, 0);
    EXPECT_EQ(GameState_Stage_Enter::MonsterGold(30), 10) << "the power term drops out";
    EXPECT_EQ(GameState_Stage_Enter::SkippedStageSoul(30), 0);
    EXPECT_DOUBLE_EQ(GameState_Stage_Enter::SkippedStageGold(30), 10.0 * static_cast<double>(0.1f));
    SetGlobal(101654, 0);
    // This key divides the whole sum, so the base goes too.
    EXPECT_EQ(GameState_Stage_Enter::MonsterGold(30), 0);

    SetGlobal(101035, 10);
    SetGlobal(101654, 1);
    // An exponent of 1000 takes the power far past 64 bits, so it stops at the largest int64.
    // Divided by 10, plus 10, it is about 9.2e17, above 2^53, so the trip through double changes
    // its last digits; the expected value takes the same trip.
    SetGlobal(101034, 1000);
    // The last division is taken in double.
    EXPECT_EQ(GameState_Stage_Enter::MonsterGold(30),
              static_cast<int64_t>(static_cast<double>(std::numeric_limits<int64_t>::max() / 10 + 10)));
    // A jump over such stages pays the most gold there is, without wrapping.
    Boosts().SetStageJumpChances(0.0f, 1.0f, 0.0f);
    Boosts().SetTresureBoxChance(1.0f);
    Boosts().SetGoldBoxRate(1.0f);
    // The jump skips 31 to 35, whose gold is more than int64 can hold; adding it to the 5 in hand
    // stops at the maximum.
    AtStage(30, 100);
    Game().SetGold(5);
    EnterAfterClear();
    EXPECT_EQ(Game().GetStageCur(), 36);
    EXPECT_EQ(Game().GetGold(), std::numeric_limits<int64_t>::max());
}

}  // namespace

namespace {

// Two kinds of progress are told apart: counters such as 127016 go up by 1 for a clear, while best
// values such as 127028 are set to the stage reached, here 50.
TEST_F(StageLoopEnter, TheAdvanceReachesQuestsMissionsExhibitionsAndAnalytics) {
    QuestData& quests = Game().pQuestData();
    quests.Init({}, {{127004, 0, false}}, {}, {{127016, 0, 0}, {127028, 0, 3}, {127029, 0, 1}});
    MissionData& missions = Game().pMissionData();
    AtStage(49, 49);
    EnterAfterClear();
    ASSERT_EQ(Game().GetStageCur(), 50);

    auto achievement = [&](int32_t key) {
        for (const auto& a : quests.pAchievements())
            if (a->_tableInfo->_key == key) return a->_progress;
        // -1 marks a key that was not found, which none of the expected values equals.
        return -1;
    };
    EXPECT_EQ(quests.GetRepeatQuests(Table_Enums::EQuestGroup::Daily)->at(0)->_progress, 1);
    EXPECT_EQ(achievement(127016), 1) << "stages cleared";
    EXPECT_EQ(achievement(127028), 50) << "raised to the best stage";
    EXPECT_EQ(achievement(127029), Game().GetAccountLevel());
    EXPECT_EQ(missions.pDicHardItem().at(140015)->_progress, 50);
    EXPECT_EQ(missions.pDicHardItem().at(140003)->_progress, 1);
    const ExhibitionData& shows = Game().pExhibitionData();
    EXPECT_TRUE(shows.GetExhibition(1)->_isDiscover) << "opens at stage 50";
    EXPECT_FALSE(shows.GetExhibition(2)->_isDiscover);

    // An entry without a clear changes none of them and never lowers a best value.
    missions.SetHardMissionProgress(Table_Enums::EQuestType::Stage_Best, 10);
    EnterStage();
    EXPECT_EQ(missions.pDicHardItem().at(140015)->_progress, 50);
    EXPECT_EQ(missions.pDicHardItem().at(140003)->_progress, 1);
    EXPECT_EQ(achievement(127016), 1);

    // The stage's analytics: the level reached and the start of the next level.
    int levelUps = 0, levelStarts = 0;
    for (const auto& e : engine::services::Analytics::Events()) {
        levelUps += e.name == "level_up";
        levelStarts += e.name == "level_start";
    }
    // The second entry had no clear, so it adds a start but no level reached.
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(levelStarts, 2);
}

}  // namespace
