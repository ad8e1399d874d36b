// The heroes' bundled art against what the hero code plays and shows: every body
// of every job and colour, the weapon images and the effects, checked with the
// bundled tables the game reads.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/Character.h"
#include "core/ResourceManager.h"
#include "engine/frame/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Skeleton.h"
#include "engine/render/Renderer.h"
#include "fixtures/BuiltTableFiles.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_106_skill.h"
#include "tables/_109_Buff.h"

namespace {

using Table_Enums::EBuffType;
using Table_Enums::ECharBoneType;
using Table_Enums::ECharSlotType;
using testing_support::LoadBuiltTable;

const char* const kJobs[] = {"Squire", "Knight", "Wizard", "Cleric", "Tank"};

// The slot the weapon image goes into, named as the parts changer names slots.
std::string HandSlot() {
    std::string name(Table_Enums::EnumName(ECharSlotType::Hand_Front));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

class HeroArtContent : public battle_test::BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadBuiltTable<_102_normal_weapon_Loader>());
        ASSERT_NO_FATAL_FAILURE(LoadBuiltTable<_103_ego_weapon_Loader>());
        ASSERT_NO_FATAL_FAILURE(LoadBuiltTable<_106_skill_Loader>());
        ASSERT_NO_FATAL_FAILURE(LoadBuiltTable<_109_Buff_Loader>());
    }

    // Every body as the hero spawns it: pooled, one per path, under the hero.
    struct Body {
        std::string path;
        engine::SkeletonAnimation* anim = nullptr;
    };
    std::vector<Body> SpawnBodies() {
        std::vector<Body> bodies;
        auto* hero = engine::SceneObject::Create("Hero");
        for (const char* job : kJobs)
            for (int n = 1; n <= 6; ++n) {
                const std::string path =
                    std::string("Objects/Heros/") + job + "/" + job + "_" + std::to_string(n);
                auto* body = ResourceManager::Instance()->SpawnGbj(path, hero, false, 1);
                EXPECT_NE(body, nullptr) << path;
                auto* anim = body ? body->GetComponent<engine::SkeletonAnimation>() : nullptr;
                EXPECT_TRUE(anim && anim->valid()) << path;
                // Without a renderer the body is neither drawn nor sorted.
                EXPECT_TRUE(body && body->GetComponent<engine::Renderer>()) << path;
                if (anim && anim->valid()) bodies.push_back({path, anim});
            }
        EXPECT_EQ(bodies.size(), 30u);
        return bodies;
    }

    // The animations of every hero weapon's default attack and active skill.
    static std::set<std::string> SkillAnimations() {
        std::set<int32_t> keys;
        for (const auto* row : _102_normal_weapon::_list()) keys.insert(row->_att_skill);
        for (const auto* row : _103_ego_weapon::_list()) {
            keys.insert(row->_att_skill);
            if (row->_active != 0) keys.insert(row->_active);
        }
        std::set<std::string> names;
        for (int32_t key : keys) {
            const auto* skill = _106_skill::GetItem(key);
            EXPECT_NE(skill, nullptr) << "weapon skill " << key << " has no row";
            if (skill) names.insert(skill->_animation);
        }
        return names;
    }

    static std::set<std::string> WeaponKeys() {
        std::set<std::string> keys;
        for (const auto* row : _102_normal_weapon::_list()) keys.insert(std::to_string(row->_key));
        for (const auto* row : _103_ego_weapon::_list()) keys.insert(std::to_string(row->_key));
        return keys;
    }
};

TEST_F(HeroArtContent, EveryBodyHasTheBonesTheHandAndTheStatesAnimations) {
    const auto bodies = SpawnBodies();
    std::map<std::string, std::set<std::string>> bodyImagesByJob;
    for (const auto& body : bodies) {
        SCOPED_TRACE(body.path);
        auto& skeleton = body.anim->skeleton();
        for (int b = static_cast<int>(ECharBoneType::Bottom); b <= static_cast<int>(ECharBoneType::Head_Top);
             ++b)
            EXPECT_NE(skeleton.FindBone(Character::BoneName(static_cast<ECharBoneType>(b))), nullptr)
                << Character::BoneName(static_cast<ECharBoneType>(b));
        // The bar sits on the top bone and effects on the others: they stand in order
        // from the feet up.
        const auto y = [&](ECharBoneType t) { return Character::GetBonePos(body.anim, t).y; };
        EXPECT_LT(y(ECharBoneType::Bottom), y(ECharBoneType::Body_Center));
        EXPECT_LT(y(ECharBoneType::Body_Center), y(ECharBoneType::Head_Top));
        EXPECT_LT(y(ECharBoneType::Head_Top), y(ECharBoneType::Top));

        auto* hand = skeleton.FindSlot(HandSlot());
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(skeleton.SetAttachment(HandSlot(), "empty"));

        // Freeze, idle, walk, death and the dash.
        for (const char* name : {"freeze", "idle", "walk", "down", "skill31"}) {
            auto entry = Character::PlayAnim(body.anim, name, false);
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_GT(entry->animationEnd(), 0.0f) << name;
        }
        EXPECT_TRUE(body.anim->skeleton().data().FindAnimation("down")->events.empty());

        auto* bodySlot = skeleton.FindSlot("body");
        ASSERT_NE(bodySlot, nullptr);
        ASSERT_NE(bodySlot->attachment(), nullptr);
        bodyImagesByJob[body.path.substr(0, body.path.rfind('_'))].insert(bodySlot->attachment()->name);
    }
    // A colour is a body of its own.
    for (const auto& [job, images] : bodyImagesByJob) EXPECT_EQ(images.size(), 6u) << job;
}

TEST_F(HeroArtContent, EverySkillAnimationLandsItsHitsWithinItsLength) {
    const auto names = SkillAnimations();
    ASSERT_TRUE(names.count("Attack") && names.count("Skill"));
    const auto bodies = SpawnBodies();
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        std::vector<int> hits(bodies.size(), 0);
        std::vector<size_t> events(bodies.size(), 0);
        float longest = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            auto entry = Character::PlayAnim(bodies[i].anim, name, false);
            ASSERT_NE(entry, nullptr) << bodies[i].path;
            // The skill state takes one hit time per event; without any no hit lands.
            events[i] = entry->animation().events.size();
            EXPECT_GE(events[i], 1u) << bodies[i].path;
            for (const auto& e : entry->animation().events) EXPECT_LE(e.time, entry->animationEnd());
            longest = std::max(longest, entry->animationEnd());
            bodies[i].anim->state().SetEventHandler(
                [&hits, i](engine::TrackEntry&, const engine::EventData&) { ++hits[i]; });
        }
        driver.RunFor(longest + 0.1);
        for (const auto& body : bodies) body.anim->state().SetEventHandler(nullptr);  // `hits` ends here
        for (size_t i = 0; i < bodies.size(); ++i)
            EXPECT_EQ(hits[i], static_cast<int>(events[i])) << bodies[i].path;
    }
}

TEST_F(HeroArtContent, TheWeaponSkeletonHoldsAnImageOfEveryWeapon) {
    auto* weapon = ResourceManager::Instance()->LoadGbj("Objects/Weapon/Weapon", nullptr);
    ASSERT_NE(weapon, nullptr);
    auto* anim = weapon->GetComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(anim && anim->valid());
    auto keys = WeaponKeys();
    ASSERT_EQ(keys.size(), _102_normal_weapon::_list().size() + _103_ego_weapon::_list().size());
    keys.insert("empty");

    // Moved into a body's hand as the parts changer does it.
    const auto bodies = SpawnBodies();
    ASSERT_FALSE(bodies.empty());
    auto& hero = bodies.front().anim->skeleton();
    for (const auto& key : keys) {
        auto image = anim->skeleton().GetAttachment(HandSlot(), key);
        ASSERT_NE(image, nullptr) << key;
        hero.FindSlot(HandSlot())->SetAttachment(image);
        EXPECT_EQ(hero.FindSlot(HandSlot())->attachment()->name, key);
    }
}

TEST_F(HeroArtContent, EffectsLoadAndTheOneShotsGoBackToTheirPool) {
    auto* resources = ResourceManager::Instance();
    struct Case {
        const char* path;
        bool unscaledTimeStill;  // played while the game's time stands still
    };
    const Case oneShots[] = {{"Effects/Sample/HeroChange", false},
                             {"Effects/Sample/HeroSpawn", false},
                             {"Effects/Sample/HeroEscape", true}};
    for (const auto& c : oneShots) {
        SCOPED_TRACE(c.path);
        engine::Time::SetTimeScale(c.unscaledTimeStill ? 0.0f : 1.0f);
        auto* effect = resources->SpawnGbj(c.path, nullptr, true, 3);
        ASSERT_NE(effect, nullptr);
        driver.RunFrames(2);
        EXPECT_TRUE(effect->activeSelf());
        driver.RunFor(2.0);
        EXPECT_FALSE(effect->activeSelf());
        EXPECT_EQ(effect->parent(), resources->pTrans());  // back in the pool's holder
    }
    engine::Time::SetTimeScale(1.0f);

    // The dust runs for as long as the dash and dies out once stopped.
    auto* dust = resources->SpawnGbj("Effects/Common/RunningDust", nullptr, true, 6);
    ASSERT_NE(dust, nullptr);
    auto* particles = dust->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    driver.RunFor(3.0);
    EXPECT_TRUE(dust->activeSelf());
    EXPECT_TRUE(particles->IsAlive());
    particles->Stop(true);
    driver.RunFor(1.0);
    EXPECT_FALSE(particles->IsAlive());

    // The range marker is the first child's sprite.
    auto* range = resources->SpawnGbj("Effects/Common/Skill_Range", nullptr, true);
    ASSERT_NE(range, nullptr);
    ASSERT_GT(range->childCount(), 0u);
    auto* marker = range->GetChild(0)->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker->sprite(), nullptr);

    // Revival effects named by the revival abilities, shown as effects are.
    for (const auto* row : _109_Buff::_list()) {
        const bool revival = row->_type == EBuffType::Weapon_Ability_Revival_Tank ||
                             row->_type == EBuffType::Weapon_Ability_Revival_Knight ||
                             row->_type == EBuffType::Weapon_Ability_Revival_Magic ||
                             row->_type == EBuffType::Weapon_Ability_Revival_Priest;
        if (revival && !row->_eff_world.empty()) {
            EXPECT_NE(resources->SpawnGbj("Effects/" + row->_eff_world, nullptr, true, 3), nullptr)
                << row->_key;
        }
    }
    // Every skill, hit and kill effect the skill rows name, under "Effects/" as fighters show them.
    for (const auto* row : _106_skill::_list())
        for (const std::string& name :
             {std::string(row->_effect), std::string(row->_hit_effect), std::string(row->_hit_effect_killed)})
            if (!name.empty()) {
                EXPECT_NE(resources->SpawnGbj("Effects/" + name, nullptr, true, 3), nullptr)
                    << row->_key << " " << name;
            }
}

}  // namespace
