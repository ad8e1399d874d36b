/*
 * Builds and drives the sleep cover. The template is registered under the panel type's path and
 * creates the objects that Awake then finds by name. Show starts the icon's routine, and taps on
 * the cover go to OnBtn, which runs the stored wake action on a double tap.
 */
#include "ui/UIPanel_SleepMode.h"

#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;

namespace {

// Awake looks up "BtnWake" and "BtnWake/Icon", so these names must change in both places.
void Template(engine::SceneObject& root) {
    // Black and full screen: the game under it draws next to nothing while asleep.
    auto* cover = tp::Picture(&root, "BtnWake", {0, 0, 0, 1}, {100, 100});
    tp::Cover(cover->rectTransform());
    tp::AddButton(cover);
    auto* icon = tp::Picture(cover->gameObject(), "Icon", {0.9f, 0.8f, 0.3f, 1}, {120, 120});
    icon->SetRaycastTarget(false);
    tp::Label(cover->gameObject(), "Msg", {600, 60}, {0, -160}, 28)
        ->SetText(captions::Text(captions::kDoubleTapToWake));
    root.AddComponent<UIPanel_SleepMode>();
}

// Initialised at namespace scope purely for its side effect, the registration.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::SleepMode), Template);

}  // namespace

void UIPanel_SleepMode::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::SleepMode;
    _isFade = false;
    engine::SceneObject* root = gameObject();
    if (!_rtIcon) _rtIcon = engine::RectTransform::Of(root->Find("BtnWake/Icon"));
    tp::BindClick(root->Find("BtnWake"), [this] { OnBtn(); });
}

bool UIPanel_SleepMode::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Stopped by name first, so that two routines never turn the icon at once.
    StopRoutine("UIPanel_SleepMode.CoIcon");
    StartRoutine(CoIcon(), {.name = "UIPanel_SleepMode.CoIcon"});
    return true;
}

engine::Routine UIPanel_SleepMode::CoIcon() {
    // Ends with the panel: its routines stop when it is hidden.
    while (true) {
        if (auto* icon = _rtIcon.Get()) icon->gameObject()->SetLocalEulerAngles({0, 0, -90});
        co_await engine::WaitForSecondsRealtime(0.5);
        if (auto* icon = _rtIcon.Get()) icon->gameObject()->SetLocalEulerAngles({0, 0, -70});
        co_await engine::WaitForSecondsRealtime(0.5);
    }
}

void UIPanel_SleepMode::OnBtn() {
    const auto now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // Taps at 10.0 and 10.4 wake; taps at 10.0 and 10.6 do not, but 10.6 then counts as the first
    // tap of a new pair.
    if (now < _lastClickTime + static_cast<float>(kDoubleTapSeconds)) {
        if (_onClick) {
            // Moved out before the call, so a further tap cannot wake twice and the action may set
            // a new one.
            auto wake = std::move(_onClick);
            _onClick = nullptr;
            wake();
        }
        return;
    }
    _lastClickTime = now;
}
