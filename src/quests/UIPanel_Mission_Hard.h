#pragma once
// The hard mission window: every hard mission in one pooled list, sorted at each opening
// (untaken before taken, complete before not, then by order), each row taking its reward
// or going to the screen where its counter grows.
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "quests/MissionData.h"
#include "quests/UIPanel_Mission.h"
#include "ui/UIPanel_Base.h"

class UICom_Mission_Hard_Item
    : public mission_ui::RowBase<UICom_Mission_Hard_Item, MissionData::HardItemPtr> {
public:
    void Refresh();
    void OnBtnShowTip();
};

class UIPanel_Mission_Hard : public UIPanel_Mission_ListBase {
public:
    // The opening order; ties have no fixed order.
    static bool SortsBefore(const MissionData::HardItem& l, const MissionData::HardItem& r);

    bool Show() override;
    bool Hide(bool immediately = false) override;
    void Refresh();
    void OnBtnShortcut(UICom_Mission_Hard_Item* row);
    void OnBtnTakeReward(UICom_Mission_Hard_Item* row);
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    std::vector<engine::Ref<UICom_Mission_Hard_Item>> _items;

protected:
    void Awake() override;

private:
    bool _isSetedAutoProgresses = false;
};
