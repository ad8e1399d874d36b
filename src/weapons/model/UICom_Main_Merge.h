#pragma once
// The merge board of the main screen. A placeholder until the merge board is built: it
// keeps the board's area, the beam's visibility and the equip switch, and nothing is
// dragged or merged yet.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
}

class UICom_Main_Merge : public engine::Component {
public:
    // Sets the board up at game entry; for now that is only its area.
    void Init() { InitMergeArea(); }
    // The board's rectangle becomes the merge area (GlobalDefines::_mergeArea).
    void InitMergeArea();
    bool pIsMergeAreaReady() const { return _isMergeAreaReady; }
    // The beam effect over the board; `_gbjMergeBeam` when the template has one.
    void ShowMergeBeam(bool isShow);
    bool IsDraging() const { return false; }
    bool pIsAbleToEquip() const { return _isAbleToEquip; }
    void pIsAbleToEquip(bool v) { _isAbleToEquip = v; }
    // The per-frame auto-merge step; no weapons move yet.
    void LateTick() {}

    engine::Ref<engine::SceneObject> _gbjMergeBeam;

private:
    bool _isMergeAreaReady = false;
    bool _isAbleToEquip = true;
};
