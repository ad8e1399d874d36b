/*
 * Shows the points one round pays as a number counting up from 0, and switches a highlight object
 * on or off. Awake looks both parts up by path, and later calls skip a part that was not found.
 */
#include "pvp/UICom_PVP_KnockoutStage_EachInfo.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "ui/TemplateParts.h"

void UICom_PVP_KnockoutStage_EachInfo::Awake() {
    _go_highlight = gameObject()->Find("Highlight");
    _text_earn_points = template_parts::FindComponent<engine::Text>(gameObject(), "Points");
    if (auto* t = _text_earn_points.Get()) t->SetText("0");
    TurnOff();
}

void UICom_PVP_KnockoutStage_EachInfo::SetEarnPoints(int32_t points) {
    auto* t = _text_earn_points.Get();
    if (!t) return;
    // A count still running from an earlier call would keep writing to the same label, so it is
    // stopped first.
    engine::tween::Kill(t);
    t->SetText("0");
    knockout_ui::Count(t, 0, points, kCountSeconds, kCountDelay, [](int64_t v) { return std::to_string(v); });
}

void UICom_PVP_KnockoutStage_EachInfo::TurnOn() {
    if (auto* o = _go_highlight.Get()) o->SetActive(true);
}

void UICom_PVP_KnockoutStage_EachInfo::TurnOff() {
    if (auto* o = _go_highlight.Get()) o->SetActive(false);
}

bool UICom_PVP_KnockoutStage_EachInfo::IsOn() const {
    auto* o = _go_highlight.Get();
    return o && o->activeSelf();
}
