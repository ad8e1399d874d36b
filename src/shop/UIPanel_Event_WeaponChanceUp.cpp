/*
 * Builds the popup's object tree in code and registers it as a template during static
 * initialisation, so the panel can be created by its type's path. The panel component goes on
 * last, once the children that Awake looks up by path exist. After creation, Init records the
 * opener and checks that there is an event to show.
 */
#include "shop/UIPanel_Event_WeaponChanceUp.h"

#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shop/ShopRecords.h"
#include "state/GameData.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"

namespace tp = template_parts;

namespace {

void Localised(engine::Text* text, int32_t key) {
    text->SetRaycastTarget(false);
    text->gameObject()->AddComponent<UICom_TextSupporter>(key);
}

void Template(engine::SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {600, 360})->gameObject();
    Localised(tp::Label(box, "Text", {540, 140}, {0, 60}, 28), UIPanel_Event_WeaponChanceUp::kTextEvent);
    auto* close = tp::TextButton(box, "BtnClose", {0, -110}, {220, 80});
    Localised(tp::FindComponent<engine::Text>(close, "Text"), UIPanel_Event_WeaponChanceUp::kTextClose);
    // Awake binds the click through the path Container/BtnClose, so the names given above must
    // stay in step with it.
    root.AddComponent<UIPanel_Event_WeaponChanceUp>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Event_WeaponChanceUp), Template);

}  // namespace

void UIPanel_Event_WeaponChanceUp::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Event_WeaponChanceUp;
    tp::BindClick(gameObject()->Find("Container/BtnClose"), [this] { OnBtnClose(); });
}

void UIPanel_Event_WeaponChanceUp::Init(EUIPanelType from) {
    _from = from;
    // The opener is stored first, so pFrom answers even for a panel that hides at once.
    if (!GameData::Instance().GetEvent(EEventType::WeaponChanceUp)) Hide(false);
}

void UIPanel_Event_WeaponChanceUp::OnBtnClose() {
    Close();
}

bool UIPanel_Event_WeaponChanceUp::HideByBackButton() {
    Close();
    return true;
}
