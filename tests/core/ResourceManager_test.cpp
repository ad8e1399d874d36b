/*
 * Exercises the resource manager through its sprite and text lookups, its background sets, and the
 * pool that hands out scene objects and takes them back. The pool tests register small templates,
 * spawn and despawn through the manager, and step frames with a driver where a delay has to run
 * out. Templates outlive the world of a single test, so those registered here are removed again.
 * The sprite tests write their own atlas files and table rows, and ask for the manager only after
 * that.
 */
#include <cstring>
#include <fstream>
#include <random>

#include "core/ResourceManager.h"
#include "engine/base/Random.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"
#include "tables/TableManager.h"
#include "tables/_139_ability.h"

namespace {

namespace res = engine::resources;
using Table_Enums::EItemType;
using Table_Enums::EJobType;
using Table_Enums::EOption_Grade;
using Table_Enums::EWeaponType;

// A missing sprite becomes the word "null", so the tables of expected names can also list lookups
// that must find nothing.
std::string NameOf(const SpritePtr& s) {
    return s ? s->name : "null";
}

// The stream creates a file but no folders, hence the first step. The temporary stream closes at
// the end of its statement, so the file is complete on return.
void Write(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Background templates of other tests and of the bundled manifest survive world resets.
void UnregisterNumberedBackgrounds() {
    // Only the numbered names go; named backgrounds such as "Maze" stay registered.
    for (int set = 1; set <= 98; ++set)
        for (int variant = 1; variant <= 98; ++variant)
            res::UnregisterTemplate("Objects/Background/" + std::to_string(set) + "_" +
                                    std::to_string(variant));
}

class ResourceManagerTest : public testing_support::CleanWorld {
protected:
    // The coin template would outlive the world, so it is taken out here, also after tests that
    // never registered it.
    void TearDown() override {
        res::UnregisterTemplate("Objects/Test/Coin");
        CleanWorld::TearDown();
    }
    // Root and child both have a renderer, so a test can tell whether the sorting order reaches
    // children too.
    void RegisterCoin() {
        res::RegisterTemplate("Objects/Test/Coin", [](engine::SceneObject& root) {
            root.AddComponent<engine::SpriteRenderer>();
            engine::SceneObject::Create("Shine", &root)->AddComponent<engine::SpriteRenderer>();
        });
    }
    engine::frame::TestDriver driver;
};

TEST_F(ResourceManagerTest, BundledAtlasesHoldEveryNameTheGettersRead) {
    // Cleared before the manager exists, so that the sets it holds afterwards are not leftovers of
    // other tests.
    UnregisterNumberedBackgrounds();
    ResourceManager* manager = ResourceManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ResourceManager::Instance(), manager);
    EXPECT_EQ(manager->gameObject()->name(), "ResourceManger");
    EXPECT_TRUE(manager->gameObject()->survivesLoad());
    // The manager's own object is also the parent that despawned instances return to.
    EXPECT_EQ(manager->pTrans(), manager->gameObject());
    for (const auto& name : ResourceManager::UiSpriteNames())
        EXPECT_NE(manager->GetSprite_UI(name), nullptr) << name;
    for (const auto& name : ResourceManager::PvpSpriteNames())
        EXPECT_NE(manager->GetSprite_UI_PVP(name), nullptr) << name;
    for (int32_t key = 102001; key <= 102012; ++key) {
        EXPECT_NE(manager->GetSprite_Weapon(key), nullptr) << key;
        EXPECT_NE(manager->GetSprite_Weapon_XL(key), nullptr) << key;
    }
    // The bundled backgrounds: numbered sets and the side modes' named ones.
    ASSERT_FALSE(manager->backgrounds().empty());
    for (const auto& [set, variants] : manager->backgrounds()) EXPECT_FALSE(variants.empty()) << set;
    for (std::string_view mode : {"Maze", "Mine", "PVP", "Infinity"})
        EXPECT_NE(manager->SpawnBackground(mode, nullptr), nullptr) << mode;
    EXPECT_NE(manager->SpawnBackground(1, nullptr), nullptr);
    // Checked last, so that the log covers all the lookups and spawns above.
    EXPECT_FALSE(Log().Contains(engine::log::Level::Warning, ""));
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));
}

TEST_F(ResourceManagerTest, BackgroundSetsRunWithoutGaps) {
    UnregisterNumberedBackgrounds();
    auto plain = [](engine::SceneObject&) {};
    for (const char* path : {"Objects/Background/1_1", "Objects/Background/1_2", "Objects/Background/1_4",
                             "Objects/Background/2_1", "Objects/Background/4_1"})
        res::RegisterTemplate(path, plain);
    // A manager of its own, made after the templates above, so that it scans exactly these. It
    // reads them when it is added: the names are unregistered right afterwards, yet its sets stay
    // and can still be spawned.
    auto* manager = engine::SceneObject::Create("M")->AddComponent<ResourceManager>();
    UnregisterNumberedBackgrounds();
    ASSERT_EQ(manager->backgrounds().size(), 2u);        // set 3 is missing, so set 4 is never read
    EXPECT_EQ(manager->backgrounds().at(1).size(), 2u);  // variant 3 is missing: 1_4 is not read
    EXPECT_EQ(manager->backgrounds().at(2).size(), 1u);

    // Fixes the random choice of variant: index 1 is the second one, "1_2".
    engine::random::ForceInts({1});
    engine::SceneObject* bg = manager->SpawnBackground(1, nullptr);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->name(), "1_2");
    EXPECT_EQ(manager->pool()->PoolSize(manager->backgrounds().at(1)[1]), 1u);  // capacity 1
    EXPECT_EQ(manager->SpawnBackground(3, nullptr), nullptr);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "background not found (index = 3)"));
}

TEST_F(ResourceManagerTest, SpawningReusesAndGrowsThePool) {
    RegisterCoin();
    auto* manager = ResourceManager::Instance();
    auto* parent = engine::SceneObject::Create("Board");
    std::vector<engine::SceneObject*> coins;
    for (int i = 0; i < 10; ++i) coins.push_back(manager->SpawnGbj("Objects/Test/Coin", parent, true));
    auto coin = manager->LoadPrefab("Objects/Test/Coin");
    EXPECT_EQ(manager->pool()->PoolSize(coin), 10u);
    EXPECT_TRUE(manager->IsPool("Objects/Test/Coin"));

    // All ten in use: an eleventh is made and gets the caller's layer and order.
    engine::SceneObject* eleventh = manager->SpawnGbj("Objects/Test/Coin", parent, true, 10, 2, 30);
    EXPECT_EQ(manager->pool()->PoolSize(coin), 11u);
    EXPECT_EQ(eleventh->parent(), parent);
    // The order given to the spawn reaches the child as well. The first coin, made from the same
    // template, keeps 0, so only the spawned instance may be changed and not what the instances
    // share.
    EXPECT_EQ(eleventh->Find("Shine")->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 30);
    EXPECT_EQ(coins[0]->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 0);

    // With the other ten in use, this coin is the only free instance, so the next spawn must
    // return it wherever the pool's walk begins.
    manager->DespawnGbj(coins[3]);
    EXPECT_FALSE(coins[3]->activeSelf());
    EXPECT_EQ(coins[3]->parent(), manager->pTrans());
    EXPECT_EQ(manager->SpawnGbj("Objects/Test/Coin", parent, false), coins[3]);

    manager->DespawnAllGbj();
    for (auto* c : coins) EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(eleventh->parent(), manager->pTrans());

    // Clear destroys the instances, so the raw pointers in coins must not be followed after it.
    // The Ref can still be asked and reports the loss.
    engine::Ref<engine::SceneObject> kept(coins[0]);
    manager->Clear();
    EXPECT_FALSE(kept);
    EXPECT_FALSE(manager->IsPool("Objects/Test/Coin"));
}

// Notes where its object stands in the world whenever it is switched off.
class PoseWitness : public engine::Component {
public:
    std::vector<engine::Vec3> seen;

protected:
    // Records the pose in the middle of a move, so a step through a wrong pose is caught even when
    // the final pose is right.
    void OnDisable() override { seen.push_back(gameObject()->position()); }
};

// Compares bytes instead of values: 0.0 and -0.0 are equal under == but differ here. This suits
// types without padding, whose bytes would otherwise take part in the comparison.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A spawn with a reset ends in the pose that a move keeping the world pose followed by
// the reset gives, to the bit, and a hook run by the move (an instance switched off by
// an inactive parent) still sees the world pose kept.
TEST_F(ResourceManagerTest, ASpawnWithAResetEndsInTheSamePoseAsAMoveThatKeptTheWorldPose) {
    res::RegisterTemplate("Objects/Test/Witness", [](engine::SceneObject& root) {
        root.AddComponent<PoseWitness>();
        engine::SceneObject::Create("Shine", &root)->AddComponent<engine::SpriteRenderer>();
    });
    auto* manager = ResourceManager::Instance();
    // An active parent checks the final pose only; an inactive one also switches the instance off
    // during the move and so runs the hook.
    for (const bool parentActive : {true, false}) {
        SCOPED_TRACE(parentActive ? "active parent" : "inactive parent");
        auto* parent = engine::SceneObject::Create("Parent");
        // The turn and the uneven scale make the conversion between world and local pose do real
        // arithmetic, so a different order of calculation could show in the last bits.
        parent->SetLocalPosition({1.5f, -0.25f, 0.75f});
        parent->SetLocalEulerAngles({10, 20, 33});
        parent->SetLocalScale({0.3f, 1.7f, 1});
        parent->SetActive(parentActive);
        // The pooled copy comes back from somewhere turned, moved and scaled.
        auto* elsewhere = engine::SceneObject::Create("Elsewhere");
        elsewhere->SetLocalPosition({-3, 2, 0});
        elsewhere->SetLocalEulerAngles({0, 0, 71});
        // A capacity of 1 keeps a single instance in the pool, so the spawn further down gets this
        // very object back with the pose it was left in.
        engine::SceneObject* first = manager->SpawnGbj("Objects/Test/Witness", elsewhere, false, 1);
        first->SetLocalPosition({0.125f, 4, -1});
        first->SetLocalScale({2, 0.5f, 1});
        manager->DespawnGbj(first);
        // Its twin goes the long way: the world pose kept across the move, then the reset.
        auto* twin = engine::SceneObject::Create("Twin", manager->pTrans());
        twin->AddComponent<PoseWitness>();
        // Both objects are now children of the manager's object, so equal local values also give
        // them the same world pose before the move.
        twin->SetLocalPosition(first->localPosition());
        twin->SetLocalRotation(first->localRotation());
        twin->SetLocalScale(first->localScale());
        twin->SetParent(parent, true);
        // The reset comes after the move and mixes two frames of reference: position and scale are
        // set relative to the parent, rotation in the world. Under the turned parent the local
        // rotation therefore does not end as identity.
        twin->SetLocalPosition(engine::Vec3::zero());
        twin->SetLocalScale(engine::Vec3::one());
        twin->SetRotation(engine::Quaternion::identity());

        // The despawn above has already switched this instance off, so only entries added from
        // here on count. The twin is new, and its whole list can be compared.
        const size_t offBefore = first->GetComponent<PoseWitness>()->seen.size();
        engine::SceneObject* spawned = manager->SpawnGbj("Objects/Test/Witness", parent, true, 1);
        ASSERT_EQ(spawned, first);
        EXPECT_EQ(spawned->parent(), parent);
        EXPECT_TRUE(SameBits(spawned->localPosition(), twin->localPosition()));
        EXPECT_TRUE(SameBits(spawned->localRotation(), twin->localRotation()));
        EXPECT_TRUE(SameBits(spawned->localScale(), twin->localScale()));
        EXPECT_TRUE(SameBits(spawned->position(), twin->position()));
        const auto& seen = spawned->GetComponent<PoseWitness>()->seen;
        const auto& twinSeen = twin->GetComponent<PoseWitness>()->seen;
        // Switched off by an inactive parent, at the kept pose.
        ASSERT_EQ(seen.size() - offBefore, parentActive ? 0u : 1u);
        ASSERT_EQ(twinSeen.size(), parentActive ? 0u : 1u);
        if (!parentActive) {
            EXPECT_TRUE(SameBits(seen.back(), twinSeen.back()));
        }
        // The twin was never part of the pool, so it is destroyed directly, while the pooled
        // instance is handed back for the second round.
        engine::DestroyImmediate(twin);
        manager->DespawnGbj(spawned);
    }
    // The fixture's teardown removes only the coin template, so this one has to go here.
    res::UnregisterTemplate("Objects/Test/Witness");
}

// The pool hands out the first switched-off item from its cursor on, round the list, and
// drops the items destroyed that its walk passes. A plain walk over the same objects is
// the model; random switches on and off, moves, destroys and frames must never make the
// two part.
TEST_F(ResourceManagerTest, ThePoolHandsOutWhatAWalkFromItsCursorFinds) {
    RegisterCoin();
    auto* manager = ResourceManager::Instance();
    SpawnPool* pool = manager->pool();
    const TemplatePtr coin = manager->LoadPrefab("Objects/Test/Coin");
    engine::SceneObject* home = pool->gameObject();
    // The pool's object may already have children, so the model takes only those added from this
    // index on.
    const size_t before = home->childCount();
    pool->Preload(coin, 12, 0, 0);
    std::vector<engine::Ref<engine::SceneObject>> model;
    for (size_t i = before; i < home->childCount(); ++i) model.emplace_back(home->GetChild(i));
    ASSERT_EQ(model.size(), 12u);
    // Index at which the next walk starts. It may equal the list's size; the remainder in the walk
    // brings it back to 0.
    size_t cursor = 0;
    // An object marked for destruction still exists until a frame has run, but it already counts
    // as gone and must not be handed out.
    const auto gone = [](const engine::Ref<engine::SceneObject>& r) { return !r || r->destroyPending(); };
    auto* shelf = engine::SceneObject::Create("Shelf");
    shelf->SetActive(false);
    // The standard fixes this generator's output for a given seed, and the remainder is plain
    // arithmetic, so the draws are the same in every run and a failing step can be repeated.
    std::mt19937 draw(7);
    const auto pick = [&](size_t n) { return static_cast<size_t>(draw() % n); };
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        // One draw from 0 to 99 picks the action: 40 in 100 ask the pool, 25 switch an item off, 7
        // switch one on, 8 take one to the shelf and back, 3 mark one for destruction, 2 destroy
        // one at once, 10 run a frame, 1 despawns everything and 4 do nothing.
        const size_t op = pick(100);
        if (op < 40) {
            // The model's walk, then the pool's answer.
            engine::SceneObject* expected = nullptr;
            bool sawGone = false;
            for (size_t i = 0; i < model.size() && !expected; ++i) {
                const size_t at = (cursor + i) % model.size();
                if (gone(model[at]))
                    sawGone = true;
                else if (!model[at]->activeSelf()) {
                    expected = model[at].Get();
                    cursor = at + 1;
                }
            }
            // Passing one lost item is enough to drop all lost items, also those further on. The
            // cursor keeps its number while later items move down: with the cursor at 5 and item 2
            // dropped, the next walk starts at the former item 6.
            if (sawGone) std::erase_if(model, gone);
            bool isNew = false;
            engine::SceneObject* got = pool->NextInstance(coin, isNew);
            ASSERT_NE(got, nullptr);
            if (expected) {
                ASSERT_EQ(got, expected);
                ASSERT_FALSE(isNew);
            } else {
                // No free item was found, so the pool has to make one. It joins the end of the
                // list and the cursor stays where it was.
                ASSERT_TRUE(isNew);
                model.emplace_back(got);
            }
        } else if (model.empty()) {
            // Picking from an empty list would take a remainder by zero.
            continue;
        } else if (engine::SceneObject* item = model[pick(model.size())].Get()) {
            // This is reached only if the chosen item still exists; a slot whose object is already
            // destroyed gives null, and the step does nothing.
            if (op < 65) {
                item->SetActive(false);
            } else if (op < 72) {
                item->SetActive(true);
            } else if (op < 80) {
                // Switched off while its parent is off, then brought back.
                item->SetParent(shelf, true);
                // The inactive shelf has already taken the item out of play, so only its own
                // switch changes here. The pool must still find it free once it is back.
                item->SetActive(false);
                item->SetParent(home, true);
            } else if (op < 83) {
                // The item stays in the model, marked as pending, until a later walk passes it;
                // the branch below makes it vanish at once instead.
                engine::Destroy(item);
            } else if (op < 85) {
                engine::DestroyImmediate(item);
            } else if (op < 95) {
                driver.RunFrame(0.1f);
            } else if (op < 96) {
                pool->DespawnAll(home);
            }
        }
    }
}

TEST_F(ResourceManagerTest, ResetFlagsAndDelayedDespawn) {
    RegisterCoin();
    auto* manager = ResourceManager::Instance();
    auto* turned = engine::SceneObject::Create("Turned");
    // Tells the two resets apart. The spawned coin gets the identity rotation in the world and
    // stands upright, while the loaded one gets it relative to its parent and turns along: its
    // world z is sin 45°, about 0.707.
    turned->SetEulerAngles({0, 0, 90});
    engine::SceneObject* spawned = manager->SpawnGbj("Objects/Test/Coin", turned, true);
    EXPECT_NEAR(spawned->rotation().z, 0.0f, 1e-6);  // world rotation identity
    EXPECT_NEAR(spawned->rotation().w, 1.0f, 1e-6);
    engine::SceneObject* loaded = manager->LoadGbj("Objects/Test/Coin", turned);
    EXPECT_NEAR(loaded->localRotation().w, 1.0f, 1e-6);  // local rotation identity
    EXPECT_NEAR(loaded->rotation().z, turned->rotation().z, 1e-6);
    // The loaded copy must not be counted in the pool, so the size stays at ten or below.
    EXPECT_FALSE(manager->pool()->PoolSize(manager->LoadPrefab("Objects/Test/Coin")) > 10u);

    // A delayed despawn moves the object to (0, 10, 0) under the manager at once; only switching
    // it off waits for the delay.
    manager->DespawnGbj(spawned, 2.0f);
    EXPECT_EQ(spawned->position(), engine::Vec3(0, 10, 0));
    EXPECT_EQ(spawned->parent(), manager->pTrans());
    // At time scale 0 three seconds of frames pass without using up any of the two-second delay.
    engine::Time::SetTimeScale(0.0f);
    driver.RunFor(3.0, 0.1f);
    EXPECT_TRUE(spawned->activeSelf());  // a paused game holds it
    engine::Time::SetTimeScale(1.0f);
    // 1.9 seconds stay just short of the delay and 0.3 more make 2.2, so the rounding of
    // 0.1-second frames cannot decide the result.
    driver.RunFor(1.9, 0.1f);
    EXPECT_TRUE(spawned->activeSelf());
    driver.RunFor(0.3, 0.1f);
    EXPECT_FALSE(spawned->activeSelf());

    // Despawning everything cancels pending delayed despawns.
    engine::SceneObject* again = manager->SpawnGbj("Objects/Test/Coin", nullptr, false);
    manager->DespawnGbj(again, 1.0f);
    manager->DespawnAllGbj();
    EXPECT_FALSE(again->activeSelf());
    again = manager->SpawnGbj("Objects/Test/Coin", nullptr, false);
    // Runs past the cancelled delay of one second.
    driver.RunFor(1.5, 0.1f);
    EXPECT_TRUE(again->activeSelf());
}

// A pooled instance that someone else destroys is never handed out again, wherever the
// pool's walk starts, and the pool still reuses the free ones before it grows.
TEST_F(ResourceManagerTest, PoolSkipsInstancesDestroyedElsewhere) {
    RegisterCoin();
    ResourceManager* manager = ResourceManager::Instance();
    auto source = manager->LoadPrefab("Objects/Test/Coin");
    std::vector<engine::SceneObject*> coins;
    for (int i = 0; i < 10; ++i) coins.push_back(manager->SpawnGbj(source, nullptr, false, 10, 0, 0));
    ASSERT_EQ(manager->pool()->PoolSize(source), 10u);
    // Two instances become free and one of them is then destroyed outside the pool, which leaves
    // coins[7] as the only one to reuse.
    manager->DespawnGbj(coins[2]);
    manager->DespawnGbj(coins[7]);
    engine::Destroy(coins[2]);
    // Destroy takes effect with the frame, so one has to run before the instance is really gone.
    driver.RunFrames(1);
    engine::SceneObject* reused = manager->SpawnGbj(source, nullptr, false, 10, 0, 0);
    EXPECT_EQ(reused, coins[7]);
    // Ten less the destroyed one, which the walk to coins[7] has dropped from the list. The next
    // spawn finds nothing free and brings the size back to ten.
    EXPECT_EQ(manager->pool()->PoolSize(source), 9u);
    engine::SceneObject* grown = manager->SpawnGbj(source, nullptr, false, 10, 0, 0);
    ASSERT_NE(grown, nullptr);
    for (size_t i = 0; i < coins.size(); ++i) {
        // The destroyed one's address may be reused.
        if (i != 2) {
            EXPECT_NE(grown, coins[i]) << i;
        }
    }
    EXPECT_EQ(manager->pool()->PoolSize(source), 10u);
}

TEST_F(ResourceManagerTest, ALaterDespawnOrSpawnCancelsThePendingDelayedDespawn) {
    RegisterCoin();
    auto* manager = ResourceManager::Instance();
    auto* owner = engine::SceneObject::Create("Owner");

    // Delayed, then at once, then handed to a new owner before the delay ran out.
    engine::SceneObject* coin = manager->SpawnGbj("Objects/Test/Coin", nullptr, false, 1);
    manager->DespawnGbj(coin, 1.0f);
    driver.RunFor(0.5, 0.1f);
    manager->DespawnGbj(coin);
    EXPECT_FALSE(coin->activeSelf());
    engine::SceneObject* reused = manager->SpawnGbj("Objects/Test/Coin", owner, false, 1);
    ASSERT_EQ(reused, coin);  // a pool of one hands out the same instance
    // The first timer was set for 1.0 second and 0.5 had passed; with this run 1.5 have, so a
    // timer left alive would have switched the coin off under its new owner.
    driver.RunFor(1.0, 0.1f);
    EXPECT_TRUE(reused->activeSelf());
    EXPECT_EQ(reused->parent(), owner);

    // A second delayed despawn replaces the first: the instance lives until its own delay.
    manager->DespawnGbj(reused, 0.5f);
    manager->DespawnGbj(reused, 2.0f);
    // After 1.0 second the replaced delay of 0.5 would have ended; after 1.2 more, 2.2 in all, the
    // delay of 2.0 has.
    driver.RunFor(1.0, 0.1f);
    EXPECT_TRUE(reused->activeSelf());
    driver.RunFor(1.2, 0.1f);
    EXPECT_FALSE(reused->activeSelf());

    // Once it has run, a new owner keeps the instance.
    reused = manager->SpawnGbj("Objects/Test/Coin", owner, false, 1);
    driver.RunFor(3.0, 0.1f);
    EXPECT_TRUE(reused->activeSelf());

    // Switched off by someone else while its despawn waits: the next spawn cancels the wait.
    manager->DespawnGbj(reused, 1.0f);
    // This goes past the manager, so the timer is still waiting while the pool already sees a free
    // instance. The spawn itself has to cancel it.
    reused->SetActive(false);
    ASSERT_EQ(manager->SpawnGbj("Objects/Test/Coin", owner, false, 1), coin);
    driver.RunFor(1.5, 0.1f);
    EXPECT_TRUE(coin->activeSelf());
}

TEST_F(ResourceManagerTest, MissingResourcesGiveNoneAndOneLine) {
    auto* manager = ResourceManager::Instance();
    // Drops the lines written so far, so that the count below covers the failed spawn alone.
    Log().Clear();
    EXPECT_EQ(manager->SpawnGbj("Objects/Nothing", nullptr, false), nullptr);
    EXPECT_EQ(Log().Count(engine::log::Level::Warning), 1u);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Warning, "Objects/Nothing"));
    // A null template is reported and gives null instead of an object.
    EXPECT_EQ(manager->LoadObject(nullptr, nullptr, true), nullptr);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "obj is null in ResourceManager.LoadObject"));
    EXPECT_EQ(manager->LoadGbj("Objects/Nothing", nullptr), nullptr);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "gameObj: Objects/Nothing"));
    EXPECT_EQ(manager->LoadTextAsset("terms_xx", "texts"), nullptr);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "LoadTextAsset path: terms_xx / bundle : texts"));
    // Despawning null has to be accepted; the test only needs to get past this call.
    manager->DespawnGbj(nullptr);
    EXPECT_FALSE(manager->IsPool("Objects/Nothing"));

    // A template that appears later is loaded then: failures are not cached.
    RegisterCoin();
    EXPECT_NE(manager->SpawnGbj("Objects/Test/Coin", nullptr, false), nullptr);
}

class ResourceManagerSprites : public testing_support::CleanWorld {
protected:
    // Both rows share one icon and differ in grade, so a difference between their results comes
    // from the grade.
    static void AddAbility(int32_t key, int32_t grade) {
        _139_ability::Values row;
        row._key = key;
        row._grade = grade;
        row._icon = "Ability_Dash";
        ASSERT_TRUE(_139_ability::Add(std::move(row)));
    }
    void SetUp() override {
        CleanWorld::SetUp();
        const auto root = TempDir() / "resources";
        Write(
            root / "Atlas/WeaponAbility.atlas.json",
            R"({"atlas": "WeaponAbility", "sprites": [{"name": "Ability_Dash", "width": 64, "height": 64}]})");
        // The longer raw string delimiter is needed because "(Clone)" is followed by a quote,
        // which would end a plain raw string. The two entries for 120001 differ in size, 8 and 9,
        // so a test can tell which was kept.
        Write(root / "Atlas/Relics.atlas.json",
              R"json({"atlas": "Relics", "sprites": [{"name": "120001(Clone)", "width": 8, "height": 8},
                  {"name": "120001", "width": 9, "height": 9}, {"name": "Crown", "width": 8, "height": 8}]})json");
        Write(root / "TextAsset/terms_en.txt", "Terms");
        // Two roots: the files written above, and the bundled resources for what is not written
        // here, such as the weapon icons.
        res::SetRoots({root, testing_support::SourceDir() / "resources"});
        AddAbility(53001, 3);
        AddAbility(53002, 4);
        // Asked for last, so that whatever it reads when it is made comes from these roots and
        // rows.
        manager = ResourceManager::Instance();
    }
    ResourceManager* manager = nullptr;
};

TEST_F(ResourceManagerSprites, IconLookups) {
    // The small icons of 102011 and 102012 have two zeros added to the key, while the XL icon uses
    // the key as it is. A lower key such as 102001 is plain in both sizes, as the item table below
    // shows.
    EXPECT_EQ(NameOf(manager->GetSprite_Weapon(102012)), "10201200");
    EXPECT_EQ(NameOf(manager->GetSprite_Weapon(102011)), "10201100");
    EXPECT_EQ(NameOf(manager->GetSprite_Weapon_XL(102012)), "102012");
    EXPECT_EQ(NameOf(manager->GetSprite_Weapon(999)), "null");
    auto relic = manager->GetSprite_Relic(120001);  // "(Clone)" removed; the first of a key wins
    ASSERT_NE(relic, nullptr);
    // Width 8 belongs to the "(Clone)" entry, which stands first in the file; the later one would
    // give 9.
    EXPECT_EQ(relic->size.x, 8.0f);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Warning, "Crown"));

    struct ItemCase {
        EItemType type;
        const char* small;
        const char* large;
    };
    // A missing large icon is not replaced by the small one: gem_cash has "Goods_Gem" and then
    // nothing. The number 67 stands for a type without a picture and must give null as well.
    const ItemCase items[] = {
        {EItemType::gem_cash, "Goods_Gem", "null"},
        {EItemType::Tournament_Point, "Trophy_Icon_S", "Trophy_Icon_S"},
        {EItemType::Weapon_Nor_10_God, "10201200", "102012"},
        {EItemType::Weapon_Nor_1, "102001", "102001"},
        {EItemType::Weapon_Ego, "null", "null"},
        {EItemType::Skin_Item, "Skin_ItemIcon", "null"},
        {EItemType::HonorPoint, "Goods_Honor", "Goods_Honor_L"},
        {EItemType::None, "null", "null"},
        {static_cast<EItemType>(67), "null", "null"},
    };
    for (const auto& c : items) {
        EXPECT_EQ(NameOf(manager->GetSprite_ItemType(c.type)), c.small) << static_cast<int>(c.type);
        EXPECT_EQ(NameOf(manager->GetSprite_ItemType_Large(c.type)), c.large) << static_cast<int>(c.type);
    }
    EXPECT_EQ(manager->GetSprite_ItemType(EItemType::Tournament_Point)->atlas, "UI_Pvp");

    // This lookup names its gem picture "Goods_Jem" while the item type lookup uses "Goods_Gem";
    // the two names are not interchangeable.
    EXPECT_EQ(NameOf(manager->GetSprite_AssetType(EAssetType::Gem)), "Goods_Jem");
    EXPECT_EQ(NameOf(manager->GetSprite_AssetType(EAssetType::GodStone)), "Goods_Weapon_God_Piece_S");
    EXPECT_EQ(NameOf(manager->GetSprite_AssetType(EAssetType::DropedSoul)), "null");

    struct BoxCase {
        bool honor;
        EWeaponType type;
        EJobType job;
        const char* box;
        const char* disabled;
        const char* formation;
    };
    // One name gives the other two: the disabled box adds "_G" at the end and the formation box
    // puts "Formation" in front. Honor adds "_Honor" before the "_G", as in
    // "IconBox_Awaken_Staff_Honor_G". The normal box is the exception: it shows neither honor nor
    // job, and its formation picture is the box itself.
    const BoxCase boxes[] = {
        {true, EWeaponType::Normal, EJobType::Squire, "IconBox_Normal", "IconBox_Normal_G", "IconBox_Normal"},
        {false, EWeaponType::Ego, EJobType::Squire, "null", "null", "null"},
        {false, EWeaponType::Ego, EJobType::Knight, "IconBox_Ego_Sword", "IconBox_Ego_Sword_G",
         "FormationIconBox_Ego_Sword"},
        {true, EWeaponType::SuperEgo, EJobType::Wizard, "IconBox_Awaken_Staff_Honor",
         "IconBox_Awaken_Staff_Honor_G", "FormationIconBox_Awaken_Staff_Honor"},
        {true, EWeaponType::Ego, EJobType::Tank, "IconBox_Ego_Tank_Honor", "IconBox_Ego_Tank_Honor_G",
         "FormationIconBox_Ego_Tank_Honor"},
        {false, EWeaponType::None, EJobType::Cleric, "null", "null", "null"},
    };
    for (const auto& c : boxes) {
        EXPECT_EQ(NameOf(manager->GetSprite_WeaponBox(c.honor, c.type, c.job)), c.box);
        EXPECT_EQ(NameOf(manager->GetSprite_WeaponBox_Disabled(c.honor, c.type, c.job)), c.disabled);
        EXPECT_EQ(NameOf(manager->GetSprite_FormationWeaponBox(c.honor, c.type, c.job)), c.formation);
    }
    EXPECT_EQ(NameOf(manager->GetSprite_RelicBox(false, EOption_Grade::Legend)), "IconBox_Revelry_Legend");
    // With honor set, even the grade None gives the honor box; without it, None gives nothing.
    EXPECT_EQ(NameOf(manager->GetSprite_RelicBox(true, EOption_Grade::None)), "IconBox_Revelry_Set_Honor");
    EXPECT_EQ(NameOf(manager->GetSprite_RelicBox_Disabled(false, EOption_Grade::Magic)),
              "IconBox_Revelry_Magic_G");
    EXPECT_EQ(NameOf(manager->GetSprite_RelicBox_Disabled(true, EOption_Grade::Set)),
              "IconBox_Revelry_Set_Honor_G");
    EXPECT_EQ(NameOf(manager->GetSprite_RelicBox(false, EOption_Grade::None)), "null");
    EXPECT_EQ(NameOf(manager->GetSprite_OptionGrade(EOption_Grade::Set)), "IconBox_Revelry_Set");
    EXPECT_EQ(NameOf(manager->GetSprite_Grade(3)), "Grade_3");

    // The key leads to the ability row, whose icon names the picture and whose grade 3 names the
    // backgrounds "3Star_bg_S" and "3Star_bg".
    EXPECT_EQ(NameOf(manager->GetSprite_WeaponAbility(53001)), "Ability_Dash");
    EXPECT_EQ(NameOf(manager->GetSprite_WeaponAbilityBack(53001)), "3Star_bg_S");
    EXPECT_EQ(NameOf(manager->GetSprite_WeaponAbilityBack_XL(53001)), "3Star_bg");
    EXPECT_EQ(NameOf(manager->GetSprite_WeaponAbilityBack(53002)), "null");  // grade 4
    EXPECT_EQ(NameOf(manager->GetSprite_WeaponAbility(1)), "null");          // no row
    EXPECT_EQ(NameOf(manager->GetSprite_WeaponAbility_XL(53001)), "null");   // not in the XL atlas

    // The text is asked for by its bare name, without the folder or the ".txt" of the file written
    // in SetUp.
    auto text = manager->LoadTextAsset("terms_en", "texts");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Terms");
}

TEST_F(ResourceManagerSprites, PvpPicturesFollowTheLanguage) {
    struct Case {
        int32_t language;
        const char* title;
        const char* enter;
    };
    // Four languages have pictures of their own; the others tried here, 4 and 0, fall back to the
    // English ones.
    const Case cases[] = {{1, "Banner_Title_Nor_Kor", "BattleStart_Kor"},
                          {3, "Banner_Title_Nor_Jap", "BattleStart_Jap"},
                          {5, "Banner_Title_Nor_Cha_S", "BattleStart_Cha_S"},
                          {6, "Banner_Title_Nor_Cha_T", "BattleStart_Cha_T"},
                          {4, "Banner_Title_Nor_Eng", "BattleStart_Eng"},  // German
                          {0, "Banner_Title_Nor_Eng", "BattleStart_Eng"}};
    for (const auto& c : cases) {
        // The language changes while the same manager stays in use, so the choice has to be made
        // at each call and not once at the start.
        TableManager::SetLanguage(static_cast<ELanguage>(c.language));
        EXPECT_EQ(NameOf(manager->GetSprite_PVP_BannerTitle(EPVPType::NormalLeague)), c.title);
        EXPECT_EQ(NameOf(manager->GetSprite_PVP_Enter()), c.enter);
    }
    // The loop ended on language 0, so Korean is set again for the names below.
    TableManager::SetLanguage(ELanguage::Korean);
    EXPECT_EQ(NameOf(manager->GetSprite_PVP_BannerDesc(EPVPType::KnockoutStage)), "Banner_Desc_Tour_Kor");
    EXPECT_EQ(NameOf(manager->GetSprite_PVP_BannerTitle(EPVPType::Championship)), "Banner_Title_One_Kor");
    EXPECT_EQ(NameOf(manager->GetSprite_PVP_BannerTitle(static_cast<EPVPType>(3))), "null");
    // Tiers count from 0, and 3 is the last one with a mark; 4 gives null.
    EXPECT_EQ(NameOf(manager->GetSprite_PVP_TierMark(0)), "Bronz_Mark");
    EXPECT_EQ(NameOf(manager->GetSprite_PVP_TierMark(3)), "Master_Mark");
    EXPECT_EQ(NameOf(manager->GetSprite_PVP_TierMark(4)), "null");
}

}  // namespace
