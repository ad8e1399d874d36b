/*
 * Slides two doors together over the screen and apart again. CloseGate parks them one canvas width
 * outside, moves them to the middle and then reveals the mark; OpenGate moves them out from where
 * they stand and switches the panel's object off at the end. Both stop the running tweens first,
 * so the later call takes over the doors.
 */
#include "pvp/UIPanel_PVP_Gate.h"

#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIManager.h"
#include "ui/UIShineEffect.h"

namespace tween = engine::tween;

void UIPanel_PVP_Gate::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_Gate;
    _isFade = false;
    // The manager switches the gate on directly, so it is drawn at full opacity.
    if (auto* group = pCanvasGroup()) group->SetAlpha(1);
    auto* root = gameObject();
    // References that are already set are kept; only empty ones are looked up by name.
    if (!_rtLeft) _rtLeft = engine::RectTransform::Of(root->Find("Left"));
    if (!_rtRight) _rtRight = engine::RectTransform::Of(root->Find("Right"));
    if (!_imgMark)
        if (auto* o = root->Find("Mark")) _imgMark = o->GetComponent<engine::Image>();
    if (!_shine)
        if (auto* o = root->Find("Mark")) _shine = o->GetComponent<UIShineEffect>();
}

// Without a manager the reference width of the canvas scaler stands in.
float UIPanel_PVP_Gate::ScreenWidth() const {
    if (UIManager* manager = UIManager::Instance()) return manager->pCanvasSize().x;
    return engine::CanvasScaler::kReferenceResolution.x;
}

void UIPanel_PVP_Gate::StopTweens() {
    for (auto* rt : {_rtLeft.Get(), _rtRight.Get()})
        if (rt) tween::Kill(rt->gameObject());
    if (auto* mark = _imgMark.Get()) tween::Kill(mark);
}

void UIPanel_PVP_Gate::CloseGate(float duration) {
    StopTweens();
    if (auto* rt = pRT()) rt->SetAnchoredPosition({0, 0});
    if (auto* mark = _imgMark.Get()) mark->SetColor({0, 0, 0, 0});
    const float w = ScreenWidth();
    // The doors take one half and the mark the other: with 1 s, 0.5 s each.
    const float half = duration * 0.5f;
    auto* left = _rtLeft.Get();
    auto* right = _rtRight.Get();
    if (left) left->SetAnchoredPosition({-w, left->anchoredPosition().y});
    if (right) right->SetAnchoredPosition({w, right->anchoredPosition().y});
    // Captures Refs instead of this, so it does no harm if the panel is destroyed while the doors
    // move.
    auto afterDoors = [mark = _imgMark, shine = _shine, half] {
        if (auto* m = mark.Get()) tween::ColorTo(m, {1, 1, 1, 1}, half).SetUpdate(true);
        if (auto* s = shine.Get()) s->Play();
    };
    // Only one tween carries the follow-up: the left door's, or the right one's if there is no
    // left. With neither door it runs at once.
    tween::Tween doors;
    if (left) doors = tween::AnchorPosX(left, 0.0f, half).SetEase(tween::Ease::OutSine).SetUpdate(true);
    if (right) {
        auto t = tween::AnchorPosX(right, 0.0f, half).SetEase(tween::Ease::OutSine).SetUpdate(true);
        if (!left) doors = t;
    }
    if (doors)
        doors.OnComplete(afterDoors);
    else
        afterDoors();
}

void UIPanel_PVP_Gate::OpenGate(float duration) {
    StopTweens();
    const float w = ScreenWidth();
    // Opening uses the door half alone, so the default of 1 s is over after 0.5 s.
    const float half = duration * 0.5f;
    auto close = [gbj = _gbj] {
        if (gbj) gbj->SetActive(false);
    };
    auto* left = _rtLeft.Get();
    auto* right = _rtRight.Get();
    tween::Tween doors;
    if (left) doors = tween::AnchorPosX(left, -w, half).SetEase(tween::Ease::InSine).SetUpdate(true);
    if (right) {
        auto t = tween::AnchorPosX(right, w, half).SetEase(tween::Ease::InSine).SetUpdate(true);
        if (!left) doors = t;
    }
    if (doors)
        doors.OnComplete(close);
    else
        close();
}
