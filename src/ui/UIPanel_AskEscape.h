#pragma once
// Asks whether to quit the application; the scene root shows it for the back key
// when no open panel takes the key. A second back press closes it.
#include "ui/UIPanel_Base.h"

class UIPanel_AskEscape : public UIPanel_Base {
public:
    // The template at the panel type's path; registered when this file is linked
    // in, and again (replacing the placeholder) by this call.
    static void RegisterTemplate();

    bool HideByBackButton() override;
    void OnBtnConfirm();
    void OnBtnCancel();

protected:
    void Awake() override;
};
