/*
 * Copies the rectangle of the board's RectTransform into the shared GlobalDefines::_mergeArea,
 * raises the ready flag, and switches the beam object when one is set.
 */
#include "weapons/model/UICom_Main_Merge.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "state/GlobalDefines.h"

void UICom_Main_Merge::InitMergeArea() {
    if (auto* rt = engine::RectTransform::Of(gameObject())) GlobalDefines::_mergeArea = rt->rect();
    _isMergeAreaReady = true;
}

void UICom_Main_Merge::ShowMergeBeam(bool isShow) {
    if (auto* beam = _gbjMergeBeam.Get()) beam->SetActive(isShow);
}
