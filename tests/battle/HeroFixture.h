#pragma once
// A battle world for real heroes: skill, level and weapon rows of the fixture's own, the
// tuning values the heroes read, stand-in art for what the bundled art does not register
// yet (bodies, the weapon skeleton, the effects), the hero manager ticked the way the
// battle states tick it, and helpers that spawn a hero holding a weapon for a camp at a
// lane position.
//
//   Hero* hero = SpawnHero(Ego(EJobType::Knight), ECampType::Player, 0.5f);
//   Monster* target = MonsterAt(1.0f);
//   RunFor(1.0f);
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/BattleManager.h"
#include "battle/Buff.h"
#include "battle/CharacterBuffs.h"
#include "battle/Hero.h"
#include "battle/HeroInfo.h"
#include "battle/HeroPartsChanger.h"
#include "battle/HeroStates.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "engine/frame/Frame.h"
#include "engine/frame/Time.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"
#include "tables/_109_Buff.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

namespace hero_test {

using Table_Enums::EActive_On_Condition;
using Table_Enums::EJobType;

// The skeleton the fixture's bodies carry. Its animations and their hits:
//   "Attack" 0.6 s, hits at 0.3 and 0.45   "Skill" 1.0 s, hits at 0 and 0.5
//   "Close"  1.0 s, hits at 0.5 and 0.51   "Quiet" 0.4 s, no hit
inline const char* kHeroSkeleton = R"({
  "skeleton": "TestHero",
  "bones": [{"name": "root"}, {"name": "bottom", "parent": "root"},
            {"name": "body_center", "parent": "root", "y": 0.3}, {"name": "top", "parent": "root", "y": 0.7}],
  "slots": [{"name": "hand_front", "bone": "body_center", "attachment": "old", "attachments": ["old"]}],
  "animations": [
    {"name": "idle", "duration": 1.0}, {"name": "walk", "duration": 0.8}, {"name": "down", "duration": 0.5},
    {"name": "freeze", "duration": 0.3}, {"name": "skill31", "duration": 0.5},
    {"name": "Attack", "duration": 0.6, "events": [{"name": "hit", "time": 0.3}, {"name": "hit", "time": 0.45}]},
    {"name": "Skill", "duration": 1.0, "events": [{"name": "hit", "time": 0.0}, {"name": "hit", "time": 0.5}]},
    {"name": "Close", "duration": 1.0, "events": [{"name": "hit", "time": 0.5}, {"name": "hit", "time": 0.51}]},
    {"name": "Quiet", "duration": 0.4}
  ]})";

inline const char* kWeaponSkeleton = R"({
  "skeleton": "TestWeapon",
  "bones": [{"name": "root"}],
  "slots": [{"name": "hand_front", "bone": "root", "attachments": ["empty", "1029001"]}],
  "animations": [{"name": "idle", "duration": 1.0}]})";

// A control buff that lasts until removed, until the control buffs exist.
class HeroTestBuff : public Buff {
public:
    HeroTestBuff(Table_Enums::EBuffType kind, CharacterBuffs* target) : Buff(kind, target, 0) { SetTime(0); }
};

inline std::shared_ptr<const engine::SkeletonData> Skeleton(const char* manifest) {
    auto data = engine::SkeletonData::FromManifest(manifest);
    EXPECT_TRUE(data) << data.error();
    return data ? *data : nullptr;
}

class HeroWorld : public battle_test::BattleWorld {
public:
    static constexpr Table_Enums::EBuffType kBuffKinds[] = {
        Table_Enums::EBuffType::Stun, Table_Enums::EBuffType::Weapon_Ability_Revival_Tank,
        Table_Enums::EBuffType::Weapon_Ability_Revival_Knight,
        Table_Enums::EBuffType::Weapon_Ability_Revival_Magic,
        Table_Enums::EBuffType::Weapon_Ability_Revival_Priest};
    // Skill keys of the fixture.
    static constexpr int32_t kAttack = 9061001;     // "Attack", the default attack of every weapon
    static constexpr int32_t kRangeOn = 9061002;    // "Skill", fires when an enemy is in range
    static constexpr int32_t kHpOn = 9061003;       // "Skill", fires when the own side is hurt
    static constexpr int32_t kCoolTime = 9061004;   // "Skill", fires whenever ready
    static constexpr int32_t kClose = 9061005;      // "Close", two hits closer than a frame
    static constexpr int32_t kQuiet = 9061006;      // "Quiet", no hit at all
    static constexpr int32_t kNormalKey = 1029001;  // the normal weapon
    static constexpr int32_t kActiveMp = 10;
    static constexpr float kActiveCoolTime = 5.0f;
    static constexpr float kAutoSkillSpacing = 2.0f;  // global value 101420

protected:
    void SetUp() override {
        BattleWorld::SetUp();
        LaneAnchors();
        GlobalFloats({{101705, 0.1f}, {101331, 10.0f}, {101332, 0.9f}, {101420, kAutoSkillSpacing}});
        Skill(kAttack, "Attack", EActive_On_Condition::None, 8.0f);
        Skill(kRangeOn, "Skill", EActive_On_Condition::RangeOn, 8.0f);
        Skill(kHpOn, "Skill", EActive_On_Condition::HpOn, 8.0f);
        Skill(kCoolTime, "Skill", EActive_On_Condition::CoolTime, 8.0f);
        Skill(kClose, "Close", EActive_On_Condition::CoolTime, 8.0f);
        Skill(kQuiet, "Quiet", EActive_On_Condition::CoolTime, 8.0f);
        for (int32_t key : {kAttack, kRangeOn, kHpOn, kCoolTime, kClose, kQuiet}) Level(key);
        _102_normal_weapon::Values normal{};
        normal._key = kNormalKey;
        normal._table = 102;
        normal._index = 1;
        normal._job = EJobType::Squire;
        normal._att_skill = kAttack;
        normal._body = 0.1f;
        normal._move_speed = 1.0f;
        normal._atk_range = 0.5f;
        normal._attack = 10;
        normal._hp = 100;
        normal._attack_speed = 1.0f;
        ASSERT_TRUE(_102_normal_weapon::Add(normal).ok());
        for (auto kind : kBuffKinds) {
            _109_Buff::Values buff{};
            buff._key = 9109000 + static_cast<int32_t>(kind);
            buff._table = 109;
            buff._type = kind;
            buff._eff_world = "Test/Revive";
            buff._eff_local_pos = Table_Enums::ECharBoneType::None;
            ASSERT_TRUE(_109_Buff::Add(buff).ok());
        }
        // The revival kinds are the real ability buffs; the stun stands in for a control buff.
        Buff_Creator::SetMaker(Table_Enums::EBuffType::Stun, [](std::span<const float>,
                                                                CharacterBuffs* target, int32_t, int64_t) {
            return std::make_shared<HeroTestBuff>(Table_Enums::EBuffType::Stun, target);
        });
        // The caps from the values above (and the bundled collection rows), read once.
        Status::GetStatics();
        // The rows above only: the bundled tables stay out, the resources stay in.
        const auto roots = engine::resources::Roots();
        engine::resources::SetRoots({});
        const auto booted = TableManager::LoadBoot();
        engine::resources::SetRoots(roots);
        ASSERT_TRUE(booted.ok()) << TableManager::LoadFailure();
        RegisterStandInArt();
        HeroInfo::RegisterTemplate();
        MakeLane();
        engine::SceneObject::Create("HeroPartsChanger")->AddComponent<HeroPartsChanger>();
        Heroes();
        engine::SceneObject::Create("BattleManager")->AddComponent<BattleManager>();
        _tick = std::make_unique<engine::frame::ScopedSystem>("test.heroes.tick",
                                                              engine::frame::Phase::BeforeUpdate, [] {
                                                                  if (auto* m = HeroManager::Instance())
                                                                      m->Tick();
                                                              });
        _lateTick = std::make_unique<engine::frame::ScopedSystem>("test.heroes.late",
                                                                  engine::frame::Phase::AfterLateUpdate, [] {
                                                                      if (auto* m = HeroManager::Instance())
                                                                          m->LateTick();
                                                                  });
        ObserverSystem::Handler::RegListner(&_hits, ObserverSystem::EType::OnHeroSkill);
        ObserverSystem::Handler::RegListner(&_hits, ObserverSystem::EType::OnCharacterDie);
    }
    void TearDown() override {
        ObserverSystem::Handler::RemoveListner(&_hits);
        _tick.reset();
        _lateTick.reset();
        BattleWorld::TearDown();
    }

    // ---- rows and weapons

    static void Skill(int32_t key, const std::string& animation, EActive_On_Condition condition,
                      float rangeMax, float range = 1.0f) {
        _106_skill::Values row{};
        row._key = key;
        row._table = 106;
        row._animation = animation;
        row._active_on_condition = condition;
        row._skill_range = range;
        row._skill_range_max = rangeMax;
        ASSERT_TRUE(_106_skill::Add(row).ok()) << key;
    }
    static void Level(int32_t key) {
        for (int32_t level = 0; level < 2; ++level) {
            _107_skill_level::Values row{};
            row._key = key * 10 + level;
            row._table = 107;
            row._active = key;
            row._active_Lv = level;
            row._mp = kActiveMp;
            row._cool_time = kActiveCoolTime;
            ASSERT_TRUE(_107_skill_level::Add(row).ok()) << key;
        }
    }

    std::shared_ptr<WeaponInfo_Normal> Normal(float attackSpeed = 1.0f) {
        auto* row = _102_normal_weapon::GetItem(kNormalKey);
        if (attackSpeed != row->_attack_speed) {
            // Another speed is another row, kept by the fixture.
            auto& copy = _normalRows.emplace_back(std::make_unique<_102_normal_weapon::Values>(*row));
            copy->_attack_speed = attackSpeed;
            row = copy.get();
        }
        return std::make_shared<WeaponInfo_Normal>(row);
    }
    // An ego weapon of the job whose active skill is `active` (0: none).
    std::shared_ptr<WeaponInfo_Ego> Ego(EJobType job, int32_t active = kRangeOn, int32_t skillLevel = 0) {
        _103_ego_weapon::Values row{};
        row._key = 1039000 + static_cast<int32_t>(_egoCount++);
        row._table = 103;
        row._categori = Table_Enums::EWeaponType::Ego;
        row._index = 1;
        row._job = job;
        row._att_skill = kAttack;
        row._body = 0.1f;
        row._move_speed = 1.0f;
        row._atk_range = 0.5f;
        row._attack = 10;
        row._hp = 100;
        row._mp = 50;
        row._attack_speed = 1.0f;
        row._active = active;
        auto added = _103_ego_weapon::Add(row);
        EXPECT_TRUE(added.ok());
        auto weapon = std::make_shared<WeaponInfo_Ego>(*added, 0, ECampType::Player, WeaponInfo_Ego::Bonus{});
        weapon->SetSkillLevel(skillLevel);
        return weapon;
    }

    static Buff* GiveBuff(Hero* hero, Table_Enums::EBuffType kind, float param0 = 0) {
        const float parameters[] = {param0, 0};
        return hero->pBuffs()->Add(0, kind, parameters, 0);
    }

    // ---- heroes

    // Puts the weapon in the player's equip slot (the slot's block copied from the weapon's).
    static void Equip(const std::shared_ptr<WeaponInfo>& weapon, int32_t slot) {
        weapon->pEquipIndex(slot);
        EquipInfo* equip = GameData::Instance().pWeaponData().GetEquip(slot);
        equip->pWeapon(weapon);
        equip->pStatus(std::make_shared<Status>(weapon->pStatus()));
    }

    // A real hero of the camp holding the weapon, standing at lane position x. A player
    // hero takes the equip slot (default: the first free one); a partner or opponent is
    // spawned as its camp's only hero (several: SpawnCamp).
    Hero* SpawnHero(std::shared_ptr<WeaponInfo> weapon, ECampType camp, float x, bool isRun = false,
                    int32_t slot = -1) {
        Hero* hero = nullptr;
        if (camp == ECampType::Player) {
            if (slot < 0) slot = FreeSlot();
            Equip(weapon, slot);
            Heroes()->SpawnPlayers(slot, false, isRun);
            hero = Heroes()->GetPlayer_WithEquipIndex(slot);
        } else {
            auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(weapon);
            EXPECT_NE(ego, nullptr) << "partners and opponents hold ego weapons";
            hero = SpawnCamp(camp, {ego}).front();
        }
        if (hero) Place(hero, x);
        UseTestBody(hero);
        return hero;
    }
    std::vector<Hero*> SpawnCamp(ECampType camp, const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                                 const std::vector<const _137_Skins::Values*>& skins = {}) {
        if (camp == ECampType::PVPEnemy) {
            Heroes()->DespawnPvpEnemies();
            Heroes()->SpawnPvpEnemies(weapons, skins);
        } else {
            Heroes()->DespawnInfinityPartners();
            Heroes()->SpawnInfinityPartners(weapons, skins);
        }
        std::vector<Hero*> heroes;
        for (auto& hero : *Heroes()->GetHeros(camp))
            if (hero) {
                UseTestBody(hero.Get());
                heroes.push_back(hero.Get());
            }
        return heroes;
    }
    static void Place(Hero* hero, float x) {
        engine::Vec3 pos = hero->pPos();
        pos.x = x;
        hero->pPos(pos);
        hero->ApplyPos();
    }
    // The body plays the fixture's animations whatever art is registered.
    static void UseTestBody(Hero* hero) {
        if (hero && hero->pAnimator()) hero->pAnimator()->Initialize(Skeleton(kHeroSkeleton));
    }
    int32_t FreeSlot() {
        for (int32_t i = 0; i < HeroManager::kSlotCount; ++i)
            if (!Heroes()->GetPlayer_WithEquipIndex(i)) return i;
        return 0;
    }

    // ---- frames

    void RunFor(float seconds, float dt = 1.0f / 60.0f) { driver.RunFor(seconds, dt); }

    // Every hit the heroes fired and every final death, in order.
    struct Journal : ObserverSystem::Listener {
        struct Hit {
            int32_t caster;
            bool isDefaultAtt;
            int32_t skill;
            int32_t frame;
        };
        std::vector<Hit> hits;
        std::vector<const Character*> deaths;
        void OnEvent(const ObserverSystem::Msg::Base& msg) override {
            if (const auto* hit = msg.As<ObserverSystem::Msg::OnHeroSkill>())
                hits.push_back({hit->_casterUniqueKey, hit->_isDefaultAtt,
                                hit->_skillInfo ? hit->_skillInfo->_key : 0,
                                static_cast<int32_t>(engine::Time::frameCount())});
            if (const auto* die = msg.As<ObserverSystem::Msg::OnCharacterDie>())
                deaths.push_back(die->_character);
        }
        size_t CountOf(int32_t skill) const {
            size_t n = 0;
            for (const auto& h : hits) n += h.skill == skill ? 1 : 0;
            return n;
        }
    };
    Journal _hits;

private:
    static void RegisterStandInArt() {
        namespace res = engine::resources;
        for (const char* job : {"Squire", "Knight", "Wizard", "Cleric", "Tank"})
            for (int n = 1; n <= 6; ++n) {
                const std::string path =
                    std::string("Objects/Heros/") + job + "/" + job + "_" + std::to_string(n);
                if (!res::HasTemplate(path))
                    res::RegisterTemplate(path, [](engine::SceneObject& root) {
                        root.AddComponent<engine::SkeletonAnimation>(Skeleton(kHeroSkeleton));
                    });
            }
        if (!res::HasTemplate(HeroPartsChanger::kWeaponPath))
            res::RegisterTemplate(HeroPartsChanger::kWeaponPath, [](engine::SceneObject& root) {
                root.AddComponent<engine::SkeletonAnimation>(Skeleton(kWeaponSkeleton));
            });
        for (const char* path :
             {"Effects/Common/RunningDust", "Effects/Sample/HeroEscape", "Effects/Sample/HeroChange",
              "Effects/Sample/HeroSpawn", "Effects/Test/Revive"})
            if (!res::HasTemplate(path)) res::RegisterTemplate(path, [](engine::SceneObject&) {});
        if (!res::HasTemplate("Effects/Common/Skill_Range"))
            res::RegisterTemplate("Effects/Common/Skill_Range", [](engine::SceneObject& root) {
                engine::SceneObject::Create("Range", &root)->AddComponent<engine::SpriteRenderer>();
            });
    }

    std::unique_ptr<engine::frame::ScopedSystem> _tick, _lateTick;
    std::vector<std::unique_ptr<_102_normal_weapon::Values>> _normalRows;
    size_t _egoCount = 0;
};

}  // namespace hero_test
