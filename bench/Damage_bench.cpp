// One battle frame of the hit queue: six heroes and six monsters each queue a normal
// attack (its first hit lands at once, a second one a frame later from the queue), then the
// late tick runs. The "allocs_per_hit" counter shows what a landing hit still allocates: the
// queue, its entry pool, the pooled parameter arrays, the lent target lists and the floating
// texts allocate nothing once warm; what is left is the target's shake tween.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "battle/BattleManager.h"
#include "battle/HeroManager.h"
#include "battle/InGameTextManager.h"
#include "battle/Map.h"
#include "battle/MonsterManager.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/scene/SceneObject.h"
#include "tables/_101_global_value.h"
#include "weapons/model/WeaponInfo_Normal.h"

using bench_support::gAllocations;

namespace {

class HitCounter : public ObserverSystem::Listener {
public:
    void OnEvent(const ObserverSystem::Msg::Base&) override { ++hits; }
    int64_t hits = 0;
};

void Global(int32_t key, float value2) {
    _101_global_value::Values row{};
    row._key = key;
    row._table = 101;
    row._value2 = value2;
    (void)_101_global_value::Add(row);
}

void Fighter(Character* c, ETeamType team, float x) {
    c->pTeam(team);
    c->pBody(0.1f);
    c->SetDirection(team == ETeamType::Alliance ? 1 : -1);
    c->pPos({x, 0, 0.2f});
    Status* s = c->pStatus();
    s->_hpMax = s->_hp = 1'000'000'000'000;
    s->_att = 1000;
    s->_def = 100;
    s->pCriChance(0.3f);
    s->pCriDmgRate(2);
    s->pAttRange(5);
    Map::Instance()->AddToMap(c);
}

void BM_HitQueueFrame_12Fighters(benchmark::State& state) {
    engine::world::Reset();
    SortingLayers::Initialize();
    for (auto [key, value] : {std::pair{101137, 1.0f}, {101140, 1.0f}, {101138, 1.0f}, {101139, 1.0f}})
        Global(key, value);
    engine::SceneObject::Create("Map")->AddComponent<Map>();
    auto* heroes = engine::SceneObject::Create("Heroes")->AddComponent<HeroManager>();
    auto* monsters = engine::SceneObject::Create("Monsters")->AddComponent<MonsterManager>();
    if (state.range(0)) engine::SceneObject::Create("Texts")->AddComponent<InGameTextManager>();
    auto* battle = engine::SceneObject::Create("Battle")->AddComponent<BattleManager>();
    std::vector<Character*> fighters;
    static _102_normal_weapon::Values weaponRow{};
    weaponRow._body = 0.1f;
    for (int i = 0; i < 6; ++i) {
        auto* hero = heroes->Spawn<Hero>("");
        // A hero fights with its weapon's stat block (off the slots) and holds still here,
        // so only the bench's queued attacks strike.
        auto weapon = std::make_shared<WeaponInfo_Normal>(&weaponRow);
        weapon->pEquipIndex(-1);
        hero->Init(weapon, ECampType::Player, false, nullptr);
        hero->ChangeStateToNothing();
        Fighter(hero, ETeamType::Alliance, -0.2f * static_cast<float>(i));
        fighters.push_back(hero);
        auto* monster = monsters->Spawn<Monster>("");
        Fighter(monster, ETeamType::Enemy, 0.5f + 0.2f * static_cast<float>(i));
        fighters.push_back(monster);
    }
    _106_skill::Values skill{};
    skill._target = Table_Enums::ETarget_Type::Enys;
    skill._is_cri = true;
    skill._skill_range_max = 100;
    _107_skill_level::Values level{};
    level._value = 1.5f;
    level._hit_count = 2;
    level._hit_interval = 0.01f;
    level._target_count = 1;
    HitCounter counter;
    ObserverSystem::Handler::RegListner(&counter, ObserverSystem::EType::OnDamage);
    engine::frame::TestDriver driver;
    // A long frame, so the texts and shakes of the last one have run out and every frame
    // works from warm pools, as a fight does between two volleys.
    constexpr float kFrame = 2.1f;
    auto frame = [&] {
        for (Character* c : fighters) battle->AddSkillInfo(c, &skill, &level, true);
        driver.RunFrame(kFrame);
        battle->LateTick();
    };
    for (int i = 0; i < 10; ++i) frame();  // pools and texts warmed up

    const int64_t allocsBefore = gAllocations.load();
    const int64_t hitsBefore = counter.hits;
    for (auto _ : state) frame();
    const int64_t hits = counter.hits - hitsBefore;
    state.counters["hits_per_frame"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["allocs_per_hit"] =
        hits ? static_cast<double>(gAllocations.load() - allocsBefore) / static_cast<double>(hits) : 0.0;
    ObserverSystem::Handler::RemoveListner(&counter);
    engine::world::Reset();
}
// Argument 1: with the floating texts; 0: the queue, the lane queries and the formula alone.
BENCHMARK(BM_HitQueueFrame_12Fighters)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
