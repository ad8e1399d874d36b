#pragma once
// Monsters, with their stats at level 0 and the growth per level.
#include "tables/TableFamily.h"

#define _104_enemy_COLUMNS(X)         \
    X(_key, int32_t)                  \
    X(_table, int32_t)                \
    X(_categori, int32_t)             \
    X(_index, int32_t)                \
    X(_type, Table_Enums::EEnemyType) \
    X(_die_sound, std::string)        \
    X(_shadow, std::string)           \
    X(_body, float)                   \
    X(_att_skill, int32_t)            \
    X(_move_speed, float)             \
    X(_atk_range, float)              \
    X(_attack, int32_t)               \
    X(_ac, int32_t)                   \
    X(_hp, int32_t)                   \
    X(_attack_ratio, float)           \
    X(_ac_ratio, float)               \
    X(_hp_ratio, int64_t)             \
    X(_attack_speed, float)           \
    X(_critical, float)               \
    X(_critical_damage, float)        \
    X(_critical_res, float)           \
    X(_active, int32_t)               \
    X(_skill_lv, int32_t)             \
    X(_cooltime, int32_t)

class _104_enemy : public TableStore<_104_enemy, int32_t> {
public:
    static constexpr const char* kName = "_104_enemy";
    struct Values {
        _104_enemy_COLUMNS(TABLE_FIELD)
    };
};

class _104_enemy_Loader final : public TableLoader<_104_enemy> {
public:
    _104_enemy_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_104_enemy>;

namespace tables {
// A monster's stats at a level counted from 0, in 64 bits: the growth of a high
// level passes what 32 bits hold. Wraps as 64-bit arithmetic does.
int64_t EnemyHpAt(const _104_enemy::Values& row, int32_t level);
int64_t EnemyAttackAt(const _104_enemy::Values& row, int32_t level);
int64_t EnemyAcAt(const _104_enemy::Values& row, int32_t level);
}  // namespace tables
