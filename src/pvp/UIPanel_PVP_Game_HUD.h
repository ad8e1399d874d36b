#pragma once
// Above the field during a match: the title bar (league and group, or the knockout
// round), the battle bar with both sides' names, ranks, total HP and percentages, the
// match clock, the four penalty marks and the popup that announces each penalty step.
// It only displays: the clock and the steps are counted by the league state, the
// penalties applied by the match state.
#include <array>
#include <cstdint>
#include <string>

#include "core/EPVPType.h"
#include "engine/routine/Routine.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine
class GameData;
class HeroManager;
class PVPData;

class UIPanel_PVP_Game_HUD : public UIPanel_Base {
public:
    static constexpr int32_t kPenaltyStepCount = 4;
    static constexpr int32_t kTextLeague = 99101984;
    static constexpr int32_t kTextGroup = 99102078;
    static constexpr int32_t kTextRank = 99101290;
    static constexpr int32_t kTextPopupTime = 99101314;
    static constexpr int32_t kTextPopupAttack = 99101315;
    static constexpr int32_t kTextPopupHp = 99101996;
    static constexpr float kTitleY = 0.0f;
    static constexpr float kTitleAwayY = 110.0f;
    static constexpr float kBattleAwayY = 90.0f;
    static constexpr float kBattleY = 0.0f;
    static constexpr float kBarSeconds = 0.5f;

    void Init(EPVPType pvpType);
    void OnEnterGame();
    void OnEndGame() {}
    void UpdateKnockoutStageTitle();
    void Update_NormalLeague(bool isForce);
    void Update_KnockoutStage(bool isForce);
    void OnBtnOption();
    engine::Routine CoShowGbjPenaltyPopup(std::string strTime, std::string strDesc);

    // The HP bar's fill: hp ÷ max within 0..1, 0 without a maximum.
    static float HpFill(int64_t hp, int64_t hpMax);
    // The percentage label of a fill, halves to the even neighbour.
    static std::string HpPercent(float fill);
    // The popup lines of a penalty step (1 to 4).
    static std::string PenaltyTimeLine(int32_t step);
    static std::string PenaltyEffectLine(int32_t step);

    engine::Ref<engine::RectTransform> _rtTitle;
    engine::Ref<engine::Text> _textLeague, _textGroup;
    engine::Ref<engine::RectTransform> _rtBattle;
    engine::Ref<engine::Text> _textMyName, _textMyRank, _textEnemyName, _textEnemyRank;
    engine::Ref<engine::Image> _imgMyHP, _imgEnemyHP;
    engine::Ref<engine::Text> _textMyHPPercent, _textEnemyHPPercent;
    std::array<engine::Ref<engine::SceneObject>, kPenaltyStepCount> _gbjPenaltySteps;
    engine::Ref<engine::Text> _textTime;
    engine::Ref<engine::SceneObject> _gbjPenaltyPopup;
    engine::Ref<engine::RectTransform> _rtPenaltyPopup;
    engine::Ref<engine::CanvasGroup> _cgPenaltyPopup;
    engine::Ref<engine::Text> _textPenaltyPopup_Time, _textPenaltyPopup_Desc;

    EPVPType pPVPType() const { return _pvpType; }
    int32_t pShownPenaltyStep() const { return _penaltyStep; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Refresh(bool isForce);

    GameData* _gameData = nullptr;
    PVPData* _pvpData = nullptr;
    EPVPType _pvpType = EPVPType::NormalLeague;
    int32_t _playTime = -1;
    int64_t _myHPMax = -1, _myHP = -1, _enemyHPMax = -1, _enemyHP = -1;
    int32_t _penaltyStep = 0;
    engine::RoutineHandle _popup;
};
