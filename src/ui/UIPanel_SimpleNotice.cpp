/*
 * Shows a notice by running one routine that pops the container in, waits, fades the panel and
 * hides it. The message overload goes to the base Show directly, because the override without
 * arguments does not bring the panel up.
 */
#include "ui/UIPanel_SimpleNotice.h"

#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tween = engine::tween;

void UIPanel_SimpleNotice::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::SimpleNotice;
    _isFade = false;
    if (!_rtContainer) _rtContainer = engine::RectTransform::Of(gameObject()->Find("Container"));
    if (!_text)
        if (auto* o = gameObject()->Find("Container/Text")) _text = o->GetComponent<engine::Text>();
}

bool UIPanel_SimpleNotice::Show() {
    RefreshSize();
    if (auto* rt = pRT()) rt->SetAnchoredPosition({0, 0});
    return false;
}

void UIPanel_SimpleNotice::Show(const std::string& msg) {
    UIPanel_Base::Show();
    // Without this the old routine would end the new notice early: with a second one at 8 s, the
    // old fade would start only 2 s into it.
    engine::routine::Stop(_routine);
    _routine = StartRoutine(Run(), {.name = "notice"});
    if (auto* text = _text.Get()) text->SetText(msg);
}

engine::Routine UIPanel_SimpleNotice::Run() {
    auto* group = pCanvasGroup();
    if (group) {
        tween::Kill(group);  // a notice shown during the last one's fade stays visible
        group->SetAlpha(1);
    }
    if (auto* rt = _rtContainer.Get()) {
        tween::Kill(rt->gameObject());
        rt->gameObject()->SetLocalScale({0, 0, 0});
        tween::Scale(rt->gameObject(), 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    co_await engine::WaitForSecondsRealtime(kShowSeconds);
    if (group) tween::Fade(group, 0.0f, 0.5f).SetUpdate(true);
    // Lets the 0.5 s fade finish before the panel is hidden.
    co_await engine::WaitForSecondsRealtime(0.5);
    Hide();
}
