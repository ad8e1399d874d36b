#pragma once
// A reward list of the relic family: a title, a line of text and one slot per item, ego
// weapon or relic added. It keeps the panel type of the shop's exchange result, whose
// screen the panel manager shows for that type, so it is made from its own template and
// opened by nothing in the game; the bulk break-down lists its rewards in the
// received-items popup instead.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class RelicInfo;
class UICom_Shop_Exchange_Taken_Slot;
class WeaponInfo_Ego;

class UIPanel_Relic_Disassemble_Result : public UIPanel_Base {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Relic/Panel_Relic_Disassemble_Result";

    // Shown from hidden, it starts with every slot hidden.
    bool Show() override;
    bool HideByBackButton() override;
    void Init(const std::string& strTitle, const std::string& strDesc);
    void AddItem(Table_Enums::EItemType itemType, int64_t count);
    void AddItem_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego);
    void AddItem_Relic(const std::shared_ptr<RelicInfo>& relic);
    // The first hidden slot, or a new one placed last when all are in use.
    UICom_Shop_Exchange_Taken_Slot* ActivateSlot();
    void DeactivateAllSlots();
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);

    engine::Ref<engine::Text> _textTitle, _textDesc;
    engine::Ref<engine::RectTransform> _rtSlots;
    std::vector<engine::Ref<UICom_Shop_Exchange_Taken_Slot>> _slots;

protected:
    void Awake() override;
};
