#pragma once
// The marker and bonus kinds that the damage step reads or that other buffs hand out:
// immortality, thorns, fury and its mark, and the struggle's attack bonus.
#include <cstdint>
#include <span>

#include "battle/Buff.h"

// Every strike on its owner deals 0 while it lasts.
class Buff_Immortal : public Buff {
public:
    Buff_Immortal(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    void OnRemoved() override;
};

// Strikes an attacker back with a share of its owner's defence.
class Buff_Thorns : public Buff {
public:
    Buff_Thorns(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    float pRate() const { return _rate; }

private:
    float _rate = 0;
};

// An attacker of its owner that carries no mark yet gets one with this rate.
class Buff_Fury : public Buff {
public:
    Buff_Fury(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    void OnRemoved() override;
    float pDamagedRate() const { return _damagedRate; }

private:
    float _damagedRate = 0;
};

// Raises the damage its owner takes until the owner's list is cleared.
class Buff_Mark : public Buff {
public:
    Buff_Mark(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    void Apply() override;
    void CancelApply() override;
    void OnRemoved() override;
    bool Tick() override { return false; }

private:
    float _damagedRate = 0;
};

// The struggle's attack bonus: at most one per fighter, the largest rate handed to it.
class Buff_AttRateFromStruggle : public Buff {
public:
    Buff_AttRateFromStruggle(std::span<const float> parameters, CharacterBuffs* owner,
                             int32_t casterUniqueKey);
    void Apply() override;
    void CancelApply() override;
    void OnRemoved() override;
    bool Tick() override { return false; }
    float pAttRate() const { return _attRate; }

private:
    float _attRate = 0;
};
