#include "quests/UIPanel_Mission_Complete.h"

#include "engine/resources/Template.h"

namespace {

void Template(engine::SceneObject& root) {
    root.AddComponent<UIPanel_Mission_Complete>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Mission_Complete), Template);

}  // namespace

void UIPanel_Mission_Complete::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Mission_Complete;
}

bool UIPanel_Mission_Complete::Show() {
    ++_showCount;
    return UIPanel_Base::Show();
}
