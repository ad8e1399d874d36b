/*
 * Plays a panel's entrance when its object is enabled and its exit before the panel goes away.
 * Hide starts the exit tweens beside a delayed call that runs the caller's completion, so the
 * completion depends on that call and not on any tween finishing. The handle _hideCall marks a
 * hide as pending; IsHiding and CancelHide rely on it being empty at all other times.
 */
#include "ui/UIContainer.h"

#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIDim.h"

namespace tween = engine::tween;
using engine::Vec2;

namespace {
// In screen pixels, read anew for each animation, so a changed window size is taken into account.
Vec2 ScreenSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}
}  // namespace

void UIContainer::Awake() {
    // References set beforehand are kept; only empty ones are looked up. The canvas group is added
    // when missing, while the dim is optional and may stay empty.
    if (!_recttransform) _recttransform = engine::RectTransform::Ensure(gameObject());
    if (!_canvas_group) {
        auto* group = GetComponent<engine::CanvasGroup>();
        _canvas_group = group ? group : gameObject()->AddComponent<engine::CanvasGroup>();
    }
    if (!_ui_dim) _ui_dim = GetComponent<UIDim>();
}

void UIContainer::OnEnable() {
    Appear();
}

void UIContainer::Appear() {
    const Vec2 screen = ScreenSize();
    const float r = _move_ratio;
    if (auto* rt = _recttransform.Get()) {
        if (_use_move) {
            Vec2 offset;
            switch (_direction) {
                case ContainerAppearDirection::From_Top:
                    offset = {0, screen.y * r};
                    break;
                case ContainerAppearDirection::From_Bottom:
                    offset = {0, -screen.y * r};
                    break;
                case ContainerAppearDirection::From_Left:
                    offset = {-screen.x * r, 0};
                    break;
                case ContainerAppearDirection::From_Right:
                    offset = {screen.x * r, 0};
                    break;
            }
            // The start is shifted from where the content stands now, but the end is
            // _anchored_offset. From_Top on a screen 1920 high with ratio 0.2 starts 384 higher.
            rt->SetAnchoredPosition(rt->anchoredPosition() + offset);
            tween::AnchorPos(rt, {_anchored_offset.x, _anchored_offset.y}, _duration_show)
                .SetEase(_ease_show)
                .SetUpdate(true);
        }
        if (_use_scale) {
            rt->gameObject()->SetLocalScale({0.5f, 0.5f, 0.5f});
            tween::Scale(rt->gameObject(), 1.0f, _duration_show).SetEase(_ease_show).SetUpdate(true);
        }
    }
    if (auto* group = _canvas_group.Get()) {
        if (_use_alpha) {
            group->SetAlpha(0);
            tween::Fade(group, 1.0f, _duration_show).SetEase(tween::Ease::OutBack).SetUpdate(true);
        } else {
            // Without the fade-in the group must still be made opaque, in case something left it
            // transparent.
            group->SetAlpha(1);
        }
    }
}

void UIContainer::Hide(std::function<void()> completion) {
    // The completion runs inside this call, nothing is animated and IsHiding stays false.
    if (!_use_container_hide) {
        if (completion) completion();
        return;
    }
    // A second Hide replaces the first: the earlier completion is dropped and the wait starts
    // over.
    _hideCall.Kill();
    _hideCall = tween::DelayedCall(
        _duration_hide,
        [self = engine::Ref<UIContainer>(this), completion = std::move(completion)] {
            // Cleared before the completion runs, so the completion sees no pending hide and may
            // start a new one without losing its handle. If the container is gone by then, the
            // completion still runs.
            if (self) self->_hideCall = {};
            if (completion) completion();
        },
        /*unscaled=*/true);
    const Vec2 screen = ScreenSize();
    const float r = _move_ratio;
    if (auto* rt = _recttransform.Get()) {
        if (_use_move) {
            // Only the axis of the direction moves, to a fixed target: 384 for From_Top in the
            // example of Appear.
            tween::Tween move;
            switch (_direction) {
                case ContainerAppearDirection::From_Top:
                    move = tween::AnchorPosY(rt, screen.y * r, _duration_hide);
                    break;
                case ContainerAppearDirection::From_Bottom:
                    move = tween::AnchorPosY(rt, -screen.y * r, _duration_hide);
                    break;
                case ContainerAppearDirection::From_Left:
                    move = tween::AnchorPosX(rt, -screen.x * r, _duration_hide);
                    break;
                case ContainerAppearDirection::From_Right:
                    move = tween::AnchorPosX(rt, screen.x * r, _duration_hide);
                    break;
            }
            move.SetEase(_ease_hide).SetUpdate(true);
        }
        if (_use_alpha)
            if (auto* group = _canvas_group.Get())
                tween::Fade(group, 0.0f, _duration_hide).SetEase(tween::Ease::Linear).SetUpdate(true);
        if (_use_scale)
            tween::Scale(rt->gameObject(), 0.5f, _duration_hide).SetEase(_ease_hide).SetUpdate(true);
    }
    // The dim fades over the same time as the content; a duration of 0 makes it use its own.
    if (auto* dim = _ui_dim.Get()) dim->Hide(_duration_hide);
}

void UIContainer::CancelHide(bool reappear) {
    // With no hide pending this does nothing, even when `reappear` is set, so shown content does
    // not replay its entrance.
    if (!_hideCall) return;
    _hideCall.Kill();
    _hideCall = {};
    // Must come before Appear, since it would also stop the tweens that Appear starts.
    StopTweens();
    // An inactive container is left alone here; OnEnable brings its content in later.
    if (reappear && isActiveAndEnabled()) {
        Appear();
        if (auto* dim = _ui_dim.Get()) dim->Appear();
    }
}

void UIContainer::StopTweens() {
    if (auto* rt = _recttransform.Get()) tween::Kill(rt->gameObject());
    if (auto* group = _canvas_group.Get()) tween::Kill(group);
}
