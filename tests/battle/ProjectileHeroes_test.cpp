// A hero whose attack is a projectile skill, fighting on its own: its swings fire shots
// that fly to the monster in front of it and strike it when they arrive.
#include <memory>
#include <vector>

#include "HeroFixture.h"
#include "battle/ProjectileArt.h"
#include "battle/ProjectileManager.h"
#include "tables/_110_projectile.h"

namespace {

using namespace hero_test;

class ProjectileHeroWorld : public HeroWorld {
protected:
    static constexpr int32_t kArrow = 9110101;

    struct Strikes : ObserverSystem::Listener {
        std::vector<std::pair<const Character*, int32_t>> hits;  // target, frame
        void OnEvent(const ObserverSystem::Msg::Base& msg) override {
            if (const auto* d = msg.As<ObserverSystem::Msg::OnDamage>())
                hits.emplace_back(d->_target, static_cast<int32_t>(engine::Time::frameCount()));
        }
    };

    void SetUp() override {
        HeroWorld::SetUp();
        _110_projectile::Values row{};
        row._key = kArrow;
        row._table = 110;
        row._projectile_type = Table_Enums::EProjectile_Type::Linear;
        row._effect = ProjectileArt::kArrow;
        row._speed = 2.0f;
        ASSERT_TRUE(_110_projectile::Add(row).ok());
        // The default attack fires one arrow per hit.
        _106_skill::GetItem(kAttack)->_projectile = kArrow;
        for (int32_t level = 0; level < 2; ++level) {
            auto* row = _107_skill_level::GetItem(kAttack * 10 + level);
            row->_value = 1;
            row->_target_count = 1;
            row->_hit_count = 1;
        }
        projectiles = engine::SceneObject::Create("ProjectileManager")->AddComponent<ProjectileManager>();
        ObserverSystem::Handler::RegListner(&strikes, ObserverSystem::EType::OnDamage);
    }
    void TearDown() override {
        ObserverSystem::Handler::RemoveListner(&strikes);
        HeroWorld::TearDown();
    }

    ProjectileManager* projectiles = nullptr;
    Strikes strikes;
};

TEST_F(ProjectileHeroWorld, AnArchersSwingsFlyToTheMonsterAndStrikeItOnArrival) {
    SpawnHero(Normal(), ECampType::Player, 0.0f);
    Monster* target = MonsterAt(0.5f);
    target->pStatus()->_hpMax = target->pStatus()->_hp = 1000000;  // outlives both shots
    RunFor(0.75f);
    // Both hits of the swing fired a shot; the first has landed, about 0.2 s after it left.
    ASSERT_EQ(_hits.CountOf(kAttack), 2u);
    ASSERT_FALSE(strikes.hits.empty());
    for (const auto& [struck, frame] : strikes.hits) {
        EXPECT_EQ(struck, target);
        EXPECT_GT(frame, _hits.hits[0].frame + 5);
    }
    RunFor(0.5f);
    EXPECT_EQ(strikes.hits.size(), 2u);
    EXPECT_TRUE(projectiles->pProjectiles().empty());
}

}  // namespace
