/*
 * Registers a template for the Formation panel type whose root gets just the panel component;
 * Awake runs the base setup and then sets the type.
 */
#include "weapons/model/UIPanel_Formation.h"

#include "engine/resources/Template.h"

namespace {

void Template(engine::SceneObject& root) {
    root.AddComponent<UIPanel_Formation>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Formation), Template);

}  // namespace

void UIPanel_Formation::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Formation;
}
