/*
 * Adds a rounded value from a table row to one rate of a status block, and takes it away again.
 * The buff type picks the rate, through RateOf; the target type picks who gets it, through
 * IsTarget for a single weapon and FindTargetEquips for the slots. Apply and CancelApply handle
 * the owner's block and, while the owner is equipped, the slots' blocks as well; OnEquip and
 * OnUnequip handle changes of a slot. Applications add up, so each one needs its own cancel.
 */
#include "weapons/model/WeaponBuff.h"

#include "battle/Status.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "state/GameData.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"

using Table_Enums::EBuffType;
using Table_Enums::EJobType;
using Table_Enums::ETarget_Type;

// The parameter row is kept as a pointer and not copied, so it has to stay alive for as long as
// the buff is applied or cancelled.
WeaponBuff::WeaponBuff(WeaponInfo* owner, int32_t buffType, const std::array<float, 5>* params,
                       int32_t targetType, bool apply) {
    if (!owner) {
        engine::log::Info("WeaponBuff::WeaponBuff, owner is null");
        return;
    }
    _owner = owner;
    _buffType = buffType;
    _params = params;
    _targetType = targetType;
    if (apply) Apply();
}

WeaponBuff::~WeaponBuff() {
    if (!_owner) return;
    // Not IsTarget: the owner may be half destroyed already and no longer know its job.
    StatFloat* rate = _ownerApplied > 0 ? RateOf(_owner->pStatus(), _buffType) : nullptr;
    if (!rate) return;
    // Takes back one value for each application still outstanding: with two of 0.12 held, the rate
    // drops by 0.24.
    for (; _ownerApplied > 0; --_ownerApplied) *rate = *rate + -_ownerValue;
}

bool WeaponBuff::IsTarget(const WeaponInfo* weapon) const {
    if (!weapon) return false;
    const EJobType job = weapon->GetJobType();
    switch (static_cast<ETarget_Type>(_targetType)) {
        case ETarget_Type::Me:
            // Compares addresses, so another weapon of the same kind is not the owner.
            return weapon == _owner;
        case ETarget_Type::Knight:
            return job == EJobType::Squire || job == EJobType::Knight;
        case ETarget_Type::Wizard:
            return job == EJobType::Wizard;
        case ETarget_Type::Cleric:
            return job == EJobType::Cleric;
        case ETarget_Type::Tank:
            return job == EJobType::Tank;
        case ETarget_Type::FrdAll:
            return true;
        default:
            return false;
    }
}

// Entries past the count may still point to slots from an earlier search, so they must not be
// read.
std::array<EquipInfo*, WeaponBuff::kEquipCount>& WeaponBuff::Targets() {
    static std::array<EquipInfo*, kEquipCount> targets{};
    return targets;
}

// Empty slots are skipped, so the result is packed from index 0: with matches in slots 1 and 4,
// count is 2 and entries 0 and 1 point to them. FrdAll has no case of its own and takes the
// default, which keeps every occupied slot.
std::array<EquipInfo*, WeaponBuff::kEquipCount>& WeaponBuff::FindTargetEquips(int32_t& count) const {
    auto& targets = Targets();
    count = 0;
    auto& equips = GameData::Instance().pWeaponData().pEquips();
    const auto target = static_cast<ETarget_Type>(_targetType);
    for (auto& slot : equips) {
        const WeaponInfo* weapon = slot.pWeapon().get();
        if (!weapon) continue;
        bool reached = true;
        switch (target) {
            case ETarget_Type::Me:
                reached = weapon == _owner;
                break;
            case ETarget_Type::Knight:
                reached = weapon->GetJobType() == EJobType::Knight;
                break;
            case ETarget_Type::Wizard:
                reached = weapon->GetJobType() == EJobType::Wizard;
                break;
            case ETarget_Type::Cleric:
                reached = weapon->GetJobType() == EJobType::Cleric;
                break;
            case ETarget_Type::Tank:
                reached = weapon->GetJobType() == EJobType::Tank;
                break;
            default:
                break;
        }
        if (reached) targets[static_cast<size_t>(count++)] = &slot;
    }
    return targets;
}

// The pointer leads into the given block and lasts no longer than that block. A null result makes
// ApplyToStatus do nothing.
StatFloat* WeaponBuff::RateOf(Status& s, int32_t buffType) {
    switch (static_cast<EBuffType>(buffType)) {
        case EBuffType::Weapon_MoveSpeed:
            return &s._moveSpeedRate;
        case EBuffType::Weapon_Ac:
            return &s._defRate;
        case EBuffType::Weapon_Hp:
            return &s._hpRate;
        case EBuffType::Weapon_Att:
            return &s._attRate;
        case EBuffType::Weapon_Cri:
            return &s._criChance;
        case EBuffType::Weapon_CriDam:
            return &s._criDmgRate;
        case EBuffType::Weapon_DamRes:
            return &s._dmgResistant;
        case EBuffType::Weapon_AttRarge:
            return &s._attRangeRate;
        case EBuffType::Weapon_SkillRarge:
            return &s._skillRangeRate;
        case EBuffType::Weapon_AttSpeed:
            return &s._attSpeedRate;
        case EBuffType::Weapon_CriRes:
            return &s._criResistant;
        case EBuffType::Weapon_DefCut:
            return &s._pieRate;
        case EBuffType::Weapon_BossAtt:
            return &s._bossDmgRate;
        case EBuffType::Weapon_GoldGet:
            return &s._goldGetRate;
        case EBuffType::Weapon_SoulGet:
            return &s._soulGetRate;
        case EBuffType::Weapon_SoulBonus:
            return &s._soulBonusRate;
        default:
            return nullptr;
    }
}

// Only the first parameter is used. A value of 0.125 becomes 12.5, rounds to the even 12 and gives
// 0.12; 0.375 becomes 37.5 and gives 0.38.
float WeaponBuff::Value() const {
    if (!_params) return 0;
    // Two decimals, halves to even, as the rows' values are meant.
    return static_cast<float>(engine::num::RoundHalfEven(static_cast<double>((*_params)[0]) * 100.0) / 100.0);
}

// Cancelling reads the row again and negates the same rounded value, so the row must not change
// between the two calls.
void WeaponBuff::ApplyToStatus(Status& status, bool cancel) const {
    StatFloat* rate = RateOf(status, _buffType);
    if (!rate || !_params) return;
    float value = Value();
    if (cancel) value = -value;
    *rate = *rate + value;
}

void WeaponBuff::Apply() {
    if (!_owner) return;
    if (IsTarget(_owner)) {
        ApplyToStatus(_owner->pStatus(), false);
        // Kept for the destructor, which has to undo this without reading the row.
        _ownerValue = Value();
        ++_ownerApplied;
    }
    // The owner's own block and the block of its slot are separate, so an equipped owner that is
    // its own target gets the rate on both.
    if (_owner->pIsEquip()) ApplyToEquip();
}

// The targets are looked up anew, not remembered from Apply. Cancel while the owner's equip state
// and the slots' weapons are still the same, or other blocks will be changed than the ones that
// got the rate.
void WeaponBuff::CancelApply() {
    if (!_owner) return;
    if (IsTarget(_owner)) {
        ApplyToStatus(_owner->pStatus(), true);
        --_ownerApplied;
    }
    if (_owner->pIsEquip()) CancelApplyToEquip();
}

void WeaponBuff::ApplyToEquip() {
    int32_t count = 0;
    // The list lies in the shared buffer, so nothing inside the loop may start another target
    // search.
    auto& targets = FindTargetEquips(count);
    for (int32_t i = 0; i < count; ++i) ApplyToStatus(targets[static_cast<size_t>(i)]->pStatus(), false);
}

void WeaponBuff::CancelApplyToEquip() {
    int32_t count = 0;
    auto& targets = FindTargetEquips(count);
    for (int32_t i = 0; i < count; ++i) ApplyToStatus(targets[static_cast<size_t>(i)]->pStatus(), true);
}

void WeaponBuff::OnSlot(const WeaponInfo* weapon, int32_t slotIndex, bool cancel) {
    if (!_owner) return;
    // When the owner itself moves, its effect starts or stops on every slot it reaches. The slots
    // are read at this moment, so its own slot counts only while it holds the weapon.
    if (weapon == _owner) {
        cancel ? CancelApplyToEquip() : ApplyToEquip();
        return;
    }
    // When another weapon moves, only that weapon's slot changes, and only if the owner is
    // equipped and the weapon is a target.
    if (!_owner->pIsEquip() || !IsTarget(weapon)) return;
    if (EquipInfo* slot = GameData::Instance().pWeaponData().GetEquip(slotIndex))
        ApplyToStatus(slot->pStatus(), cancel);
}

void WeaponBuff::OnEquip(const WeaponInfo* weapon, int32_t slotIndex) {
    OnSlot(weapon, slotIndex, false);
}

void WeaponBuff::OnUnequip(const WeaponInfo* weapon, int32_t slotIndex) {
    OnSlot(weapon, slotIndex, true);
}
