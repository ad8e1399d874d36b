// The stage loop run headless on the frame driver at 60 frames a second with the bundled
// content: the six equip slots (a squire and five ego weapons) clearing stage after
// stage through the real entry, play and clear states, waves, drops and the collector.
// "game_x" is the game time simulated per second of CPU, a multiple of real time; the
// goal is at least 3000. "stage" is where the party stood when the run ended.
// The open-ended run lets Google Benchmark pick its length, so on a fast machine it
// mostly measures the party replaying its last stage; the climb runs a fixed 1,000 s of
// game time after the same warm-up, which is the party's climb to its last stage, so its
// figure does not depend on how fast the machine is.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "BundledParty.h"
#include "app/EGameState.h"
#include "battle/BattleManager.h"
#include "battle/BattleRandom.h"
#include "battle/CameraManager.h"
#include "battle/DropItemManager.h"
#include "battle/HeroInfo.h"
#include "battle/HeroManager.h"
#include "battle/HeroPartsChanger.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/MapObjectManager.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/FSMSystem.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "relics/WeaponAbilityManager.h"
#include "stage/GameState_Stage_Enter.h"
#include "stage/GameState_Stage_Finished.h"
#include "stage/GameState_Stage_Play.h"
#include "stage/GameState_Stage_Rebirth.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

using bench_support::Equip;
using bench_support::gAllocations;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Ticks the machine from the frame, as the game scene's root does.
class Host : public engine::Component {
public:
    FSMSystem<EGameState> fsm;

protected:
    void Update() override { fsm.Tick(); }
    void LateUpdate() override { fsm.LateTick(); }
};

// Builds the game scene with the bundled party, enters the stage and runs the warm-up,
// then hands the driver to `measure`.
template <typename Measure>
void RunStageLoop(benchmark::State& state, Measure&& measure) {
    engine::world::Reset();
    engine::log::SetConsoleLevel(engine::log::Level::Exception);
    engine::Device::SetScreenSize(720, 1280);
    SortingLayers::Initialize();
    if (!TableManager::LoadBoot().ok()) {
        state.SkipWithError(TableManager::LoadFailure().c_str());
        return;
    }
    TableManager::SetLanguage(ELanguage::English);
    Status::GetStatics();
    GameData& game = GameData::Instance();
    game.Init(true);
    SoundManager::Instance()->Preload();
    WeaponAbilityManager::Initialize();
    HeroInfo::RegisterTemplate();
    BattleRandom::Seed(1);
    engine::random::Seed(1);

    ResourceManager::Instance();
    UIManager* ui = UIManager::Create();
    engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
    engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>()->Init();
    engine::SceneObject::Create("Map")->AddComponent<Map>();
    engine::SceneObject::Create("HeroPartsChanger")->AddComponent<HeroPartsChanger>();
    engine::SceneObject::Create("HeroManager")->AddComponent<HeroManager>();
    engine::SceneObject::Create("MonsterManager")->AddComponent<MonsterManager>();
    engine::SceneObject::Create("ProjectileManager")->AddComponent<ProjectileManager>();
    engine::SceneObject::Create("MapObjectManager")->AddComponent<MapObjectManager>();
    engine::SceneObject::Create("DropItemManager")->AddComponent<DropItemManager>();
    engine::SceneObject::Create("InGameTextManager")->AddComponent<InGameTextManager>();
    engine::SceneObject::Create("BattleManager")->AddComponent<BattleManager>();
    ui->ShowPanel(EUIPanelType::DropItemCollector);
    ui->ShowPanel(EUIPanelType::HUD);

    Equip(std::make_shared<WeaponInfo_Normal>(TableManager::GetNormalWeapon(0)), 0);
    const int32_t egos[] = {103101, 103201, 103301, 103401, 103102};
    for (int32_t slot = 1; slot < HeroManager::kSlotCount; ++slot)
        Equip(std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(egos[slot - 1]), 0, ECampType::Player,
                                               WeaponInfo_Ego::Bonus{}),
              slot);

    auto* root = engine::SceneObject::Create("Scene_Game");
    Host* host = root->AddComponent<Host>();
    host->fsm.AddState<GameState_Stage_Enter>(root, EGameState::Stage_Enter);
    host->fsm.AddState<GameState_Stage_Play>(root, EGameState::Stage_Play);
    host->fsm.AddState<GameState_Stage_Rebirth>(root, EGameState::Stage_Rebirth);
    host->fsm.AddState<GameState_Stage_Finished>(root, EGameState::Stage_Finished);
    {
        engine::frame::ScopedSystem slow("bench.stage.slow", engine::frame::Phase::SlowUpdate,
                                         [host] { host->fsm.Tick_Slow(); });
        host->fsm.ChangeState(EGameState::Stage_Enter, true, {false, false, false, false, 0.0f});
        engine::frame::TestDriver driver;
        driver.RunFrames(600, kFrame);  // the first stages: every pool has grown

        const int64_t allocsBefore = gAllocations.load();
        const int64_t frames = measure(driver);
        state.counters["allocs_per_frame"] =
            static_cast<double>(gAllocations.load() - allocsBefore) / static_cast<double>(frames);
        state.counters["stage"] = static_cast<double>(game.GetStageCur());
    }
    engine::world::Reset();
}

// Google Benchmark picks the number of game seconds.
void BM_StageLoop_GameTimePerCpuSecond(benchmark::State& state) {
    RunStageLoop(state, [&state](engine::frame::TestDriver& driver) {
        int64_t frames = 0;
        for (auto _ : state) {
            driver.RunFrames(60, kFrame);  // one second of game time
            frames += 60;
        }
        state.counters["game_x"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        return frames;
    });
}
BENCHMARK(BM_StageLoop_GameTimePerCpuSecond)->Unit(benchmark::kMillisecond);

// A fixed 1,000 s of game time: the climb, the same on every machine.
void BM_StageLoop_Climb(benchmark::State& state) {
    constexpr int64_t kSeconds = 1000;
    RunStageLoop(state, [&state](engine::frame::TestDriver& driver) {
        for (auto _ : state) driver.RunFrames(kSeconds * 60, kFrame);
        state.counters["game_x"] = benchmark::Counter(static_cast<double>(state.iterations() * kSeconds),
                                                      benchmark::Counter::kIsRate);
        return state.iterations() * kSeconds * 60;
    });
}
BENCHMARK(BM_StageLoop_Climb)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
