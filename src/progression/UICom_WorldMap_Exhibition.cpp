/*
 * Ties a map marker to its exhibition and shows it as locked, open or new. Awake finds the parts
 * and calls Bind; Refresh repeats Bind until the exhibitions are loaded, then sets the parts from
 * the best stage and the slots. Awake does not call Refresh, so the states are first set when the
 * marker's user does.
 */
#include "progression/UICom_WorldMap_Exhibition.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "ui/TemplateParts.h"

namespace tween = engine::tween;

void UICom_WorldMap_Exhibition::Awake() {
    engine::SceneObject* self = gameObject();
    // Parts assigned beforehand are kept; only the empty ones are looked up by name.
    if (!_gbjCondition) _gbjCondition = self->Find("Condition");
    if (!_textCondition) _textCondition = template_parts::FindComponent<engine::Text>(self, "Condition/Text");
    if (!_gbjLock) _gbjLock = self->Find("Lock");
    if (!_textLock) _textLock = template_parts::FindComponent<engine::Text>(self, "Lock/Text");
    if (!_gbjNew) _gbjNew = self->Find("New");
    Bind();
}

void UICom_WorldMap_Exhibition::Bind() {
    _exhibitionData = &GameData::Instance().pExhibitionData();
    // A map built before the tables were read finds its exhibition on its first refresh.
    if (_exhibitionData->pExhibitions().empty()) return;
    // Set before the lookup, so an unknown key is logged once and not on every refresh.
    _bound = true;
    _exhibition = _exhibitionData->GetExhibition(_tableKey);
    if (!_exhibition) {
        engine::log::Error("_116_contents_weapon not found (key = " + std::to_string(_tableKey) + ")");
        return;
    }
    const std::string stage = "Stage " + std::to_string(_exhibition->Row()->_open_stage);
    if (auto* t = _textCondition.Get()) t->SetText(stage);
    if (auto* t = _textLock.Get()) t->SetText(stage);
}

void UICom_WorldMap_Exhibition::Refresh() {
    if (!_bound) Bind();
    if (!_exhibition) return;
    const bool open = ExhibitionData::IsOpen(*_exhibition);
    if (auto* o = _gbjCondition.Get()) o->SetActive(open);
    if (auto* o = _gbjLock.Get()) o->SetActive(!open);
    if (auto* o = _gbjNew.Get())
        o->SetActive(open && (ExhibitionData::IsAbleToTake(*_exhibition) ||
                              ExhibitionData::IsAbleToRefresh(*_exhibition)));
}

void UICom_WorldMap_Exhibition::PlayNewIconAnim() {
    engine::SceneObject* mark = _gbjNew.Get();
    if (!mark || !mark->activeSelf()) return;
    // A mark caught halfway through an earlier pulse would start enlarged, so that tween is
    // stopped and the scale reset. The two loops then grow it to 1.3 and bring it back.
    tween::Kill(mark);
    mark->SetLocalScale({1, 1, 1});
    tween::Scale(mark, 1.3f, 0.25f)
        .SetEase(tween::Ease::OutQuad)
        .SetUpdate(true)
        .SetLoops(2, tween::LoopType::Yoyo);
}
