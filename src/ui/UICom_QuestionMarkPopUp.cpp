/*
 * Opens a help bubble on a press and closes it again by a timed routine or by its own button. The
 * handle _close holds the one running timer, and each way of closing or reopening the bubble stops
 * it first or afterwards. Tweens and waits use real time, so a paused game does not hold the
 * bubble open.
 */
#include "ui/UICom_QuestionMarkPopUp.h"

#include "core/SoundManager.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace tween = engine::tween;

void UICom_QuestionMarkPopUp::OnEnable() {
    if (auto* popup = _gbjPopup.Get()) popup->SetActive(false);
    // A fade cut short by the disabling would otherwise leave the bubble faint.
    if (auto* cs = _csPopup.Get()) cs->SetAlpha(1);
}

void UICom_QuestionMarkPopUp::OnDisable() {
    engine::routine::Stop(_close);
}

void UICom_QuestionMarkPopUp::OnBtn() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (auto* popup = _gbjPopup.Get()) popup->SetActive(true);
    if (auto* rt = _rtPopup.Get()) {
        rt->gameObject()->SetLocalScale({0.5f, 0.5f, 1});
        tween::Scale(rt->gameObject(), 1.0f, 0.2f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    if (auto* cs = _csPopup.Get()) {
        // A press during the fade-out must end that fade, or it would go on lowering the alpha
        // just restored.
        tween::Kill(cs);
        cs->SetAlpha(1);
    }
    // Each press starts the time anew: a second press at 2 s closes the bubble at 5.5 s, where the
    // old timer would have closed it at 3.5 s.
    engine::routine::Stop(_close);
    _close = StartRoutine(CloseLater(), {.name = "question_mark_close"});
}

void UICom_QuestionMarkPopUp::OnBtnClosePopup() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (auto* popup = _gbjPopup.Get()) popup->SetActive(false);
    engine::routine::Stop(_close);
}

engine::Routine UICom_QuestionMarkPopUp::CloseLater() {
    co_await engine::WaitForSecondsRealtime(3.0);
    if (auto* cs = _csPopup.Get()) tween::Fade(cs, 0.0f, 0.5f).SetUpdate(true);
    // Matches the fade's 0.5 s, so the bubble is switched off once it is invisible; change both
    // together.
    co_await engine::WaitForSecondsRealtime(0.5);
    if (auto* popup = _gbjPopup.Get()) popup->SetActive(false);
}
