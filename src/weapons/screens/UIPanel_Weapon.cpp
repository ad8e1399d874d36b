#include "weapons/screens/UIPanel_Weapon.h"

#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;

namespace {

void Template(engine::SceneObject& root) {
    auto* view = tp::Picture(&root, "Scroll", {0.1f, 0.1f, 0.12f, 1}, {680, 900}, {0, 60});
    auto* content = tp::Rect(view->gameObject(), "Content", {680, 2400});
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    view->gameObject()->AddComponent<engine::Mask>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    root.AddComponent<UIPanel_Weapon>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Weapon), Template);

}  // namespace

void UIPanel_Weapon::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Weapon;
    _scrollRect = tp::FindComponent<engine::ScrollRect>(gameObject(), "Scroll");
}

void UIPanel_Weapon::MoveScrollToFirst() {
    if (auto* scroll = _scrollRect.Get()) {
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1);
    }
}
