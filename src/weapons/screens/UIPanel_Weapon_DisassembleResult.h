#pragma once
// What a disassembly gave: one slot per reward with its luck mark, the largest item types
// first, and a total line per item type. Each showing starts empty; AddItem fills it and
// UpdateTotalCount closes the filling.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"
#include "weapons/screens/UICom_Weapon_DisassembleResult_Slot.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class UIPanel_Weapon_DisassembleResult : public UIPanel_Base {
public:
    static constexpr int32_t kTextTitle = 99102704;
    static constexpr int32_t kTextClose = 99101407;

    void AddItem(Table_Enums::EItemType itemType, int64_t count,
                 UICom_Weapon_DisassembleResult_Slot::ELuckyType luckyType);
    void UpdateTotalCount();
    void OnBtnCancel(bool isSound);
    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::RectTransform> _rtSlots;
    std::vector<engine::Ref<UICom_Weapon_DisassembleResult_Slot>> _slots;
    engine::Ref<engine::Text> _total_result;
    engine::Ref<engine::SceneObject> _gbjBtnClose;
    std::map<Table_Enums::EItemType, int64_t> _dic_itemcounts;

protected:
    void Awake() override;
};
