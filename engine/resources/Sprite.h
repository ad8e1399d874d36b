#pragma once
// Sprites and sprite atlases. There are no pictures: a sprite is a name in an
// atlas manifest with a size in pixels and a colour.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/resources/Asset.h"

namespace engine {

struct Sprite {
    std::string name;
    std::string atlas;  // the name of the atlas it belongs to
    Vec2 size;          // width and height in pixels (the native size)
    Color color = Color::white();
    // The picture tells by itself what it is (an icon, a pictured button), so a button
    // showing it needs no caption; the placeholder art draws its label on it.
    bool icon = false;
};

class SpriteAtlas : public Asset {
public:
    // Reads an atlas manifest (format in engine/resources/README.md); refuses
    // a manifest with a missing or wrong-typed field or a repeated sprite name.
    static Result<std::shared_ptr<SpriteAtlas>> FromManifest(std::string_view json);

    const std::string& atlasName() const { return _atlasName; }
    size_t spriteCount() const { return _sprites.size(); }
    // The sprite of that name, or none.
    std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
    // Every sprite in manifest order.
    const std::vector<std::shared_ptr<const Sprite>>& GetSprites() const { return _sprites; }

private:
    std::string _atlasName;
    std::vector<std::shared_ptr<const Sprite>> _sprites;
    std::unordered_map<std::string, size_t> _byName;
};

}  // namespace engine
