/*
 * Switches a tutorial holder from one step view to another by hiding its views before it shows the
 * chosen one. The track holder replays the view on a repeated call, while the hint holder keeps
 * the shown step in _step and ignores a repeat. Both activate their own object first, and
 * UICom_Tutorial_Mission_2_8 hands fresh parameters to the view even when the step stays the same.
 */
#include "tutorial/UICom_Tutorial_Holders.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace {

UICom_Tutorial_StepView* ViewAt(const std::vector<engine::Ref<UICom_Tutorial_StepView>>& steps,
                                int32_t step) {
    // A step outside the list or an empty reference gives nullptr, so step 9 of a five-page holder
    // hides the views and shows none.
    return step >= 0 && step < static_cast<int32_t>(steps.size()) ? steps[static_cast<size_t>(step)].Get()
                                                                  : nullptr;
}

void HideAll(const std::vector<engine::Ref<UICom_Tutorial_StepView>>& steps) {
    for (const auto& view : steps)
        if (UICom_Tutorial_StepView* v = view.Get()) v->Hide();
}

}  // namespace

void UICom_Tutorial_StepView::Show(const TutorialParams& parameters) {
    (void)parameters;
    gameObject()->SetActive(true);
}

void UICom_Tutorial_StepView::Hide() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void UICom_Tutorial_TrackHolder::Init(engine::Color colorDim, float controlDelay) {
    for (const auto& dim : _imgDims)
        if (engine::Image* image = dim.Get()) image->SetColor(colorDim);
    for (int32_t step : _delayedSteps)
        if (UICom_Tutorial_StepView* view = ViewAt(_steps, step)) view->pControlDelay(controlDelay);
}

void UICom_Tutorial_TrackHolder::HideItems() {
    if (engine::SceneObject* lock = _gbjControlLock.Get()) lock->SetActive(false);
    HideAll(_steps);
}

void UICom_Tutorial_TrackHolder::Show_Step(int32_t step, const TutorialParams& parameters) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    HideItems();
    if (UICom_Tutorial_StepView* view = ViewAt(_steps, step)) view->Show(parameters);
}

void UICom_Tutorial_HintHolder::Init(engine::Color colorDim, float controlDelay) {
    (void)colorDim;
    (void)controlDelay;
}

void UICom_Tutorial_HintHolder::HideItems() {
    _step = -1;
    HideAll(_steps);
}

void UICom_Tutorial_HintHolder::Show_Step(int32_t step, const TutorialParams& parameters) {
    if (!gameObject()->activeSelf()) {
        // A holder that was switched off forgets its step, or the comparison below would swallow
        // the call that reopens it on the same page.
        _step = -1;
        gameObject()->SetActive(true);
    }
    if (step == _step) return;
    HideItems();
    // HideItems resets _step to -1, so the new step has to be stored after it.
    _step = step;
    if (UICom_Tutorial_StepView* view = ViewAt(_steps, step)) view->Show(parameters);
}

void UICom_Tutorial_Mission_2_8::Show_Step(int32_t step, const TutorialParams& parameters) {
    if (!gameObject()->activeSelf()) {
        _step = -1;
        gameObject()->SetActive(true);
    }
    if (step != _step) {
        HideItems();
        _step = step;
    }
    if (UICom_Tutorial_StepView* view = ViewAt(_steps, step)) view->Show(parameters);
}
