#pragma once
// What the merge board asks of an equip slot under a dragged weapon. The formation bar's
// slots answer it once that bar is built; until then no object does, so the board's
// equip-target search finds none and a drop is a move or a merge.
#include <functional>
#include <memory>

class WeaponInfo;

class UICom_Main_Merge_EquipTarget {
public:
    virtual ~UICom_Main_Merge_EquipTarget() = default;
    virtual bool pIsLock() const = 0;
    virtual void Preview(const std::shared_ptr<WeaponInfo>& weapon) = 0;
    virtual void CancelPreview() = 0;
    // Calls back true once the weapon is in the slot, false when it is not.
    virtual void EquipWeapon(const std::shared_ptr<WeaponInfo>& weapon,
                             std::function<void(bool)> onResult) = 0;
};
