/*
 * Registers one panel class as the layout of nine growth screens and opens them for a weapon.
 * During static initialisation a template is registered for each entry of kTypes, and each
 * template stamps its own type on the panel it builds. Open then asks the UI manager for the panel
 * of a type and hands it the weapon to keep.
 */
#include "weapons/screens/UIPanel_Weapon_Growth.h"

#include <iterator>
#include <utility>

#include "engine/resources/Template.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace tp = template_parts;

namespace {

constexpr EUIPanelType kTypes[] = {EUIPanelType::WeaponReinforce,
                                   EUIPanelType::WeaponReinforce_Super,
                                   EUIPanelType::WeaponReinforce_Awaken,
                                   EUIPanelType::WeaponReinforce_Awaken_Super,
                                   EUIPanelType::WeaponReinforce_Transition,
                                   EUIPanelType::WeaponEvolution,
                                   EUIPanelType::WeaponEvolution_Help,
                                   EUIPanelType::WeaponSkillReinforce,
                                   EUIPanelType::WeaponSkillReinforce_Super};

// The type is a template argument so that each screen has a plain function to register, with
// nothing to capture.
template <EUIPanelType Type>
void Template(engine::SceneObject& root) {
    tp::Picture(&root, "Back", {0.1f, 0.1f, 0.12f, 1}, {720, 1280});
    auto* panel = root.AddComponent<UIPanel_Weapon_Growth>();
    panel->SetType(Type);
    panel->pIsFade(false);
}

template <size_t... I>
bool RegisterAll(std::index_sequence<I...>) {
    return (
        engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(kTypes[I]), Template<kTypes[I]>) &&
        ...);
}

const bool kRegistered = RegisterAll(std::make_index_sequence<std::size(kTypes)>{});

}  // namespace

bool UIPanel_Weapon_Growth::HideByBackButton() {
    Hide();
    return true;
}

// Null when there is no UI manager or the panel shown is of another class; the weapon is handed
// over after the panel is shown.
UIPanel_Weapon_Growth* UIPanel_Weapon_Growth::Open(EUIPanelType type,
                                                   const std::shared_ptr<WeaponInfo>& weapon) {
    UIManager* ui = UIManager::Instance();
    auto* panel = ui ? dynamic_cast<UIPanel_Weapon_Growth*>(ui->ShowPanel(type)) : nullptr;
    if (panel) panel->Init(weapon);
    return panel;
}
