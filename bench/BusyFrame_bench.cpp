// The busiest frames of a stage fight with the bundled content, in a battle state's frame
// order at 60 frames a second:
//  - BusyFrame: the player's six heroes against 36 monsters, with 20 projectiles, 200 drops
//    and 70 floating texts in flight, every count and spawn rate times the bench's factor
//    k (its argument: 1, 2, 4, 8). The scene is held in that state: fighters are topped
//    up, and what dies, lands or fades is replaced before each frame (part of the measure,
//    as the fight itself spawns them).
//  - ClearBurst: the frame in which 35·k monsters die at once, with their drops and endings
//    starting; each iteration sets a fresh lane up outside the measure.
// "allocs_per_frame" counts the allocations of the measured frames. The goals: under
// 0.15 ms per frame at 1, at most ten times that at 8, allocations growing at most
// linearly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BundledParty.h"
#include "battle/BattleManager.h"
#include "battle/BattleRandom.h"
#include "battle/Buff_AB.h"
#include "battle/CameraManager.h"
#include "battle/DropItem.h"
#include "battle/DropItemManager.h"
#include "battle/Hero.h"
#include "battle/HeroInfo.h"
#include "battle/HeroManager.h"
#include "battle/HeroPartsChanger.h"
#include "battle/InGameTextManager.h"
#include "battle/IngameText.h"
#include "battle/Map.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/ProjectileManager.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/ResourceManager.h"
#include "core/TimeScaler.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneObject.h"
#include "progression/AbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_105_stage.h"
#include "tables/_106_skill.h"
#include "tables/_139_ability.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

using bench_support::EgoWithRevival;
using bench_support::Equip;
using bench_support::gAllocations;

namespace {

using Table_Enums::EItemType;
using Table_Enums::EJobType;

constexpr float kFrame = 1.0f / 60.0f;
constexpr size_t kMonsters = 36;
constexpr size_t kProjectiles = 20;
constexpr size_t kDrops = 200;
constexpr size_t kTexts = 70;
constexpr size_t kBurst = 35;
constexpr size_t kShotsPerFrame = 2;
constexpr size_t kDropsPerFrame = 3;
constexpr size_t kTextsPerFrame = 4;
// Stage monsters strong enough that a hit rarely fells one between two top-ups.
constexpr int32_t kMonsterLevel = 60;
constexpr int32_t kMonsterKeys[2] = {104001, 104002};
constexpr int32_t kArrowSkill = 106003;  // the wizard's attack: a projectile

void Full(Character* c) {
    Status* status = c ? c->pStatus() : nullptr;
    if (status) status->_hp = status->pHpMax_Cal();
}

// A stage lane with the party, the managers of a battle state ticked in its frame order,
// and the collector up.
class StageScene {
public:
    bool Build(benchmark::State& state) {
        k = static_cast<size_t>(std::max<int64_t>(1, state.range(0)));
        engine::world::Reset();
        engine::log::SetConsoleLevel(engine::log::Level::Exception);  // missing art is not the point
        SortingLayers::Initialize();
        if (!TableManager::LoadBoot().ok()) {
            state.SkipWithError(TableManager::LoadFailure().c_str());
            return false;
        }
        Status::GetStatics();
        GameData& game = GameData::Instance();
        game.Init(true);
        game.SetContentType(EContentType::Stage);
        game.pAbilityData().SetActiveGameAutoSkill(true);
        game.SetStageCur(1);
        game.SetMonsterGold(12);
        WeaponAbilityManager::Initialize();
        HeroInfo::RegisterTemplate();
        engine::Device::SetScreenSize(720, 1280);
        lane = engine::SceneObject::Create("Map")->AddComponent<Map>();
        lane->Init(_105_stage::GetItem(1), false);
        ResourceManager::Instance();
        camera = engine::SceneObject::Create("CameraManager")->AddComponent<CameraManager>();
        camera->Init();
        engine::SceneObject::Create("TimeScaler")->AddComponent<TimeScaler>();
        engine::SceneObject::Create("HeroPartsChanger")->AddComponent<HeroPartsChanger>();
        heroes = engine::SceneObject::Create("HeroManager")->AddComponent<HeroManager>();
        battle = engine::SceneObject::Create("BattleManager")->AddComponent<BattleManager>();
        monsters = engine::SceneObject::Create("MonsterManager")->AddComponent<MonsterManager>();
        projectiles = engine::SceneObject::Create("ProjectileManager")->AddComponent<ProjectileManager>();
        texts = engine::SceneObject::Create("InGameTextManager")->AddComponent<InGameTextManager>();
        collector = dynamic_cast<UIPanel_DropItemCollector*>(
            UIManager::Create()->ShowPanel(EUIPanelType::DropItemCollector));
        drops = engine::SceneObject::Create("DropItemManager")->AddComponent<DropItemManager>();
        if (!_104_enemy::GetItem(kMonsterKeys[0]) || !collector) {
            state.SkipWithError("the bundled stage content is missing");
            return false;
        }

        BattleRandom::Seed(1);
        engine::random::Seed(1);
        Equip(std::make_shared<WeaponInfo_Normal>(TableManager::GetNormalWeapon(0)), 0);
        const int32_t mine[] = {103101, 103201, 103301, 103401, 103102};
        for (int32_t slot = 1; slot < HeroManager::kSlotCount; ++slot)
            Equip(EgoWithRevival(mine[slot - 1], ECampType::Player), slot);
        heroes->SpawnPlayers(false);
        for (const auto& ref : heroes->pPlayers()) {
            ref->ApplyPos();
            ref->ChangeStateToIdle();
            if (ref->pJobType() == EJobType::Wizard) wizard = ref.Get();
        }
        monsters->Spawn_Portal(ETeamType::Enemy, 1'000'000'000'000, 0, -1);
        heroes->pAutoSkillRemainTime_Ally(0);
        InitOncePerFightFlags();
        WeaponAbilityManager::Apply_Abuff_OnStageStart();
        lane->RefreshSortingLayerAndOrder();
        battle->ClearSkillInfo();

        // A shot of the wizard's attack, fired from where it stands.
        shot._tableInfo = _106_skill::GetItem(kArrowSkill);
        shot._levelInfo = TableManager::GetSkillLevel(kArrowSkill, 0);
        if (!wizard || !shot._tableInfo || !shot._tableInfo->_projectile) {
            state.SkipWithError("the wizard's projectile attack is missing");
            return false;
        }

        using engine::frame::Phase;
        using engine::frame::ScopedSystem;
        _tick = std::make_unique<ScopedSystem>("bench.busy.tick", Phase::BeforeUpdate, [this] {
            GameData::Instance().Tick();
            heroes->Tick();
            monsters->Tick();
            projectiles->Tick();
        });
        _slow = std::make_unique<ScopedSystem>("bench.busy.slow", Phase::SlowUpdate, [this] {
            GameData::Instance().Tick_Slow();
            heroes->Tick_Slow();
            monsters->Tick_Slow();
        });
        _late = std::make_unique<ScopedSystem>("bench.busy.late", Phase::AfterLateUpdate, [this] {
            heroes->LateTick();
            monsters->LateTick();
            projectiles->LateTick();
            battle->LateTick();
            camera->FollowHero();
        });
        return true;
    }

    ~StageScene() {
        _tick.reset();
        _slow.reset();
        _late.reset();
        engine::world::Reset();
    }

    size_t LiveMonsters() const {
        size_t n = 0;
        for (Monster* m : monsters->pMonsters()) n += !m->IsPortal() && !m->IsDied() ? 1 : 0;
        return n;
    }
    Monster* SpawnMonster(int32_t level) {
        const size_t i = _spawned++;
        Monster* m = monsters->Spawn(kMonsterKeys[i % 2], level, false, 0.3f * static_cast<float>(i % 6));
        if (m) m->AddReward(EItemType::Gold, GameData::Instance().GetMonsterGold(), true);
        return m;
    }
    size_t LiveTexts() const {
        int32_t n = 0;
        for (auto type : {IngameText::EType::Ally, IngameText::EType::Enemy, IngameText::EType::Enemy_Cri})
            n += texts->ShowingCount(type);
        return static_cast<size_t>(n);
    }

    // Holds the busy scene: everybody topped up, the dead replaced, and the shots, drops
    // and texts that ended replaced by new ones.
    void Hold() {
        for (const auto& ref : heroes->pPlayers()) Full(ref.Get());
        for (Monster* m : monsters->pMonsters())
            if (!m->IsPortal() && !m->IsDied()) Full(m);
        for (size_t n = LiveMonsters(); n < kMonsters * k; ++n) SpawnMonster(kMonsterLevel);
        if (projectiles->pProjectiles().size() < kProjectiles * k) {
            shot._casterUniqueKey = wizard->pUniqueKey();
            shot._team = static_cast<int32_t>(wizard->pTeam());
            shot._body = wizard->pBody();
            shot._pos = wizard->pPos();
            shot._posShot = wizard->pPos();
            shot._direction = 1;
            shot._skillRange = 4.0f;
            shot._att = wizard->pStatus()->_att;
            shot._dmgRate = 1.0f;
            shot._norDmgRate = 1.0f;
            shot._bossDmgRate = 1.0f;
            for (size_t n = projectiles->pProjectiles().size(), i = 0;
                 n < kProjectiles * k && i < kShotsPerFrame * k; ++n, ++i)
                projectiles->Spawn(&shot, nullptr);
        }
        // Drops and texts come a few a frame, so their ages spread and as many end as begin
        // each frame: 200 drops of 0.7 s need about 5 pieces (2 per reward) a frame.
        for (size_t i = 0; i < kDropsPerFrame * k && drops->pDropItemCount() + 1 < kDrops * k; ++i)
            drops->SpawnItem(EItemType::Gold, {2.0f + 0.01f * static_cast<float>(_spawned % 50), 0.3f, 0.2f},
                             480, true);
        size_t live = LiveTexts();
        for (size_t i = 0; i < kTextsPerFrame * k && live < kTexts * k; ++i, ++live)
            texts->Show(live % 2 ? IngameText::EType::Enemy : IngameText::EType::Ally,
                        static_cast<int64_t>(1000 + 37 * live),
                        {1.0f + 0.02f * static_cast<float>(live % 40), 0.5f, 0.2f});
    }

    Map* lane = nullptr;
    CameraManager* camera = nullptr;
    HeroManager* heroes = nullptr;
    BattleManager* battle = nullptr;
    MonsterManager* monsters = nullptr;
    ProjectileManager* projectiles = nullptr;
    InGameTextManager* texts = nullptr;
    UIPanel_DropItemCollector* collector = nullptr;
    DropItemManager* drops = nullptr;
    Hero* wizard = nullptr;
    BattleManager::SkillInfo shot;
    engine::frame::TestDriver driver;
    size_t k = 1;  // the scale of every count and spawn rate

private:
    std::unique_ptr<engine::frame::ScopedSystem> _tick, _slow, _late;
    size_t _spawned = 0;
};

// Out of line, so that a profiler can be told to count the measured frames alone.
[[gnu::noipa]] void BusyFrame(StageScene& scene) {
    scene.Hold();
    scene.driver.RunFrame(kFrame);
}

void BM_StageBusyFrame(benchmark::State& state) {
    StageScene scene;
    if (!scene.Build(state)) return;
    // Ten seconds: the monsters have arrived and every pool has grown to the scene.
    for (int i = 0; i < 600; ++i) {
        scene.Hold();
        scene.driver.RunFrame(kFrame);
    }

    const int64_t allocsBefore = gAllocations.load();
    for (auto _ : state) BusyFrame(scene);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - allocsBefore) / frames;
    state.counters["monsters"] = static_cast<double>(scene.LiveMonsters());
    state.counters["projectiles"] = static_cast<double>(scene.projectiles->pProjectiles().size());
    state.counters["drops"] = static_cast<double>(scene.drops->pDropItemCount());
    state.counters["texts"] = static_cast<double>(scene.LiveTexts());
}
BENCHMARK(BM_StageBusyFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// Out of line, so that a profiler can be told to count the measured burst frames alone:
// the warm-up's bursts grow the pools and go through their own copy.
[[gnu::noipa]] void ClearBurstFrame(StageScene& scene) {
    scene.monsters->DoDieAll();
    scene.driver.RunFrame(kFrame);
}
[[gnu::noipa]] void WarmUpBurstFrame(StageScene& scene) {
    scene.monsters->DoDieAll();
    scene.driver.RunFrame(kFrame);
}

void BM_StageClearBurst(benchmark::State& state) {
    StageScene scene;
    if (!scene.Build(state)) return;
    // A fresh lane of 35 monsters, the last burst's drops, icons and endings cleared.
    auto setUp = [&] {
        for (Monster* m : std::vector<Monster*>(scene.monsters->pMonsters()))
            if (!m->IsPortal()) m->Despawn();
        scene.drops->DespawnAll();
        scene.collector->ClearDropItems();
        for (size_t i = 0; i < kBurst * scene.k; ++i) scene.SpawnMonster(0);
        for (const auto& ref : scene.heroes->pPlayers()) Full(ref.Get());
        scene.driver.RunFrame(kFrame);
    };
    for (int i = 0; i < 20; ++i) {  // the pools grow to a burst once
        setUp();
        WarmUpBurstFrame(scene);
        for (int f = 0; f < 90; ++f) scene.driver.RunFrame(kFrame);
    }

    int64_t allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setUp();
        const int64_t before = gAllocations.load();
        state.ResumeTiming();
        ClearBurstFrame(scene);
        state.PauseTiming();
        allocs += gAllocations.load() - before;
        for (int f = 0; f < 90; ++f) scene.driver.RunFrame(kFrame);  // the endings play out
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StageClearBurst)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
