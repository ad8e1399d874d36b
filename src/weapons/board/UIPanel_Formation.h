#pragma once
// The formation bar on the battle screen: the six equip slots in a row, left to right.
// While shown it follows the slot events (equip, unequip, swap, purchase) and the stage
// changes that unlock slots; the game states switch dragging, skill presses and the
// gold-level badges on and off.
#include <array>
#include <cstdint>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "state/GlobalDefines.h"
#include "ui/UIPanel_Base.h"

class UICom_Formation_Slot;
class WeaponData;

class UIPanel_Formation : public UIPanel_Base, public ObserverSystem::Listener {
public:
    static constexpr const char* kSlotNames[GlobalDefines::_equipMax] = {"Slot_0", "Slot_1", "Slot_2",
                                                                         "Slot_3", "Slot_4", "Slot_5"};

    bool Show() override;
    bool Hide(bool immediately = false) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    void Update_Slots();
    // Locks whose stage is reached become purchase buttons.
    void Update_Slots_Lock();
    void OnOnWeaponSlotActivated(int32_t index);

    void SetDragAble(bool isAble);
    void SetUseSkillAble(bool isAble);
    void ShowGoldLevel(bool isShow);
    // As the stage has it: slots dragged, skills used, gold levels shown.
    void SetStageUse();
    bool pIsDragAble() const { return _isDragAble; }
    bool pIsUseSkillAble() const { return _isUseSkillAble; }
    bool pIsShowGoldLevel() const { return _isShowGoldLevel; }

    UICom_Formation_Slot* GetSlot(int32_t index) const;

    std::array<engine::Ref<UICom_Formation_Slot>, GlobalDefines::_equipMax> _slots;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static WeaponData& Weapons();

    bool _isDragAble = false;
    bool _isUseSkillAble = false;
    bool _isShowGoldLevel = false;
};
