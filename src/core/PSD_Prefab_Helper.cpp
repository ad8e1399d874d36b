/*
 * Lays an image or text over the object in _Object by copying that object's size and position,
 * then hides it and removes the helper component. MathfRound is the separate clean-up step, which
 * snaps position, size and near-unit scale to whole values. Both end by destroying the component
 * itself, so that call has to stay last.
 */
#include "core/PSD_Prefab_Helper.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void PSD_Prefab_Helper::Align(engine::Graphic* element) {
    if (!element) return;
    engine::SceneObject* object = element->gameObject();
    auto* rect = object->GetComponent<engine::RectTransform>();
    engine::SceneObject* placeholder = _Object.Get();
    if (rect) rect->SetPivot({0.5f, 0.5f});
    if (rect && placeholder)
        if (auto* source = placeholder->GetComponent<engine::RectTransform>())
            rect->SetSizeDelta(source->sizeDelta());
    object->SetLocalScale(engine::Vec3::one());
    if (placeholder) {
        const engine::Vec3 p = placeholder->position();
        object->SetPosition({p.x - 5.625f, p.y, 0.0f});
    }
    // The z set above is a world value and can differ from 0 relative to a shifted parent, so the
    // local z is cleared last.
    const engine::Vec3 local = object->localPosition();
    object->SetLocalPosition({local.x, local.y, 0.0f});
}

void PSD_Prefab_Helper::ActiveFunction_Img(engine::Graphic* image) {
    Align(image);
}
void PSD_Prefab_Helper::ActiveFunction_Text(engine::Graphic* text) {
    Align(text);
}

void PSD_Prefab_Helper::ActiveFunction() {
    // An image takes precedence when both components are present. With neither, the helper and its
    // placeholder stay as they were.
    if (auto* image = GetComponent<engine::Image>()) {
        ActiveFunction_Img(image);
    } else if (auto* text = GetComponent<engine::Text>()) {
        ActiveFunction_Text(text);
    } else {
        engine::log::Error("No Img And No Txt!");
        return;
    }
    if (auto* placeholder = _Object.Get()) placeholder->SetActive(false);
    engine::DestroyImmediate(this);  // nothing of this object is touched after it
}

void PSD_Prefab_Helper::DebugPosition() {
    auto text = engine::text::Format("{0:#.######}", gameObject()->position().x);
    engine::log::Info(text ? *text : text.error());
}

void PSD_Prefab_Helper::MathfRound() {
    engine::SceneObject* object = gameObject();
    const engine::Vec3 local = object->localPosition();
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    object->SetLocalPosition(
        {engine::num::RoundHalfEven(local.x), engine::num::RoundHalfEven(local.y), 0.0f});
    if (auto* rect = object->GetComponent<engine::RectTransform>()) {
        const engine::Vec2 size = rect->sizeDelta();
        rect->SetSizeDelta({engine::num::RoundHalfEven(size.x), engine::num::RoundHalfEven(size.y)});
    }
    const float sx = object->localScale().x;
    // Just x is tested, yet the whole scale is replaced: an x of 1.05 resets all axes to 1, while
    // 1.2 counts as intended and stays.
    if (sx > 0.9f && sx < 1.1f) object->SetLocalScale(engine::Vec3::one());
    engine::DestroyImmediate(this);
}
