// A frame of the party fighting: six heroes choosing their next action, swinging and
// firing their hits at 30 monsters, ticked and late-ticked by the hero manager as the
// battle states do. The heroes' ticks allocate nothing once the swings are running.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "battle/BattleManager.h"
#include "battle/HeroManager.h"
#include "battle/Map.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/media/Skeleton.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_104_enemy.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace {

// Times a fight over made-up content: one weapon row with its attack skill and level, a two-bone
// body, and monsters sharing one default enemy row. Setup adds the rows and body templates; the
// benchmark then equips six slots, spawns both sides and loops over tick, engine frame and late
// tick. A listener counts hero skill events, which become the hits/frame counter.
constexpr int32_t kAttack = 9061001;
// The skill row in Setup names its animation Attack, so the two spellings must match. The hit
// event falls at 0.2 s, halfway through the 0.4 s swing.
constexpr const char* kBody =
    R"({"skeleton": "BenchHero", "bones": [{"name": "root"}, {"name": "top", "parent": "root"}],
  "slots": [], "animations": [{"name": "idle", "duration": 1.0}, {"name": "walk", "duration": 0.8},
  {"name": "Attack", "duration": 0.4, "events": [{"name": "hit", "time": 0.2}]}]})";

void Setup() {
    engine::world::Reset();
    SortingLayers::Initialize();
    for (auto [key, value] : {std::pair{101705, 0.1f}, std::pair{101331, 10.0f}, std::pair{101043, 8.0f}}) {
        _101_global_value::Values row{};
        row._key = key;
        row._table = 101;
        row._value2 = value;
        (void)_101_global_value::Add(row);
    }
    _106_skill::Values skill{};
    skill._key = kAttack;
    skill._animation = "Attack";
    skill._skill_range_max = 8.0f;
    (void)_106_skill::Add(skill);
    _107_skill_level::Values level{};
    // Ten times the skill key, here 90610010, while _active holds the plain skill key 9061001.
    level._key = kAttack * 10;
    level._active = kAttack;
    (void)_107_skill_level::Add(level);
    _102_normal_weapon::Values weapon{};
    weapon._key = 1029001;
    weapon._index = 1;
    weapon._job = Table_Enums::EJobType::Squire;
    weapon._att_skill = kAttack;
    weapon._body = 0.1f;
    weapon._move_speed = 1.0f;
    weapon._atk_range = 0.6f;
    weapon._hp = 100;
    weapon._attack_speed = 2.0f;
    (void)_102_normal_weapon::Add(weapon);
    Status::GetStatics();  // the caps above, read before the boot load closes the tables
    const auto roots = engine::resources::Roots();
    // The boot load runs with no resource roots set, and its result is dropped. The saved roots go
    // back right after it, for later resource look-ups.
    engine::resources::SetRoots({});
    (void)TableManager::LoadBoot();
    engine::resources::SetRoots(roots);
    // Static, so the manifest is parsed once however often Setup runs, and the lambda below can
    // use the body without a capture after Setup has returned.
    static std::shared_ptr<engine::SkeletonData> body = *engine::SkeletonData::FromManifest(kBody);
    for (int n = 1; n <= 6; ++n) {
        const std::string path = "Objects/Heros/Squire/Squire_" + std::to_string(n);
        if (!engine::resources::HasTemplate(path))
            engine::resources::RegisterTemplate(
                path, [](engine::SceneObject& root) { root.AddComponent<engine::SkeletonAnimation>(body); });
    }
}

void BM_HeroesFight_6Heroes30Monsters(benchmark::State& state) {
    Setup();
    auto* map = engine::SceneObject::Create("Map")->AddComponent<Map>();
    engine::SceneObject::Create("BattleManager")->AddComponent<BattleManager>();
    auto* heroes = engine::SceneObject::Create("Heroes")->AddComponent<HeroManager>();
    auto* monsters = engine::SceneObject::Create("Monsters")->AddComponent<MonsterManager>();
    WeaponData& weapons = GameData::Instance().pWeaponData();
    for (int32_t slot = 0; slot < 6; ++slot) {
        // Each slot needs a weapon object of its own, since the equip index is set on the object;
        // all six are made from the same table row.
        auto weapon = std::make_shared<WeaponInfo_Normal>(_102_normal_weapon::GetItem(1029001));
        weapon->pEquipIndex(slot);
        weapons.GetEquip(slot)->pWeapon(weapon);
        weapons.GetEquip(slot)->pStatus(std::make_shared<Status>(weapon->pStatus()));
    }
    heroes->SpawnPlayers(false);
    // Static because the monsters are handed its address, which must outlive this function's
    // locals.
    static _104_enemy::Values enemy{};
    for (int i = 0; i < 30; ++i) {
        Monster* monster = monsters->Spawn<Monster>("");
        monster->pTeam(ETeamType::Enemy);
        monster->pBody(0.15f);
        monster->SetDirection(-1);
        monster->pTableInfo(&enemy);
        // The monsters stand 0.05 apart, from x 0.2 for the first to 1.65 for the last.
        monster->pPos({0.2f + 0.05f * static_cast<float>(i), 0, map->GetRandZ()});
        map->AddToMap(monster);
    }
    struct Hits : ObserverSystem::Listener {
        int64_t count = 0;
        void OnEvent(const ObserverSystem::Msg::Base&) override { ++count; }
    } hits;
    ObserverSystem::Handler::RegListner(&hits, ObserverSystem::EType::OnHeroSkill);
    engine::frame::TestDriver driver;
    // No warm-up frames come first, so the averages include the frames before the swings are
    // running.
    for (auto _ : state) {
        heroes->Tick();
        driver.RunFrame();
        heroes->LateTick();
    }
    // The listener is a local registered by address, so it has to be removed before the function
    // returns.
    ObserverSystem::Handler::RemoveListner(&hits);
    state.counters["heroes"] = static_cast<double>(heroes->pHeros().size());
    state.counters["hits/frame"] = static_cast<double>(hits.count) / static_cast<double>(state.iterations());
    engine::world::Reset();
}
BENCHMARK(BM_HeroesFight_6Heroes30Monsters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
