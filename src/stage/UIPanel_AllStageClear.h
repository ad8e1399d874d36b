#pragma once
// Shown once the last stage is cleared: the only ways on are a rebirth or leaving the game.
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

class UIPanel_AllStageClear : public UIPanel_Base {
public:
    void OnBtnRebirth();
    void OnBtnAppQuit();

    engine::Ref<engine::SceneObject> _gbjBtnAppQuit;

protected:
    void Awake() override;
};
