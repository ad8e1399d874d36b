/*
 * Keeps two states apart: the shown flag, and a hide still under way in a container. Hide first
 * lets a container animate, and its callback then reaches HideProcess, which clears the flag and
 * fades or deactivates the object. Show reverses a pending container hide, or else starts afresh.
 * One opacity fade at a time is held in _fadeTween, so the old one is ended before another starts.
 */
#include "ui/UIPanel_Base.h"

#include "core/SoundManager.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIContainer.h"
#include "ui/UIManager.h"

namespace tween = engine::tween;

namespace {
constexpr float kFadeSeconds = 0.25f;
}

void UIPanel_Base::Awake() {
    _gbj = gameObject();
    _rt = engine::RectTransform::Ensure(gameObject());
    auto* group = GetComponent<engine::CanvasGroup>();
    _canvasGroup = group ? group : gameObject()->AddComponent<engine::CanvasGroup>();
    if (UIManager* manager = UIManager::Instance()) _scaler = manager->pCanvasScaler();
    _canvasGroup->SetAlpha(0);
    RefreshSize();
}

void UIPanel_Base::RefreshSize() {
    UIManager* manager = UIManager::Instance();
    if (!manager) return;
    if (!_scaler) _scaler = manager->pCanvasScaler();
    auto* rt = _rt.Get();
    if (!rt) return;
    // With both anchors at one point, the size delta is the panel's actual size.
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta(manager->pPanelSize());
}

bool UIPanel_Base::Show() {
    // The flag stays true during a container's hide, so that case has to be told from a plain
    // second show.
    if (_isShow) {
        if (!HidePending()) return false;
        // The content is on its way out: the show wins and the panel stays up.
        CancelContainerHide(true);
        return true;
    }
    // Ending a fade-out runs its callback, which deactivates the object, so this must come before
    // SetActive(true).
    CancelFade();
    if (auto* gbj = _gbj.Get()) gbj->SetActive(true);
    if (auto* group = _canvasGroup.Get()) {
        if (_isFade) {
            group->SetAlpha(0);
            _fadeTween = tween::Fade(group, 1.0f, kFadeSeconds).SetUpdate(true);
        } else {
            group->SetAlpha(1);
        }
    }
    RefreshSize();
    if (auto* rt = _rt.Get()) rt->SetAnchoredPosition({0, 0});
    _isShow = true;
    return true;
}

void UIPanel_Base::Close() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

bool UIPanel_Base::Hide(bool immediately) {
    if (!immediately) {
        if (HidePending()) return true;  // already on its way out
        if (auto* gbj = _gbj.Get())
            if (auto* container = gbj->GetComponentInChildren<UIContainer>(false)) {
                _hidingContainer = container;
                // The callback holds a Ref because the panel may be destroyed before the animation
                // ends.
                container->Hide([self = engine::Ref<UIPanel_Base>(this)] {
                    if (!self) return;
                    self->_hidingContainer.Reset();
                    self->HideProcess();
                });
                return true;
            }
    }
    // An immediate hide overtakes a container hide still under way.
    CancelContainerHide(false);
    return HideProcess();
}

bool UIPanel_Base::HideByBackButton() {
    return false;
}

bool UIPanel_Base::HideProcess() {
    if (!_isShow) return false;
    // A running fade-in is brought to full opacity first, so the fade-out starts from 1.
    CancelFade();
    auto* group = _canvasGroup.Get();
    if (_isFade && group) {
        _fadeTween = tween::Fade(group, 0.0f, kFadeSeconds).SetUpdate(true).OnComplete([gbj = _gbj] {
            if (gbj) gbj->SetActive(false);
        });
    } else if (auto* gbj = _gbj.Get()) {
        gbj->SetActive(false);
    }
    // Cleared while the fade-out still runs, so a Show in that quarter second takes the full path.
    _isShow = false;
    return true;
}

void UIPanel_Base::CancelFade() {
    if (_fadeTween.IsActive()) _fadeTween.Kill(true);
    _fadeTween = {};
}

void UIPanel_Base::ForceHide() {
    CancelContainerHide(false);
    // Killed without completing, unlike in CancelFade, so a fade-out's callback is not run.
    if (_fadeTween.IsActive()) _fadeTween.Kill(false);
    _fadeTween = {};
    if (auto* gbj = _gbj.Get()) gbj->SetActive(false);
    _isShow = false;
}

bool UIPanel_Base::HidePending() const {
    auto* container = _hidingContainer.Get();
    return container && container->IsHiding();
}

void UIPanel_Base::CancelContainerHide(bool reappear) {
    if (auto* container = _hidingContainer.Get()) container->CancelHide(reappear);
    _hidingContainer.Reset();
}
