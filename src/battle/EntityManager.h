#pragma once
// The pool and registry of one kind of entity. Entities are made ahead, handed out on
// spawn and taken back when their despawn event comes by; the list of live ones is kept.
#include <algorithm>
#include <charconv>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/Entity.h"
#include "battle/PlacedList.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/Singleton.h"
#include "engine/base/Memory.h"
#include "engine/scene/SceneObject.h"
#include "state/GlobalData.h"

template <class TManager>
class EntityManager : public Singleton<TManager>, public ObserverSystem::Listener {
public:
    engine::SceneObject* pTrans() const { return _trans; }
    void pEntityType(EEntityType type) {
        _entityType = type;
        _entityName = EEntityTypeName(type);
    }
    EEntityType entityType() const { return _entityType; }
    const std::vector<Entity*>& pool() const { return _pool.Items(); }
    const std::vector<Entity*>& entities() const { return _entities.Items(); }

    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // The message names the entity read-only; the manager owns it and pools it.
        if (const auto* despawn = msg.As<ObserverSystem::Msg::OnEntiyDespawn>())
            Despawn(const_cast<Entity*>(despawn->_entity));
    }

    // A new entity under the manager, active and not spawned, keyed with the next key.
    template <class TEntity>
    TEntity* CreateEntity(const std::string& objName) {
        const int32_t key = Entity::NextUniqueKey();
        auto* object = engine::SceneObject::Create(NameOf(objName, key), _trans);
        auto* entity = object->template AddComponent<TEntity>();
        entity->Init(key, _entityType);
        return entity;
    }

    template <class TEntity>
    void InitPool(int32_t capcity) {
        const std::vector<Entity*> old = _pool.Items();
        _pool.Clear();
        for (Entity* entity : old)
            if (entity) engine::DestroyImmediate(entity->gameObject());
        for (int32_t i = 0; i < capcity; ++i) {
            Entity* entity = CreateEntity<TEntity>("");
            entity->_poolLines.Note(entity->gameObject());
            _pool.PushBack(entity);
        }
        _pool.reserve(static_cast<size_t>(capcity));
        _entities.reserve(static_cast<size_t>(capcity));
    }

    void PushPool(Entity* entity) {
        if (!entity) return;
        entity->pTrans()->SetParent(_trans, true);
        entity->pPos({0, 0, 0});
        entity->pTrans()->SetLocalPosition({0, 0, 0});
        entity->_poolLines.Note(entity->gameObject());
        _pool.PushBack(entity);
    }

    // The first pooled entity of exactly this class (never a subclass), or a new one.
    template <class TEntity>
    TEntity* PopPool(const std::string& objName) {
        Entity* entity = _pool.TakeFirst([](Entity* e) { return typeid(*e) == typeid(TEntity); });
        if (!entity) return CreateEntity<TEntity>(objName);
        // A burst takes the next ones in a row: the one after this asks for its tree, the
        // one after that for its own lines (which hold the list of the tree).
        if (const Entity* next = _pool.Ahead(0)) next->_poolLines.Prefetch(4);
        if (const Entity* later = _pool.Ahead(1)) engine::memory::Prefetch(later, sizeof(Entity));
        const int32_t key = Entity::NextUniqueKey();
        entity->pUniqueKey(key);
        entity->gameObject()->SetName(NameOf(objName, key));
        return static_cast<TEntity*>(entity);
    }

    template <class TEntity>
    TEntity* Spawn(const std::string& objName) {
        TEntity* entity = PopPool<TEntity>(objName);
        _entities.PushBack(entity);
        entity->gameObject()->SetActive(true);
        entity->OnSpawn();
        return entity;
    }

    virtual void Despawn(Entity* entity) {
        if (!entity || entity->pEntityType() != _entityType) return;
        entity->gameObject()->SetActive(false);
        PushPool(entity);
        _entities.Remove(entity);
    }

    virtual void DespawnAll() {
        const std::vector<Entity*> live = _entities.Items();
        for (size_t i = live.size(); i-- > 0;)
            if (live[i]) live[i]->Despawn();
    }

protected:
    void Awake() override {
        Singleton<TManager>::Awake();
        _trans = this->gameObject();
        ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnEntiyDespawn);
    }
    void OnDestroy() override {
        ObserverSystem::Handler::RemoveListner(this);
        Singleton<TManager>::OnDestroy();
    }

    std::string NameOf(const std::string& objName, int32_t key) const {
        const std::string& base = objName.empty() ? _entityName : objName;
        char digits[12];
        const char* end = std::to_chars(digits, digits + sizeof digits, key).ptr;
        std::string name;
        name.reserve(base.size() + 1 + static_cast<size_t>(end - digits));
        name += base;
        name += '_';
        name.append(digits, static_cast<size_t>(end - digits));
        return name;
    }

    engine::SceneObject* _trans = nullptr;
    EEntityType _entityType = EEntityType::None;
    std::string _entityName;
    // In spawn order and in the order they came back; an entity keeps its place in each.
    PlacedList<Entity> _pool{&Entity::_poolPlace};
    PlacedList<Entity> _entities{&Entity::_managerPlace};
};
