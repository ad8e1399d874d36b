#pragma once
// The pool of map objects. Until that feature is built this is a stand-in: it serves its
// kind and fills its pool when it is created, as the real manager will.
#include "battle/EntityManager.h"
#include "battle/MapObject_TresureBox.h"

class MapObjectManager : public EntityManager<MapObjectManager> {
public:
    static constexpr int32_t kPoolSize = 5;

protected:
    void Awake() override {
        pEntityType(EEntityType::MapObject);
        EntityManager::Awake();
        InitPool<MapObject_TresureBox>(kPoolSize);
    }
};
