/*
 * Helpers that assemble UI pieces from scene objects and components. Most builders go through
 * Rect, which creates the named child, and then add an image, text or scroll component to it. The
 * names matter afterwards, since FindComponent and SetButtonText reach a built piece by its child
 * name. The placing helpers change anchors on an existing piece, and the position they are given
 * is measured from those new anchors.
 */
#include "ui/TemplateParts.h"

#include <utility>

#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "tables/TableManager.h"

using engine::SceneObject;
using engine::Vec2;

namespace template_parts {

std::shared_ptr<const engine::Sprite> LoadSprite(SpriteName name) {
    // The atlas is requested on each call; a missing one gives a null sprite, and Picture still
    // creates its image with that.
    auto atlas = engine::resources::Load<engine::SpriteAtlas>(name.atlas);
    return atlas ? atlas->GetSprite(name.sprite) : nullptr;
}

engine::RectTransform* Rect(SceneObject* parent, const std::string& name, Vec2 size, Vec2 pos) {
    auto* rt = engine::RectTransform::Ensure(SceneObject::Create(name, parent));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

void Stretch(engine::RectTransform* rt, float margin) {
    // Anchors go to the parent's corners first, because the offsets below are measured from them.
    // With margin 10, a 100 by 50 parent gives a 120 by 70 piece.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({-margin, -margin});
    rt->SetOffsetMax({margin, margin});
}

engine::Slider* FillBar(SceneObject* back, engine::Color fill) {
    // The zero size is a placeholder that Stretch replaces.
    auto* image = Picture(back, "Fill", fill, {0, 0});
    image->SetRaycastTarget(false);
    Stretch(image->rectTransform());
    auto* slider = back->AddComponent<engine::Slider>();
    // Without this the slider would answer drags and the player could move the value.
    slider->SetInteractable(false);
    slider->SetFillRect(image->rectTransform());
    return slider;
}

void Cover(engine::RectTransform* rt) {
    Stretch(rt, 4000);
}

engine::Image* Picture(SceneObject* parent, const std::string& name, engine::Color color, Vec2 size,
                       Vec2 pos) {
    auto* image = Rect(parent, name, size, pos)->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Image* Picture(SceneObject* parent, const std::string& name, SpriteName sprite, Vec2 size, Vec2 pos) {
    auto* image = Rect(parent, name, size, pos)->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(LoadSprite(sprite));
    return image;
}

engine::Text* Label(SceneObject* parent, const std::string& name, Vec2 size, Vec2 pos, int32_t fontSize,
                    std::optional<engine::TextAnchor> alignment) {
    auto* text = Rect(parent, name, size, pos)->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    if (alignment) text->SetAlignment(*alignment);
    return text;
}

engine::Image* AddButton(engine::Image* image) {
    // The image is the target graphic, so the button's press tint shows on it.
    image->gameObject()->AddComponent<engine::Button>()->SetTargetGraphic(image);
    return image;
}

SceneObject* TextButton(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                        std::optional<engine::TextAnchor> alignment) {
    auto* image = AddButton(Picture(parent, name, engine::Color{1, 1, 1, 1}, size, pos));
    // Dark on the white face, or the caption cannot be read.
    Label(image->gameObject(), "Text", size, {}, 28, alignment)->SetColor({0.12f, 0.12f, 0.15f, 1});
    return image->gameObject();
}

void SetButtonText(SceneObject* button, const std::string& text) {
    // FindComponent dereferences its root, so null has to stop here.
    if (!button) return;
    if (auto* label = FindComponent<engine::Text>(button, "Text")) label->SetText(text);
}

void SetButtonText(SceneObject* button, int32_t textKey) {
    SetButtonText(button, TableManager::GetString(textKey));
}

void BindClick(SceneObject* button, std::function<void()> fn) {
    if (!button) return;
    // Listeners add up: binding twice runs both callbacks on one click.
    if (auto* b = button->GetComponent<engine::Button>()) b->onClick().AddListener(std::move(fn));
}

engine::RectTransform* ScrollList(SceneObject* parent, const std::string& name,
                                  const std::string& contentName, engine::Color back, Vec2 size, Vec2 pos) {
    auto* viewport = Picture(parent, name, back, size, pos);
    viewport->gameObject()->AddComponent<engine::Mask>();
    // The height starts at 0. With the pivot on the top edge set below, a later height extends
    // downwards and leaves the top in place.
    auto* content = Rect(viewport->gameObject(), contentName, {size.x, 0});
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(viewport->rectTransform());
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    return content;
}

void PlaceRow(SceneObject* row, Vec2 pos) {
    auto* rt = engine::RectTransform::Ensure(row);
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    // Y grows upwards, so {0, -60} puts the row's top edge 60 below the content's top.
    rt->SetAnchoredPosition(pos);
}

SceneObject* AtTop(SceneObject* piece, engine::Vec2 pos) {
    auto* rt = engine::RectTransform::Ensure(piece);
    // The pivot is left alone, unlike in PlaceRow: a 100 high piece with a centred pivot needs y
    // -50 to touch the parent's top edge.
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetAnchoredPosition(pos);
    return piece;
}

SceneObject* AtLeft(SceneObject* piece, engine::Vec2 pos) {
    auto* rt = engine::RectTransform::Ensure(piece);
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    // With the pivot on the left edge, a change of width extends the piece to the right and its
    // start stays put.
    rt->SetPivot({0, 0.5f});
    rt->SetAnchoredPosition(pos);
    return piece;
}

}  // namespace template_parts
