#pragma once
// The popup after a guide or hard mission reward was taken: the reward's icon and count;
// closing it runs the window's follow-up.
#include <cstdint>
#include <functional>

#include "engine/scene/Ref.h"
#include "tables/_134_guide_mission.h"
#include "tables/_140_hard_mission.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UIPanel_Mission_Reward : public UIPanel_Base {
public:
    void Init(Table_Enums::EItemType itemType, int64_t itemCount, std::function<void()> onClose);
    void Init(const _134_guide_mission::Values& row, std::function<void()> onClose) {
        Init(row._reward_type, row._reward_count, std::move(onClose));
    }
    void Init(const _140_hard_mission::Values& row, std::function<void()> onClose) {
        Init(static_cast<Table_Enums::EItemType>(static_cast<int32_t>(row._reward_type)), row._reward_count,
             std::move(onClose));
    }
    void OnBtnCancel(bool isSound = true);
    bool HideByBackButton() override;

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Image> _imgRewardIcon;
    engine::Ref<engine::Text> _textRewardCount;

protected:
    void Awake() override;

private:
    std::function<void()> _onClose;
};
