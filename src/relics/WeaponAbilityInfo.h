#pragma once
// One owned weapon ability: its row and level, as an ego weapon holds it in an ability
// slot. Drawing, equipping and levelling abilities come with the ability feature.
#include <cstdint>

#include "tables/_139_ability.h"

class WeaponAbilityInfo {
public:
    WeaponAbilityInfo(const _139_ability::Values* tableInfo, int32_t level)
        : _tableInfo(tableInfo), _level(level) {}

    const _139_ability::Values* pTableInfo() const { return _tableInfo; }
    int32_t GetLevel() const { return _level; }

    const _139_ability::Values* _tableInfo = nullptr;
    int32_t _level = 0;
};
