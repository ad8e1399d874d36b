/*
 * Holds a weapon's passive effects in two groups: a growing list of WeaponBuff and a fixed set of
 * ability slots holding ABuff. Apply, CancelApply, OnEquip and OnUnequip pass each call on to both
 * groups, the plain buffs first.
 */
#include "weapons/model/WeaponBuffs.h"

#include <algorithm>

#include "relics/ABuff.h"
#include "relics/WeaponAbilityInfo.h"
#include "weapons/model/WeaponInfo.h"

WeaponBuffs::WeaponBuffs(WeaponInfo* owner) : _owner(owner) {}

// Defined here, after relics/ABuff.h is included, so that ABuff is a complete type where the held
// buffs are destroyed.
WeaponBuffs::~WeaponBuffs() = default;

WeaponBuff* WeaponBuffs::Add(int32_t buffType, const std::array<float, 5>* params, int32_t targetType,
                             bool apply) {
    _buffs.push_back(std::make_unique<WeaponBuff>(_owner, buffType, params, targetType, apply));
    // The list owns the buff, and its address survives the list's growth, so the pointer is good
    // until Remove or Clear.
    return _buffs.back().get();
}

void WeaponBuffs::Remove(WeaponBuff* buff) {
    auto it = std::find_if(_buffs.begin(), _buffs.end(), [buff](const auto& b) { return b.get() == buff; });
    if (it == _buffs.end()) return;
    (*it)->CancelApply();
    _buffs.erase(it);
}

void WeaponBuffs::Clear() {
    // Cancelled before being dropped, because a buff's destructor takes back only the owner's
    // share and not that of the slots.
    for (auto& b : _buffs) b->CancelApply();
    _buffs.clear();
    for (auto& a : _abuffs) {
        if (!a) continue;
        a->Destroy();
        a.reset();
    }
}

// If two slots hold the same type, the lower slot wins.
ABuff* WeaponBuffs::GetABuff(int32_t buffType) const {
    for (const auto& a : _abuffs) {
        if (!a) continue;
        const auto* row = a->pTableInfo();
        if (row && static_cast<int32_t>(row->_type) == buffType) return a.get();
    }
    return nullptr;
}

void WeaponBuffs::SetAbilityBuff(int32_t slot, const WeaponAbilityInfo* ability) {
    if (slot < 0 || slot >= static_cast<int32_t>(_abuffs.size())) return;
    auto& held = _abuffs[static_cast<size_t>(slot)];
    // The old buff is destroyed before the new one is created; a null ability simply empties the
    // slot.
    if (held) {
        held->Destroy();
        held.reset();
    }
    if (ability && _owner) held = ABuff_Creator::Create(*_owner, *ability);
}

void WeaponBuffs::Apply() {
    for (auto& b : _buffs) b->Apply();
    Apply_Abuff();
}

void WeaponBuffs::Apply_Abuff() {
    for (auto& a : _abuffs)
        if (a) a->Apply();
}

void WeaponBuffs::CancelApply() {
    for (auto& b : _buffs) b->CancelApply();
    CancelApply_Abuff();
}

void WeaponBuffs::CancelApply_Abuff() {
    for (auto& a : _abuffs)
        if (a) a->CancelApply();
}

// Limited to the ability buffs that ask for it; plain buffs are not applied again.
void WeaponBuffs::Apply_Abuff_OnStageStart() {
    for (auto& a : _abuffs)
        if (a && a->GetIsApplyOnStageStart()) a->Apply();
}

void WeaponBuffs::OnEquip(const WeaponInfo* weapon, int32_t slotIndex) {
    for (auto& b : _buffs) b->OnEquip(weapon, slotIndex);
    for (auto& a : _abuffs)
        if (a) a->OnEquip(weapon, slotIndex);
}

void WeaponBuffs::OnUnequip(const WeaponInfo* weapon, int32_t slotIndex) {
    for (auto& b : _buffs) b->OnUnequip(weapon, slotIndex);
    for (auto& a : _abuffs)
        if (a) a->OnUnequip(weapon, slotIndex);
}
