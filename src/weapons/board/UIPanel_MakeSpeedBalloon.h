#pragma once
// The short balloon over the anvil when the make-speed boost starts: it pops up, stays
// two seconds of real time and fades away.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

class UIPanel_MakeSpeedBalloon : public UIPanel_Base {
public:
    static constexpr float kPopSeconds = 0.5f;
    static constexpr double kStaySeconds = 2.0;
    static constexpr float kFadeSeconds = 0.3f;

    bool Show() override;

    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::CanvasGroup> _cs;

protected:
    void Awake() override;

private:
    engine::Routine CoShow();
};
