/*
 * Awake caches the rect and, unless one is already set, the icon; Refresh switches the icon on
 * when the best stage equals or exceeds the spot's own.
 */
#include "stage/UICom_WorldMap_Spot.h"

#include "engine/ui/RectTransform.h"
#include "state/GameData.h"

void UICom_WorldMap_Spot::Awake() {
    _rt = engine::RectTransform::Of(gameObject());
    if (!_gbjIcon) _gbjIcon = gameObject()->Find("Icon");
}

void UICom_WorldMap_Spot::Refresh() {
    if (engine::SceneObject* icon = _gbjIcon.Get())
        icon->SetActive(GameData::Instance().GetStageBest() >= _stage);
}
