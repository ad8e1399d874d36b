#pragma once
// The main screen. A placeholder until the main screen is built: the title sequence
// prepares its merge area once before the weapon download, and there is no board yet.
#include "ui/UIPanel_Base.h"

class UIPanel_Main : public UIPanel_Base {
public:
    // Lays out the merge board's area; the board comes with the merge feature.
    void InitMergeArea() { _isMergeAreaReady = true; }
    bool pIsMergeAreaReady() const { return _isMergeAreaReady; }

protected:
    void Awake() override {
        UIPanel_Base::Awake();
        _uipanel_type = EUIPanelType::Main;
    }

private:
    bool _isMergeAreaReady = false;
};
