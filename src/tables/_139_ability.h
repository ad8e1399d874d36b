#pragma once
// Weapon abilities; use and chances are overwritten by the player download.
#include "tables/TableFamily.h"

#define _139_ability_COLUMNS(X)           \
    X(_key, int32_t)                      \
    X(_use, bool)                         \
    X(_new, bool)                         \
    X(_order, int32_t)                    \
    X(_grade, int32_t)                    \
    X(_name, int32_t)                     \
    X(_ex, int32_t)                       \
    X(_chance_normal, int32_t)            \
    X(_chance_normal_total, int32_t)      \
    X(_chance_magic, int32_t)             \
    X(_chance_magic_total, int32_t)       \
    X(_icon, std::string)                 \
    X(_buff, Table_Enums::EBuffType)      \
    X(_buff_params, std::array<float, 4>) \
    X(_params_ratio, std::array<float, 4>)

class _139_ability : public TableStore<_139_ability, int32_t> {
public:
    static constexpr const char* kName = "_139_ability";
    struct Values {
        _139_ability_COLUMNS(TABLE_FIELD)
    };
};

class _139_ability_Loader final : public TableLoader<_139_ability> {
public:
    _139_ability_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_139_ability>;

namespace tables {
// Buff parameter i (0 to 3) of an ability at a level: base plus level × ratio.
float AbilityParamAt(const _139_ability::Values& row, int32_t index, int32_t level);
// The experience need and obsidian price of the level-up of a grade (1 to 3) at
// a level; −1 without a row or for another grade.
int32_t AbilityExpNeed(int32_t grade, int32_t level);
int32_t AbilityPrice(int32_t grade, int32_t level);
// The critical-damage bonus of one ability: the grade's column summed over the
// level rows with keys up to the level; other grades add nothing.
float AbilityCriDamageBonus(int32_t grade, int32_t level);
}  // namespace tables
