#pragma once
// One passive effect of one weapon: an additive change of one float rate on the
// owner's block and on the blocks of the slots its target reaches. Cancelling
// subtracts exactly what applying added.
#include <array>
#include <cstdint>

#include "tables/Table_Enums.h"

class EquipInfo;
class Status;
class WeaponInfo;
template <class T>
class CountedStat;
using StatFloat = CountedStat<float>;

class WeaponBuff {
public:
    static constexpr size_t kEquipCount = 6;

    // Applied at once when `apply`. A null owner only logs and stores nothing.
    WeaponBuff(WeaponInfo* owner, int32_t buffType, const std::array<float, 5>* params, int32_t targetType,
               bool apply);
    // A buff that goes cancels what it still holds on its owner's block, which may outlive
    // the weapon (it is shared). Slots need nothing: a slot holds its weapon, so a buff of
    // an equipped weapon only goes when the slots themselves do.
    ~WeaponBuff();
    WeaponBuff(const WeaponBuff&) = delete;
    WeaponBuff& operator=(const WeaponBuff&) = delete;

    bool IsTarget(const WeaponInfo* weapon) const;
    // The occupied slots the target reaches, in slot order, in a buffer shared by every
    // buff: only the first `count` entries count, and only until the next call.
    static std::array<EquipInfo*, kEquipCount>& Targets();
    std::array<EquipInfo*, kEquipCount>& FindTargetEquips(int32_t& count) const;
    void ApplyToStatus(Status& status, bool cancel) const;
    // The rate one application adds, from the row.
    float Value() const;
    void Apply();
    void CancelApply();
    void ApplyToEquip();
    void CancelApplyToEquip();
    void OnEquip(const WeaponInfo* weapon, int32_t slotIndex);
    void OnUnequip(const WeaponInfo* weapon, int32_t slotIndex);
    template <class List>
    void ApplyToTargets(const List& weapons) {
        for (const auto& w : weapons)
            if (w && IsTarget(&*w)) ApplyToStatus(w->pStatus(), false);
    }

    int32_t _buffType = 0;
    const std::array<float, 5>* _params = nullptr;
    WeaponInfo* _owner = nullptr;
    int32_t _targetType = 0;

private:
    // The rate a weapon buff type changes; none for every other type.
    static StatFloat* RateOf(Status& status, int32_t buffType);
    void OnSlot(const WeaponInfo* weapon, int32_t slotIndex, bool cancel);

    // Applies to the owner's block less cancels from it: what the destructor takes back.
    int32_t _ownerApplied = 0;
    // What one application added to the owner: the destructor takes it back without the
    // table row, which a reset may already have freed.
    float _ownerValue = 0;
};
