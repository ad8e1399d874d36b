#include "quests/UIPanel_Attendance.h"

#include "engine/resources/Template.h"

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
