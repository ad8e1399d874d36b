// A maze stage fought headless on the frame driver at 60 frames a second with the bundled
// content: the real stage set-up and play states, the first stage of the first maze with
// its monsters and the maze box held back until they fall, the in-maze screen shown. One
// iteration is one stage from its set-up to its ending; the party is kept at full
// HP so that every stage is won. "game_x" is the game time simulated
// per second of CPU, a multiple of real time; the goal is at least 1000. "won" is the share
// of stages that ended with an empty lane.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "AllocationCounter.h"
#include "BundledParty.h"
#include "app/EGameState.h"
#include "battle/BattleManager.h"
#include "battle/BattleRandom.h"
#include "battle/CameraManager.h"
#include "battle/DropItemManager.h"
#include "battle/Hero.h"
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
#include "modes/maze/GameState_Maze_Stage_Enter.h"
#include "modes/maze/GameState_Maze_Stage_Play.h"
#include "modes/maze/MazeData.h"
#include "modes/maze/UIPanel_Maze.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"
#include "weapons/model/WeaponManager.h"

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

// Where a stage's ending would report to the server: here it only marks the end.
class Ended : public FSMState<EGameState> {
public:
    void Enter(const FSMParams&) override { ++count; }
    int64_t count = 0;
};

// The bundled party falls to the maze's monsters: kept at full HP, it lasts
// until the lane is empty and the box broken.
void TopUp(const HeroManager::Heroes& side) {
    for (const auto& hero : side) {
        Status* status = hero ? hero->pStatus() : nullptr;
        if (status && status->_hp > 0) status->_hp = status->pHpMax_Cal();
    }
}

void BM_MazeStage_GameTimePerCpuSecond(benchmark::State& state) {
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
    MazeData& maze = game.pMazeData();
    maze.Init();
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

    Equip(std::make_shared<WeaponInfo_Normal>(TableManager::GetNormalWeapon(0)), 0);
    const int32_t egos[] = {103101, 103201, 103301, 103401, 103102};
    for (int32_t slot = 1; slot < HeroManager::kSlotCount; ++slot) {
        auto ego = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(egos[slot - 1]), 0,
                                                    ECampType::Player, WeaponInfo_Ego::Bonus{});
        // Gold levels do not count in the maze: the soul levels carry the party.
        ego->SetLevelSoul(500);
        ego->SetReinforce(20);
        Equip(ego, slot);
    }

    WeaponManager::RefreshAll(false);
    // Maze 1 at its first stage, the rewards as a seeded roll would give them.
    if (maze.pItems().empty()) {
        state.SkipWithError("no maze in the bundled tables");
        return;
    }
    std::shared_ptr<MazeItemInfo> item = maze.pItems().front();
    item->_stageIndex = 0;
    if (!maze.SetStage(item.get(), {{{8, 1, 0}, {9, 2, 10}, {10, 3, 20}, {11, 1, 1}}})) {
        state.SkipWithError("the first maze has no first stage");
        return;
    }
    item->_stage->_rewardIndex = 1;
    if (auto* panel = dynamic_cast<UIPanel_Maze_Stage*>(ui->ShowPanel(EUIPanelType::Maze_Stage))) {
        panel->Init(item);
        panel->OnWaitingEnterStage();
    }

    auto* root = engine::SceneObject::Create("Scene_Game");
    Host* host = root->AddComponent<Host>();
    host->fsm.AddState<GameState_Maze_Stage_Enter>(root, EGameState::Maze_Stage_Enter);
    host->fsm.AddState<GameState_Maze_Stage_Play>(root, EGameState::Maze_Stage_Play);
    Ended* won = host->fsm.AddState<Ended>(root, EGameState::Maze_Stage_Success);
    Ended* lost = host->fsm.AddState<Ended>(root, EGameState::Maze_Stage_Fail);
    {
        engine::frame::ScopedSystem slow("bench.maze.slow", engine::frame::Phase::SlowUpdate,
                                         [host] { host->fsm.Tick_Slow(); });
        engine::frame::TestDriver driver;
        auto stage = [&] {
            const int64_t ended = won->count + lost->count;
            host->fsm.ChangeState(EGameState::Maze_Stage_Enter, true, {item});
            int64_t frames = 0;
            // A stage lasts its time limit at most, plus its set-up.
            while (won->count + lost->count == ended && frames < 60 * 120) {
                TopUp(HeroManager::Instance()->pPlayers());
                driver.RunFrame(kFrame);
                ++frames;
            }
            return frames;
        };
        stage();  // the first stage: every pool has grown

        const int64_t allocsBefore = gAllocations.load();
        const int64_t wonBefore = won->count, endedBefore = won->count + lost->count;
        int64_t frames = 0;
        double cpu = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            frames += stage();
            cpu += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const auto stages = static_cast<double>(won->count + lost->count - endedBefore);
        state.counters["game_x"] = cpu > 0 ? static_cast<double>(frames) * kFrame / cpu : 0;
        state.counters["game_s_per_stage"] = stages > 0 ? static_cast<double>(frames) * kFrame / stages : 0;
        state.counters["won"] = stages > 0 ? static_cast<double>(won->count - wonBefore) / stages : 0;
        state.counters["allocs_per_frame"] =
            frames > 0 ? static_cast<double>(gAllocations.load() - allocsBefore) / static_cast<double>(frames)
                       : 0;
    }
    engine::world::Reset();
}
BENCHMARK(BM_MazeStage_GameTimePerCpuSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
