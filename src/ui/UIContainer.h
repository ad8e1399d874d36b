#pragma once
// Animates a panel's content: slides, scales and fades it in every time its object
// becomes active, and out before the panel hides. Appear tweens and the hide run on
// real time.
#include <functional>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

class UIDim;

class UIContainer : public engine::Component {
public:
    enum class ContainerAppearDirection : int32_t {
        From_Top = 0,
        From_Bottom = 1,
        From_Left = 2,
        From_Right = 3
    };

    engine::Ref<engine::RectTransform> _recttransform;
    engine::Ref<UIDim> _ui_dim;
    bool _use_container_hide = true;
    bool _use_move = true;
    bool _use_scale = true;
    bool _use_alpha = true;
    float _duration_show = 0.4f;
    float _duration_hide = 0.4f;
    ContainerAppearDirection _direction = ContainerAppearDirection::From_Top;
    engine::tween::Ease _ease_show = engine::tween::Ease::OutBack;
    engine::tween::Ease _ease_hide = engine::tween::Ease::InBack;
    engine::Vec3 _anchored_offset;
    engine::Ref<engine::CanvasGroup> _canvas_group;
    float _move_ratio = 0.2f;

    // Animates the content out and runs `completion` after the hide duration (at once
    // when the container does not wait for its hide).
    void Hide(std::function<void()> completion);
    // Drops a pending hide: its completion never runs; with `reappear` the content
    // comes back in.
    void CancelHide(bool reappear = true);
    bool IsHiding() const { return static_cast<bool>(_hideCall); }
    void Appear();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void StopTweens();
    engine::tween::Tween _hideCall;
};
