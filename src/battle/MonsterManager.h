#pragma once
// The pool of monsters. Until that feature is built this is a stand-in: it serves its
// kind and fills its pool when it is created, as the real manager will.
#include "battle/EntityManager.h"
#include "battle/Monster.h"

class MonsterManager : public EntityManager<MonsterManager> {
public:
    static constexpr int32_t kPoolSize = 50;

protected:
    void Awake() override {
        pEntityType(EEntityType::Monster);
        EntityManager::Awake();
        InitPool<Monster>(kPoolSize);
    }
};
