/*
 * Keeps texture placement and float values per property name: a getter answers a default without
 * adding an entry, a setter creates the entry on its first write, and the offset and scale of one
 * property share a slot.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, std::string shader)
    : _name(std::move(name)), _shader(std::move(shader)) {}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    auto it = _textures.find(property);
    return it == _textures.end() ? Vec2{} : it->second.offset;
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    auto it = _textures.find(property);
    // A new slot starts with scale (1, 1), so setting only the offset leaves what GetTextureScale
    // answers unchanged.
    if (it == _textures.end()) it = _textures.emplace(std::string(property), TextureSlot{}).first;
    it->second.offset = offset;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
    auto it = _textures.find(property);
    return it == _textures.end() ? Vec2::one() : it->second.scale;
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
    auto it = _textures.find(property);
    if (it == _textures.end()) it = _textures.emplace(std::string(property), TextureSlot{}).first;
    it->second.scale = scale;
}

float Material::GetFloat(std::string_view property) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = _floats.find(property);
    if (it == _floats.end())
        _floats.emplace(std::string(property), value);
    else
        it->second = value;
}

// Tells a float set to 0 from one never set, which GetFloat cannot.
bool Material::HasFloat(std::string_view property) const {
    return _floats.contains(property);
}

}  // namespace engine
