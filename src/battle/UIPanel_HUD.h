#pragma once
// The heads-up display over the battle lane: the stage lines, the wave countdown, the
// rebirth button, the shortcut buttons with their "new" badges, the event and roulette
// buttons and the automatic treasure pickup indicator. It refreshes itself every slow
// update while shown and listens to the events that change what it shows. The account,
// fan-buff and switch buttons and the mine gauge are components of their own on its template.
#include <array>
#include <cstdint>
#include <string>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "quests/ContentsLockData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UICom_HUD_Mission;
class UICom_HUD_MissionHard;
class UIShineEffect;
enum class EEventType : int32_t;

class UIPanel_HUD : public UIPanel_Base, public ObserverSystem::Listener {
public:
    using ELockType = ContentsLockData::ELockType;

    static constexpr int32_t kRebirthLockRow = 8;
    static constexpr const char* kEventCheckDateKey = "EVENT_CHECK_DATE_{0}";
    // The size of every icon button of the HUD; two rows of them fit the sky over the lane.
    static constexpr engine::Vec2 kIconSize = {84, 84};

    bool Show() override;
    bool Hide(bool immediately = false) override;

    void SetActiveRebirthBtn(bool isActive);
    bool GetActiveRebirthBtn() const;
    void OnBtnRebirth(bool isSound);
    void OnBtnRebirth() { OnBtnRebirth(true); }

    void Update_Stage(bool isEffect);
    // The two stage lines as last written.
    const std::string& pStageText() const { return _stageText; }
    const std::string& pBestText() const { return _bestText; }
    void Update_Collection(bool isEffect);
    void Update_Respawn();
    void Tick();
    engine::Routine CoUpdateSlow();

    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    void OnBtnAttendance();
    void OnBtnQuest();
    void OnBtnMail();
    void OnBtnCollection();
    void OnBtnOption();
    void OnBtnEvent();
    void OnBtnShowRoulette();
    void OnToggleUserAssetsAll();
    void ShowMissionEffect() {}

    // The stored-setting key of an event type's check date.
    static std::string EventCheckDateKey(EEventType type);
    // The stored check date of an event type; file time zero (as local time) when none
    // is stored or the stored text does not read as a date.
    static engine::time::DateTime ReadEventCheckDate(EEventType type);

    engine::Ref<UICom_HUD_Mission> _mission;
    engine::Ref<UICom_HUD_MissionHard> _missionHard;
    engine::Ref<engine::Text> _textStageCur, _textStageBest;
    std::array<engine::Ref<engine::SceneObject>, 2> _gbjRebirthBacks;
    engine::Ref<engine::Text> _textRebirthText;
    std::array<engine::Color, 2> _colorRebirthTexts{engine::Color{1, 1, 1, 1},
                                                    engine::Color{0.5f, 0.5f, 0.5f, 1}};
    engine::Ref<engine::SceneObject> _gbjRespawnInfo;
    engine::Ref<engine::Image> _imgRespawnProgress;
    engine::Ref<engine::Text> _textRespawnTime;
    engine::Ref<UIShineEffect> _effect_stage_info;
    engine::Ref<engine::SceneObject> _gbjBtnAccount, _gbjBtnFan, _gbjBtnAttendance, _gbjBtnQuest, _gbjBtnPost,
        _gbjBtnCollection, _gbjBtnGameSpeed, _gbjBtnAutoSkill;
    engine::Ref<engine::SceneObject> _gbjAttendanceNew, _gbjQuestNew, _gbjCollectionNew, _gbjPostNew;
    engine::Ref<UIShineEffect> _shinyAttendanceIcon, _shinyQuestIcon, _shinyCollectionIcon, _shinyPostIcon;
    engine::Ref<engine::SceneObject> _gbjAutoTresureGet;
    engine::Ref<engine::Text> _textAutoTresureGetRemainTime;
    engine::Ref<engine::SceneObject> _gbjBtnEvent, _gbjEventNew;
    engine::Ref<engine::SceneObject> _gbjBtnRoulette, _roulette_remains_bg;
    engine::Ref<engine::Text> _text_roulette_remains;
    engine::Ref<engine::SceneObject> _roulette_new;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The scene objects a lock shows while open; none for a lock the HUD does not show.
    void SetActiveByLock(ELockType lock, bool isActive);
    void RefreshBadge(engine::SceneObject* badge, UIShineEffect* shine, bool wanted);
    void RefreshEventBadge();

    std::string _sb;
    std::string _stageText, _bestText;
    int32_t _autoTresureGetRemainTime = -1;
    int32_t _remainRouletteTime = -1;
};
