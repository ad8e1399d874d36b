/*
 * Builds buffs that take effect through their constructors: each one reads its numbers from the
 * parameter list and turns its effect on. The mark and the struggle bonus also add their rate to
 * the owner's status right there, and their OnRemoved subtracts it again, so the stored rate must
 * not change in between. The other three set a duration instead, and thorns and fury hold a rate
 * for others to read.
 */
#include "battle/SkillBuffs.h"

#include <algorithm>

#include "battle/Status.h"

using Table_Enums::EBuffType;

Buff_Immortal::Buff_Immortal(std::span<const float> parameters, CharacterBuffs* owner,
                             int32_t casterUniqueKey)
    : Buff(EBuffType::Buff_Immortal, owner, casterUniqueKey) {
    SetTime(Param(parameters, 0));
    ShowEffect(true);
}

void Buff_Immortal::OnRemoved() {
    Buff::OnRemoved();
    CancelApply();
}

Buff_Thorns::Buff_Thorns(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey)
    : Buff(EBuffType::Thorns, owner, casterUniqueKey) {
    SetTime(Param(parameters, 0));
    _rate = Param(parameters, 1);
    ShowEffect(true);
}

Buff_Fury::Buff_Fury(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey)
    : Buff(EBuffType::Buff_Fury, owner, casterUniqueKey) {
    SetTime(Param(parameters, 0));
    _damagedRate = Param(parameters, 1);
    ShowEffect(true);
}

void Buff_Fury::OnRemoved() {
    Buff::OnRemoved();
}

Buff_Mark::Buff_Mark(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey)
    : Buff(EBuffType::Buff_Mark, owner, casterUniqueKey) {
    // Index 0 is not read and no time is set; with Tick returning false, the mark does not end by
    // itself.
    _damagedRate = Param(parameters, 1);
    Apply();
    ShowEffect(true);
}

void Buff_Mark::Apply() {
    _status->pDamagedRate(_status->pDamagedRate() + _damagedRate);
}

void Buff_Mark::CancelApply() {
    _status->pDamagedRate(_status->pDamagedRate() - _damagedRate);
}

void Buff_Mark::OnRemoved() {
    Buff::OnRemoved();
    CancelApply();
}

Buff_AttRateFromStruggle::Buff_AttRateFromStruggle(std::span<const float> parameters, CharacterBuffs* owner,
                                                   int32_t casterUniqueKey)
    : Buff(EBuffType::Buff_AttRateFromStruggle, owner, casterUniqueKey) {
    _attRate = Param(parameters, 0);
    // Not in the list yet, so this finds the older one only.
    if (auto* older = owner->GetBuff<Buff_AttRateFromStruggle>()) {
        // The larger rate wins: with 0.3 held and 0.2 new, this buff takes 0.3. Apply runs only
        // after the older buff is withdrawn, so that its OnRemoved leaves the owner with 0.3 and
        // not 0.6.
        _attRate = std::max(_attRate, older->pAttRate());
        owner->Remove(older);
    }
    Apply();
    ShowEffect(true);
}

void Buff_AttRateFromStruggle::Apply() {
    _status->pAttRate(_status->pAttRate() + _attRate);
}

void Buff_AttRateFromStruggle::CancelApply() {
    _status->pAttRate(_status->pAttRate() - _attRate);
}

void Buff_AttRateFromStruggle::OnRemoved() {
    Buff::OnRemoved();
    CancelApply();
}
