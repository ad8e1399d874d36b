#pragma once
// Material state a renderer draws with. Headless nothing reads it to draw; the
// game sets texture offsets and shader floats, and tests read them back.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Math.h"

namespace engine {

class Material {
public:
    explicit Material(std::string name = "Default", std::string shader = "Sprites/Default");

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& shader() const { return _shader; }
    void SetShader(std::string shader) { _shader = std::move(shader); }

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }

    // The main texture's offset and scale ("_MainTex").
    Vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vec2 offset) { SetTextureOffset("_MainTex", offset); }
    Vec2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vec2 scale) { SetTextureScale("_MainTex", scale); }

    // Per texture property; offset (0, 0) and scale (1, 1) until set.
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);

    // Named float properties; 0 for one never set.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    bool HasFloat(std::string_view property) const;

private:
    struct TextureSlot {
        Vec2 offset;
        Vec2 scale = Vec2::one();
    };
    std::string _name;
    std::string _shader;
    Color _color = Color::white();
    std::map<std::string, TextureSlot, std::less<>> _textures;
    std::map<std::string, float, std::less<>> _floats;
};

}  // namespace engine
