#include "relics/UIPanel_WeaponAbility.h"

#include "engine/resources/Template.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;

namespace {

void Template(engine::SceneObject& root) {
    tp::Picture(&root, "Back", {0.1f, 0.1f, 0.12f, 1}, {720, 1280});
    root.AddComponent<UIPanel_WeaponAbility>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::WeaponAbility), Template);

}  // namespace

void UIPanel_WeaponAbility::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponAbility;
    _isFade = false;
}

bool UIPanel_WeaponAbility::HideByBackButton() {
    Hide();
    return true;
}
