// The stage loop run headless on the frame driver at 60 frames a second with the bundled
// content: the six equip slots (a squire and five ego weapons) clearing stage after
// stage through the real entry, play and clear states, waves, drops and the collector.
// "game_x" is the game time simulated per second of CPU, a multiple of real time; the
// goal is at least 1000. "stage" is where the party stood when the run ended.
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

void BM_StageLoop_GameTimePerCpuSecond(benchmark::State& state) {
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
        int64_t frames = 0;
        for (auto _ : state) {
            driver.RunFrames(60, kFrame);  // one second of game time
            frames += 60;
        }
        state.counters["game_x"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["allocs_per_frame"] =
            static_cast<double>(gAllocations.load() - allocsBefore) / static_cast<double>(frames);
        state.counters["stage"] = static_cast<double>(game.GetStageCur());
    }
    engine::world::Reset();
}
BENCHMARK(BM_StageLoop_GameTimePerCpuSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
