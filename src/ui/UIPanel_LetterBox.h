#pragma once
// Bars over the parts of the screen outside the 9:16 layout: side bars on relatively
// wider screens, a top bar on relatively taller ones. Once shown it is never hidden.
#include "engine/routine/Routine.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}

class UIPanel_LetterBox : public UIPanel_Base {
public:
    bool Show() override;
    // Does nothing; false.
    bool Hide(bool immediately = false) override;
    // Does nothing: the bars lay themselves out in UpdateSize.
    void RefreshSize() override;
    void UpdateSize();

    engine::Ref<engine::RectTransform> _left, _right, _top, _bottom;

protected:
    void Awake() override;

private:
    engine::Routine Layout();
    float _old_canvasRatio = 0;
    float _old_screenRatio = 0;
};

// A developer panel that steps the engine's time scale; nothing in the client opens it.
class UIPanel_Cheater : public UIPanel_Base {
public:
    void OnBtnShow();
    void OnBtnTimeScaleDown();
    void OnBtnTimeScaleUp();

    engine::Ref<engine::SceneObject> _container;
    engine::Ref<engine::Text> _textTimeScale;

protected:
    void Awake() override;

private:
    void Step(int direction);
    void RefreshLabel();
};
