#pragma once
// The pieces the screens' template builders put together: a sized rectangle, a picture
// (a colour or a sprite of an atlas), a label, a button, and finding a built piece again.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
struct Sprite;
}  // namespace engine

namespace template_parts {

// A sprite by its name in an atlas, looked up when the piece is built.
struct SpriteName {
    std::string_view atlas;
    std::string_view sprite;
};

// The sprite, or none when the atlas or the sprite is missing.
std::shared_ptr<const engine::Sprite> LoadSprite(SpriteName name);

// A new child of that size, placed at `pos` from its anchor.
engine::RectTransform* Rect(engine::SceneObject* parent, const std::string& name, engine::Vec2 size,
                            engine::Vec2 pos = {});

// Fills the parent, `margin` past each of its edges.
void Stretch(engine::RectTransform* rt, float margin = 0);

// Reaches far past every screen edge, so the piece takes every touch around a popup.
void Cover(engine::RectTransform* rt);

engine::Image* Picture(engine::SceneObject* parent, const std::string& name, engine::Color color,
                       engine::Vec2 size, engine::Vec2 pos = {});
engine::Image* Picture(engine::SceneObject* parent, const std::string& name, SpriteName sprite,
                       engine::Vec2 size, engine::Vec2 pos = {});

// Makes `back` a bar that only shows a value: a stretched child "Fill" of that colour,
// taking no touches, filled by a slider on `back`.
engine::Slider* FillBar(engine::SceneObject* back, engine::Color fill);

// No alignment leaves the text's own.
engine::Text* Label(engine::SceneObject* parent, const std::string& name, engine::Vec2 size,
                    engine::Vec2 pos = {}, int32_t fontSize = 28,
                    std::optional<engine::TextAnchor> alignment = engine::TextAnchor::MiddleCenter);

// Makes the picture a button that shows its presses on it.
engine::Image* AddButton(engine::Image* image);

// A white button with its caption in a child "Text" of the same size.
engine::SceneObject* TextButton(
    engine::SceneObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
    std::optional<engine::TextAnchor> alignment = engine::TextAnchor::MiddleCenter);

// Sets the caption of a button made as above.
void SetButtonText(engine::SceneObject* button, const std::string& text);
// The caption from that row of the text table, in the player's language.
void SetButtonText(engine::SceneObject* button, int32_t textKey);

// Adds the listener to the object's button; nothing when either is missing.
void BindClick(engine::SceneObject* button, std::function<void()> fn);

template <class T>
T* FindComponent(const engine::SceneObject* root, std::string_view path) {
    engine::SceneObject* o = root->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

// A list of rows that scrolls up and down in a viewport of `size` at `pos`, which clips
// it: the returned content "<name>/<contentName>" hangs from the viewport's top, and its
// height is the caller's to set as rows come and go.
engine::RectTransform* ScrollList(engine::SceneObject* parent, const std::string& name,
                                  const std::string& contentName, engine::Color back, engine::Vec2 size,
                                  engine::Vec2 pos = {});

// Hangs a row of such a list from the content's top edge at `pos`.
void PlaceRow(engine::SceneObject* row, engine::Vec2 pos);

// The piece hung from its parent's top edge at `pos`, so rows under it can grow downwards.
engine::SceneObject* AtTop(engine::SceneObject* piece, engine::Vec2 pos);
template <class T>
T* AtTop(T* piece, engine::Vec2 pos) {
    AtTop(piece->gameObject(), pos);
    return piece;
}

// The piece hung from its parent's left edge by its own left edge, so `pos.x` is where it starts.
engine::SceneObject* AtLeft(engine::SceneObject* piece, engine::Vec2 pos);
template <class T>
T* AtLeft(T* piece, engine::Vec2 pos) {
    AtLeft(piece->gameObject(), pos);
    return piece;
}

}  // namespace template_parts
