#pragma once
// Tells a blocked player that the account cannot play. Shown and hidden by its callers at once, without fade.
#include "ui/UIPanel_Base.h"

class UIPanel_PlayerBlocked : public UIPanel_Base {
protected:
    void Awake() override {
        UIPanel_Base::Awake();
        _uipanel_type = EUIPanelType::PlayerBlocked;
        _isFade = false;
    }
};
