/*
 * Looks up three layer numbers by name and registers a world reset that puts them back to 0.
 */
#include "app/Layers.h"

#include "engine/base/World.h"
#include "engine/scene/Layer.h"

void Layers::Initialize() {
    engine::world::RegisterReset("Layers", [] { _default = _character = _characterInfo = 0; });
    _default = engine::Layer::NameToLayer("Default");
    _character = engine::Layer::NameToLayer("Character");
    _characterInfo = engine::Layer::NameToLayer("CharacterInfo");
}
