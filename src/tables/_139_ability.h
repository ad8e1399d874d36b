#pragma once
// Weapon abilities; use and chances are overwritten by the player download.
#include "tables/TableFamily.h"

#define _139_ability_COLUMNS(X)             \
    X(_key, int32_t)                        \
    X(_use, bool)                           \
    X(_new, bool)                           \
    X(_order, int32_t)                      \
    X(_grade, int32_t)                      \
    X(_name, int32_t)                       \
    X(_ex, int32_t)                         \
    X(_chance_normal, int32_t)              \
    X(_chance_normal_total, int32_t)        \
    X(_chance_magic, int32_t)               \
    X(_chance_magic_total, int32_t)         \
    X(_icon, std::string)                   \
    X(_buff, Table_Enums::EBuffType)        \
    X(_buff_params, std::array<float, 4>)   \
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
