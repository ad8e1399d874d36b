// The monster manager with the bundled stages: timed waves in rows of five and their
// cap, the portal with its rewards, the maze's box, monsters and boss, the mine block
// and the infinity rooms, and the questions the modes ask.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "MonsterFixture.h"
#include "tables/_101_global_value.h"
#include "tables/_105_stage.h"

namespace monster_test {
namespace {

// Adds to the battle world the helpers for starting a stage, registering a stage with fixed group
// sizes and reading monster positions as slots of the spawn grid. Waves are counted through the
// inherited log, and time moves only when a test calls RunFor, so right after StartStage a test
// sees just what the broadcast itself spawned.
class MonsterWaves : public MonsterWorld {
protected:
    // The stage and the gold go into GameData before the broadcast, because the first wave spawns
    // inside it: log.waves is already 1 when this returns, and those monsters already carry the
    // gold as their reward.
    void StartStage(int32_t stage, int64_t gold = 7) {
        GameData::Instance().SetStageCur(stage);
        GameData::Instance().SetMonsterGold(gold);
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnStartStage());
    }
    // A stage of the test's own after the bundled ones.
    static int32_t AddStage(uint8_t regen, std::array<uint8_t, 3> counts) {
        // Minimum and maximum share one array, so the group sizes are not random and the tests can
        // expect exact totals.
        _105_stage::Values row{};
        row._key = 9001;
        row._regen_time = regen;
        row._mon = {104001, 104002, 104003};
        row._mon_count_min = counts;
        row._mon_count_max = counts;
        EXPECT_TRUE(_105_stage::Add(row).ok());
        return row._key;
    }
    float Step() const { return _101_global_value::GetItem(101045)->_value2; }
    // The x offsets from the portal of every listed monster, rounded to the step's grid.
    std::map<int, int> OffsetCounts() {
        // Offsets are floats, so the quotient lands only near a whole number; rounding makes
        // monsters of one column share a key. Columns without monsters have no entry, so at()
        // throws for them while count() gives 0.
        std::map<int, int> counts;
        const float x0 = MakeLane()->pPortalX();
        for (Monster* m : Monsters()->pMonsters())
            ++counts[static_cast<int>(std::lround((m->pPos().x - x0) / Step()))];
        return counts;
    }
};

TEST_F(MonsterWaves, StageOneSendsAWaveAtOnceAndTheNextAfterItsRegenTime) {
    StartStage(1);
    const auto* row = _105_stage::GetItem(1);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->_regen_time, 10);
    EXPECT_DOUBLE_EQ(Monsters()->pMaxSpawnTime(), 10.0);
    EXPECT_EQ(log.waves, 1);
    // The wave's size is drawn at random, so the later checks compare against this count instead
    // of a fixed total.
    const size_t first = Monsters()->pMonsters().size();
    EXPECT_GE(first, 5u);  // 3..5 of the first group, 2..4 of the second
    EXPECT_LE(first, 9u);
    for (Monster* m : Monsters()->pMonsters()) {
        const int32_t key = m->pTableInfo()->_key;
        EXPECT_TRUE(key == 104001 || key == 104002) << key;
        EXPECT_EQ(m->pStatus()->_hp, key == 104001 ? 60 : 90) << "level 0 on stage 1";
        EXPECT_EQ(m->pDirection(), -1);
        ASSERT_EQ(m->pRewards().size(), 1u);
        EXPECT_EQ(m->pRewards()[0]._itemType, static_cast<int32_t>(EItemType::Gold));
        EXPECT_EQ(m->pRewards()[0]._count, 7);
        EXPECT_TRUE(m->pRewards()[0]._isAddAsset);
        EXPECT_GE(m->pPos().z, MakeLane()->pBottom());
        EXPECT_LE(m->pPos().z, MakeLane()->pTop());
    }
    // Rows of five: offsets 0, 1, 2, 3, 4 steps, then 0 again.
    const auto offsets = OffsetCounts();
    // With at most nine monsters a second row can start but never fill, so no column holds more
    // than two. A wave of 7 gives columns 0 and 1 two monsters and columns 2 to 4 one each.
    EXPECT_EQ(offsets.at(0), first > 5 ? 2 : 1);
    for (const auto& [step, n] : offsets) {
        EXPECT_GE(step, 0);
        EXPECT_LE(step, 4);
        EXPECT_LE(n, 2);
    }
    // The list stands by depth, deepest first.
    const auto& list = Monsters()->pMonsters();
    for (size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1]->pPos().z, list[i]->pPos().z);

    // 9.9 s stops just short of the 10 s period, and the next 0.2 s crosses it at 10.1 s. Nothing
    // kills the first wave meanwhile, so the list must have grown.
    RunFor(9.9f);
    EXPECT_EQ(log.waves, 1);
    RunFor(0.2f);
    EXPECT_EQ(log.waves, 2);
    EXPECT_GT(Monsters()->pMonsters().size(), first);

    // The timer runs on game time: a paused game sends no waves.
    engine::Time::SetTimeScale(0);
    RunFor(30.0f);
    EXPECT_EQ(log.waves, 2);
    engine::Time::SetTimeScale(2);
    // 5.1 real seconds at double speed are 10.2 game seconds, enough for one more period but not
    // for two.
    RunFor(5.1f);
    EXPECT_EQ(log.waves, 3) << "twice as fast at double speed";
}

TEST_F(MonsterWaves, AWaveStopsAddingGroupsOnceTheLanePassesThirtyButAlwaysBringsItsFirst) {
    const int32_t stage = AddStage(0, {5, 5, 5});
    // These are spawned one by one, outside any wave, so they fill the lane without raising
    // log.waves. The wave that follows finds 29, adds its first group to reach 34, and stops there
    // because 34 is over thirty.
    for (int i = 0; i < 29; ++i) ASSERT_NE(At(104001, 6.0f), nullptr);
    StartStage(stage);
    EXPECT_EQ(Monsters()->pMonsters().size(), 34u) << "the first group spawns whole, the rest are skipped";
    // A regen time of 0 still leaves a period; past the cap every wave still brings its
    // first group whole, and only that one: 40 on the lane, then 45.
    EXPECT_DOUBLE_EQ(Monsters()->pMaxSpawnTime(), MonsterManager::kMinSpawnTime);
    for (int i = 0; i < 6; ++i) ASSERT_NE(At(104001, 6.0f), nullptr);
    ASSERT_EQ(Monsters()->pMonsters().size(), 40u);
    const int waves = log.waves;
    // The two runs bracket the shortest period: no wave after 0.5 s, exactly one after 1.1 s.
    RunFor(0.5f);
    EXPECT_EQ(Monsters()->pMonsters().size(), 40u);
    RunFor(0.6f);
    EXPECT_EQ(log.waves, waves + 1);
    EXPECT_EQ(Monsters()->pMonsters().size(), 45u);

    // Below the cap the groups go on until the count passes it.
    Monsters()->DespawnAll();
    ASSERT_TRUE(Monsters()->pMonsters().empty());
    for (int i = 0; i < 20; ++i) At(104001, 6.0f);
    // Called directly, so the timer plays no part. The count goes 20, 25, 30, and at exactly 30
    // the third group still spawns, giving 35: the cap skips a group only when the count is above
    // thirty, not when it equals it.
    Monsters()->Spawn_Stage_Group();
    EXPECT_EQ(Monsters()->pMonsters().size(), 35u);
}

TEST_F(MonsterWaves, TheStageEndStopsTheWavesAndLeavesTheMonsters) {
    StartStage(1);
    const size_t n = Monsters()->pMonsters().size();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnEndStage());
    EXPECT_EQ(Monsters()->pStageInfo(), nullptr);
    // 25 s would cover two regen periods of stage 1, so a timer left running would show up in
    // log.waves.
    RunFor(25.0f);
    EXPECT_EQ(log.waves, 1);
    EXPECT_EQ(Monsters()->pMonsters().size(), n);

    // A failed lookup logs an error and sends no wave, neither at once nor later; the count stays
    // at the 1 from the stage that did start.
    StartStage(123456);  // no such stage
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "_105_stage not found(key = 123456)"));
    RunFor(25.0f);
    EXPECT_EQ(log.waves, 1);
}

TEST_F(MonsterWaves, ThePortalStandsInFrontWithItsGoldAndSoul) {
    StartStage(10, 7);
    Monsters()->Spawn_Portal(ETeamType::Enemy, 5000, 20, -1);
    // The list is ordered deepest first and the portal stands at the lane's top edge, the largest
    // z a wave monster may have, which is why it is expected at the front.
    Monster* portal = Monsters()->pMonsters().front();
    ASSERT_TRUE(portal->IsPortal());
    EXPECT_FLOAT_EQ(portal->pPos().x, MakeLane()->pPortalX());
    EXPECT_FLOAT_EQ(portal->pPos().z, MakeLane()->pTop());
    EXPECT_EQ(portal->pStatus()->_hp, 5000);
    EXPECT_EQ(MakeLane()->pPortals().size(), 1u);
    ASSERT_EQ(portal->pRewards().size(), 2u);
    const float goldRate = _101_global_value::GetItem(101029)->_value2;
    // The cast drops the fraction, so the gold is rounded down after the multiplication, not
    // before.
    EXPECT_EQ(portal->pRewards()[0]._count, static_cast<int64_t>(7.0 * goldRate));
    // Bundled terms: (10^2 / 20 + 5) / 1.
    EXPECT_EQ(portal->pRewards()[1]._itemType, static_cast<int32_t>(EItemType::Soul));
    EXPECT_EQ(portal->pRewards()[1]._count, 10);
}

// Needs no fixture, since PortalSoul is static and works on its arguments alone.
TEST(MonsterPortalSoul, DivisorsAreGuardedAndHugePowersSaturate) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // For stage 3 the power term is 9 / 20, which is less than one and is dropped, leaving the 5.
    // A zero under the power removes that term, so stage 10 also gives 5, while a zero as the
    // final divisor makes the whole result 0. The last two rows reach 10^60, far beyond 64 bits,
    // and must stop at the maximum, even when another maximum is added on top.
    struct Case {
        int32_t stage;
        int64_t e, d, a, r, soul;
    } const cases[] = {
        {3, 2, 20, 5, 1, 5},
        {10, 2, 20, 5, 1, 10},
        {10, 2, 20, 5, 2, 5},
        {10, 2, 0, 5, 1, 5},
        {10, 2, 20, 5, 0, 0},
        {1000000, 10, 1, 0, 1, kMax},
        {1000000, 10, 1, kMax, 1, kMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonsterManager::PortalSoul(c.stage, c.e, c.d, c.a, c.r), c.soul) << c.stage << " " << c.d;
}

TEST_F(MonsterWaves, TheMazeStandsItsMonstersInRowsFromTheBoxWithTheBossAfterThem) {
    MakeLane()->Init_Maze();
    // Kept relative to the portal; adding pPortalX() back gives the box's x, the first column of
    // the rows.
    const float start = MakeLane()->pMazeBoxX() - MakeLane()->pPortalX();
    Monster* box = Monsters()->Spawn_MazeBox({static_cast<int32_t>(EItemType::Relic), 3, 999});
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->pRewards().size(), 1u);
    EXPECT_EQ(box->pRewards()[0]._count, 1) << "a relic counts one";
    EXPECT_FALSE(box->pRewards()[0]._isAddAsset);

    struct Case {
        std::array<int32_t, 3> counts;
        // The boss takes the slot after the last monster, which is the total modulo five: 4 + 3 =
        // 7 gives column 2, 5 + 5 = 10 wraps to column 0, and a single monster gives column 1.
        int bossStep;  // in steps after the start
    } const cases[] = {{{4, 3, 0}, 2}, {{5, 5, 0}, 0}, {{1, 0, 0}, 1}};
    for (const auto& c : cases) {
        // Clears the box and the previous case's boss, so the count below holds only this case's
        // monsters plus one, and GetBoss() cannot return an older boss.
        Monsters()->DespawnAll();
        _118_contents_maze_stage::Values row{};
        row._monlv = 11;
        row._mon = {104001, 104002, 0};
        row._mon_count = c.counts;
        row._boss = 104106;
        // Three rewards go in and two come out: the None entry is left out, gold keeps its 500,
        // and the relic's 77 becomes 1. All of them go to the boss, and the other monsters get
        // nothing.
        const std::vector<MazeData::RewardInfo> rewards = {{static_cast<int32_t>(EItemType::Gold), 0, 500},
                                                           {static_cast<int32_t>(EItemType::None), 0, 9},
                                                           {static_cast<int32_t>(EItemType::Relic), 2, 77}};
        Monsters()->Spawn_MazeMonsters(&row, rewards);
        Monster* boss = Monsters()->GetBoss();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(Monsters()->pMonsters().size(), static_cast<size_t>(c.counts[0] + c.counts[1] + 1));
        EXPECT_NEAR(boss->pPos().x, MakeLane()->pPortalX() + start + c.bossStep * Step(), 1e-4);
        ASSERT_EQ(boss->pRewards().size(), 2u);
        EXPECT_EQ(boss->pRewards()[0]._count, 500);
        EXPECT_EQ(boss->pRewards()[1]._count, 1);
        for (Monster* m : Monsters()->pMonsters()) {
            if (m == boss) continue;
            EXPECT_TRUE(m->pRewards().empty());
            EXPECT_EQ(m->pStatus()->_hp, tables::EnemyHpAt(*m->pTableInfo(), 10)) << "level _monlv - 1";
        }
    }
}

TEST_F(MonsterWaves, InfinityRoomsPutTheBossHalfAStepPastTheStart) {
    MakeLane()->Init_Infinity();
    const float start = MakeLane()->pInfinityX() - MakeLane()->pPortalX();
    _138_room_infinite::Values row{};
    row._monlv = 1;
    row._mon = {104001, 104002};
    // The second group has a count of 0 and adds nobody, so six monsters and the boss make the
    // seven expected below.
    row._mon_count = {6, 0};
    row._boss = 104101;
    Monsters()->Spawn_InfinityMonsters(&row);
    ASSERT_EQ(Monsters()->pMonsters().size(), 7u);
    Monster* boss = Monsters()->GetBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_NEAR(boss->pPos().x, MakeLane()->pPortalX() + start + 0.5f, 1e-4);
    for (Monster* m : Monsters()->pMonsters()) EXPECT_TRUE(m->pRewards().empty());
    // Offsets are measured from the portal, so the room's first column has the key start / Step()
    // rather than 0. Only its presence is checked, not how many stand there.
    const auto offsets = OffsetCounts();
    EXPECT_EQ(offsets.count(static_cast<int>(std::lround(start / Step()))), 1u);
}

TEST_F(MonsterWaves, ALaterMineBlockPopsInAndStandsInFront) {
    // An ordinary monster is listed first, so finding the mine at the front shows that it was
    // placed ahead of it and not merely spawned alone.
    At(104001, 6.0f);
    Monsters()->Spawn_Mine(104901, 0, 5000, 5000, {5, 0, 0.2f}, false);
    Monster* mine = Monsters()->pMonsters().front();
    ASSERT_TRUE(mine->pIsMine());
    EXPECT_EQ(mine->pDirection(), 1);
    EXPECT_FLOAT_EQ(mine->pTransMinePivot()->localScale().x, 0.5f);
    // The pivot grows from half size, is past full size at 0.2 s and has settled at 1 by 0.4 s, so
    // the middle check catches the overshoot.
    RunFor(0.2f);
    EXPECT_GT(mine->pTransMinePivot()->localScale().x, 1.0f);
    RunFor(0.2f);
    EXPECT_NEAR(mine->pTransMinePivot()->localScale().x, 1.0f, 1e-4);
}

TEST_F(MonsterWaves, QueriesSeeDeadMonstersUntilTheyLeave) {
    // True for an empty list as well, so the answer alone does not tell a lane whose monsters all
    // died from one where none has spawned yet.
    EXPECT_TRUE(Monsters()->IsAllDie()) << "an empty list";
    EXPECT_EQ(Monsters()->GetBoss(), nullptr);
    Monster* boss = At(104101, 6.0f, true);
    At(104001, 5.0f);
    EXPECT_FALSE(Monsters()->IsAllDie());
    // Death and removal are separate steps: the monsters count as dead at once but stay listed
    // until their endings have played. Until then GetBoss() still returns the dead boss, so a
    // non-null result does not mean a living one.
    Monsters()->DoDieAll();
    EXPECT_TRUE(Monsters()->IsAllDie());
    EXPECT_EQ(Monsters()->GetBoss(), boss) << "dead, still listed";
    RunFor(6.0f);
    EXPECT_TRUE(Monsters()->pMonsters().empty()) << "the endings despawned them";
    EXPECT_EQ(Monsters()->GetBoss(), nullptr);
}

}  // namespace
}  // namespace monster_test
