// Six heroes of the bundled content play stages 1 to 5 in a row through the real states,
// as the game scene runs them after login: entry, play, clear, entry, ...
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "StageFixture.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"

namespace {

using stage_test::StageLoopEar;
using stage_test::StageLoopWorld;
using EType = ObserverSystem::EType;

class StageLoopRun : public StageLoopWorld {};

TEST_F(StageLoopRun, SixHeroesClearStagesOneToFiveInARow) {
    // The seeded run takes about 11.5 s, fades included; the bound leaves room for tuning.
    constexpr double kBoundSeconds = 60.0;
    EquipParty();
    AtStage(1, 1);
    Game().SetGold(0);
    StageLoopEar ear({EType::OnChangeStage, EType::OnStartStage, EType::OnEndStage});
    EnterStage();
    ASSERT_EQ(Current(), EGameState::Stage_Play);
    const double start = engine::Time::time();
    while (!(Game().GetStageCur() == 6 && Current() == EGameState::Stage_Play) &&
           engine::Time::time() - start < kBoundSeconds)
        RunFrames(1);
    const double took = engine::Time::time() - start;
    std::cout << "[ stage loop ] stages 1 to 5 cleared in " << took << " s of game time" << std::endl;
    RecordProperty("game_seconds", std::to_string(took));

    ASSERT_EQ(Game().GetStageCur(), 6) << "after " << took << " s";
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 1}, {1, 2}, {2, 3},
                                                               {3, 4}, {4, 5}, {5, 6}};
    EXPECT_EQ(ear.changes, expected);
    EXPECT_EQ(ear.Count(EType::OnStartStage), 6);
    EXPECT_EQ(ear.Count(EType::OnEndStage), 5);
    EXPECT_EQ(Game().GetStageBest(), 6);
    for (const auto& e : engine::services::Analytics::Events()) {
        if (e.name != "level_end") continue;
        for (const auto& p : e.params) {
            if (p.name != "success") continue;
            EXPECT_EQ(std::get<std::string>(p.value), "true");
        }
    }
    // The kills paid gold on the way, and the stages went to the sync batch.
    EXPECT_GT(Game().GetGold(), 0);
    int32_t stages = 0;
    for (const auto& info : Game().pSyncData().pSyncInfos()) stages += info._addStage;
    EXPECT_EQ(stages, 5);
}

}  // namespace
