/*
 * Drives the alpha of one black image: Begin sets the start state, and DoFadeOut or DoFadeIn adds
 * the tween. Show and Hide leave the visible state alone; the fades activate the object
 * themselves, and a finished fade-in deactivates it, which also ends any touch lock.
 */
#include "ui/UIPanel_FadeInOut.h"

#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tween = engine::tween;

void UIPanel_FadeInOut::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::FadeInOut;
    _isFade = false;
    // The base Awake leaves the group at opacity 0; here the image's own alpha does the fading, so
    // the group must be opaque.
    if (auto* group = pCanvasGroup()) group->SetAlpha(1);
    if (!_img)
        if (auto* o = gameObject()->Find("Image")) _img = o->GetComponent<engine::Image>();
}

bool UIPanel_FadeInOut::Show() {
    RefreshSize();
    if (auto* rt = pRT()) rt->SetAnchoredPosition({0, 0});
    return false;
}

bool UIPanel_FadeInOut::Hide(bool) {
    return false;
}

void UIPanel_FadeInOut::Begin(float startAlpha, bool isLockClick) {
    if (auto* rt = pRT()) rt->SetAnchoredPosition({0, 0});
    if (auto* img = _img.Get()) img->SetColor({0, 0, 0, startAlpha});
    if (auto* gbj = pGbj()) gbj->SetActive(true);
    if (auto* img = _img.Get()) {
        img->SetRaycastTarget(isLockClick);
        // Completing an old fade-in would run its callback and deactivate the object activated
        // just above.
        tween::Kill(img, /*complete=*/false);
    }
}

void UIPanel_FadeInOut::DoFadeOut(float duration, bool isLockClick) {
    Begin(0, isLockClick);
    if (auto* img = _img.Get()) tween::Fade(img, 1.0f, duration).SetUpdate(true);
}

void UIPanel_FadeInOut::DoFadeIn(float duration, bool isLockClick) {
    Begin(1, isLockClick);
    if (auto* img = _img.Get())
        tween::Fade(img, 0.0f, duration)
            .SetUpdate(true)
            .OnComplete([gbj = engine::Ref<engine::SceneObject>(pGbj())] {
                if (gbj) gbj->SetActive(false);
            });
}
