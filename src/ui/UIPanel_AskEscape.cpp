/*
 * Builds the quit question, a dimmed backdrop with a box, a message and two buttons, and wires it
 * up. Build names the buttons and adds the panel component last; Awake finds them by the same
 * paths and binds their clicks. Confirming asks the application to quit, while cancelling or
 * pressing back closes the panel.
 */
#include "ui/UIPanel_AskEscape.h"

#include <string>

#include "core/SoundManager.h"
#include "engine/platform/Application.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIContainer.h"

namespace tp = template_parts;

namespace {

void Build(engine::SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.5f}, {100, 100})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {600, 360})->gameObject();
    box->AddComponent<UIContainer>();
    tp::Label(box, "Msg", {560, 200}, {0, 50}, 30)->SetText(captions::Text(captions::kAskQuit));
    // The captions keep the text's own alignment.
    tp::SetButtonText(tp::TextButton(box, "BtnConfirm", {120, -120}, {200, 80}, std::nullopt),
                      captions::kQuit);
    tp::SetButtonText(tp::TextButton(box, "BtnCancel", {-120, -120}, {200, 80}, std::nullopt),
                      captions::kCancel);
    root.AddComponent<UIPanel_AskEscape>();
}

// The comma expression runs the registration during static initialisation and then yields true.
const bool kRegistered = (UIPanel_AskEscape::RegisterTemplate(), true);

}  // namespace

void UIPanel_AskEscape::RegisterTemplate() {
    (void)kRegistered;
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::AskEscape), Build);
}

void UIPanel_AskEscape::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::AskEscape;
    tp::BindClick(gameObject()->Find("Container/BtnConfirm"), [this] { OnBtnConfirm(); });
    tp::BindClick(gameObject()->Find("Container/BtnCancel"), [this] { OnBtnCancel(); });
}

bool UIPanel_AskEscape::HideByBackButton() {
    Hide(false);
    // Tells the caller that the key was used here.
    return true;
}

void UIPanel_AskEscape::OnBtnConfirm() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Only a request: the panel is not hidden here and stays up until the application ends.
    engine::Application::RequestQuit();
}

void UIPanel_AskEscape::OnBtnCancel() {
    Close();
}
