/*
 * Shows a small "x2" balloon that pops up, stays a while, fades and then hides its own panel. Show
 * starts the CoShow routine only if the base panel accepts the call; the routine runs the pop and
 * the wait, and the end of the fade calls Hide.
 */
#include "weapons/board/UIPanel_MakeSpeedBalloon.h"

#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// Over the anvil.
void Template(SceneObject& root) {
    auto* balloon = tp::Picture(&root, "Balloon", {1, 1, 1, 0.95f}, {160, 70}, {270, 310});
    balloon->SetRaycastTarget(false);
    // The balloon lies over the battle screen, so the group lets taps through to whatever is under
    // it.
    balloon->gameObject()->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    auto* text = tp::Label(balloon->gameObject(), "Text", {140, 60}, {}, 26);
    text->SetColor({0.2f, 0.15f, 0.1f, 1});
    text->SetText("x2");
    text->SetRaycastTarget(false);
    root.AddComponent<UIPanel_MakeSpeedBalloon>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::MakeSpeedBalloon), Template);

}  // namespace

void UIPanel_MakeSpeedBalloon::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::MakeSpeedBalloon;
    _isFade = false;
    // Without the balloon both references stay null, and CoShow then only waits and hides.
    if (SceneObject* balloon = gameObject()->Find("Balloon")) {
        _rt = engine::RectTransform::Of(balloon);
        _cs = engine::CanvasGroup::Of(balloon);
    }
}

bool UIPanel_MakeSpeedBalloon::Show() {
    if (!UIPanel_Base::Show()) return false;
    StartRoutine(CoShow(), {.name = "MakeSpeedBalloon.Show"});
    return true;
}

engine::Routine UIPanel_MakeSpeedBalloon::CoShow() {
    if (auto* rt = _rt.Get()) {
        SceneObject* balloon = rt->gameObject();
        // A pop from an earlier showing would fight over the scale; z stays at 1, as only the flat
        // size grows.
        tween::Kill(balloon);
        balloon->SetLocalScale({0, 0, 1});
        tween::Scale(balloon, 1.0f, kPopSeconds).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    if (auto* cs = _cs.Get()) {
        // The last fade ended at alpha 0, so the balloon would stay invisible without this reset.
        // A fade still running is stopped first, or it would go on lowering the alpha.
        tween::Kill(cs);
        cs->SetAlpha(1);
    }
    // The pop is not awaited, so its time counts as part of the stay.
    co_await engine::WaitForSecondsRealtime(kStaySeconds);
    // Hidden once the fade has run, so the fade is seen.
    engine::CanvasGroup* cs = _cs.Get();
    // With no group there is nothing to fade, and the panel has to be hidden here because no
    // completion call will do it.
    if (!cs) {
        Hide(false);
        co_return;
    }
    tween::Fade(cs, 0.0f, kFadeSeconds)
        .SetUpdate(true)
        .OnComplete([self = engine::Ref<UIPanel_MakeSpeedBalloon>(this)] {
            // The fade holds only a Ref to the panel, which may be gone by the time it completes.
            if (UIPanel_MakeSpeedBalloon* panel = self.Get()) panel->Hide(false);
        });
}
