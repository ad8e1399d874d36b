// The maze state from the bundled tables: its stage lists, the refill with one ticket a
// tick at most, the run timer on game time, the full-ticket time, the lock and clear
// rules, stage names and the stage built from a roll.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/frame/Time.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "fixtures/CleanWorld.h"
#include "modes/maze/MazeData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_117_contents_maze.h"
#include "tables/_118_contents_maze_stage.h"

namespace {

using Table_Enums::EItemType;
using Table_Enums::EOption_Grade;

// Gives each test a maze state built afresh from the bundled tables, without a server. Tests act
// on the one MazeData held by GameData and compare it with values read straight from the tables,
// so a change in table data moves both sides together.
class MazeDataTest : public testing_support::CleanWorld {
protected:
    // The tables and texts are loaded before GameData is initialised, because the maze state takes
    // its tickets, limits and stage lists from them. An ASSERT inside a helper leaves only that
    // helper; the wrapper makes SetUp stop as well.
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        testing_support::LoadBuiltTexts();
        GameData::Instance().Init(true);
    }
    static MazeData& Maze() { return GameData::Instance().pMazeData(); }
    // A server state of `ticket` of `max` with `left` seconds of a `period` to go.
    static void Tickets(int32_t ticket, int32_t max, double left, double period) {
        // The remaining seconds are not part of the record filled here, so they are set after Init
        // and replace whatever countdown it left behind. The period is cut to whole seconds.
        MazeData::Record r;
        r.ticket = ticket;
        r.ticket_max = max;
        r.ticket_refresh_time_cycle = static_cast<int32_t>(period);
        Maze().Init(r, 0);
        Maze().pTicketRefreshTime(left);
    }
};

TEST_F(MazeDataTest, InitTakesTheTablesStageListsAndDefaults) {
    MazeData& m = Maze();
    // One table value serves as the starting count, the minimum and the maximum, so a new state
    // begins full.
    const int64_t base = _101_global_value::Value1(101121);
    EXPECT_EQ(m.pTicket(), base);
    EXPECT_EQ(m.pTicketMin(), base);
    EXPECT_EQ(m.pTicketMax(), base);
    EXPECT_DOUBLE_EQ(m.pTicketRefreshTimeMax(), static_cast<double>(_101_global_value::Value1(101120)));
    EXPECT_DOUBLE_EQ(m.pPlayTime_Max(), static_cast<double>(_101_global_value::Value1(101128)));
    EXPECT_EQ(m.pClearItemKey(), 0);
    EXPECT_FALSE(m.pIsPlay());

    // Every stage row sits in its maze's list, in file order; each maze has one reward
    // entry per stage.
    size_t stages = 0;
    for (const auto& [key, rows] : m.pMazeStageInfos()) {
        // Restarting at 0 for each maze demands keys above 0 that strictly rise within a list,
        // which also rules out duplicates.
        int32_t lastKey = 0;
        for (const auto* row : rows) {
            EXPECT_EQ(row->_base, key);
            EXPECT_GT(row->_key, lastKey) << "file order";
            lastKey = row->_key;
        }
        stages += rows.size();
    }
    // With the checks on base and order above, an equal total means that no stage row was dropped
    // or listed twice.
    EXPECT_EQ(stages, _118_contents_maze_stage::_list().size());
    ASSERT_EQ(m.pItems().size(), _117_contents_maze::_list().size());
    for (const auto& item : m.pItems()) {
        // The id stays at -1 until a server roll supplies one.
        EXPECT_EQ(item->_serverID, -1);
        EXPECT_EQ(item->_rewards.size(), m.pMazeStageInfos().at(item->_tableInfo->_key).size());
    }
}

TEST_F(MazeDataTest, TheRefillAddsOneTicketATickAndCarriesTheOvershoot) {
    MazeData& m = Maze();
    // 0.1 - 0.25 leaves -0.15, and adding the period of 600 gives 599.85.
    Tickets(3, 5, 0.1, 600);
    m.Tick_Slow(0.25);
    EXPECT_EQ(m.pTicket(), 4);
    EXPECT_NEAR(m.pTicketRefreshTime(), 599.85, 1e-9);

    // A tick longer than the period adds one ticket; the remainder comes one tick later.
    Tickets(3, 5, 10, 600);
    // 10 - 1300 = -1290, plus one period is -690. The countdown stays negative, so the next tick
    // pays out again however short it is.
    m.Tick_Slow(1300);
    EXPECT_EQ(m.pTicket(), 4);
    EXPECT_DOUBLE_EQ(m.pTicketRefreshTime(), -690);
    m.Tick_Slow(0.25);
    EXPECT_EQ(m.pTicket(), 5);
    m.Tick_Slow(1000);
    EXPECT_EQ(m.pTicket(), 5) << "the countdown stands still at the maximum";

    // Exactly at 0 is not yet a ticket.
    Tickets(3, 5, 0.25, 600);
    // 0.25 is exact in binary, so the countdown lands on 0 precisely and the test really meets the
    // boundary.
    m.Tick_Slow(0.25);
    EXPECT_EQ(m.pTicket(), 3);
}

TEST_F(MazeDataTest, TheFullTicketTime) {
    const struct {
        int32_t ticket, max;
        // Below the maximum the result is the time left plus one period for each further missing
        // ticket: 2 of 5 gives 1200 + 2 * 1800 = 4800. At or above the maximum these rows expect
        // 0.
        double left, period, full;
    } cases[] = {{3, 5, 10, 600, 610}, {2, 5, 1200, 1800, 4800}, {6, 5, 10, 600, 0}, {5, 5, 600, 600, 0}};
    for (const auto& c : cases) {
        Tickets(c.ticket, c.max, c.left, c.period);
        EXPECT_DOUBLE_EQ(Maze().GetRemainTimeFullTicket(), c.full) << c.ticket << " of " << c.max;
    }
    Tickets(5, 5, 300, 600);
    // The same sum would give 300 - 600 = -300 here, so a caller has to read any value of zero or
    // less as full.
    EXPECT_LE(Maze().GetRemainTimeFullTicket(), 0) << "at the maximum";
}

TEST_F(MazeDataTest, TheRunTimerFollowsGameSpeedAndStopsAtTheLimit) {
    MazeData& m = Maze();
    m.Tick_Slow(0.25);
    EXPECT_DOUBLE_EQ(m.pPlayTime_Cur(), 0) << "idle";
    m.OnStartPlay();
    // Game time is the tick multiplied by the scale: 0.25 * 2 = 0.5.
    engine::Time::SetTimeScale(2);
    m.Tick_Slow(0.25);
    EXPECT_DOUBLE_EQ(m.pPlayTime_Cur(), 0.5);
    engine::Time::SetTimeScale(0);
    m.Tick_Slow(0.25);
    EXPECT_DOUBLE_EQ(m.pPlayTime_Cur(), 0.5) << "paused";
    // The scale is global. At 0 the huge tick below would add nothing, so it goes back to 1 before
    // the limit is tested.
    engine::Time::SetTimeScale(1);
    m.Tick_Slow(1e6);
    EXPECT_DOUBLE_EQ(m.pPlayTime_Cur(), m.pPlayTime_Max());
    m.OnStopPlay();
    m.Tick_Slow(1);
    EXPECT_DOUBLE_EQ(m.pPlayTime_Cur(), m.pPlayTime_Max()) << "kept for the result";
    m.OnStartPlay();
    EXPECT_DOUBLE_EQ(m.pPlayTime_Cur(), 0);
}

TEST_F(MazeDataTest, LockClearAndStageNames) {
    MazeData& m = Maze();
    ASSERT_GE(m.pItems().size(), 2u);
    const auto& first = *m.pItems()[0];
    const auto& second = *m.pItems()[1];
    // The key names the last cleared maze: mazes up to it are clear, the one after it is open, and
    // later ones are locked. With 0 just the first is open.
    m.pClearItemKey(0);
    EXPECT_FALSE(m.IsLock(first));
    EXPECT_FALSE(m.IsClear(first));
    EXPECT_TRUE(m.IsLock(second));
    m.pClearItemKey(1);
    EXPECT_TRUE(m.IsClear(first));
    EXPECT_FALSE(m.IsLock(second));
    EXPECT_FALSE(m.IsClear(second));

    const auto& stages = m.pMazeStageInfos().at(1);
    EXPECT_EQ(m.GetStageName(1, 0), TableManager::GetString(stages[0]->_name));
    // Stage indices start at 0, so the list's size is the first one past the end. A bad index or
    // an unknown maze yields an empty name.
    EXPECT_EQ(m.GetStageName(1, static_cast<int32_t>(stages.size())), "");
    EXPECT_EQ(m.GetStageName(1, -1), "");
    EXPECT_EQ(m.GetStageName(99, 0), "");
}

TEST_F(MazeDataTest, SetStageBuildsTheRolledStageOnlyWhereItFits) {
    MazeData& m = Maze();
    const auto item = m.pItems()[0];
    std::array<MazeData::RewardInfo, 4> rolled{};
    // Slot 3 becomes {11, 1, 30}, the values checked below.
    for (int32_t i = 0; i < 4; ++i) rolled[i] = {8 + i, 1 + i % 3, 10 * i};
    // SetStage takes the stage from the item's own index, so this has to be set before the call; 2
    // picks the third row.
    item->_stageIndex = 2;
    ASSERT_TRUE(m.SetStage(item.get(), rolled));
    ASSERT_NE(item->_stage, nullptr);
    EXPECT_EQ(item->_stage->_tableInfo, m.pMazeStageInfos().at(1)[2]);
    EXPECT_EQ(item->_stage->_rewardIndex, 0);
    EXPECT_EQ(item->_stage->_rewards[3]._itemType, 11);
    EXPECT_EQ(item->_stage->_rewards[3]._parameter, 30);

    // A copy of the shared pointer keeps the built stage alive, so the comparison notices a
    // replacement as well as a reset.
    const auto before = item->_stage;
    for (int32_t index : {-1, static_cast<int32_t>(m.pMazeStageInfos().at(1).size())}) {
        item->_stageIndex = index;
        EXPECT_FALSE(m.SetStage(item.get(), rolled)) << index;
        EXPECT_EQ(item->_stage, before) << "nothing built";
    }
    EXPECT_FALSE(m.SetStage(nullptr, rolled));
}

}  // namespace
