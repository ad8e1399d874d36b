#pragma once
// Blacks out the screen while the game scene builds. Shown and hidden by its callers at once, without fade.
#include "ui/UIPanel_Base.h"

class UIPanel_ScreenBlack : public UIPanel_Base {
protected:
    void Awake() override {
        UIPanel_Base::Awake();
        _uipanel_type = EUIPanelType::ScreenBlack;
        _isFade = false;
    }
};
