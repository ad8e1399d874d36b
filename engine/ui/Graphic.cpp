#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Internal.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// Graphics and masks keep a spare slot each so raycasts find them without a search;
// the cast guards against another area using the same slot.
static constexpr ComponentSlot kGraphicSlot = ComponentSlot::Spare0;
static constexpr ComponentSlot kMaskSlot = ComponentSlot::Spare1;

// ---- Graphic

Graphic::Graphic() = default;

Graphic::~Graphic() {
    if (gameObject() && gameObject()->slot(kGraphicSlot) == this)
        gameObject()->SetSlot(kGraphicSlot, nullptr);
}

Graphic* Graphic::Of(const SceneObject* o) {
    if (!o) return nullptr;
    Component* c = o->slot(kGraphicSlot);
    return c ? dynamic_cast<Graphic*>(c) : nullptr;
}

void Graphic::Awake() {
    ui::detail::EnsureSystems();
    RectTransform::Ensure(gameObject());
    if (!gameObject()->slot(kGraphicSlot)) gameObject()->SetSlot(kGraphicSlot, this);
}

void Graphic::OnEnable() {
    SetLayoutDirty();
}
void Graphic::OnDisable() {
    SetLayoutDirty();
}

void Graphic::SetLayoutDirty() {
    SceneObject* o = gameObject();
    if (!o) return;
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Of(o));
    if (SceneObject* p = o->parent()) LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Of(p));
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}
Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

bool Graphic::HitsLocalPoint(Vec2 p, const Rect& r) const {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

bool Graphic::HitsLocalPoint(Vec2 p) const {
    const RectTransform* rt = rectTransform();
    return rt && HitsLocalPoint(p, rt->rect());
}

// ---- Image

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    SetLayoutDirty();
}

void Image::SetFillAmount(float amount) {
    _fillAmount = math::Clamp01(amount);
}

void Image::SetNativeSize() {
    if (!_sprite) return;
    RectTransform* rt = rectTransform();
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(_sprite->size);
}

float Image::preferredWidth() const {
    return _sprite ? _sprite->size.x : 0;
}
float Image::preferredHeight() const {
    return _sprite ? _sprite->size.y : 0;
}

// ---- Text

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    SetLayoutDirty();
}

void Text::SetFontSize(int32_t size) {
    if (size == _fontSize) return;
    _fontSize = size;
    SetLayoutDirty();
}

void Text::SetLineSpacing(float s) {
    _lineSpacing = s;
    SetLayoutDirty();
}

void Text::SetSupportRichText(bool v) {
    _richText = v;
    SetLayoutDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    _horizontal = m;
    SetLayoutDirty();
}

float Text::preferredWidth() const {
    return ui::MeasureText({_text, static_cast<float>(_fontSize), _lineSpacing, _richText, false, 0}).width;
}

float Text::preferredHeight() const {
    const bool wrap = _horizontal == HorizontalWrapMode::Wrap;
    const float width = rectTransform() ? rectTransform()->size().x : 0;
    return ui::MeasureText({_text, static_cast<float>(_fontSize), _lineSpacing, _richText, wrap, width})
        .height;
}

int32_t Text::lineCount() const {
    const bool wrap = _horizontal == HorizontalWrapMode::Wrap;
    const float width = rectTransform() ? rectTransform()->size().x : 0;
    return ui::MeasureText({_text, static_cast<float>(_fontSize), _lineSpacing, _richText, wrap, width})
        .lines;
}

// ---- Mask

Mask::Mask() = default;

Mask::~Mask() {
    if (gameObject() && gameObject()->slot(kMaskSlot) == this) gameObject()->SetSlot(kMaskSlot, nullptr);
}

Mask* Mask::Of(const SceneObject* o) {
    if (!o) return nullptr;
    Component* c = o->slot(kMaskSlot);
    return c ? dynamic_cast<Mask*>(c) : nullptr;
}

void Mask::Awake() {
    RectTransform::Ensure(gameObject());
    if (!gameObject()->slot(kMaskSlot)) gameObject()->SetSlot(kMaskSlot, this);
}

}  // namespace engine
