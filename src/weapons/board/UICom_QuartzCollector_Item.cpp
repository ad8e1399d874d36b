/*
 * Plays one pooled label: Show places it, starts the rise and a hide routine of the same length,
 * and the routine switches the object off, which frees the label for reuse. Since a label can be
 * shown again at any time, Show first clears what the previous showing left running.
 */
#include "weapons/board/UICom_QuartzCollector_Item.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
namespace tween = engine::tween;

std::string UICom_QuartzCollector_Item::_sb;

void UICom_QuartzCollector_Item::Awake() {
    engine::SceneObject* o = gameObject();
    _gbj = o;
    _rt = engine::RectTransform::Of(o);
    _cg = engine::CanvasGroup::Of(o);
    _imgIcon = tp::FindComponent<engine::Image>(o, "Icon");
    _textCount = tp::FindComponent<engine::Text>(o, "TextCount");
}

void UICom_QuartzCollector_Item::Show(int32_t type, int64_t count, engine::Vec2 startPos) {
    engine::SceneObject* o = _gbj.Get();
    engine::RectTransform* rt = _rt.Get();
    if (!o || !rt) return;
    o->SetActive(true);
    // A rise left from the last showing would keep moving the label away from its new start.
    tween::Kill(rt);
    rt->SetAnchoredPosition({startPos.x, startPos.y + kStartRise});
    // With a start height of 100 the label goes from 140 to 170.
    tween::AnchorPos(rt, {startPos.x, startPos.y + kStartRise + kRise}, kSeconds).SetUpdate(true);
    const auto kind = static_cast<ECollectorItemType>(type);
    engine::Image* icon = _imgIcon.Get();
    engine::Text* text = _textCount.Get();
    // Another kind keeps the icon and colour the label had.
    if (kind == ECollectorItemType::QUARTZ || kind == ECollectorItemType::GODSHARD) {
        const bool quartz = kind == ECollectorItemType::QUARTZ;
        if (icon) icon->SetSprite(quartz ? _sprQuartz : _sprGodShard);
        if (text) text->SetColor(quartz ? _clrQuartz : _clrGodShard);
    }
    _sb.clear();
    _sb += '+';
    _sb += std::to_string(count);
    if (text) text->SetText(_sb);
    // An earlier hide still waiting would switch the label off before its new second is over.
    StopAllRoutines();
    StartRoutine(CoHide(), {.name = "QuartzCollector_Item.Hide"});
}

engine::Routine UICom_QuartzCollector_Item::CoHide() {
    // Waits in real time for as long as the rise lasts, so the label goes when it reaches the top.
    co_await engine::WaitForSecondsRealtime(kSeconds);
    Hide();
}

void UICom_QuartzCollector_Item::Hide() {
    if (engine::SceneObject* o = _gbj.Get(); o && o->activeSelf()) o->SetActive(false);
}
