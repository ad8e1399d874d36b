/*
 * Builds and plays the level-up celebration. Build creates the named children, and Awake finds
 * them again by those same names, so a rename has to be made in both. Init_LevelUp can run
 * repeatedly on one instance because it stops the earlier animations and resets their start values
 * before playing.
 */
#include "skins/screens/UICom_Shop_SkinLevelUpEffect.h"

#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "skins/screens/SkinScreenParts.h"
#include "skins/screens/UICom_Shop_Skin_MyItem.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIShineEffect.h"

using engine::SceneObject;

namespace tp = template_parts;
namespace ss = skin_screens;
namespace tween = engine::tween;

// The component is added last, once the children that Awake looks up exist.
UICom_Shop_SkinLevelUpEffect* UICom_Shop_SkinLevelUpEffect::Build(SceneObject* root) {
    engine::RectTransform::Ensure(root)->SetSizeDelta({720, 1280});
    tp::Cover(tp::Picture(root, "Dim", {0, 0, 0, 0.8f}, {0, 0})->rectTransform());
    auto* item = tp::Rect(root, "Item", UICom_Shop_Skin_MyItem::kSize, {0, 60})->gameObject();
    UICom_Shop_Skin_MyItem::Build(item, false);
    item->AddComponent<UIShineEffect>();
    auto* levelUp = tp::Picture(root, "LevelUp", {0.85f, 0.6f, 0.1f, 1}, {300, 60}, {0, 220});
    levelUp->SetRaycastTarget(false);
    tp::Label(levelUp->gameObject(), "Text", {290, 56}, {}, 32)->SetColor({0.1f, 0.05f, 0, 1});
    tp::Label(root, "CardCount", {300, 40}, {0, -80}, 24)->SetColor({1, 1, 1, 1});
    tp::TextButton(root, "BtnClose", {0, -200}, {240, 80});
    auto* white = tp::Picture(root, "White", {1, 1, 1, 0}, {0, 0});
    tp::Cover(white->rectTransform());
    white->SetRaycastTarget(false);
    return root->AddComponent<UICom_Shop_SkinLevelUpEffect>();
}

void UICom_Shop_SkinLevelUpEffect::Awake() {
    SceneObject* root = gameObject();
    _item = tp::FindComponent<UICom_Shop_Skin_MyItem>(root, "Item");
    _shine = tp::FindComponent<UIShineEffect>(root, "Item");
    _gbjLevelUp = root->Find("LevelUp");
    _textCardCount = tp::FindComponent<engine::Text>(root, "CardCount");
    _imgWhite = tp::FindComponent<engine::Image>(root, "White");
    if (auto* t = tp::FindComponent<engine::Text>(root, "LevelUp/Text"))
        t->SetText(captions::Text(captions::kLevelUpCaps));
    tp::SetButtonText(root->Find("BtnClose"), TableManager::GetString(UIPanel_MessageBox::kStringOk));
    tp::BindClick(root->Find("BtnClose"), [this] { OnClick_Close(); });
}

void UICom_Shop_SkinLevelUpEffect::Init_LevelUp(_137_Skins::Values* data, const SkinData&) {
    if (auto* item = _item.Get()) item->Init(data, nullptr);
    ss::SetActive(_gbjLevelUp, true);
    if (auto* t = _textCardCount.Get()) ss::SetActive(t->gameObject(), false);
    if (SceneObject* picture = _gbjLevelUp.Get()) {
        // A tween left from an earlier showing would keep writing the scale, so it is stopped
        // before the reset. The picture starts with height 0 and opens to 2 on the y axis only; x
        // and z stay at 2 throughout.
        tween::Kill(picture);
        picture->SetLocalScale({2, 0, 2});
        // Starts 0.5 s in, while the 0.7 s flash is still fading, and ends at 1.0 s. OutBack
        // overshoots the final height briefly before settling.
        tween::Scale(picture, engine::Vec3{2, 2, 2}, 0.5f)
            .SetDelay(0.5f)
            .SetEase(tween::Ease::OutBack)
            .SetUpdate(true);
    }
    // The picture stays active at alpha 0 after the fade. It covers the whole area including the
    // close button, which is why Build turns off its raycast target.
    if (auto* white = _imgWhite.Get()) {
        tween::Kill(white);
        ss::SetActive(white->gameObject(), true);
        white->SetColor({1, 1, 1, 1});
        tween::ColorTo(white, {1, 1, 1, 0}, 0.7f).SetUpdate(true);
    }
    if (auto* shine = _shine.Get()) shine->Play();
}

// Only hides the object, so the same instance can be shown again.
void UICom_Shop_SkinLevelUpEffect::OnClick_Close() {
    ss::PlayButtonSound();
    gameObject()->SetActive(false);
}
