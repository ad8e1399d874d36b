#include "weapons/screens/UIPanel_Collection.h"

#include "engine/resources/Template.h"

namespace {

void Template(engine::SceneObject& root) {
    root.AddComponent<UIPanel_Collection>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Collection), Template);

}  // namespace

void UIPanel_Collection::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Collection;
}
