// One frame of a league fight of twelve heroes with the bundled content (the player's six
// equip slots against six opponents, real bodies and skills): the heroes' ticks, their
// late ticks and the hit queue, in a battle state's frame order at 60 frames a second.
// Measured in the steady state of the melee: a hero that falls below half its HP is topped
// up, so nobody dies and the fight never ends. "allocs_per_frame" counts every allocation
// of the measured frames; the goal is well under 0.2 ms per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "BundledParty.h"
#include "battle/BattleManager.h"
#include "battle/BattleRandom.h"
#include "battle/Buff_AB.h"
#include "battle/Hero.h"
#include "battle/HeroInfo.h"
#include "battle/HeroManager.h"
#include "battle/HeroPartsChanger.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/frame/TestDriver.h"
#include "engine/scene/SceneObject.h"
#include "progression/AbilityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_139_ability.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

using bench_support::Equip;
using bench_support::gAllocations;
// Each job's revival ability, as the fight test gives it.
constexpr auto* Ego = &bench_support::EgoWithRevival;

namespace {

using Table_Enums::EJobType;

constexpr float kFrame = 1.0f / 60.0f;

class Counter : public ObserverSystem::Listener {
public:
    void OnEvent(const ObserverSystem::Msg::Base&) override { ++heard; }
    int64_t heard = 0;
};

void TopUp(const HeroManager::Heroes& side) {
    for (const auto& hero : side) {
        Status* status = hero ? hero->pStatus() : nullptr;
        if (status && status->_hp * 2 < status->pHpMax_Cal()) status->_hp = status->pHpMax_Cal();
    }
}

void BM_LeagueFightFrame_12Heroes(benchmark::State& state) {
    engine::world::Reset();
    engine::log::SetConsoleLevel(engine::log::Level::Exception);  // missing art is not the point
    SortingLayers::Initialize();
    if (!TableManager::LoadBoot().ok()) {
        state.SkipWithError(TableManager::LoadFailure().c_str());
        return;
    }
    Status::GetStatics();
    GameData& game = GameData::Instance();
    game.Init(true);
    game.SetContentType(EContentType::PVP_NormalLeague);
    game.pAbilityData().SetActiveGameAutoSkill(true);
    WeaponAbilityManager::Initialize();
    HeroInfo::RegisterTemplate();
    auto* lane = engine::SceneObject::Create("Map")->AddComponent<Map>();
    lane->Init_PVP();
    engine::SceneObject::Create("HeroPartsChanger")->AddComponent<HeroPartsChanger>();
    auto* heroes = engine::SceneObject::Create("HeroManager")->AddComponent<HeroManager>();
    auto* battle = engine::SceneObject::Create("BattleManager")->AddComponent<BattleManager>();
    engine::SceneObject::Create("InGameTextManager")->AddComponent<InGameTextManager>();

    BattleRandom::Seed(1);
    engine::random::Seed(1);
    Equip(std::make_shared<WeaponInfo_Normal>(TableManager::GetNormalWeapon(0)), 0);
    const int32_t mine[] = {103101, 103201, 103301, 103401, 103102};
    for (int32_t slot = 1; slot < HeroManager::kSlotCount; ++slot)
        Equip(Ego(mine[slot - 1], ECampType::Player), slot);
    heroes->SpawnPlayers(false);
    auto enemy = std::make_shared<PVPEnemyInfo>();
    for (int32_t key : {103103, 103202, 103302, 103402, 103104, 103303})
        enemy->_weapons.push_back(Ego(key, ECampType::PVPEnemy));
    game.pPVPData().pNorInfo()._enemy = enemy;
    heroes->SpawnPvpEnemies(enemy->_weapons, {});
    for (int32_t i = 0; i < HeroManager::kSlotCount; ++i) {
        for (Hero* hero : {heroes->GetPlayer_WithEquipIndex(i), heroes->GetPvpEnemy_WithEquipIndex(i)}) {
            const bool mineSide = hero->GetCampType() == ECampType::Player;
            hero->pPos(mineSide ? lane->GetPos_AllianceInPVPEntry_Game(i)
                                : lane->GetPos_EnemyInPVPEntry_Game(i));
            hero->ApplyPos();
            hero->ChangeStateToIdle();
        }
    }
    heroes->pAutoSkillRemainTime_Ally(0);
    heroes->pAutoSkillRemainTime_Enemy(0);
    InitOncePerFightFlags();
    WeaponAbilityManager::Apply_Abuff_OnStageStart();
    lane->RefreshSortingLayerAndOrder();
    battle->ClearSkillInfo();

    {
        using engine::frame::Phase;
        engine::frame::ScopedSystem tick("bench.fight.tick", Phase::BeforeUpdate,
                                         [heroes] { heroes->Tick(); });
        engine::frame::ScopedSystem slow("bench.fight.slow", Phase::SlowUpdate,
                                         [heroes] { heroes->Tick_Slow(); });
        engine::frame::ScopedSystem late("bench.fight.late", Phase::AfterLateUpdate, [heroes, battle] {
            heroes->LateTick();
            battle->LateTick();
        });
        Counter hits, damages;
        ObserverSystem::Handler::RegListner(&hits, ObserverSystem::EType::OnHeroSkill);
        ObserverSystem::Handler::RegListner(&damages, ObserverSystem::EType::OnDamage);
        engine::frame::TestDriver driver;
        auto frame = [&] {
            TopUp(heroes->pPlayers());
            TopUp(heroes->pPVPEnemies());
            driver.RunFrame(kFrame);
        };
        // Twenty seconds: the parties have met, every pool and list has grown to the melee.
        for (int i = 0; i < 1200; ++i) frame();

        const int64_t allocsBefore = gAllocations.load();
        const int64_t hitsBefore = hits.heard;
        const int64_t damagesBefore = damages.heard;
        for (auto _ : state) frame();
        const auto frames = static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - allocsBefore) / frames;
        state.counters["hit_events_per_frame"] = static_cast<double>(hits.heard - hitsBefore) / frames;
        state.counters["damages_per_frame"] = static_cast<double>(damages.heard - damagesBefore) / frames;
        ObserverSystem::Handler::RemoveListner(&hits);
        ObserverSystem::Handler::RemoveListner(&damages);
    }
    engine::world::Reset();
}
BENCHMARK(BM_LeagueFightFrame_12Heroes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
