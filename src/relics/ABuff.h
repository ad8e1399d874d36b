#pragma once
// The ability buffs that an ego weapon's two ability slots carry. The buff kinds come
// with the ability buffs; until then no buff type has one and the creator answers none.
#include <cstdint>
#include <memory>

#include "tables/_109_Buff.h"

class WeaponInfo;
class WeaponAbilityInfo;

class ABuff {
public:
    virtual ~ABuff() = default;
    // Cancels the buff; the owner's buff set drops it afterwards.
    virtual void Destroy() { CancelApply(); }
    virtual void Apply() {}
    virtual void CancelApply() {}
    virtual void OnEquip(const WeaponInfo* weapon, int32_t slotIndex) {
        (void)weapon;
        (void)slotIndex;
    }
    virtual void OnUnequip(const WeaponInfo* weapon, int32_t slotIndex) {
        (void)weapon;
        (void)slotIndex;
    }
    virtual const _109_Buff::Values* pTableInfo() const { return nullptr; }
    // Ability buffs that act when a stage starts rather than as standing stats.
    virtual bool GetIsApplyOnStageStart() const { return false; }
};

class ABuff_Creator {
public:
    // The ability buff of the ability's buff type; none for a type without one.
    static std::unique_ptr<ABuff> Create(WeaponInfo& owner, const WeaponAbilityInfo& ability) {
        (void)owner;
        (void)ability;
        return nullptr;
    }
};
