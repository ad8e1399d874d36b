#include "battle/UIPanel_HUD.h"

#include "engine/resources/Template.h"
#include "state/GameData.h"

void UIPanel_HUD::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::HUD;
    _isFade = false;
}

void UIPanel_HUD::Update_Stage(bool isEffect) {
    (void)isEffect;
    const GameData& game = GameData::Instance();
    _stageText = "STAGE " + std::to_string(game.GetStageCur());
    _bestText = "BEST " + std::to_string(game.GetStageBest());
}

namespace {

void Template(engine::SceneObject& root) { root.AddComponent<UIPanel_HUD>(); }

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::HUD), Template);

}  // namespace
