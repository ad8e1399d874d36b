/*
 * Pops up a small notice with a sound and leads to the mission window on request. Awake finds the
 * parts and stores the dim's template colour, which Show then uses as the end of its fade. Both
 * buttons close the notice; the go button first clears other panels, or leaves that to the maze if
 * its stage is showing.
 */
#include "quests/UIPanel_Mission_Complete.h"

#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

void Template(SceneObject& root) {
    // The notice comes up in the middle of play: only its two buttons take touches, so the
    // board and the menus under it keep working.
    auto* dim = tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0});
    tp::Cover(dim->rectTransform());
    dim->SetRaycastTarget(false);
    auto* back = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {520, 300});
    back->SetRaycastTarget(false);
    auto* box = back->gameObject();
    tp::TextButton(box, "BtnGoToMission", {-80, -60}, {240, 80});
    // Both buttons stay below the formation bar, which the notice does not cover.
    tp::TextButton(box, "BtnCancel", {110, -60}, {70, 70});
    tp::Label(box, "Title", {460, 60}, {0, 60}, 32)->SetText("!");
    // The label reaches across the box and would otherwise take touches meant for what lies under
    // the notice.
    tp::FindComponent<engine::Text>(box, "Title")->SetRaycastTarget(false);
    root.AddComponent<UIPanel_Mission_Complete>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Mission_Complete), Template);

}  // namespace

void UIPanel_Mission_Complete::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Mission_Complete;
    _isFade = false;
    SceneObject* root = gameObject();
    _imgDim = tp::FindComponent<engine::Image>(root, "Dim");
    _rtContainer = engine::RectTransform::Of(root->Find("Container"));
    // Must be read before the first Show, which overwrites the colour. It is the template's black
    // at 0.6.
    if (auto* dim = _imgDim.Get()) _colorDim = dim->color();
    SceneObject* go = root->Find("Container/BtnGoToMission");
    tp::SetButtonText(go, ">>");
    tp::BindClick(go, [this] { OnBtnGoToMission(); });
    SceneObject* cancel = root->Find("Container/BtnCancel");
    tp::SetButtonText(cancel, "X");
    tp::BindClick(cancel, [this] { OnBtnCancel(); });
}

// If the base refuses to show, neither the sound nor the tweens start.
bool UIPanel_Mission_Complete::Show() {
    if (!UIPanel_Base::Show()) return false;
    if (auto* dim = _imgDim.Get()) {
        // An earlier showing may have left a fade running or still waiting out its delay; it would
        // work against the new one.
        tween::Kill(dim);
        dim->SetColor({1, 1, 1, 0});
        // The dim stays invisible for 1 second and then fades in over half a second, so it is
        // complete 1.5 seconds after Show.
        tween::ColorTo(dim, _colorDim, 0.5f).SetDelay(1.0f).SetUpdate(true);
    }
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::Mission_Complete);
    if (auto* box = _rtContainer.Get()) {
        tween::Kill(box->gameObject());
        // Starts from nothing in x and y; OutBack carries the box a little past full size before
        // it settles at 1.
        box->gameObject()->SetLocalScale({0, 0, 1});
        tween::Scale(box->gameObject(), 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    return true;
}

bool UIPanel_Mission_Complete::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

void UIPanel_Mission_Complete::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

// The notice hides itself at the end whichever branch ran, even without a UIManager.
void UIPanel_Mission_Complete::OnBtnGoToMission() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    UIManager* ui = UIManager::Instance();
    if (ui && ui->IsShowPanel(EUIPanelType::Maze_Stage)) {
        // The maze leaves first and then opens the window itself.
        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnMissionShortcut());
    } else if (ui) {
        // The menu is hidden and shown again, and the mission window is opened last, after the
        // panels that could stand in its way are gone.
        for (EUIPanelType type : {EUIPanelType::WorldMap, EUIPanelType::Exhibition, EUIPanelType::Mine,
                                  EUIPanelType::Maze_List, EUIPanelType::MenuController})
            ui->HidePanel(type);
        ui->ShowPanel(EUIPanelType::MenuController);
        ui->ShowPanel(EUIPanelType::Mission);
    }
    Hide(false);
}
