/*
 * Turns the JSON text of an atlas manifest into a SpriteAtlas and registers that conversion as the
 * loader for ".atlas.json" files. Reading is all or nothing: the first broken rule ends it with an
 * error, and the partly filled atlas is dropped. Sprites are kept in a vector in manifest order,
 * while a map from name to vector index serves look-ups, so the two have to grow in step.
 */
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"

namespace engine {
namespace {
using Json = nlohmann::json;
using AtlasResult = Result<std::shared_ptr<SpriteAtlas>>;

// Above this a size is a typing slip, not a sprite.
constexpr double kMaxSide = 16384;

// Sets `out` only on success. On failure `error` gets the tail of a message, which the caller puts
// after the sprite's index and name.
bool ReadSide(const Json& sprite, const char* key, float& out, std::string& error) {
    const auto it = sprite.find(key);
    if (it == sprite.end() || !it->is_number()) {
        error = std::string("needs a number \"") + key + "\"";
        return false;
    }
    const double v = it->get<double>();
    // Tested as a double, before narrowing to float: 0, -4 and 16385 are refused, 0.5 and 16384
    // pass.
    if (!std::isfinite(v) || v <= 0 || v > kMaxSide) {
        error = std::string("\"") + key + "\" must be above 0 and at most 16384";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}
}  // namespace

AtlasResult SpriteAtlas::FromManifest(std::string_view text) {
    // With exceptions off, a syntax error yields a discarded value, so that is tested before the
    // document is used.
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return AtlasResult::Fail("atlas manifest is not valid JSON");
    if (!doc.is_object()) return AtlasResult::Fail("atlas manifest must be a JSON object");
    const auto name = doc.find("atlas");
    // The order matters: get_ref throws on a value that is not a string.
    if (name == doc.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return AtlasResult::Fail("atlas manifest needs a non-empty text \"atlas\"");
    const auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_array())
        return AtlasResult::Fail("atlas manifest needs an array \"sprites\"");

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->_atlasName = name->get<std::string>();
    for (size_t i = 0; i < sprites->size(); ++i) {
        const Json& entry = (*sprites)[i];
        const std::string where = "sprite " + std::to_string(i);
        if (!entry.is_object()) return AtlasResult::Fail(where + " must be an object");
        const auto spriteName = entry.find("name");
        if (spriteName == entry.end() || !spriteName->is_string() ||
            spriteName->get_ref<const std::string&>().empty())
            return AtlasResult::Fail(where + " needs a non-empty text \"name\"");
        Sprite sprite;
        sprite.name = spriteName->get<std::string>();
        sprite.atlas = atlas->_atlasName;
        std::string error;
        if (!ReadSide(entry, "width", sprite.size.x, error) ||
            !ReadSide(entry, "height", sprite.size.y, error))
            return AtlasResult::Fail(where + " ('" + sprite.name + "') " + error);
        // An absent colour leaves the sprite white, but one that is present and not a string, null
        // included, fails the whole manifest.
        if (const auto color = entry.find("color"); color != entry.end()) {
            const auto parsed = color->is_string() ? Color::FromHex(color->get<std::string>()) : std::nullopt;
            if (!parsed)
                return AtlasResult::Fail(where + " ('" + sprite.name +
                                         "') \"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
            sprite.color = *parsed;
        }
        if (const auto icon = entry.find("icon"); icon != entry.end()) {
            if (!icon->is_boolean())
                return AtlasResult::Fail(where + " ('" + sprite.name + "') \"icon\" must be true or false");
            sprite.icon = icon->get<bool>();
        }
        // The index is the vector's size before the push, so the third sprite maps to 2. This has
        // to come before the push, which moves the sprite and its name away.
        if (!atlas->_byName.emplace(sprite.name, atlas->_sprites.size()).second)
            return AtlasResult::Fail(where + " repeats the name '" + sprite.name + "'");
        atlas->_sprites.push_back(std::make_shared<const Sprite>(std::move(sprite)));
    }
    return atlas;
}

// The map is keyed by std::string, so the view is copied for the look-up. An unknown name gives
// null.
std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    const auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : _sprites[it->second];
}

namespace resources {
void RegisterAtlasLoader() {
    RegisterLoader<SpriteAtlas>("SpriteAtlas", {".atlas.json"},
                                [](const Source& source) { return SpriteAtlas::FromManifest(source.bytes); });
}
}  // namespace resources

}  // namespace engine
