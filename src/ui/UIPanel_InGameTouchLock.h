#pragma once
// Blocks every touch on the game screens while a rebirth runs. Shown and hidden by its callers at once,
// without fade.
#include "ui/UIPanel_Base.h"

class UIPanel_InGameTouchLock : public UIPanel_Base {
protected:
    void Awake() override {
        UIPanel_Base::Awake();
        _uipanel_type = EUIPanelType::InGameTouchLock;
        _isFade = false;
    }
};
