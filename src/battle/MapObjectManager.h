#pragma once
// The pool of map objects. Until that feature is built this is a stand-in: it serves its
// kind and fills its pool when it is created, as the real manager will, and offers the
// calls the battle states make, which find no box.
#include "battle/EntityManager.h"
#include "battle/MapObject_TresureBox.h"

class MapObjectManager : public EntityManager<MapObjectManager> {
public:
    static constexpr int32_t kPoolSize = 5;

    // The first treasure box on the lane; none in the stand-in.
    MapObject_TresureBox* GetTresureBox() const { return nullptr; }
    void Tick() {}
    void LateTick() {}

protected:
    void Awake() override {
        pEntityType(EEntityType::MapObject);
        EntityManager::Awake();
        InitPool<MapObject_TresureBox>(kPoolSize);
    }
};
