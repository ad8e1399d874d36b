/*
 * Sizes the bars around the layout and, separately, steps the time scale from a small developer
 * panel. For the bars, Show starts the Layout routine, which keeps calling UpdateSize; that
 * compares the screen's ratio with the reference one and resizes bars only when either has
 * changed. In the developer panel both step buttons go through Step, which moves along a fixed
 * table of speeds and then redraws the label.
 */
#include "ui/UIPanel_LetterBox.h"

#include <array>

#include "core/ScriptExtensions.h"
#include "engine/base/Format.h"
#include "engine/frame/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

namespace {

engine::RectTransform* Bar(engine::SceneObject* root, const char* name) {
    return engine::RectTransform::Of(root->Find(name));
}

}  // namespace

void UIPanel_LetterBox::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::LetterBox;
    _isFade = false;
    auto* root = gameObject();
    // A bar that is already set is kept; only empty references are looked up by name.
    if (!_left) _left = Bar(root, "Left");
    if (!_right) _right = Bar(root, "Right");
    if (!_top) _top = Bar(root, "Top");
    if (!_bottom) _bottom = Bar(root, "Bottom");
    // The bottom bar is not used: on tall screens the top bar takes the whole difference.
    if (auto* bottom = _bottom.Get()) bottom->gameObject()->SetActive(false);
}

bool UIPanel_LetterBox::Show() {
    const bool shown = UIPanel_Base::Show();
    if (shown) StartRoutine(Layout(), {.name = "letterbox"});
    return shown;
}

bool UIPanel_LetterBox::Hide(bool) {
    return false;
}

void UIPanel_LetterBox::RefreshSize() {}

void UIPanel_LetterBox::UpdateSize() {
    auto* rt = pRT();
    if (!rt) return;
    // Runs before the ratio check below, so the panel is refitted to its parent on every call,
    // even when the bars stay as they are.
    ScriptExtensions::ResetRectTransformUnder(rt, rt->parentRect());

    UIManager* manager = UIManager::Instance();
    engine::CanvasScaler* scaler = manager ? manager->pCanvasScaler() : nullptr;
    const engine::Vec2 reference =
        scaler ? scaler->referenceResolution() : engine::CanvasScaler::kReferenceResolution;
    const float c = reference.x / reference.y;
    const float s =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // The stored ratios start at 0, which no real screen gives, so the first call gets past this.
    if (c == _old_canvasRatio && s == _old_screenRatio) return;
    _old_canvasRatio = c;
    _old_screenRatio = s;
    // Equal ratios leave nothing to cover, so the whole panel goes off and not just the bars.
    if (s == c) {
        gameObject()->SetActive(false);
        return;
    }
    if (c < s) {
        // The extra width is split between the two sides. With a 720 by 1280 reference (0.5625)
        // and a 1536 by 2048 screen (0.75), the canvas is 960 wide, 240 more than the reference,
        // so each bar gets 120.
        const float w = (s / c * reference.x - reference.x) * 0.5f;
        for (auto* bar : {_left.Get(), _right.Get()})
            if (bar) bar->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, w);
    } else if (auto* top = _top.Get()) {
        const float canvasHeight = manager ? manager->pCanvasSize().y : reference.y;
        const float panelHeight = manager ? manager->pPanelSize().y : reference.y;
        top->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, canvasHeight - panelHeight);
    }
}

engine::Routine UIPanel_LetterBox::Layout() {
    UpdateSize();
    co_await engine::EndOfFrame();
    gameObject()->SetAsLastSibling();
    co_await engine::EndOfFrame();
    UpdateSize();
    // Looks again every ten seconds, so a change of resolution is picked up without any event.
    for (;;) {
        UpdateSize();
        co_await engine::WaitForSeconds(10.0);
    }
}

// ---- developer speed panel

namespace {
// In rising order, since Step moves by index. The entry 1 is normal speed.
constexpr std::array<float, 11> kSteps{0.1f, 0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

void UIPanel_Cheater::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Cheater;
    _isFade = false;
    auto* root = gameObject();
    if (!_container) _container = root->Find("Container");
    if (!_textTimeScale)
        if (auto* o = root->Find("TextTimeScale")) _textTimeScale = o->GetComponent<engine::Text>();
    auto bind = [root](const char* path, std::function<void()> fn) {
        if (auto* o = root->Find(path))
            if (auto* b = o->GetComponent<engine::Button>()) b->onClick().AddListener(std::move(fn));
    };
    bind("BtnShow", [this] { OnBtnShow(); });
    bind("Container/BtnDown", [this] { OnBtnTimeScaleDown(); });
    bind("Container/BtnUp", [this] { OnBtnTimeScaleUp(); });
    if (auto* container = _container.Get()) container->SetActive(false);
    RefreshLabel();
}

void UIPanel_Cheater::OnBtnShow() {
    if (auto* container = _container.Get()) container->SetActive(!container->activeSelf());
}

void UIPanel_Cheater::OnBtnTimeScaleDown() {
    Step(-1);
}
void UIPanel_Cheater::OnBtnTimeScaleUp() {
    Step(+1);
}

void UIPanel_Cheater::Step(int direction) {
    const float now = engine::Time::timeScale();
    for (size_t i = 0; i < kSteps.size(); ++i) {
        // An exact match is enough for speeds set from this table. A speed set elsewhere, say 1.5,
        // matches no entry, so the buttons leave it alone.
        if (kSteps[i] != now) continue;
        // Signed, so that stepping down from index 0 gives -1 and fails the range check instead of
        // wrapping. Stepping up from 9, at index 10, gives 11 and is refused as well.
        const auto next = static_cast<int64_t>(i) + direction;
        if (next >= 0 && next < static_cast<int64_t>(kSteps.size()))
            engine::Time::SetTimeScale(kSteps[static_cast<size_t>(next)]);
        break;
    }
    RefreshLabel();
}

void UIPanel_Cheater::RefreshLabel() {
    if (auto* text = _textTimeScale.Get()) {
        auto label = engine::text::Format("X {0}", engine::Time::timeScale());
        text->SetText(label ? *label : std::string());
    }
}
