#pragma once
// Blocks every touch while shown. Shown and hidden by its callers at once, without fade.
#include "ui/UIPanel_Base.h"

class UIPanel_TouchLock : public UIPanel_Base {
protected:
    void Awake() override {
        UIPanel_Base::Awake();
        _uipanel_type = EUIPanelType::TouchLock;
        _isFade = false;
    }
};
