/*
 * Spawns short-lived icon copies that scatter from the centre, fly to a target and shrink away.
 * ShowEffectGettingAsset first puts the item's sprite on a hidden source icon, then CopyIcon makes
 * each copy from the icon template and takes over the source's look. The copies live under Parent
 * and run on their own tweens, so calls may overlap: a later one changes the source but not the
 * copies already in flight.
 */
#include "ui/UIPanel_EffectGettingAsset.h"

#include <algorithm>

#include "core/ResourceManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// A copy lives 0.8 + 0.7 + 0.2 = 1.7 s; its spin ends 0.1 s earlier, during the shrink.
constexpr float kSpinSeconds = 1.6f;
constexpr float kScatterSeconds = 0.8f;
constexpr float kFlySeconds = 0.7f;
constexpr float kShrinkSeconds = 0.2f;
constexpr int32_t kAngleRange = 360;
constexpr int32_t kScatterRange = 200;

void Icon(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({64, 64});
    // Flying icons must not catch touches meant for the buttons below them.
    root.AddComponent<engine::Image>()->SetRaycastTarget(false);
}

void Template(SceneObject& root) {
    tp::Stretch(tp::Rect(&root, "Parent", {0, 0}));
    // The source sits beside Parent, not in it, and stays inactive: it only holds the look that
    // CopyIcon reads.
    if (auto* source = engine::resources::Instantiate(UIPanel_EffectGettingAsset::kIconTemplatePath, &root)) {
        source->SetName("ItemSource");
        source->SetActive(false);
    }
    root.AddComponent<UIPanel_EffectGettingAsset>();
}

// Registered at start-up, before the panel manager fills the remaining paths with placeholders.
const bool kRegistered = [] {
    engine::resources::RegisterTemplate(UIPanel_EffectGettingAsset::kIconTemplatePath, Icon);
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::EffectGettingAsset),
                                        Template);
    return true;
}();

}  // namespace

void UIPanel_EffectGettingAsset::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::EffectGettingAsset;
    _isFade = false;
    // The base Awake leaves the opacity at 0.
    if (auto* group = pCanvasGroup()) group->SetAlpha(1);
    SceneObject* root = gameObject();
    _parent = root->Find("Parent");
    _go_item_source = root->Find("ItemSource");
    _img_icon = tp::FindComponent<engine::Image>(root, "ItemSource");
}

// The source with what was set on it: its sprite, colour and size.
SceneObject* UIPanel_EffectGettingAsset::CopyIcon() {
    SceneObject* made = engine::resources::Instantiate(kIconTemplatePath, _parent.Get());
    if (!made) return nullptr;
    auto* image = made->GetComponent<engine::Image>();
    // Without a source image the copy keeps the template's plain 64 by 64 look.
    if (const auto* source = _img_icon.Get(); source && image) {
        image->SetSprite(source->sprite());
        image->SetColor(source->color());
        engine::RectTransform::Ensure(made)->SetSizeDelta(source->rectTransform()->sizeDelta());
    }
    return made;
}

void UIPanel_EffectGettingAsset::ShowEffectGettingAsset(Table_Enums::EItemType type,
                                                        engine::RectTransform* target, int32_t amount) {
    auto sprite = ResourceManager::Instance()->GetSprite_ItemType(type);
    if (!sprite) {
        engine::log::Error("spr is null ");
        return;
    }
    // An amount of 5 gives 5 copies and 500 gives 30; 0 or -3 stops below, after the source icon
    // has been updated.
    const int32_t n = std::min(amount, kMaxCopies);
    if (auto* icon = _img_icon.Get()) {
        icon->SetSprite(sprite);
        icon->SetNativeSize();
    }
    if (n < 1 || !_parent) return;
    // A counter that is gone has no place to fly to.
    if (!target) {
        engine::log::Error("UIPanel_EffectGettingAsset : no target");
        return;
    }
    // Read once, in world space: a counter that moves during the flight is not followed.
    const engine::Vec3 destination = target->gameObject()->position();

    for (int32_t i = 0; i < n; ++i) {
        SceneObject* copy = CopyIcon();
        // Copies made before this one still finish their flight.
        if (!copy) return;
        copy->SetActive(true);
        copy->SetLocalPosition({0, 0, 0});
        const auto startAngle = static_cast<float>(engine::random::Range(-kAngleRange, kAngleRange));
        copy->SetLocalEulerAngles({0, 0, startAngle});
        // Drawn separately from the start angle, so the copies turn by different amounts.
        const auto endAngle = static_cast<float>(engine::random::Range(-kAngleRange, kAngleRange));
        tween::LocalRotate(copy, {0, 0, endAngle}, kSpinSeconds).SetUpdate(true);

        const auto x = static_cast<float>(engine::random::Range(-kScatterRange, kScatterRange));
        const auto y = static_cast<float>(engine::random::Range(-kScatterRange, kScatterRange));
        engine::Ref<SceneObject> ref(copy);
        // The scatter is local to Parent, while the flight uses world space to match the
        // destination. The steps run in turn: scattered at 0.8 s, at the counter at 1.5 s, shrunk
        // to nothing at 1.7 s. Destroying the copy at the end keeps Parent from filling up, as the
        // panel itself stays up.
        tween::NewSequence()
            .Append(tween::LocalMove(copy, {x, y, 0}, kScatterSeconds).SetUpdate(true))
            .Append(tween::Move(copy, destination, kFlySeconds).SetUpdate(true))
            .Append(tween::Scale(copy, 0.0f, kShrinkSeconds).SetEase(tween::Ease::InBack).SetUpdate(true))
            .SetUpdate(true)
            .SetTarget(copy, [ref] { return static_cast<bool>(ref); })
            .OnComplete([ref] {
                if (ref) engine::Destroy(ref.Get());
            });
    }
}
