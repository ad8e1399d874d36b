/*
 * Declares the row layout, store and loader of the ability level table, which the ability
 * functions read by level.
 */
#pragma once
// Ability levels: experience, bonus and price per star grade.
#include "tables/TableFamily.h"

// _key is the level itself. Each grade has its own experience, bonus and price columns, so a
// further grade needs three more columns and new branches in the functions that choose by grade.
#define _139_ability_exp_COLUMNS(X) \
    X(_key, int32_t)                \
    X(_exp_grade_1, int32_t)        \
    X(_cridmg_bonus_1, float)       \
    X(_price_grade_1, int32_t)      \
    X(_exp_grade_2, int32_t)        \
    X(_cridmg_bonus_2, float)       \
    X(_price_grade_2, int32_t)      \
    X(_exp_grade_3, int32_t)        \
    X(_cridmg_bonus_3, float)       \
    X(_price_grade_3, int32_t)

class _139_ability_exp : public TableStore<_139_ability_exp, int32_t> {
public:
    static constexpr const char* kName = "_139_ability_exp";
    struct Values {
        _139_ability_exp_COLUMNS(TABLE_FIELD)
    };
};

class _139_ability_exp_Loader final : public TableLoader<_139_ability_exp> {
public:
    _139_ability_exp_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_139_ability_exp>;
