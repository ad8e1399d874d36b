#pragma once
// The league's reward table: a tab per tier with the promotion reward out of it and the
// eleven rows of its season grid, and the season's time left.
#include <array>
#include <cstdint>

#include "core/EPVPType.h"
#include "pvp/PVPData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}

class UIPanel_PVP_RewardInfo : public UIPanel_Base {
public:
    static constexpr int32_t kTextSeasonTime = 99101953;

    void Init(EPVPType pvpType);
    void ChangeTier(int32_t tier);
    void OnBtnBronze();
    void OnBtnSilver();
    void OnBtnGold();
    void OnBtnMaster();
    void OnBtnCancel(bool isSound);
    bool Show() override;
    bool HideByBackButton() override;

    std::array<engine::Ref<engine::SceneObject>, 4> _tabBtns, _tabBtns_Disabled;
    engine::Ref<engine::SceneObject> _gbjPromote;
    engine::Ref<engine::Text> _textPromoteGem, _textPromoteHonor;
    engine::Ref<engine::Text> _textSeasonRemianTime;
    std::array<engine::Ref<engine::Text>, PVPData::kSeasonRewardRows> _textRewardGems, _textRewardHonors;

protected:
    void Awake() override;
    void Update() override;

private:
    void TimeStep();

    EPVPType _pvpType = EPVPType::NormalLeague;
    int32_t _remainSeasonTime = -1;
};
