/*
 * Shows a popup announcing unlocked content and its gem amount. The template builds the object
 * tree, Awake caches the parts by path and binds the button, and Init, which needs those
 * references, fills in the texts from a table row and replays the entrance. It only displays the
 * gems; nothing here adds them to the account.
 */
#include "quests/UIPanel_ContentUnlockReward.h"

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/media/Animator.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// Awake finds these parts by paths such as Container/Effect, so names and nesting must change in
// both places.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {600, 560})->gameObject();
    tp::Picture(box, "Effect", {1, 0.9f, 0.5f, 0.4f}, {560, 200}, {0, 120})
        ->gameObject()
        ->AddComponent<engine::Animator>();
    tp::Label(box, "Title", {560, 60}, {0, 220}, 34);
    tp::Label(box, "Desc", {560, 120}, {0, 60});
    auto* gem = tp::Picture(box, "Gem", {1, 1, 1, 1}, {50, 50}, {-60, -90});
    gem->SetSprite(tp::LoadSprite({"Atlas/UI", "Goods_Gem"}));
    tp::Label(box, "GemCount", {160, 50}, {40, -90}, 30);
    tp::TextButton(box, "BtnCancel", {0, -200}, {220, 84});
    root.AddComponent<UIPanel_ContentUnlockReward>();
}

// Evaluated during static initialisation, which ties the template to the path of this panel type.
const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::ContentUnlockReward), Template);

constexpr int32_t kTextOk = 99101407;

}  // namespace

void UIPanel_ContentUnlockReward::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::ContentUnlockReward;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtContainer = engine::RectTransform::Of(root->Find("Container"));
    _effectAnim = tp::FindComponent<engine::Animator>(root, "Container/Effect");
    _textTitle = tp::FindComponent<engine::Text>(root, "Container/Title");
    _textDesc = tp::FindComponent<engine::Text>(root, "Container/Desc");
    _textGemCount = tp::FindComponent<engine::Text>(root, "Container/GemCount");
    _gbjBtnCancel = root->Find("Container/BtnCancel");
    tp::BindClick(_gbjBtnCancel.Get(), [this] { OnBtnCancel(); });
}

// Can run again on the same panel: each call restarts the sound, the scale and the effect and
// overwrites every text.
void UIPanel_ContentUnlockReward::Init(const _135_contents_lock::Values& tableInfo) {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::UnlockContent);
    if (auto* box = _rtContainer.Get()) {
        SceneObject* o = box->gameObject();
        // A scale tween left from an earlier opening would fight the new one over the same value,
        // so it is ended before the reset.
        tween::Kill(o);
        // Only x and y start from zero. OutBack carries the box slightly past full size before it
        // settles at 1 after half a second.
        o->SetLocalScale({0, 0, 1});
        tween::Scale(o, 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    // Playing the current state again restarts the effect for a reused panel; an animator with no
    // state yet is left alone.
    if (auto* anim = _effectAnim.Get(); anim && !anim->currentState().empty())
        anim->Play(anim->currentState());
    if (auto* t = _textTitle.Get()) t->SetText(TableManager::GetString(tableInfo._open_name));
    if (auto* t = _textDesc.Get()) t->SetText(TableManager::GetString(tableInfo._open_ex));
    if (auto* t = _textGemCount.Get())
        t->SetText(BigIntegerUtils::ConvertToUserAssetString(tableInfo._gem_count));
    tp::SetButtonText(_gbjBtnCancel.Get(), TableManager::GetString(kTextOk));
}

void UIPanel_ContentUnlockReward::OnBtnCancel() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

bool UIPanel_ContentUnlockReward::HideByBackButton() {
    // Closes as the button does but without the click sound, and the key counts as handled
    // whatever Hide returns.
    Hide(false);
    return true;
}
