#pragma once
// The ranking reward table: one row per reward bracket with its gems and honor points,
// rebuilt from the global values every time it is shown.
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
}

class UICom_StageRankingReward_Item;

class UIPanel_StageRankingReward : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    UICom_StageRankingReward_Item* ActivateItem();
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);

    engine::Ref<UICom_StageRankingReward_Item> _itemSource;
    engine::Ref<engine::RectTransform> _rtItemParent;
    std::vector<engine::Ref<UICom_StageRankingReward_Item>> _items;

protected:
    void Awake() override;
};
