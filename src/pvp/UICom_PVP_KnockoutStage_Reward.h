#pragma once
// The hub's reward tab: the gems and honour points of the eleven rank brackets of a
// finished week, and the time left in the week as it stood when the tab was opened.
#include <array>
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}  // namespace engine

class UICom_PVP_KnockoutStage_RewardItem : public engine::Component {
public:
    engine::Ref<engine::Text> _text_stage, _text_reward_gem, _text_reward_point;

protected:
    void Awake() override;
};

class UICom_PVP_KnockoutStage_Reward : public engine::Component {
public:
    static constexpr int32_t kRowCount = 11;
    static constexpr int32_t kTextCaption = 99101417;  // + row
    static constexpr int32_t kTextSeasonFinish = 99101953;

    static void Build(engine::SceneObject* tab);

    void UpdateSeasonRemains();

    engine::Ref<engine::Text> _text_season_finish;
    std::array<engine::Ref<UICom_PVP_KnockoutStage_RewardItem>, kRowCount> _reward_items;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool _isSetUp = false;
};
