/*
 * Turns one column list into the row struct of the normal weapon table and declares the
 * int32_t-keyed store and the loader around it. The .cpp passes the same list to TABLE_DEFINE, so
 * a column added here reaches the struct and the loader together.
 */
#pragma once
// Normal weapons, one row per grade (`_index` counts from 1).
#include "tables/TableFamily.h"

// _hp_ratio is a whole number while _attack_ratio and _ac_ratio are float, so code treating the
// three alike has to convert.
#define _102_normal_weapon_COLUMNS(X) \
    X(_key, int32_t)                  \
    X(_table, int32_t)                \
    X(_index, int32_t)                \
    X(_job, Table_Enums::EJobType)    \
    X(_star_grade, int32_t)           \
    X(_name, int32_t)                 \
    X(_die_sound, std::string)        \
    X(_att_skill, int32_t)            \
    X(_body, float)                   \
    X(_move_speed, float)             \
    X(_atk_range, float)              \
    X(_attack, int32_t)               \
    X(_ac, int32_t)                   \
    X(_hp, int32_t)                   \
    X(_attack_ratio, float)           \
    X(_ac_ratio, float)               \
    X(_hp_ratio, int32_t)             \
    X(_attack_speed, float)           \
    X(_critical, float)               \
    X(_critical_damage, float)        \
    X(_critical_res, float)

class _102_normal_weapon : public TableStore<_102_normal_weapon, int32_t> {
public:
    static constexpr const char* kName = "_102_normal_weapon";
    struct Values {
        _102_normal_weapon_COLUMNS(TABLE_FIELD)
    };
};

class _102_normal_weapon_Loader final : public TableLoader<_102_normal_weapon> {
public:
    _102_normal_weapon_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_102_normal_weapon>;
