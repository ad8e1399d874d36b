#pragma once
// The heads-up display over the battle lane. A stand-in until the HUD is built: it keeps
// the rebirth button's look and the stage lines that the stage loop sets, nothing more.
#include <string>

#include "ui/UIPanel_Base.h"

class UIPanel_HUD : public UIPanel_Base {
public:
    void SetActiveRebirthBtn(bool isActive) { _isRebirthActive = isActive; }
    bool GetActiveRebirthBtn() const { return _isRebirthActive; }
    // Rewrites the current and best stage lines.
    void Update_Stage(bool isEffect);
    const std::string& pStageText() const { return _stageText; }
    const std::string& pBestText() const { return _bestText; }

protected:
    void Awake() override;

private:
    bool _isRebirthActive = false;
    std::string _stageText, _bestText;
};
