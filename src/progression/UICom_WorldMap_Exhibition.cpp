#include "progression/UICom_WorldMap_Exhibition.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "progression/ExhibitionData.h"
#include "state/GameData.h"
#include "tables/_116_contents_weapon.h"

namespace tween = engine::tween;

void UICom_WorldMap_Exhibition::Awake() {
    if (!_gbjLock) _gbjLock = gameObject()->Find("Lock");
    if (!_gbjNew) _gbjNew = gameObject()->Find("New");
}

void UICom_WorldMap_Exhibition::Refresh() {
    GameData& game = GameData::Instance();
    const auto* row = _116_contents_weapon::GetItem(_exhibitionKey);
    const bool open = row && game.GetStageBest() >= row->_open_stage;
    bool takeable = false;
    const auto& all = game.pExhibitionData().pExhibitions();
    if (auto it = all.find(_exhibitionKey); open && it != all.end())
        for (const auto& s : it->second.slots)
            if (s.weapon_data_key != 0 && !s.is_taken && s.remain <= 0) takeable = true;
    if (auto* o = _gbjLock.Get()) o->SetActive(!open);
    if (auto* o = _gbjNew.Get()) o->SetActive(takeable);
}

void UICom_WorldMap_Exhibition::PlayNewIconAnim() {
    engine::SceneObject* mark = _gbjNew.Get();
    if (!mark || !mark->activeSelf()) return;
    tween::Kill(mark);
    mark->SetLocalScale({1, 1, 1});
    tween::Scale(mark, 1.3f, 0.25f)
        .SetEase(tween::Ease::OutQuad)
        .SetUpdate(true)
        .SetLoops(2, tween::LoopType::Yoyo);
}
