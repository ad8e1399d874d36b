// The co-op run headless on the frame driver at 60 frames a second with the bundled
// content, through the real entry, stage-entry and fight states: the player's six ego
// weapons beside a partner's six. Heroes below half their HP are topped up, so the run
// never ends.
//   - BM_InfinityFrame_12Heroes_30Monsters: one fight frame with 12 heroes and 30 monsters
//     held on the lane (they take no damage); the goal is under 0.5 ms a frame.
//   - BM_InfinityRun_GameTimePerCpuSecond: stage after stage; "game_x" is the game time
//     simulated per second of CPU, a multiple of real time (goal at least 1000), "stage"
//     where the run stood when it ended.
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
#include "battle/Monster.h"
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
#include "modes/infinity/GameState_Infinity_Enter.h"
#include "modes/infinity/GameState_Infinity_Result.h"
#include "modes/infinity/GameState_Infinity_Stage_Enter.h"
#include "modes/infinity/GameState_Infinity_Stage_Play.h"
#include "modes/infinity/InfinityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_138_room_infinite.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"

using bench_support::Equip;
using bench_support::gAllocations;

namespace {

// Both benchmarks start from SetUp, which rebuilds the whole world, fills both parties and returns
// the Host whose state machine runs the mode. Each then registers the slow tick, enters
// Infinity_Enter and plays warm-up frames before its timed loop. Control stays with TestDriver:
// every RunFrame advances the game by kFrame, and Host passes the update and late update on to the
// states. The heroes are topped up between frames, and the counters are read once the loop is
// over. The slow tick holds a raw Host pointer, so its block has to close before the world is
// reset.
constexpr float kFrame = 1.0f / 60.0f;

// Puts the state machine on the scene's frame phases. Only two of its three ticks arrive through
// component hooks; Tick_Slow has none here, so each benchmark must register it for the slow phase
// itself.
class Host : public engine::Component {
public:
    FSMSystem<EGameState> fsm;

protected:
    void Update() override { fsm.Tick(); }
    void LateUpdate() override { fsm.LateTick(); }
};

// Compares twice the HP with the maximum, so a hero at exactly half is left alone: with a maximum
// of 100, 49 goes up to 100 and 50 stays. Empty entries and heroes without a status are skipped,
// and a dead hero is not brought back, which is why this has to run before every frame.
void TopUp(const HeroManager::Heroes& side) {
    for (const auto& hero : side) {
        Status* status = hero ? hero->pStatus() : nullptr;
        if (status && !hero->IsDied() && status->_hp * 2 < status->pHpMax_Cal())
            status->_hp = status->pHpMax_Cal();
    }
}

// Makes a new weapon on each call, so no two slots share one. The table row is passed on
// unchecked: the tables must be loaded and hold the key.
std::shared_ptr<WeaponInfo_Ego> Weapon(int32_t key, ECampType camp) {
    return std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(key), 0, camp, WeaponInfo_Ego::Bonus{});
}

// The game scene's world for the run, with both parties; false when the tables do not load.
Host* SetUp(benchmark::State& state) {
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count, and both benchmarks share one process, so each set-up begins by dropping
    // what the last one left.
    engine::world::Reset();
    engine::log::SetConsoleLevel(engine::log::Level::Exception);
    engine::Device::SetScreenSize(720, 1280);
    SortingLayers::Initialize();
    // Must come before the weapons below, which are built from table rows. On failure the
    // benchmark is marked as skipped with the load error, and the null return tells the caller
    // that there is no host.
    if (!TableManager::LoadBoot().ok()) {
        state.SkipWithError(TableManager::LoadFailure().c_str());
        return nullptr;
    }
    TableManager::SetLanguage(ELanguage::English);
    Status::GetStatics();
    GameData& game = GameData::Instance();
    game.Init(true);
    SoundManager::Instance()->Preload();
    WeaponAbilityManager::Initialize();
    HeroInfo::RegisterTemplate();
    // Two separate generators are in use, and both need a fixed seed for each set-up to start from
    // the same numbers.
    BattleRandom::Seed(1);
    engine::random::Seed(1);

    ResourceManager::Instance();
    UIManager::Create();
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

    // Each key list needs at least HeroManager::kSlotCount entries, since both loops below index
    // it up to that count.
    const int32_t mine[] = {103101, 103103, 103201, 103203, 103301, 103401};
    for (int32_t slot = 0; slot < HeroManager::kSlotCount; ++slot)
        Equip(Weapon(mine[slot], ECampType::Player), slot);
    // The partner's weapons do not go through Equip. They carry their own equip indices, counted
    // up from kStartEquipIndex, and reach the mode through the infinity data, so the partner has
    // to be stored there before a benchmark enters the first state.
    auto partner = std::make_shared<InfinityPartnerInfo>();
    const int32_t theirs[] = {103102, 103104, 103202, 103204, 103302, 103402};
    for (int32_t i = 0; i < HeroManager::kSlotCount; ++i) {
        auto weapon = Weapon(theirs[i], ECampType::InfinityPartner);
        weapon->pEquipIndex(InfinityPartnerInfo::kStartEquipIndex + i);
        partner->_weapons.push_back(weapon);
    }
    game.pInfinityData()._partner = partner;

    // All four states sit on the same object as the host. None is entered here; the caller does
    // that once its slow tick is registered.
    auto* root = engine::SceneObject::Create("Scene_Game");
    Host* host = root->AddComponent<Host>();
    host->fsm.AddState<GameState_Infinity_Enter>(root, EGameState::Infinity_Enter);
    host->fsm.AddState<GameState_Infinity_Stage_Enter>(root, EGameState::Infinity_Stage_Enter);
    host->fsm.AddState<GameState_Infinity_Stage_Play>(root, EGameState::Infinity_Stage_Play);
    host->fsm.AddState<GameState_Infinity_Result>(root, EGameState::Infinity_Result);
    return host;
}

void BM_InfinityFrame_12Heroes_30Monsters(benchmark::State& state) {
    // Thirty monsters that stay: the first stage's two groups at fifteen each, topped up.
    Host* host = SetUp(state);
    _138_room_infinite::Values* row = _138_room_infinite::GetItem(1);
    if (!host || !row) return;
    // The row points into the table itself, so the edits below change what the stage states read.
    // The copy is written back after the fight to keep them from outlasting this benchmark.
    const _138_room_infinite::Values saved = *row;
    row->_mon_count = {15, 15};
    row->_boss = 0;
    {
        // Lives as long as the enclosing block, which ends before the world reset, so the lambda
        // never runs with a host that is gone.
        engine::frame::ScopedSystem slow("bench.infinity.slow", engine::frame::Phase::SlowUpdate,
                                         [host] { host->fsm.Tick_Slow(); });
        host->fsm.ChangeState(EGameState::Infinity_Enter, true, {});
        HeroManager* heroes = HeroManager::Instance();
        MonsterManager* monsters = MonsterManager::Instance();
        engine::frame::TestDriver driver;
        // The monster list is read anew each frame, so one that appeared during the last frame
        // gets its flag before the next one runs. Setting the flag once after entry would miss
        // later arrivals.
        auto frame = [&] {
            TopUp(heroes->pPlayers());
            TopUp(heroes->pInfinityPartners());
            // The hits still resolve; none of them takes a monster off the lane.
            for (Monster* m : monsters->pMonsters())
                if (m) m->pIsNoDamage(true);
            driver.RunFrame(kFrame);
        };
        // Entry and ten seconds of fight: the parties have met.
        for (int i = 0; i < 700; ++i) frame();

        // Read after the 700 warm-up frames, about 11.7 seconds of game time, so loading and
        // spawning do not count towards the allocations per frame.
        const int64_t allocsBefore = gAllocations.load();
        // One iteration is one frame, which makes the reported time the cost of a frame, top-up
        // and flagging included.
        for (auto _ : state) frame();
        const auto frames = static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - allocsBefore) / frames;
        // Sampled once after the last frame: these two show whether the intended load of 12 and 30
        // was still standing at the end, not an average.
        state.counters["heroes"] = static_cast<double>(heroes->pHeros().size());
        state.counters["monsters"] = static_cast<double>(monsters->pMonsters().size());
    }
    *row = saved;
    engine::world::Reset();
}
// In microseconds the goal of 0.5 ms reads as 500.
BENCHMARK(BM_InfinityFrame_12Heroes_30Monsters)->Unit(benchmark::kMicrosecond);

void BM_InfinityRun_GameTimePerCpuSecond(benchmark::State& state) {
    Host* host = SetUp(state);
    if (!host) return;
    {
        engine::frame::ScopedSystem slow("bench.infinity.slow", engine::frame::Phase::SlowUpdate,
                                         [host] { host->fsm.Tick_Slow(); });
        host->fsm.ChangeState(EGameState::Infinity_Enter, true, {});
        HeroManager* heroes = HeroManager::Instance();
        engine::frame::TestDriver driver;
        // Sixty frames of 1/60 second make one second of game time. The game_x counter relies on
        // this: change the count and an iteration no longer equals a second.
        auto second = [&] {
            for (int i = 0; i < 60; ++i) {
                TopUp(heroes->pPlayers());
                TopUp(heroes->pInfinityPartners());
                driver.RunFrame(kFrame);
            }
        };
        for (int i = 0; i < 10; ++i) second();  // the entry and the first stages

        const int64_t allocsBefore = gAllocations.load();
        int64_t frames = 0;
        for (auto _ : state) {
            second();
            frames += 60;
        }
        // A rate counter is divided by the CPU time of the loop. As one iteration is one game
        // second, 50 iterations in 0.04 seconds of CPU give 1250.
        state.counters["game_x"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["allocs_per_frame"] =
            static_cast<double>(gAllocations.load() - allocsBefore) / static_cast<double>(frames);
        // Depends on how many iterations the library chose, so it tells how deep into the run the
        // timing reached and is not a measure of speed.
        state.counters["stage"] = static_cast<double>(GameData::Instance().pInfinityData().GetPlayStage());
    }
    engine::world::Reset();
}
BENCHMARK(BM_InfinityRun_GameTimePerCpuSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
