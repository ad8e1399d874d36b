#pragma once
// A clean world with the battle's sorting layers, the lane's anchors and caps from a
// small global-value table, and helpers that put heroes and monsters on the lane.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "battle/BattleManager.h"
#include "battle/HeroManager.h"
#include "battle/Map.h"
#include "battle/MonsterManager.h"
#include "battle/SortingLayers.h"
#include "engine/frame/TestDriver.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"
#include "tables/_101_global_value.h"
#include "tables/_104_enemy.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace battle_test {

class BattleWorld : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        SortingLayers::Initialize();
    }

    // Float global values; any key the code reads and the test leaves out reads 0.
    static void GlobalFloats(std::initializer_list<std::pair<int32_t, float>> values) {
        for (const auto& [key, value] : values) {
            _101_global_value::Values row{};
            row._key = key;
            row._table = 101;
            row._value2 = value;
            ASSERT_TRUE(_101_global_value::Add(row).ok()) << key;
        }
    }
    // Portal at 8.0, maze box 6, mine 5, infinity 9.
    static void LaneAnchors() {
        GlobalFloats({{101043, 8.0f}, {101135, 6.0f}, {101330, 5.0f}, {1011011, 9.0f}});
    }

    Map* MakeLane() {
        if (!_lane) _lane = engine::SceneObject::Create("Map")->AddComponent<Map>();
        return _lane;
    }
    HeroManager* Heroes() {
        if (!_heroes) _heroes = engine::SceneObject::Create("HeroManager")->AddComponent<HeroManager>();
        return _heroes;
    }
    // The hit queue; made after the global values it reads at creation.
    BattleManager* Battle() {
        if (!_battle) _battle = engine::SceneObject::Create("BattleManager")->AddComponent<BattleManager>();
        return _battle;
    }
    MonsterManager* Monsters() {
        if (!_monsters)
            _monsters = engine::SceneObject::Create("MonsterManager")->AddComponent<MonsterManager>();
        return _monsters;
    }

    // A spawned player hero on the lane at x (depth z), facing +1, body 0.1, holding a
    // plain weapon of the job (a normal one for a squire) with its own stat block.
    Hero* HeroAt(float x, float z = 0.2f, Table_Enums::EJobType job = Table_Enums::EJobType::Squire) {
        MakeLane();
        Hero* hero = Heroes()->Spawn<Hero>("");
        hero->Init(PlainWeapon(job), ECampType::Player, false, nullptr);
        hero->pTeam(ETeamType::Alliance);
        hero->pBody(0.1f);
        hero->pPos({x, 0, z});
        hero->ApplyPos();
        return hero;
    }
    // A weapon off the slots (its own block) from rows of this fixture, no table needed.
    std::shared_ptr<WeaponInfo> PlainWeapon(Table_Enums::EJobType job) {
        std::shared_ptr<WeaponInfo> weapon;
        if (job == Table_Enums::EJobType::Squire) {
            _normalRow._body = 0.1f;
            weapon = std::make_shared<WeaponInfo_Normal>(&_normalRow);
        } else {
            auto& row = _egoRows[static_cast<int>(job) % 8];
            row._job = job;
            row._categori = Table_Enums::EWeaponType::Ego;
            row._body = 0.1f;
            weapon = std::make_shared<WeaponInfo_Ego>(&row, 0, ECampType::Player, WeaponInfo_Ego::Bonus{});
        }
        weapon->pEquipIndex(-1);
        return weapon;
    }
    // A spawned monster on the lane at x, of the given kind of row (none: a plain one).
    Monster* MonsterAt(float x, float z = 0.2f,
                       Table_Enums::EEnemyType kind = Table_Enums::EEnemyType::Normal) {
        Monster* monster = Monsters()->Spawn<Monster>("");
        monster->pTeam(ETeamType::Enemy);
        monster->pBody(0.1f);
        monster->pPos({x, 0, z});
        monster->pTableInfo(Row(kind));
        MakeLane()->AddToMap(monster);
        monster->ApplyPos();
        return monster;
    }
    const _104_enemy::Values* Row(Table_Enums::EEnemyType kind) {
        auto& row = _rows[static_cast<int>(kind)];
        row._type = kind;
        return &row;
    }

    engine::frame::TestDriver driver;

private:
    Map* _lane = nullptr;
    HeroManager* _heroes = nullptr;
    MonsterManager* _monsters = nullptr;
    BattleManager* _battle = nullptr;
    _104_enemy::Values _rows[5]{};
    _102_normal_weapon::Values _normalRow{};
    _103_ego_weapon::Values _egoRows[8]{};
};

}  // namespace battle_test
