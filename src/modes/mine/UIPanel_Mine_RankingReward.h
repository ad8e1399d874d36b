#pragma once
// The mine ranking's reward table: one row per tier with its gems and honor points,
// refilled from the global values every time it is shown.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class UICom_Mine_RankingReward_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Mine/Item_Mine_RankingReward";

    engine::Ref<engine::Text> _textTitle, _textReward_Gem, _textReward_Honor;

protected:
    void Awake() override;
};

class UIPanel_Mine_RankingReward : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);
    const std::vector<engine::Ref<UICom_Mine_RankingReward_Item>>& pItems() const { return _items; }

    engine::Ref<engine::RectTransform> _rtItemParent;

protected:
    void Awake() override;

private:
    UICom_Mine_RankingReward_Item* TakeItem();

    std::vector<engine::Ref<UICom_Mine_RankingReward_Item>> _items;
};
