#pragma once
// The pool of drop items. Until that feature is built this is a stand-in: it serves its
// kind and fills its pool when it is created, as the real manager will.
#include "battle/DropItem.h"
#include "battle/EntityManager.h"

class DropItemManager : public EntityManager<DropItemManager> {
public:
    static constexpr int32_t kPoolSize = 200;

protected:
    void Awake() override {
        pEntityType(EEntityType::DropItem);
        EntityManager::Awake();
        InitPool<DropItem>(kPoolSize);
    }
};
