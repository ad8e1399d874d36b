/*
 * Declares the mode selection panel and the three card components it drives. The panel finds the
 * cards in Awake and calls Init on each one in Show, so a card's Init can count on its widgets
 * being bound. After that the normal card and the panel follow the game state in Update, and the
 * tournament card uses a routine.
 */
#pragma once
// Where the player picks a player-versus-player mode: the honour points and three cards,
// the normal league with its standing, tickets and times, the championship banner and the
// knockout tournament behind its server switch.
#include <cstdint>

#include "core/EPVPType.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class GameData;
class KnockoutStageInformation;
class PVPData;

class UICom_PVP_Enter_Nor : public engine::Component {
public:
    static constexpr int32_t kTextGroup = 99101982;
    static constexpr int32_t kTextRank = 99101533;
    static constexpr int32_t kTextRankPercent = 99102043;
    static constexpr int32_t kTextRemainToday = 99102123;
    static constexpr int32_t kTextRemainWeek = 99101319;

    void Init();
    void Refresh();
    void OnBtnEnter();

    engine::Ref<engine::Image> _imgTitle, _imgDesc, _imgTierMark;
    engine::Ref<engine::Text> _textGroup;
    engine::Ref<engine::SceneObject> _gbjRank;
    engine::Ref<engine::Text> _textRewardGem, _textRewardHonor, _textRemainTimeOfWeek, _textRemainTimeOfToday,
        _textRank, _textRankPercent, _textTicket;

protected:
    void Awake() override;
    void Update() override;

private:
    // Both times are cached in whole seconds, and -1 means that nothing has been written since the
    // last Init.
    int32_t _remainTimeOfWeek = -1;
    int32_t _remainTimeOfToday = -1;
    int32_t _ticket = 0;
    double _remainTicketTime = 0;
};

// The banner is filled once in Awake and does not change, so Init is empty and is there to let the
// panel treat the three cards alike.
class UICom_PVP_Enter_One : public engine::Component {
public:
    void Init() {}
    engine::Ref<engine::Image> _imgTitle, _imgDesc;

protected:
    void Awake() override;
};

class UICom_PVP_Enter_Tour : public engine::Component {
public:
    // Value 0 puts up the overlay and blocks entry; value 1 shows the ticket and stage lines to
    // every player.
    static constexpr int32_t kSwitchId = 11;
    static constexpr int32_t kTicketMaxKey = 1011054;
    static constexpr int32_t kTextSeason = 99101953;
    static constexpr int32_t kTextFailed = 99101361;
    static constexpr int32_t kTextCanMake = 99103553;

    void Init();
    void UpdateTicket();
    void UpdateCurrentStage();
    void OnClick_Enter();
    // The stage line's text key for a stage in progress; 0 hides the line.
    static int32_t StageText(int32_t currentStage, int32_t ticket);

    engine::Ref<engine::Image> _imgTitle, _imgDesc;
    engine::Ref<engine::SceneObject> _disable, _go_current_stage;
    engine::Ref<engine::Text> _text_current_stage, _text_ticket, _text_season_remains;

protected:
    void Awake() override;

private:
    engine::Routine CoTicket();

    int32_t _ticket = -1;
    int32_t _current_stage = -1;
    // Borrowed from GameData. It stays null until an Init gets past the visibility check, and the
    // two update methods do nothing while it is null.
    const KnockoutStageInformation* _knockout_stage_info = nullptr;
    // Kept so that the next Init can stop the running routine before it starts a new one.
    engine::RoutineHandle _ticketUpdate;
};

class UIPanel_PVP_Enter : public UIPanel_Base {
public:
    static constexpr int32_t kTextClosed = 99102046;

    bool Show() override;
    void OnBtnCancel();
    void OnBtnGoToShop();
    bool HideByBackButton() override;

    engine::Ref<engine::Text> _textHonorPoint;
    engine::Ref<UICom_PVP_Enter_Nor> _normal;
    engine::Ref<UICom_PVP_Enter_One> _oneOnOne;
    engine::Ref<UICom_PVP_Enter_Tour> _tournament;

protected:
    void Awake() override;
    void Update() override;

private:
    void Step();

    GameData* _gameData = nullptr;
    PVPData* _pvpData = nullptr;
    // The amount last written to the label; Show sets it back to -1 to force a rewrite.
    int64_t _honorPoint = -1;
};
