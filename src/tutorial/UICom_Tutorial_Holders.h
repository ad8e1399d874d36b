#pragma once
// The holders of the tutorial overlay: one per stored track and one per guide-mission
// hint. A holder shows at most one of its step views. The track and hint views other
// than those built come with their own work; until then their holders are empty.
#include <any>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
}  // namespace engine

using TutorialParams = std::vector<std::any>;

// A step view: activated by Show, with an entrance of its own; Hide deactivates it,
// which ends its routines.
class UICom_Tutorial_StepView : public engine::Component {
public:
    virtual void Show(const TutorialParams& parameters);
    void Hide();
    void pControlDelay(float seconds) { _controlDelay = seconds; }

protected:
    float _controlDelay = 0.5f;
};

class UICom_Tutorial_Holder : public engine::Component {
public:
    virtual void Init(engine::Color colorDim, float controlDelay) = 0;
    virtual void HideItems() = 0;
    virtual void Show_Step(int32_t step, const TutorialParams& parameters) = 0;
};

// A stored track's holder: dim pictures, its control lock and its step views.
class UICom_Tutorial_TrackHolder : public UICom_Tutorial_Holder {
public:
    void Init(engine::Color colorDim, float controlDelay) override;
    void HideItems() override;
    void Show_Step(int32_t step, const TutorialParams& parameters) override;

    std::vector<engine::Ref<engine::Image>> _imgDims;
    engine::Ref<engine::SceneObject> _gbjControlLock;
    std::vector<engine::Ref<UICom_Tutorial_StepView>> _steps;

protected:
    // The views given the panel's control delay.
    std::vector<int32_t> _delayedSteps;
};

// A hint's holder: the view on screen is kept in _step, so a call per frame restarts nothing.
class UICom_Tutorial_HintHolder : public UICom_Tutorial_Holder {
public:
    void Init(engine::Color colorDim, float controlDelay) override;
    void HideItems() override;
    void Show_Step(int32_t step, const TutorialParams& parameters) override;

    std::vector<engine::Ref<UICom_Tutorial_StepView>> _steps;
    int32_t _step = -1;
};

class UICom_Tutorial_Ego : public UICom_Tutorial_TrackHolder {
public:
    UICom_Tutorial_Ego() { _delayedSteps = {0, 1, 2}; }
};
class UICom_Tutorial_Exhibition : public UICom_Tutorial_TrackHolder {
public:
    UICom_Tutorial_Exhibition() { _delayedSteps = {0}; }
};
class UICom_Tutorial_Mine : public UICom_Tutorial_TrackHolder {
public:
    UICom_Tutorial_Mine() { _delayedSteps = {0, 1, 2}; }
};
class UICom_Tutorial_Maze : public UICom_Tutorial_TrackHolder {
public:
    UICom_Tutorial_Maze() { _delayedSteps = {0, 1, 2}; }
};
// Page 02 waits for a relic's detail and has no control delay.
class UICom_Tutorial_Relic : public UICom_Tutorial_TrackHolder {
public:
    UICom_Tutorial_Relic() { _delayedSteps = {0, 1, 3, 4}; }
};
class UICom_Tutorial_Mission_1_2 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_1_3 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_1_4 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_1_5 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_1_8 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_2_1 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_2_2 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_2_3 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_2_4 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_2_5 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_2_6 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_2_7 : public UICom_Tutorial_HintHolder {};
// Its views take new parameters on every call, the same step included.
class UICom_Tutorial_Mission_2_8 : public UICom_Tutorial_HintHolder {
public:
    void Show_Step(int32_t step, const TutorialParams& parameters) override;
};
class UICom_Tutorial_Mission_3_1 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_3_2 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_3_3 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_4_1 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_4_2 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_4_3 : public UICom_Tutorial_HintHolder {};
class UICom_Tutorial_Mission_4_4 : public UICom_Tutorial_HintHolder {};
