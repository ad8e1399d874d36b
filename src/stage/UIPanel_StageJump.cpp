/*
 * Builds the stage-jump banner and plays it once per Init. Template sets the container and text
 * references, Awake takes the panel's canvas group if none is set, and Init writes the text and
 * restarts CoUpdate. That routine fades and slides the banner in and out, then hides the panel.
 */
#include "stage/UIPanel_StageJump.h"

#include "engine/base/Format.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

void Template(engine::SceneObject& root) {
    auto* container = tp::Rect(&root, "Container", {720, 120}, {0, 0});
    tp::Label(container->gameObject(), "Text", {700, 100}, {}, 56)->SetRaycastTarget(false);
    auto* panel = root.AddComponent<UIPanel_StageJump>();
    panel->_rtContainer = container;
    panel->_text = tp::FindComponent<engine::Text>(container->gameObject(), "Text");
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::StageJump), Template);

}  // namespace

void UIPanel_StageJump::Awake() {
    UIPanel_Base::Awake();
    (void)kRegistered;
    _uipanel_type = EUIPanelType::StageJump;
    _isFade = false;
    // The banner fades with the panel's own group.
    if (!_cg) _cg = pCanvasGroup();
}

// If formatting fails, the banner still appears, without the number.
void UIPanel_StageJump::Init(int32_t addStage) {
    if (auto* text = _text.Get()) {
        auto formatted = engine::text::Format("STAGE JUMP + <color=#fff600>{0}</color>", addStage);
        text->SetText(formatted ? *formatted : "STAGE JUMP");
    }
    // Ends an earlier run, whose Hide would otherwise cut the new banner short.
    StopAllRoutines();
    StartRoutine(CoUpdate(), {.name = "UIPanel_StageJump.CoUpdate"});
}

engine::Routine UIPanel_StageJump::CoUpdate() {
    engine::CanvasGroup* cg = _cg.Get();
    engine::RectTransform* container = _rtContainer.Get();
    if (cg) {
        // Stopping the routine does not end tweens it started, so an old fade is killed before
        // alpha goes to 0.
        tween::Kill(cg);
        cg->SetAlpha(0);
    }
    co_await engine::WaitForSecondsRealtime(1.0);
    if (cg) tween::Fade(cg, 1.0f, 0.3f).SetEase(tween::Ease::OutCubic).SetUpdate(true);
    if (container) {
        tween::Kill(container);
        // Moved to 10 while still transparent, so the jump is not seen.
        container->SetAnchoredPosition({0, 10});
        tween::AnchorPosY(container, 0.0f, 0.3f).SetEase(tween::Ease::OutCubic).SetUpdate(true);
    }
    // Counts from the start of the fade-in: 0.3 s of fading and 0.7 s fully visible. The whole run
    // takes 2.3 s.
    co_await engine::WaitForSecondsRealtime(1.0);
    if (cg) tween::Fade(cg, 0.0f, 0.3f).SetEase(tween::Ease::InCubic).SetUpdate(true);
    if (container) tween::AnchorPosY(container, 10.0f, 0.3f).SetEase(tween::Ease::InCubic).SetUpdate(true);
    // Matches the tween length; a shorter wait would hide the panel in mid-fade.
    co_await engine::WaitForSecondsRealtime(0.3);
    Hide(false);
}
