#pragma once
// The panel that stays up once shown.
#include "ui/UIPanel_Base.h"

class UIPanel_Banner : public UIPanel_Base {
public:
    // Does nothing; false.
    bool Hide(bool) override { return false; }

protected:
    void Awake() override {
        UIPanel_Base::Awake();
        _uipanel_type = EUIPanelType::Banner;
        _isFade = false;
    }
};
