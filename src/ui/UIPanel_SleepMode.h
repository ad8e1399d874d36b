#pragma once
// The cover of sleep mode: a full-screen button over everything with a rocking icon.
// A tap within 0.5 s of the one before calls the wake action once.
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
}

class UIPanel_SleepMode : public UIPanel_Base {
public:
    static constexpr double kDoubleTapSeconds = 0.5;

    // Starts the icon's rocking when the panel comes up.
    bool Show() override;
    void SetEvent(std::function<void()> onClick) { _onClick = std::move(onClick); }
    void OnBtn();

    engine::Ref<engine::RectTransform> _rtIcon;

protected:
    void Awake() override;

private:
    engine::Routine CoIcon();

    std::function<void()> _onClick;
    // Real time of the last tap that did not wake; far in the past at first.
    float _lastClickTime = -1000.0f;
};
