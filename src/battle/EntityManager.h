#pragma once
// The pool and registry of one kind of entity. Entities are made ahead, handed out on
// spawn and taken back when their despawn event comes by; the list of live ones is kept.
#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/Entity.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/Singleton.h"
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
    const std::vector<Entity*>& pool() const { return _pool; }
    const std::vector<Entity*>& entities() const { return _entities; }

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
        for (Entity* entity : _pool)
            if (entity) engine::DestroyImmediate(entity->gameObject());
        _pool.clear();
        for (int32_t i = 0; i < capcity; ++i) _pool.push_back(CreateEntity<TEntity>(""));
        _pool.reserve(static_cast<size_t>(capcity));
        _entities.reserve(static_cast<size_t>(capcity));
    }

    void PushPool(Entity* entity) {
        if (!entity) return;
        entity->pTrans()->SetParent(_trans, true);
        entity->pPos({0, 0, 0});
        entity->pTrans()->SetLocalPosition({0, 0, 0});
        if (std::find(_pool.begin(), _pool.end(), entity) == _pool.end()) _pool.push_back(entity);
    }

    // The first pooled entity of exactly this class (never a subclass), or a new one.
    template <class TEntity>
    TEntity* PopPool(const std::string& objName) {
        for (auto it = _pool.begin(); it != _pool.end(); ++it) {
            Entity* entity = *it;
            if (!entity || typeid(*entity) != typeid(TEntity)) continue;
            const int32_t key = Entity::NextUniqueKey();
            entity->pUniqueKey(key);
            _pool.erase(it);
            entity->gameObject()->SetName(NameOf(objName, key));
            return static_cast<TEntity*>(entity);
        }
        return CreateEntity<TEntity>(objName);
    }

    template <class TEntity>
    TEntity* Spawn(const std::string& objName) {
        TEntity* entity = PopPool<TEntity>(objName);
        if (std::find(_entities.begin(), _entities.end(), entity) == _entities.end())
            _entities.push_back(entity);
        entity->gameObject()->SetActive(true);
        entity->OnSpawn();
        return entity;
    }

    virtual void Despawn(Entity* entity) {
        if (!entity || entity->pEntityType() != _entityType) return;
        entity->gameObject()->SetActive(false);
        PushPool(entity);
        auto it = std::find(_entities.begin(), _entities.end(), entity);
        if (it != _entities.end()) _entities.erase(it);
    }

    virtual void DespawnAll() {
        const std::vector<Entity*> live = _entities;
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
        _sb.clear();
        _sb += objName.empty() ? _entityName : objName;
        _sb += '_';
        _sb += std::to_string(key);
        return _sb;
    }

    engine::SceneObject* _trans = nullptr;
    EEntityType _entityType = EEntityType::None;
    std::string _entityName;
    std::vector<Entity*> _pool;
    std::vector<Entity*> _entities;
    static inline std::string _sb;
};
