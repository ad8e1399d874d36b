#pragma once
// The quest window: daily, weekly and achievement tabs over the records of QuestData.
#include "ui/UIPanel_Base.h"

class UIPanel_Quest : public UIPanel_Base {
public:
    // The window when it exists and is shown; none otherwise.
    static UIPanel_Quest* Shown();

    void Refresh();
    void Refresh_Daily();
    void Refresh_Weekly();
};
