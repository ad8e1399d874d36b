#pragma once
// A question-mark button inside a panel that pops a small help bubble for 3 s.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class SceneObject;
}  // namespace engine

class UICom_QuestionMarkPopUp : public engine::Component {
public:
    void OnBtn();
    void OnBtnClosePopup();

    engine::Ref<engine::SceneObject> _gbjPopup;
    engine::Ref<engine::RectTransform> _rtPopup;
    engine::Ref<engine::CanvasGroup> _csPopup;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CloseLater();
    engine::RoutineHandle _close;
};
