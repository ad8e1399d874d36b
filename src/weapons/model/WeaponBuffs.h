/*
 * Owns a weapon's buffs through unique_ptr and hands out read-only views of the two containers, so
 * adding and removing go through the methods here. The buffs behind those views can still be
 * changed. Copying is deleted because the set owns its buffs and keeps a plain pointer to its
 * owner.
 */
#pragma once
// The buff set of one weapon: its active passives in the order added and the ability
// buffs of its two ability slots.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "weapons/model/WeaponBuff.h"

class ABuff;
class WeaponAbilityInfo;

class WeaponBuffs {
public:
    explicit WeaponBuffs(WeaponInfo* owner);
    ~WeaponBuffs();
    WeaponBuffs(const WeaponBuffs&) = delete;
    WeaponBuffs& operator=(const WeaponBuffs&) = delete;

    const std::array<std::unique_ptr<ABuff>, 2>& pAbuffs() const { return _abuffs; }
    const std::vector<std::unique_ptr<WeaponBuff>>& pBuffs() const { return _buffs; }

    WeaponBuff* Add(int32_t buffType, const std::array<float, 5>* params, int32_t targetType, bool apply);
    void Remove(WeaponBuff* buff);
    void Clear();
    ABuff* GetABuff(int32_t buffType) const;
    void SetAbilityBuff(int32_t slot, const WeaponAbilityInfo* ability);
    void Apply();
    void Apply_Abuff();
    void CancelApply();
    void CancelApply_Abuff();
    void Apply_Abuff_OnStageStart();
    void OnEquip(const WeaponInfo* weapon, int32_t slotIndex);
    void OnUnequip(const WeaponInfo* weapon, int32_t slotIndex);
    template <class List>
    void ApplyToTargets(const List& weapons) {
        // Runs in the order of _buffs. A buff must not add to or remove from this set during its
        // call, since that would invalidate the loop's iterators.
        for (auto& b : _buffs) b->ApplyToTargets(weapons);
    }

private:
    WeaponInfo* _owner;
    std::vector<std::unique_ptr<WeaponBuff>> _buffs;
    std::array<std::unique_ptr<ABuff>, 2> _abuffs;
};
