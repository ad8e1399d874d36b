#include "quests/UIPanel_Quest.h"

#include "ui/UIManager.h"

UIPanel_Quest* UIPanel_Quest::Shown() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    auto* panel = dynamic_cast<UIPanel_Quest*>(ui->GetPanel(EUIPanelType::Quest));
    return panel && panel->IsShow() ? panel : nullptr;
}

void UIPanel_Quest::Refresh() {}
void UIPanel_Quest::Refresh_Daily() {}
void UIPanel_Quest::Refresh_Weekly() {}
