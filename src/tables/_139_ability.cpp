/*
 * Defines the ability table and computes an ability's parameters, level-up costs and
 * critical-damage bonus. Parameters come from the ability's own row, while costs and bonus come
 * from _139_ability_exp, whose key is the level.
 */
#include "tables/_139_ability.h"

#include "tables/TableCodec.h"
#include "tables/_139_ability_exp.h"

TABLE_DEFINE(_139_ability, 11, _139_ability_COLUMNS)

namespace tables {
float AbilityParamAt(const _139_ability::Values& row, int32_t index, int32_t level) {
    // An index outside the array gives 0. Otherwise base 2 and ratio 0.5 give 3.5 at level 3.
    if (index < 0 || index >= static_cast<int32_t>(row._buff_params.size())) return 0.0f;
    const auto i = static_cast<size_t>(index);
    return row._buff_params[i] + static_cast<float>(level) * row._params_ratio[i];
}

int32_t AbilityExpNeed(int32_t grade, int32_t level) {
    const auto* row = _139_ability_exp::GetItem(level);
    // Callers must test for −1 before using the result as an amount.
    if (!row) return -1;
    switch (grade) {
        case 1:
            return row->_exp_grade_1;
        case 2:
            return row->_exp_grade_2;
        case 3:
            return row->_exp_grade_3;
        default:
            return -1;
    }
}

int32_t AbilityPrice(int32_t grade, int32_t level) {
    const auto* row = _139_ability_exp::GetItem(level);
    if (!row) return -1;
    switch (grade) {
        case 1:
            return row->_price_grade_1;
        case 2:
            return row->_price_grade_2;
        case 3:
            return row->_price_grade_3;
        default:
            return -1;
    }
}

float AbilityCriDamageBonus(int32_t grade, int32_t level) {
    // With other grades turned away here, the last branch of the choice below can mean grade 3
    // alone.
    if (grade < 1 || grade > 3) return 0.0f;
    float sum = 0.0f;
    for (const auto* row : _139_ability_exp::_list()) {
        // Skips rows rather than stopping, so the sum does not depend on the list's order.
        if (row->_key > level) continue;
        sum += grade == 1 ? row->_cridmg_bonus_1 : grade == 2 ? row->_cridmg_bonus_2 : row->_cridmg_bonus_3;
    }
    return sum;
}
}  // namespace tables
