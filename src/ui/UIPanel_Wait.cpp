/*
 * Shows the wait layers. UIPanel_Wait comes up without its icon; ShowIcon then starts a delayed
 * routine that reveals it, and Show and Hide stop that routine so that a short wait never flashes
 * it. The login layer has no delay and just restarts its animation.
 */
#include "ui/UIPanel_Wait.h"

#include "engine/media/Animator.h"

namespace {
// Plays the current state from its beginning; an animator without a state is left alone.
void Restart(engine::Animator* anim) {
    if (anim && !anim->currentState().empty()) anim->Play(anim->currentState(), 0.0f);
}
}  // namespace

void UIPanel_Wait::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Wait;
    _isFade = false;
    if (!_icon) _icon = gameObject()->Find("Icon");
    if (!_anim)
        if (auto* icon = _icon.Get()) _anim = icon->GetComponent<engine::Animator>();
}

bool UIPanel_Wait::Show() {
    const bool shown = UIPanel_Base::Show();
    if (shown) {
        if (auto* icon = _icon.Get()) icon->SetActive(false);
        // A delay left from an earlier wait would otherwise bring the icon up too soon in this
        // one.
        engine::routine::Stop(_iconRoutine);
        _isShowIcon = false;
    }
    return shown;
}

bool UIPanel_Wait::Hide(bool immediately) {
    _isShowIcon = false;
    const bool hidden = UIPanel_Base::Hide(immediately);
    if (hidden) engine::routine::Stop(_iconRoutine);
    return hidden;
}

void UIPanel_Wait::ShowIcon() {
    auto* gbj = pGbj();
    // Repeated calls during one wait are ignored, so the delay is not started twice.
    if (!gbj || !gbj->activeInHierarchy() || _isShowIcon) return;
    _isShowIcon = true;
    _iconRoutine = StartRoutine(ShowIconLater(), {.name = "wait_icon"});
}

bool UIPanel_Wait::IsIconShown() const {
    auto* icon = _icon.Get();
    return icon && icon->activeSelf();
}

engine::Routine UIPanel_Wait::ShowIconLater() {
    co_await engine::WaitForSecondsRealtime(kIconDelaySeconds);
    if (auto* icon = _icon.Get()) icon->SetActive(true);
    Restart(_anim.Get());
}

void UIPanel_Wait_Login::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Wait_Login;
    _isFade = false;
    if (!_anim) _anim = gameObject()->GetComponentInChildren<engine::Animator>(true);
}

bool UIPanel_Wait_Login::Show() {
    const bool shown = UIPanel_Base::Show();
    if (shown) Restart(_anim.Get());
    return shown;
}
