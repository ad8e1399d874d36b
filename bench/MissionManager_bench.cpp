// One frame of the guide-mission manager with a checker of every class attached, all still
// watching, over 300 normal weapons on the board (the weapon-growth checkers walk them every
// frame and find no ego weapon): the frame with the manager, and the same frame without it.
// Goal: the difference under 20 us.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/scene/SceneObject.h"
#include "quests/MissionData.h"
#include "quests/MissionManager.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_134_guide_mission.h"
#include "tutorial/TutorialData.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace {

using Table_Enums::EQuestType;

constexpr int kWeapons = 300;

void Build() {
    engine::world::Reset();
    for (int32_t i = 0; i < 12; ++i) {
        _102_normal_weapon::Values row{};
        row._key = 102001 + i;
        row._table = 102;
        row._index = i + 1;
        (void)_102_normal_weapon::Add(row);
    }
    // Every mission open from the start, none done: each checker keeps watching.
    for (int32_t key = 1; key <= 27; ++key) {
        _134_guide_mission::Values row{};
        row._key = key;
        row._class_num = key <= 9 ? 1 : key <= 18 ? 2 : key <= 22 ? 3 : 4;
        row._order = key;
        row._condition = 1000;
        row._type = key == 1    ? EQuestType::Class1_Complete
                    : key == 10 ? EQuestType::Class2_Complete
                    : key == 19 ? EQuestType::Class3_Complete
                    : key == 23 ? EQuestType::Class4_Complete
                                : EQuestType::Compose;
        (void)_134_guide_mission::Add(row);
    }
    GameData& game = GameData::Instance();
    game.Init(true);
    game.pSyncData().Init(&game);
    game.pMissionData().Init({}, {}, false, false);
    WeaponData& data = game.pWeaponData();
    // Indexes 0 to 2 only: the index missions wait for a merge.
    for (int n = 0; n < kWeapons; ++n) data.pWeapons().push_back(std::make_shared<WeaponInfo_Normal>(n % 3));
    data.pIsEquipLocks()[1] = true;
    game.pTutorialData()._step_Relic = 0;
}

void RunFrames(benchmark::State& state, bool withManager) {
    Build();
    engine::frame::TestDriver driver;
    if (withManager) engine::SceneObject::Create("Mission")->AddComponent<MissionManager>();
    driver.RunFrames(2);
    for (auto _ : state) driver.RunFrame();
    state.counters["checkers"] = static_cast<double>(
        withManager && MissionManager::Instance()
            ? MissionManager::Instance()->pGbj()->GetComponents<engine::Component>().size()
            : 0);
}

void BM_FrameWithMissionManager(benchmark::State& state) {
    RunFrames(state, true);
}
void BM_FrameWithoutMissionManager(benchmark::State& state) {
    RunFrames(state, false);
}

BENCHMARK(BM_FrameWithMissionManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutMissionManager)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
