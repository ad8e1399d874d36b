#pragma once
// The odds display: for one source of ego weapons (the merges of the three top normal
// weapons and the random tickets, a tab each), every weapon it can give with its chance.
// The chances come from the global values, six weights per source, or for the god merge
// during a weapon chance-up event from the event's shares. It only displays.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
}  // namespace engine
class EventInfo;

class UIPanel_Weapon_GachaPercent : public UIPanel_Base {
public:
    static constexpr int32_t kTabCount = 8;
    static constexpr int32_t kTextTitle = 99105204;
    static constexpr int32_t kTextClose = 99105208;
    // The source of each tab, in tab order.
    static constexpr std::array<Table_Enums::EItemType, kTabCount> kTabSources{
        Table_Enums::EItemType::Weapon_Nor_10,
        Table_Enums::EItemType::Weapon_Nor_10_Shine,
        Table_Enums::EItemType::Weapon_Nor_10_God,
        Table_Enums::EItemType::Random_ego_ticket,
        Table_Enums::EItemType::Random_honor_ticket,
        Table_Enums::EItemType::Random_super_ego_ticket,
        Table_Enums::EItemType::Random_new_weapon_ticket,
        Table_Enums::EItemType::Random_6ego_weapon_ticket};

    // Shows the panel on the tab of a source, without the click sound: what the shop's
    // package and exchange odds buttons call. None when the panel cannot be made.
    static UIPanel_Weapon_GachaPercent* ShowOn(Table_Enums::EItemType itemType);
    bool Show() override;
    void OnTabBtn(Table_Enums::EItemType itemType, bool isSound);
    void OnTabBtn_Weapon_Nor_10() { OnTabBtn(kTabSources[0], true); }
    void OnTabBtn_Weapon_Nor_10_Shine() { OnTabBtn(kTabSources[1], true); }
    void OnTabBtn_Weapon_Nor_10_God() { OnTabBtn(kTabSources[2], true); }
    void OnTabBtn_Ticket_Ego() { OnTabBtn(kTabSources[3], true); }
    void OnTabBtn_Ticket_Honor() { OnTabBtn(kTabSources[4], true); }
    void OnTabBtn_Ticket_Awaken() { OnTabBtn(kTabSources[5], true); }
    void OnTabBtn_Ticket_New_weapon() { OnTabBtn(kTabSources[6], true); }
    void OnTabBtn_Ticket_6Ego_Weapon() { OnTabBtn(kTabSources[7], true); }
    void Refresh(Table_Enums::EItemType itemType);
    // The god merge's chances of the five- and six-star rows from a chance-up event.
    static void InitGodPercents_ForEvent(const EventInfo& eventInfo);
    bool HideByBackButton() override;
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);

    // A shown odds row: its name and percent texts.
    struct Shown {
        std::string name, percent;
    };
    std::vector<Shown> ShownRows() const;

    engine::Ref<engine::SceneObject> _detail_1, _detail_2;
    engine::Ref<engine::SceneObject> _gbjPercent;
    engine::Ref<engine::RectTransform> _rtPercentParent;
    std::vector<engine::Ref<engine::SceneObject>> _gbjPercents;
    std::array<engine::Ref<engine::SceneObject>, kTabCount> _gbjTabBtns, _gbjTabBtns_Deactived;
    engine::Ref<engine::RectTransform> _rtItemParent;

protected:
    void Awake() override;

private:
    void AddRow(const std::string& name, const std::string& percent, int32_t starGrade);
};
