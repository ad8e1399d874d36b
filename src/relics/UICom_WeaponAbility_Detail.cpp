#include "relics/UICom_WeaponAbility_Detail.h"

#include <string>

#include "engine/resources/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/WeaponAbilityInfo.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;

namespace {

void Template(engine::SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({600, 120});
    tp::Label(&root, "Name", {440, 50}, {-70, 0}, 26, engine::TextAnchor::MiddleLeft);
    tp::Label(&root, "Level", {140, 50}, {220, 0}, 26);
    root.AddComponent<UICom_WeaponAbility_Detail>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_WeaponAbility_Detail::kTemplatePath, Template);

}  // namespace

void UICom_WeaponAbility_Detail::Awake() {
    _textName = tp::FindComponent<engine::Text>(gameObject(), "Name");
    _textLevel = tp::FindComponent<engine::Text>(gameObject(), "Level");
}

void UICom_WeaponAbility_Detail::Init(const std::shared_ptr<WeaponAbilityInfo>& ability) {
    if (!ability) return;
    _ability = ability;
    const auto* row = ability->pTableInfo();
    if (auto* t = _textName.Get()) t->SetText(row ? TableManager::GetString(row->_name) : std::string());
    if (auto* t = _textLevel.Get()) t->SetText("Lv." + std::to_string(ability->GetLevel()));
}
