#pragma once
// The main game screen under every mode: the merge board with the owned-weapon count,
// the auto-merge and double making-speed switches, the sort, chat and low-power buttons
// and the party's attack power. Buttons whose content is locked stay hidden until the
// content opens; the game states tick the board and the power line after each frame.
#include <cstdint>
#include <string>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}
class UICom_Main_Merge;
class UICom_Main_WeaponHaveCount;

class UIPanel_Main : public UIPanel_Base, public ObserverSystem::Listener {
public:
    // The string-table text before the power.
    static constexpr int32_t kTextTeamAttPower = 99101486;

    bool Show() override;
    bool Hide(bool immediately = false) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    // Forwarded to the merge board.
    void Init();
    void InitMergeArea();
    void ShowMergeBeam(bool isShow);
    bool IsDragingInMerge() const;
    void SetIsAbleToEquip(bool isAble);

    void ShowSortBtn(bool isShow);
    // The board's step, then the power line; once per frame from the game states.
    void LateTick();
    void Update_TeamAttPower();
    // Lights the power line for a second of real time.
    void ShowTeamAttPownEffect();

    void OnBtnLowPower();
    void OnBtnShowChat();

    engine::Ref<UICom_Main_Merge> _merge;
    engine::Ref<UICom_Main_WeaponHaveCount> _weaponHaveCount;
    engine::Ref<engine::Text> _textTeamAttPower;
    engine::Ref<engine::SceneObject> _gbjTeamAttPowerEffect;
    engine::Ref<engine::SceneObject> _gbjBtnAuto;
    engine::Ref<engine::SceneObject> _gbjBtnSpeed2X;
    engine::Ref<engine::SceneObject> _gbjBtnSort;
    engine::Ref<engine::SceneObject> _gbjBtnChat;
    engine::Ref<engine::SceneObject> _gbjBtnLowPower;
    // -1 so the first refresh always writes, also a power of 0.
    int64_t _teamAttPower = -1;
    engine::Ref<engine::SceneObject> _gbjPanelChat;
    std::string _sb;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _isChatTaken = false;
};
