#pragma once
// The two debuffs that deal damage on their own: the virus, which ticks and jumps to the
// nearest teammate when its host goes down, and the hell descent, which adds a hit of
// its own to every hit its monster takes.
#include <cstdint>
#include <span>

#include "battle/Buff.h"

class Buff_Virus : public Buff {
public:
    // 9 parameters from a skill, 11 from an infection (the last two: where the previous
    // host stood).
    Buff_Virus(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey,
               int64_t att);
    void OnRemoved() override;
    bool Tick() override;
    void InfectToAlliance();

    int64_t pDamage() const { return _damage; }
    int32_t pRemainCount() const { return _remainCount; }

    static constexpr float kFirstTick = 0.1f;
    static constexpr float kJumpSeconds = 0.1f;

private:
    int64_t _att = 0;
    float _attRate = 0;
    int64_t _damage = 0;
    float _dmgRate = 0;
    float _norDmgRate = 0;
    float _bossDmgRate = 0;
    float _criChance = 0;
    float _criDmgRate = 0;
    int32_t _damageCount = 0;
    int32_t _remainCount = 0;
    float _maxTime = 0;
    float _infectRange = 0;
};

class Buff_HellDescent : public Buff {
public:
    Buff_HellDescent(std::span<const float> parameters, CharacterBuffs* owner, int32_t casterUniqueKey,
                     int64_t att);
    bool Tick() override { return false; }
    // After its monster lost a hit's HP: the extra hit, straight off the stat block.
    void OnDamaged();

    int64_t pDamage() const { return _damage; }

private:
    int64_t _att = 0;
    float _attRate = 0;
    int64_t _damage = 0;
    float _dmgRate = 0;
    float _norDmgRate = 0;
    float _bossDmgRate = 0;
    float _criChance = 0;
    float _criDmgRate = 0;
    float _pieRate = 0;
};
