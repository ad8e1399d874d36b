#pragma once
// One weapon ability of the player or of another player's snapshot. The player's records
// are shared: the collection, the ego weapons' slots and their ability buffs hold the same
// object, so a level change is seen by every holder.
#include <cstdint>

#include "tables/_139_ability.h"

class WeaponAbilityInfo {
public:
    // A record never owned: level 0, no exp.
    explicit WeaponAbilityInfo(const _139_ability::Values* tableInfo) : _tableInfo(tableInfo) {}
    // An owned record at a level (snapshots).
    WeaponAbilityInfo(const _139_ability::Values* tableInfo, int32_t level)
        : _tableInfo(tableInfo), _isHave(1), _level(level) {}
    // The draw screen works on copies: row, owned flag, level and exp.
    WeaponAbilityInfo(const WeaponAbilityInfo& other) = default;
    WeaponAbilityInfo& operator=(const WeaponAbilityInfo& other) = default;

    const _139_ability::Values* pTableInfo() const { return _tableInfo; }
    bool GetIsHave() const { return _isHave == 1; }
    void SetIsHave(bool have) { _isHave = have ? 1 : 0; }
    int32_t GetLevel() const { return _level; }
    void SetLevel(int32_t level) { _level = level; }
    int32_t GetExp() const { return _exp; }
    void SetExp(int32_t exp) { _exp = exp; }

    const _139_ability::Values* _tableInfo = nullptr;
    int32_t _isHave = 0;
    int32_t _level = 0;
    // Collected towards the next level; it may exceed the current need.
    int32_t _exp = 0;
};
