/*
 * Shows one of two button looks by the player's fan flag, and a popup on a press of either. Update
 * polls the flag and swaps the looks on a change. OnBtn opens the popup and starts CoClosePopup,
 * which waits, fades and hides it; another press restarts that countdown, while a press on the
 * popup or disabling the component cuts it short through StopClosing.
 */
#include "battle/UICom_HUD_FanBuff.h"

#include "battle/UIPanel_HUD.h"
#include "core/SoundManager.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "state/GameData.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
using engine::Vec2;
namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr Vec2 kIcon = UIPanel_HUD::kIconSize;
// OnBtn starts the routine under this name and StopClosing stops it by the same one, so the two
// must agree.
constexpr const char* kCloseRoutine = "CoClosePopup";

void SetActive(const engine::Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get(); o && o->activeSelf() != active) o->SetActive(active);
}

void PlayButtonSound() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

}  // namespace

SceneObject* UICom_HUD_FanBuff::AddTo(SceneObject* parent, const std::string& name, Vec2 pos) {
    auto* holder = tp::Rect(parent, name, kIcon, pos)->gameObject();
    tp::AddButton(tp::Picture(holder, "On", {0.95f, 0.45f, 0.65f, 1}, kIcon));
    tp::AddButton(tp::Picture(holder, "Off", {0.4f, 0.3f, 0.35f, 1}, kIcon));
    // Beside the button, clear of the column; a press anywhere on it closes it.
    auto* popup =
        tp::AddButton(tp::Picture(holder, "Popup", {0.1f, 0.1f, 0.15f, 0.95f}, {300, 140}, {210, 0}));
    // The group's alpha fades the popup and its icon as one.
    popup->gameObject()->AddComponent<engine::CanvasGroup>();
    tp::Picture(popup->gameObject(), "Icon", {0.95f, 0.45f, 0.65f, 1}, {64, 64}, {-100, 0})
        ->SetRaycastTarget(false);
    popup->gameObject()->SetActive(false);
    holder->AddComponent<UICom_HUD_FanBuff>();
    return holder;
}

void UICom_HUD_FanBuff::Awake() {
    SceneObject* root = gameObject();
    _gbjBtnFanBuff = root->Find("On");
    _gbjBtnFanBuff_Disabled = root->Find("Off");
    _gbjPopup = root->Find("Popup");
    if (_gbjPopup) {
        _rtPopup = engine::RectTransform::Of(_gbjPopup.Get());
        _csPopup = _gbjPopup->GetComponent<engine::CanvasGroup>();
    }
    tp::BindClick(_gbjBtnFanBuff.Get(), [this] { OnBtn(); });
    tp::BindClick(_gbjBtnFanBuff_Disabled.Get(), [this] { OnBtn(); });
    tp::BindClick(_gbjPopup.Get(), [this] { OnBtnClosePopup(); });
}

void UICom_HUD_FanBuff::OnEnable() {
    // Each enabling starts from a closed popup at full alpha, since disabling may have cut a fade
    // halfway.
    SetActive(_gbjPopup, false);
    _isFan = GameData::Instance().GetIsFan();
    // Called without comparing, because AddTo leaves both looks active and Update reacts only to
    // later changes of the flag.
    ShowLooks();
    if (_csPopup) _csPopup->SetAlpha(1);
}

void UICom_HUD_FanBuff::OnDisable() {
    StopClosing();
}

void UICom_HUD_FanBuff::Update() {
    const bool fan = GameData::Instance().GetIsFan();
    if (fan == _isFan) return;
    _isFan = fan;
    ShowLooks();
}

void UICom_HUD_FanBuff::ShowLooks() {
    SetActive(_gbjBtnFanBuff, _isFan);
    SetActive(_gbjBtnFanBuff_Disabled, !_isFan);
}

void UICom_HUD_FanBuff::StopClosing() {
    StopRoutine(kCloseRoutine);
    // A fade left running would carry a reopened popup out of sight.
    if (_csPopup) tween::Kill(_csPopup.Get());
}

void UICom_HUD_FanBuff::OnBtn() {
    PlayButtonSound();
    SetActive(_gbjPopup, true);
    if (_gbjPopup) {
        // A quick second press would otherwise leave two scalings working on the popup; this one
        // starts afresh from half size.
        tween::Kill(_gbjPopup.Get());
        _gbjPopup->SetLocalScale({0.5f, 0.5f, 1});
        tween::Scale(_gbjPopup.Get(), 1.0f, 0.2f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    // The old countdown must end before the new one starts, or it would hide the reopened popup
    // early. Pressed at 0 s and again at 2 s, the popup fades from 5 s and is hidden at 5.5 s.
    StopClosing();
    // Killing a fade leaves the alpha wherever it had got to, so it is put back after StopClosing.
    if (_csPopup) _csPopup->SetAlpha(1);
    StartRoutine(CoClosePopup(), {.name = kCloseRoutine});
}

engine::Routine UICom_HUD_FanBuff::CoClosePopup() {
    co_await engine::WaitForSecondsRealtime(kPopupSeconds);
    if (_csPopup) tween::Fade(_csPopup.Get(), 0.0f, kFadeSeconds).SetUpdate(true);
    // Waits out the fade just started, so the popup is deactivated only once it has become
    // invisible. Both waits count real time, so the game's speed does not alter them.
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
    SetActive(_gbjPopup, false);
}

void UICom_HUD_FanBuff::OnBtnClosePopup() {
    PlayButtonSound();
    SetActive(_gbjPopup, false);
    StopClosing();
}
