#include "modes/maze/UIPanel_Maze.h"

#include <string>

#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace tp = template_parts;

namespace {

void Stage(engine::SceneObject& root) {
    tp::SetButtonText(tp::TextButton(&root, "BtnExit", {250, 560}, {120, 70}), "X");
    auto* enter = tp::Rect(&root, "Enter", {720, 400}, {0, -100})->gameObject();
    for (int32_t i = 0; i < UIPanel_Maze_Stage::kRewardCount; ++i) {
        engine::SceneObject* card =
            tp::TextButton(enter, "Reward_" + std::to_string(i), {-220.0f + 220.0f * i, 0}, {180, 260});
        tp::SetButtonText(card, std::to_string(i + 1));
        auto* mark = tp::Picture(card, "Selected", {1, 0.85f, 0.3f, 1}, {180, 16}, {0, -140});
        mark->SetRaycastTarget(false);
        mark->gameObject()->SetActive(false);
    }
    root.AddComponent<UIPanel_Maze_Stage>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Maze_Stage), Stage);

}  // namespace

void ShowMazeStageStandIn() {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    ui->HidePanel(EUIPanelType::WorldMap, true);
    ui->HidePanel(EUIPanelType::Maze_List, true);
    ui->ShowPanel(EUIPanelType::Maze_Stage);
}

void UIPanel_Maze_Stage::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Maze_Stage;
    engine::SceneObject* root = gameObject();
    _gbjEnter = engine::Ref<engine::SceneObject>(root->Find("Enter"));
    _gbjSelected.clear();
    for (int32_t i = 0; i < kRewardCount; ++i) {
        const std::string card = "Enter/Reward_" + std::to_string(i);
        _gbjSelected.emplace_back(root->Find(card + "/Selected"));
        tp::BindClick(root->Find(card), [this, i] { OnBtnReward(i); });
    }
    tp::BindClick(root->Find("BtnExit"), [this] { OnBtnExit(); });
}

bool UIPanel_Maze_Stage::Show() {
    if (!UIPanel_Base::Show()) return false;
    if (engine::SceneObject* enter = _gbjEnter.Get()) enter->SetActive(true);
    for (const auto& mark : _gbjSelected)
        if (engine::SceneObject* m = mark.Get()) m->SetActive(false);
    return true;
}

bool UIPanel_Maze_Stage::HideByBackButton() {
    OnBtnExit();
    return true;
}

void UIPanel_Maze_Stage::OnBtnExit() {
    Close();
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowPanel(EUIPanelType::WorldMap);
        ui->ShowPanel(EUIPanelType::Maze_List);
    }
}

int32_t UIPanel_Maze_Stage::GetSelectedRewardIndex() const {
    for (size_t i = 0; i < _gbjSelected.size(); ++i)
        if (const engine::SceneObject* m = _gbjSelected[i].Get(); m && m->activeSelf())
            return static_cast<int32_t>(i);
    return -1;
}

bool UIPanel_Maze_Stage::IsShowEnter() const {
    const engine::SceneObject* enter = _gbjEnter.Get();
    return enter != nullptr && enter->activeSelf();
}

void UIPanel_Maze_Stage::OnBtnReward(int32_t index) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    for (size_t i = 0; i < _gbjSelected.size(); ++i)
        if (engine::SceneObject* m = _gbjSelected[i].Get()) m->SetActive(static_cast<int32_t>(i) == index);
}
