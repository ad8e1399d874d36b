/*
 * Builds a hidden 96 by 96 white picture and looks it up in Awake, so that callers can reach its
 * object, transform and image through the accessors.
 */
#include "ui/UIPanel_DragIcon.h"

#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;

namespace {

void Template(engine::SceneObject& root) {
    auto* icon = tp::Picture(&root, "Icon", {1, 1, 1, 1}, {96, 96});
    icon->SetRaycastTarget(false);
    // Starts inactive, so showing the panel alone displays no picture; the icon has to be
    // activated too.
    icon->gameObject()->SetActive(false);
    root.AddComponent<UIPanel_DragIcon>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::DragIcon), Template);

}  // namespace

void UIPanel_DragIcon::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::DragIcon;
    _isFade = false;
    _gbjIcon = gameObject()->Find("Icon");
    _rtIcon = engine::RectTransform::Of(_gbjIcon.Get());
    if (auto* o = _gbjIcon.Get()) _imgIcon = o->GetComponent<engine::Image>();
}
