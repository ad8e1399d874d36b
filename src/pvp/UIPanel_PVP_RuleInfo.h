#pragma once
// The league's rules on three pages: the league with its promotion rewards, the battle and
// the rating.
#include <cstdint>

#include "core/EPVPType.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}

class UIPanel_PVP_RuleInfo : public UIPanel_Base {
public:
    static constexpr int32_t kTextLeague[3] = {99102048, 99102049, 99102050};
    static constexpr int32_t kTextBattle[2] = {99102051, 99102052};
    static constexpr int32_t kTextRating = 99101969;

    void Init(EPVPType pvpType);
    void OnBtnLeague();
    void OnBtnBattle();
    void OnBtnRating();
    void OnBtnCancel(bool isSound);
    bool HideByBackButton() override;

    engine::Ref<engine::SceneObject> _gbjLeague, _gbjBattle, _gbjRating;
    engine::Ref<engine::Text> _textLeagueDesc, _textBattleDesc, _textRatingDesc;

protected:
    void Awake() override;

private:
    void ShowPage(int32_t page);
};
