#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/DropItemManager.h"
#include "battle/MapObjectManager.h"
#include "battle/ProjectileManager.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "state/GlobalData.h"

namespace {

using battle_test::BattleWorld;

// A monster class of its own, to check that a pool hands out exact classes only.
class BossMonster : public Monster {};

class BattleEntities : public BattleWorld {};

TEST_F(BattleEntities, KeysStartAtOneAndNameTheEntityAfterItsKind) {
    MonsterManager* monsters = Monsters();
    ASSERT_EQ(monsters->pool().size(), 50u);
    EXPECT_EQ(monsters->pool().front()->pUniqueKey(), 1);
    EXPECT_EQ(monsters->pool().front()->gameObject()->name(), "Monster_1");
    EXPECT_EQ(monsters->pool().back()->pUniqueKey(), 50);
    EXPECT_FALSE(monsters->pool().front()->pIsSpawned());
    EXPECT_TRUE(monsters->pool().front()->gameObject()->activeSelf());  // made active, waits unspawned

    // A spawn renews the key: the first pooled monster is handed out under key 51.
    Monster* first = monsters->Spawn<Monster>("");
    EXPECT_EQ(first->pUniqueKey(), 51);
    EXPECT_EQ(first->gameObject()->name(), "Monster_51");
    EXPECT_TRUE(first->pIsSpawned());
    EXPECT_EQ(monsters->entities(), std::vector<Entity*>{first});
    EXPECT_EQ(monsters->pool().size(), 49u);
    EXPECT_EQ(monsters->Spawn<Monster>("Boss")->gameObject()->name(), "Boss_52");
}

TEST_F(BattleEntities, KeysWrapToOneAndSkipLiveKeysAndZero) {
    MonsterManager* monsters = Monsters();
    GlobalData::_uniqueKey = 1;
    Monster* holder = monsters->Spawn<Monster>("");  // holds key 1
    ASSERT_EQ(holder->pUniqueKey(), 1);
    GlobalData::_uniqueKey = GlobalData::_uniqueKeyMax;
    Monster* last = monsters->Spawn<Monster>("");
    EXPECT_EQ(last->pUniqueKey(), 1000000);
    // Pool and creation advance the one counter alike: past the maximum it wraps to 1,
    // which a live monster holds, so 2 is next; 0 ("no caster") never comes.
    Monster* wrapped = monsters->Spawn<Monster>("");
    EXPECT_EQ(wrapped->pUniqueKey(), 2);
    EXPECT_EQ(monsters->CreateEntity<Monster>("")->pUniqueKey(), 3);
    // A counter set back onto live keys walks past all of them: 1000000, 1 and 2 are held.
    GlobalData::_uniqueKey = GlobalData::_uniqueKeyMax;
    EXPECT_EQ(monsters->Spawn<Monster>("")->pUniqueKey(), 3);
    // Once its holder is gone, a key is free again.
    holder->Despawn();
    GlobalData::_uniqueKey = 1;
    EXPECT_EQ(monsters->Spawn<Monster>("")->pUniqueKey(), 1);
}

TEST_F(BattleEntities, AKeyHeldTwiceStaysLiveUntilBothHoldersAreGone) {
    // The ends of the range keys are handed out from, and keys only set by hand outside it.
    for (const int32_t key : {1, 2, GlobalData::_uniqueKeyMax, 0, -7, GlobalData::_uniqueKeyMax + 1}) {
        SCOPED_TRACE(key);
        auto* a = engine::SceneObject::Create("a")->AddComponent<Entity>();
        auto* b = engine::SceneObject::Create("b")->AddComponent<Entity>();
        a->Init(key, EEntityType::None);
        b->Init(key, EEntityType::None);
        EXPECT_FALSE(Entity::IsKeyLive(key));
        a->OnSpawn();
        a->OnSpawn();  // a second spawn of a spawned entity holds nothing more
        b->OnSpawn();
        EXPECT_TRUE(Entity::IsKeyLive(key));
        a->Despawn();
        EXPECT_TRUE(Entity::IsKeyLive(key));
        EXPECT_FALSE(Entity::IsKeyLive(key + 1));
        b->Despawn();
        EXPECT_FALSE(Entity::IsKeyLive(key));
        b->Despawn();  // already gone: releases nothing of a later holder
        a->OnSpawn();
        b->Despawn();
        EXPECT_TRUE(Entity::IsKeyLive(key));
        a->Despawn();
        EXPECT_FALSE(Entity::IsKeyLive(key));
    }
}

TEST_F(BattleEntities, SpawnNeverHandsOutASubclassFromThePool) {
    MonsterManager* monsters = Monsters();
    auto* boss = monsters->Spawn<BossMonster>("");
    boss->Despawn();
    ASSERT_EQ(monsters->pool().back(), boss);
    Monster* plain = monsters->Spawn<Monster>("");
    EXPECT_NE(static_cast<Entity*>(plain), static_cast<Entity*>(boss));
    EXPECT_EQ(monsters->Spawn<BossMonster>(""), boss);  // its own class takes it back out
}

TEST_F(BattleEntities, DespawnAllGoesLastFirstAndPoolsEachOnce) {
    MonsterManager* monsters = Monsters();
    std::vector<Entity*> order;
    class Recorder : public ObserverSystem::Listener {
    public:
        explicit Recorder(std::vector<Entity*>& out) : _out(out) {}
        void OnEvent(const ObserverSystem::Msg::Base& msg) override {
            _out.push_back(const_cast<Entity*>(msg.As<ObserverSystem::Msg::OnEntiyDespawn>()->_entity));
        }

    private:
        std::vector<Entity*>& _out;
    } recorder(order);
    ObserverSystem::Handler::RegListner(&recorder, ObserverSystem::EType::OnEntiyDespawn);
    Monster* a = MonsterAt(1);
    Monster* b = MonsterAt(2);
    Monster* c = MonsterAt(3);
    const size_t pooled = monsters->pool().size();
    monsters->DespawnAll();
    EXPECT_EQ(order, (std::vector<Entity*>{c, b, a}));
    EXPECT_TRUE(monsters->entities().empty());
    EXPECT_EQ(monsters->pool().size(), pooled + 3);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->gameObject()->parent(), monsters->gameObject());
    EXPECT_TRUE(MakeLane()->pCharacters().empty());

    // A second despawn of a pooled monster is ignored: no event, no second pool entry,
    // so one object is never handed out twice.
    a->Despawn();
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(monsters->pool().size(), pooled + 3);
    Monster* x = monsters->Spawn<Monster>("");
    Monster* y = monsters->Spawn<Monster>("");
    EXPECT_NE(x, y);
    ObserverSystem::Handler::RemoveListner(&recorder);
}

TEST_F(BattleEntities, ADespawnReachesEveryManagerAndOnlyItsOwnPoolsIt) {
    auto* heroes = Heroes();
    auto* monsters = Monsters();
    auto* projectiles = engine::SceneObject::Create("P")->AddComponent<ProjectileManager>();
    auto* objects = engine::SceneObject::Create("O")->AddComponent<MapObjectManager>();
    auto* drops = engine::SceneObject::Create("D")->AddComponent<DropItemManager>();
    EXPECT_EQ(heroes->pool().size(), 10u);
    EXPECT_EQ(projectiles->pool().size(), 20u);
    EXPECT_EQ(objects->pool().size(), 5u);
    ASSERT_EQ(drops->pool().size(), 200u);
    EXPECT_EQ(drops->pool().front()->gameObject()->name().rfind("DropItem_", 0), 0u);

    DropItem* item = drops->Spawn<DropItem>("");
    const size_t sizes[] = {heroes->pool().size(), monsters->pool().size(), projectiles->pool().size(),
                            objects->pool().size()};
    item->Despawn();
    EXPECT_EQ(drops->pool().size(), 200u);
    EXPECT_EQ(drops->pool().back(), item);
    const size_t after[] = {heroes->pool().size(), monsters->pool().size(), projectiles->pool().size(),
                            objects->pool().size()};
    EXPECT_TRUE(std::equal(std::begin(sizes), std::end(sizes), std::begin(after)));
}

TEST_F(BattleEntities, SpawnedEntitiesDrawWhereTheirLanePositionSays) {
    Monster* monster = Monsters()->Spawn<Monster>("");
    monster->pPos({2.0f, 0.5f, 0.25f});
    EXPECT_FLOAT_EQ(monster->pRealPos().y, 0.75f);
    monster->LateTick();
    EXPECT_FLOAT_EQ(monster->gameObject()->position().x, 2.0f);
    EXPECT_FLOAT_EQ(monster->gameObject()->position().y, 0.75f);
    // A pooled entity is not moved.
    monster->Despawn();
    monster->pPos({5, 0, 0});
    monster->LateTick();
    EXPECT_FLOAT_EQ(monster->gameObject()->position().x, 0.0f);
}

}  // namespace
