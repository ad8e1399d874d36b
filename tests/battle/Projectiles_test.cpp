// Projectile skills as a fight sees them: shots fired through the hit queue fly to the
// nearest foe in front of the shooter, strike it at its near edge and go back to their
// pool; the effects they carry draw, turn, bob and fade as the player sees them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DamageFixture.h"
#include "battle/Projectile.h"
#include "battle/ProjectileArt.h"
#include "battle/ProjectileManager.h"
#include "battle/ProjectileResource.h"
#include "battle/SortingLayers.h"
#include "core/ResourceManager.h"
#include "engine/frame/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Resources.h"
#include "fixtures/BuiltTableFiles.h"
#include "tables/_110_projectile.h"

namespace {

using namespace damage_test;
using Table_Enums::EProjectile_Type;

constexpr float kDt = 1.0f / 60.0f;

// Adds projectile rows, a manager and the two systems that drive it to the damage world. A test
// calls Fire, runs frames, then compares the journal of hits with the shots still in flight.
class ProjectileFlight : public DamageWorld {
protected:
    static constexpr int32_t kArrow = 9110001;   // straight, 12 per second
    static constexpr int32_t kCurve = 9110002;   // a curved row: flies straight too
    static constexpr int32_t kOrb = 9110003;     // the bobbing orb, 4 per second
    static constexpr int32_t kSlow = 9110004;    // straight, 1 per second
    static constexpr int32_t kUnseen = 9110005;  // an effect path that does not exist

    void SetUp() override {
        DamageWorld::SetUp();
        AddRow(kArrow, EProjectile_Type::Linear, ProjectileArt::kArrow, 12.0f);
        AddRow(kCurve, EProjectile_Type::Curve, ProjectileArt::kFireBolt, 9.0f);
        AddRow(kOrb, EProjectile_Type::Linear, ProjectileArt::kOrb_110003, 4.0f);
        AddRow(kSlow, EProjectile_Type::Linear, ProjectileArt::kArrow, 1.0f);
        AddRow(kUnseen, EProjectile_Type::Linear, "Effects/Projectile/Nowhere", 12.0f);
        // The manager exists before the systems below are registered, because their callbacks use
        // the pointer without a check.
        projectiles = engine::SceneObject::Create("ProjectileManager")->AddComponent<ProjectileManager>();
        // Ticked as the battle states tick it; the late tick draws the shots where they are.
        _tick = std::make_unique<engine::frame::ScopedSystem>(
            "test.projectiles.tick", engine::frame::Phase::BeforeUpdate, [this] { projectiles->Tick(); });
        _lateTick = std::make_unique<engine::frame::ScopedSystem>("test.projectiles.late",
                                                                  engine::frame::Phase::AfterLateUpdate,
                                                                  [this] { projectiles->LateTick(); });
    }
    // The systems go first: their callbacks reach the manager through this fixture, so they must
    // not outlive the world that the base takes down.
    void TearDown() override {
        _tick.reset();
        _lateTick.reset();
        DamageWorld::TearDown();
    }
    // A failed assertion returns from this helper only, so SetUp goes on with the next row while
    // the test is already marked as failed.
    static void AddRow(int32_t key, EProjectile_Type type, const char* effect, float speed) {
        _110_projectile::Values row{};
        row._key = key;
        row._table = 110;
        row._projectile_type = type;
        row._effect = effect;
        row._speed = speed;
        ASSERT_TRUE(_110_projectile::Add(row).ok());
    }
    // One use of a projectile skill by `caster` with `targets` shots and damage rate 1.
    void Fire(Character* caster, int32_t projectile, int32_t targets = 1) {
        // The skill is taken by reference, so the projectile set here stays until the next Fire
        // replaces it. The shots are in flight when Fire returns; no frame is needed to launch
        // them.
        auto& skill = Skill();
        skill._projectile = projectile;
        Battle()->AddSkillInfo(caster, &skill, &Level(1.0f, 1, 0, 0.5f, targets), true);
    }
    // One entry for each journaled hit, in the order they landed, so a foe struck three times
    // appears three times.
    std::vector<Character*> Struck() const {
        std::vector<Character*> out;
        for (const auto& e : journal.events) out.push_back(e.target);
        return out;
    }
    // The first shot in flight, or none.
    Projectile* Shot() const {
        // A shot leaves the list when it arrives, so callers ask again after running frames
        // instead of keeping the pointer.
        return projectiles->pProjectiles().empty() ? nullptr : projectiles->pProjectiles().front();
    }

    ProjectileManager* projectiles = nullptr;

private:
    std::unique_ptr<engine::frame::ScopedSystem> _tick, _lateTick;
};

// A foe at 3 has its near edge at 2.9. An arrow moves 12 / 60 = 0.2 a frame, so it would step from
// 2.8 to 3.0; striking at exactly 2.9 shows that the last step is cut short at the edge.
TEST_F(ProjectileFlight, EveryShotOfAUseStrikesTheNearestFoeInFrontAtItsNearEdge) {
    Character* shooter = Ally(0, {.att = 100});
    Character* behind = Foe(-1);
    Character* near = Foe(3);
    Character* far = Foe(5);
    std::vector<float> strikeX;
    // The hit is reported while its shot is still listed, so the position can be read here. The
    // -99 makes the comparison below fail if no shot is there.
    journal.onDamage = [&](const auto&) { strikeX.push_back(Shot() ? Shot()->pPos().x : -99); };

    Fire(shooter, kArrow, 3);
    ASSERT_EQ(projectiles->pProjectiles().size(), 3u);
    // The lane keeps its own list of shots beside the manager's, and both must fill and empty
    // together.
    EXPECT_EQ(MakeLane()->pProjectiles().size(), 3u);
    EXPECT_TRUE(journal.events.empty());  // nothing lands before the shots arrive

    driver.RunFor(0.1, kDt);
    EXPECT_TRUE(journal.events.empty());
    // After 0.1 s the arrow is about 1.2 along, well between the shooter and the edge at 2.9.
    const float midFlight = Shot()->pPos().x;
    EXPECT_GT(midFlight, 0.5f);
    EXPECT_LT(midFlight, 2.9f);
    EXPECT_NEAR(Shot()->gameObject()->position().x, midFlight, 1e-4f);  // drawn where it is

    driver.RunFor(0.3, kDt);
    EXPECT_EQ(Struck(), (std::vector<Character*>{near, near, near}));
    for (float x : strikeX) EXPECT_FLOAT_EQ(x, 2.9f);
    for (const auto& e : journal.events) EXPECT_EQ(e.damage1, 100);
    // Three hits of 100 from 1000: the shots do not spread over the foes in range but all go to
    // the nearest.
    EXPECT_EQ(near->pStatus()->_hp, 700);
    EXPECT_EQ(far->pStatus()->_hp, 1000);
    EXPECT_EQ(behind->pStatus()->_hp, 1000);
    EXPECT_TRUE(projectiles->pProjectiles().empty());
    EXPECT_TRUE(MakeLane()->pProjectiles().empty());
    // The pool is back at its starting size, so every shot taken from it was returned and no extra
    // one was left behind.
    EXPECT_EQ(projectiles->pool().size(), static_cast<size_t>(ProjectileManager::kPoolSize));
}

TEST_F(ProjectileFlight, AShotWhoseTargetGoesRetargetsOrFliesToTheEndOfItsRangeWithoutAHit) {
    enum class Gone { Dies, LeavesTheLane };
    struct Case {
        const char* name;
        Gone how;
        bool another;
    };
    const Case cases[] = {
        {"dies, another foe in range", Gone::Dies, true},
        {"dies, none left", Gone::Dies, false},
        {"leaves, another foe in range", Gone::LeavesTheLane, true},
        {"leaves, none left", Gone::LeavesTheLane, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal outlives a round of this loop, so the hits of the case before are dropped.
        journal.events.clear();
        // Range 4 at speed 1: the end of the flight is at x = 4, four seconds out.
        Character* shooter = Ally(0, {.attRange = 4});
        Character* first = Foe(2);
        Character* second = c.another ? Foe(3) : nullptr;
        Fire(shooter, kSlow);
        // The shot is at about 0.5 by now, far from the first foe's edge at 1.9, so its target
        // goes while it is in flight.
        driver.RunFor(0.5, kDt);
        ASSERT_NE(Shot(), nullptr);
        if (c.how == Gone::Dies)
            first->Damage(first->pStatus()->_hp + 1);
        else
            first->Despawn();
        // This brings the flight to about 3.1 s. At speed 1 that is past the second foe's edge at
        // 2.9 but short of the range's end at 4, so the same moment serves both outcomes.
        driver.RunFor(2.6, kDt);
        if (second) {
            EXPECT_EQ(Struck(), std::vector<Character*>{second});
            EXPECT_EQ(Shot(), nullptr);
        } else {
            // Past where the first foe stood, still going, and gone at the end of its range.
            ASSERT_NE(Shot(), nullptr);
            EXPECT_GT(Shot()->pPos().x, 3.0f);
            driver.RunFor(1.0, kDt);
            EXPECT_EQ(Shot(), nullptr);
            EXPECT_TRUE(journal.events.empty());
        }
        EXPECT_TRUE(MakeLane()->pProjectiles().empty());
        if (second) second->Despawn();
        // A foe that left the lane was despawned above already; only one that died still has to be
        // removed before the next case.
        if (c.how == Gone::Dies) first->Despawn();
        shooter->Despawn();
    }
}

TEST_F(ProjectileFlight, AFoeShootsTowardLowerXAndAFoeAlreadyWithinOneStepIsStruckAtOnce) {
    Character* hero = Ally(0);
    Character* archer = Foe(4, {.att = 50});
    Fire(archer, kArrow);
    // The way from 4 to the hero's near edge at 0.1 is 3.9, about 0.33 s at 12 per second.
    driver.RunFor(0.5, kDt);
    EXPECT_EQ(Struck(), std::vector<Character*>{hero});
    EXPECT_EQ(hero->pStatus()->_hp, 950);

    // The hero's near edge lies behind the shot's start: the first frame arrives.
    journal.events.clear();
    Character* close = Foe(0.05f);
    // The slow row moves only 1 / 60, about 0.017, in a frame, less than the 0.05 to the foe's
    // centre, so a hit in the first frame cannot come from speed.
    Fire(hero, kSlow);
    driver.RunFrame(kDt);
    EXPECT_EQ(Struck(), std::vector<Character*>{close});
    EXPECT_EQ(Shot(), nullptr);
}

TEST_F(ProjectileFlight, ACurvedRowFliesStraightStrikesAndGoes) {
    Character* shooter = Ally(0, {.att = 100});
    Character* target = Foe(2);
    Fire(shooter, kCurve, 2);
    // At 9 per second the edge at 1.9 is reached in about 0.21 s, so a full second leaves ample
    // room for both shots to land and be returned.
    driver.RunFor(1.0, kDt);
    EXPECT_EQ(Struck(), (std::vector<Character*>{target, target}));
    EXPECT_TRUE(projectiles->pProjectiles().empty());
    EXPECT_TRUE(MakeLane()->pProjectiles().empty());
}

TEST_F(ProjectileFlight, AMissingRowWarnsAndStrikesNobodyAndAMissingEffectFliesUnseen) {
    Character* shooter = Ally(0, {.att = 100});
    Character* target = Foe(2);
    Fire(shooter, 9119999, 2);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Warning, "_110_projectile not found(key = 9119999)"));
    EXPECT_TRUE(projectiles->pProjectiles().empty());
    EXPECT_TRUE(MakeLane()->pProjectiles().empty());
    // A use without a row must not cost a pooled shot either.
    EXPECT_EQ(projectiles->pool().size(), static_cast<size_t>(ProjectileManager::kPoolSize));
    // Long enough for an arrow to have covered the distance of 2, so a hit without a shot would
    // show up here.
    driver.RunFor(0.5, kDt);
    EXPECT_TRUE(journal.events.empty());

    Fire(shooter, kUnseen);
    ASSERT_NE(Shot(), nullptr);
    // The effect is only the picture: with none, the shot still flies by its row's speed and
    // strikes.
    EXPECT_EQ(Shot()->pResource(), nullptr);
    driver.RunFor(0.5, kDt);
    EXPECT_EQ(Struck(), std::vector<Character*>{target});
}

TEST_F(ProjectileFlight, ManyShotsGrowTheListAndEveryOneComesBack) {
    Character* shooter = Ally(0, {.att = 1});
    // Enough health to outlast 25 hits, so no shot loses its target on the way.
    Foe(3, {.hp = 100000, .hpMax = 100000});
    Fire(shooter, kArrow, 25);
    EXPECT_EQ(projectiles->pProjectiles().size(), 25u);
    // The capacity and the pool are checked from below only, since how far they grow beyond 25 is
    // left open.
    EXPECT_GE(projectiles->pCapacity(), 25u);
    driver.RunFor(0.5, kDt);
    EXPECT_EQ(journal.events.size(), 25u);
    EXPECT_TRUE(projectiles->pProjectiles().empty());
    EXPECT_GE(projectiles->pool().size(), 25u);
}

TEST_F(ProjectileFlight, ClearingTheLaneTakesEveryShotAndItsEffectBackWithoutAHit) {
    Character* shooter = Ally(0);
    Foe(5);
    Fire(shooter, kArrow, 2);
    Fire(shooter, kOrb);
    ASSERT_EQ(projectiles->pProjectiles().size(), 3u);
    // The effects are noted while the shots still carry them, because the shots have left the list
    // once it is cleared.
    std::vector<engine::SceneObject*> effects;
    for (auto* p : projectiles->pProjectiles()) effects.push_back(p->pResource()->gameObject());
    driver.RunFor(0.1, kDt);
    projectiles->DespawnAll();
    EXPECT_TRUE(projectiles->pProjectiles().empty());
    EXPECT_TRUE(MakeLane()->pProjectiles().empty());
    EXPECT_EQ(projectiles->pool().size(), static_cast<size_t>(ProjectileManager::kPoolSize));
    // Even the slower orb would have needed only 4.9 / 4, about 1.2 s, to reach the foe, so a hit
    // still pending would land within this time.
    driver.RunFor(1.5, kDt);
    EXPECT_TRUE(journal.events.empty());
    for (auto* effect : effects) {
        EXPECT_FALSE(effect->activeSelf());
        EXPECT_EQ(effect->parent(), ResourceManager::Instance()->pTrans());
    }
}

TEST_F(ProjectileFlight, EffectsDrawOnTheProjectileLayerLaterShotsAboveAndTurnWithTheFlight) {
    Character* hero = Ally(0);
    Character* foe = Foe(6);
    Fire(hero, kArrow);
    Fire(foe, kArrow);
    ASSERT_EQ(projectiles->pProjectiles().size(), 2u);
    // Shots are listed in the order they were fired: the hero's first, then the foe's.
    Projectile* right = projectiles->pProjectiles()[0];
    Projectile* left = projectiles->pProjectiles()[1];
    ASSERT_NE(right->pResource(), nullptr);
    ASSERT_NE(left->pResource(), nullptr);
    auto* rightBody = right->pResource()->gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
    auto* leftBody = left->pResource()->gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(rightBody, nullptr);
    EXPECT_EQ(rightBody->sortingLayerID(), SortingLayers::_projectile);
    // The order within the layer is the shot's unique key, which puts a later shot above an
    // earlier one.
    EXPECT_EQ(rightBody->sortingOrder(), right->pUniqueKey());
    EXPECT_GT(leftBody->sortingOrder(), rightBody->sortingOrder());
    EXPECT_EQ(right->pResource()->gameObject()->localScale().x, 1.0f);
    // A flight toward lower x is shown by mirroring the effect, not by another picture.
    EXPECT_EQ(left->pResource()->gameObject()->localScale().x, -1.0f);
    EXPECT_EQ(right->pResource()->gameObject()->parent(), right->gameObject());

    // A trail shows behind a shot in flight; the effects go back to the pool on arrival.
    driver.RunFor(0.15, kDt);
    auto* trail = right->pResource()->gameObject()->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_GT(trail->drawnPointCount(), 1u);
    engine::SceneObject* effect = right->pResource()->gameObject();
    driver.RunFor(0.5, kDt);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(effect->parent(), ResourceManager::Instance()->pTrans());
}

// The container carries the bobbing and the object inside it the shrinking, so the two can be
// checked apart. The way to the edge at 3.9 takes about 0.98 s at 4 per second, and the 54 frames
// sampled last 0.9 s, so the orb has not struck yet.
TEST_F(ProjectileFlight, TheOrbBobsInFlightAndShrinksAndFadesOutAfterItStrikes) {
    Character* shooter = Ally(0);
    Character* target = Foe(4);
    Fire(shooter, kOrb);
    ASSERT_NE(Shot(), nullptr);
    auto* orb = dynamic_cast<ProjectileResource_110003*>(Shot()->pResource());
    ASSERT_NE(orb, nullptr);
    engine::SceneObject* container = orb->_container.Get();
    engine::SceneObject* inner = orb->_effect_1.Get();
    ASSERT_TRUE(container && inner);

    // Down first, then up and down again and again while it flies (about a second).
    std::vector<float> heights;
    for (int i = 0; i < 54; ++i) {
        driver.RunFrame(kDt);
        heights.push_back(container->localPosition().y);
    }
    EXPECT_TRUE(journal.events.empty());
    EXPECT_LT(*std::min_element(heights.begin(), heights.end()), -0.05f);
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()), 0.05f);
    int turns = 0;
    // Two successive height changes of opposite sign multiply to less than 0, which marks a turn;
    // three samples are needed, hence the start at 2.
    for (size_t i = 2; i < heights.size(); ++i)
        if ((heights[i] - heights[i - 1]) * (heights[i - 1] - heights[i - 2]) < 0) ++turns;
    EXPECT_GE(turns, 2);
    EXPECT_EQ(inner->localScale().x, 1.0f);

    driver.RunFor(0.5, kDt);
    ASSERT_EQ(Struck(), std::vector<Character*>{target});
    // The shot goes back at once when it strikes, but its effect stays to play its ending, so the
    // effect is followed through its own object from here on.
    engine::SceneObject* effect = orb->gameObject();
    EXPECT_EQ(Shot(), nullptr);
    driver.RunFor(0.2, kDt);
    EXPECT_NEAR(inner->localScale().x, 0.0f, 1e-4f);  // shrunk away
    EXPECT_TRUE(effect->activeSelf());                // its sparks still fading
    auto* sparks = effect->GetComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_NE(sparks, nullptr);
    // Emission has stopped while the object stays active: the sparks already out are left to
    // finish before the effect is pooled.
    EXPECT_FALSE(sparks->isEmitting());
    driver.RunFor(1.0, kDt);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(effect->parent(), ResourceManager::Instance()->pTrans());

    // Reused by the next shot, it starts whole again.
    Fire(shooter, kOrb);
    auto* again = dynamic_cast<ProjectileResource_110003*>(Shot()->pResource());
    ASSERT_NE(again, nullptr);
    // The shrinking had left this scale at 0; a reused effect that was not reset would fly unseen.
    EXPECT_EQ(again->_effect_1->localScale().x, 1.0f);
}

// The projectile rows the game ships, each with an effect a shot can carry.
class ProjectileArtContent : public battle_test::BattleWorld {};

TEST_F(ProjectileArtContent, EveryBundledRowsEffectCarriesTheProjectileComponent) {
    // The loading helper can fail with fatal assertions of its own, which would end only the
    // helper; the wrapper ends this test as well.
    ASSERT_NO_FATAL_FAILURE(testing_support::LoadBuiltTable<_110_projectile_Loader>());
    ProjectileArt::Register();
    auto* resources = ResourceManager::Instance();
    // An empty table would let the loop below pass without checking a row.
    ASSERT_FALSE(_110_projectile::_list().empty());
    for (const auto* row : _110_projectile::_list()) {
        SCOPED_TRACE(row->_key);
        EXPECT_EQ(row->_projectile_type, EProjectile_Type::Linear);
        auto* effect = resources->SpawnGbj(row->_effect, nullptr, true, 3);
        ASSERT_NE(effect, nullptr);
        EXPECT_NE(effect->GetComponent<ProjectileResource>(), nullptr);
    }
    auto* orb = resources->SpawnGbj(ProjectileArt::kOrb_110003, nullptr, true, 3);
    ASSERT_NE(orb, nullptr);
    // The orb is asked for its own component type, because the bobbing and shrinking need the two
    // objects it refers to, and the check in the loop would accept the plain base component.
    auto* resource = orb->GetComponent<ProjectileResource_110003>();
    ASSERT_NE(resource, nullptr);
    EXPECT_TRUE(resource->_container && resource->_effect_1);
}

}  // namespace
