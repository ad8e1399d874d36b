/*
 * Hands a map object's visual back to ResourceManager on despawn.
 */
#include "battle/MapObject.h"

#include "core/ResourceManager.h"

void MapObject::Despawn() {
    Entity::Despawn();
    if (engine::SceneObject* visual = _gbjResource.Get())
        if (auto* resources = ResourceManager::Instance()) resources->DespawnGbj(visual, 0);
    // Cleared so that a repeated Despawn does not hand back the same visual twice.
    _gbjResource = nullptr;
}
