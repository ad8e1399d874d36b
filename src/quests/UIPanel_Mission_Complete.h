#pragma once
// The notice the mission checkers show when a guide mission is done: the dim comes up
// after a moment, and its button goes to the guide mission window.
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
}  // namespace engine

class UIPanel_Mission_Complete : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    void OnBtnGoToMission();
    void OnBtnCancel(bool isSound = true);

    engine::Ref<engine::Image> _imgDim;
    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Color _colorDim{0, 0, 0, 1};

protected:
    void Awake() override;
};
