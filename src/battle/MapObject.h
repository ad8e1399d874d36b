#pragma once
// An entity on the lane that neither fights nor flies: it carries a pooled visual,
// which goes back to the resource pool as soon as the object leaves the lane.
#include "battle/Entity.h"
#include "engine/scene/Ref.h"

class MapObject : public Entity {
public:
    engine::SceneObject* pGbjResource() const { return _gbjResource.Get(); }
    void Despawn() override;

protected:
    engine::Ref<engine::SceneObject> _gbjResource;
};
