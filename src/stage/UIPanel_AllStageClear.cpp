/*
 * Builds the panel's objects in code, registers that builder under the panel type's template path
 * during static initialisation, and wires the two buttons in Awake. The object names given in the
 * template are the paths Awake looks up, so the two must change together. Rebirth leads on to
 * another panel, while quit asks the application to end.
 */
#include "stage/UIPanel_AllStageClear.h"

#include "core/SoundManager.h"
#include "engine/platform/Application.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace tp = template_parts;

namespace {

void Template(engine::SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {100, 100})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.12f, 0.1f, 0.2f, 1}, {620, 520})->gameObject();
    tp::Label(box, "Title", {580, 80}, {0, 170}, 44)->SetText(captions::Text(captions::kAllStageClear));
    tp::Label(box, "Msg", {580, 160}, {0, 50}, 28)->SetText(captions::Text(captions::kEveryStageCleared));
    tp::SetButtonText(tp::TextButton(box, "BtnRebirth", {0, -110}, {300, 80}), captions::kRebirth);
    auto* quit = tp::TextButton(box, "BtnAppQuit", {0, -205}, {300, 70});
    tp::SetButtonText(quit, captions::kQuit);
    // The quit button starts hidden in the template; Awake turns it on once the component runs.
    quit->SetActive(false);
    root.AddComponent<UIPanel_AllStageClear>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::AllStageClear), Template);

}  // namespace

void UIPanel_AllStageClear::Awake() {
    UIPanel_Base::Awake();
    (void)kRegistered;
    _uipanel_type = EUIPanelType::AllStageClear;
    _isFade = false;
    // A reference that is already set wins over the lookup by path.
    if (!_gbjBtnAppQuit) _gbjBtnAppQuit = gameObject()->Find("Container/BtnAppQuit");
    if (auto* quit = _gbjBtnAppQuit.Get()) quit->SetActive(true);
    tp::BindClick(gameObject()->Find("Container/BtnRebirth"), [this] { OnBtnRebirth(); });
    tp::BindClick(_gbjBtnAppQuit.Get(), [this] { OnBtnAppQuit(); });
}

void UIPanel_AllStageClear::OnBtnRebirth() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // The rebirth panel is asked for first and this one is hidden after it, even when there is no
    // UIManager to show the other.
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Rebirth);
    Hide(false);
}

void UIPanel_AllStageClear::OnBtnAppQuit() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    engine::Application::RequestQuit();
}
