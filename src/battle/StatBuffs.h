#pragma once
// The buffs that move one rate of their owner's stat block for a while, the stun, and the
// heals. Each takes back exactly what it added when it goes.
#include <cstdint>
#include <span>

#include "battle/Buff.h"
#include "battle/Status.h"

// One rate of the stat block raised (or lowered) by the buff's amount while it lives.
class Buff_StatRate : public Buff {
public:
    void Apply() override;
    void CancelApply() override;
    void OnRemoved() override;
    float pAmount() const { return _amount; }

protected:
    Buff_StatRate(Table_Enums::EBuffType kind, CharacterBuffs* owner, int32_t casterUniqueKey,
                  StatFloat Status::*field);
    // In the kind's own constructor, so its own Apply runs: a duration from [0] or none
    // (the older buff of the kind is then withdrawn first), the amount from [1], the
    // change, the kept effects.
    void Setup(std::span<const float> parameters, bool isTimed);

    StatFloat Status::*_field;
    float _amount = 0;
};

// Timed kinds: [0] duration, [1] amount; several of a kind add up.
class Buff_Ac : public Buff_StatRate {
public:
    Buff_Ac(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
};
class Buff_Cri : public Buff_StatRate {
public:
    Buff_Cri(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
};
class Buff_CriResistant : public Buff_StatRate {
public:
    Buff_CriResistant(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
};
class Buff_DamageRes : public Buff_StatRate {
public:
    Buff_DamageRes(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
};
class Buff_DefenceCut : public Buff_StatRate {
public:
    Buff_DefenceCut(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
};
class Buff_MoveSpeed : public Buff_StatRate {
public:
    Buff_MoveSpeed(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
};
// Raises the maximum HP and the current HP with it, so the missing HP stays the same.
class Buff_HpMaxUp : public Buff_StatRate {
public:
    Buff_HpMaxUp(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    void Apply() override;
    void CancelApply() override;
};

// Debuffs without an end of their own: [0] landing chance, [1] amount; a newer one
// replaces the older.
class Buff_AttDown : public Buff_StatRate {
public:
    Buff_AttDown(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    bool Tick() override { return false; }
};
class Buff_SlowAttSpd : public Buff_StatRate {
public:
    Buff_SlowAttSpd(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    bool Tick() override { return false; }
};

// [1] seconds in the owner's control state.
class Buff_Stun : public Buff {
public:
    Buff_Stun(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey);
    void OnAdd() override;
};

// Heals [0] of the caster's attack at once; gone on the next tick.
class Buff_Heal : public Buff {
public:
    Buff_Heal(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey, int64_t att);
    bool Tick() override { return true; }

protected:
    Buff_Heal(Table_Enums::EBuffType kind, std::span<const float> parameters, CharacterBuffs* owner,
              int32_t casterUniqueKey, int64_t att);
};
class Buff_Heal_Power : public Buff_Heal {
public:
    Buff_Heal_Power(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey,
                    int64_t att);
};

// Heals [0] of the caster's attack [1] times, every [2] seconds.
class Buff_Heal_Dot : public Buff {
public:
    Buff_Heal_Dot(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey,
                  int64_t att);
    bool Tick() override;

private:
    int64_t _addHp = 0;
    int32_t _remainCount = 0;
    float _interval = 0;
};

// Adds HP to the stat block, never above its computed maximum.
void AddHpClamped(Status* status, int64_t amount);
