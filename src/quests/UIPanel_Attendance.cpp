#include "quests/UIPanel_Attendance.h"

#include "engine/resources/Template.h"
#include "ui/UIManager.h"
#include "weapons/screens/UIPanel_NoticeNewWeapon.h"

namespace {

void Template(engine::SceneObject& root) {
    root.AddComponent<UIPanel_Attendance>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Attendance), Template);

}  // namespace

void UIPanel_Attendance::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Attendance;
}

bool UIPanel_Attendance::Hide(bool immediately) {
    if (!UIPanel_Base::Hide(immediately)) return false;
    if (_isShowNoticeNewWeapon)
        if (UIManager* ui = UIManager::Instance())
            if (auto* notice =
                    dynamic_cast<UIPanel_NoticeNewWeapon*>(ui->GetPanel(EUIPanelType::NoticeNewWeapon)))
                notice->Show(0.0f);
    return true;
}
