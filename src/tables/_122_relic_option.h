/*
 * Declares the relic option table, using one column list for the row struct here and for the
 * definition in the source file.
 */
#pragma once
// Random options that relics of a grade can carry.
#include "tables/TableFamily.h"

// `_type` is a plain int32_t here, unlike the enum-typed `_option`. The arrays differ in length:
// three option grades, seven parts and three parameters, so a loop bound taken from one does not
// fit all the others.
#define _122_relic_option_COLUMNS(X)                            \
    X(_key, int32_t)                                            \
    X(_table, int32_t)                                          \
    X(_index, int32_t)                                          \
    X(_ex, int32_t)                                             \
    X(_type, int32_t)                                           \
    X(_grade, int32_t)                                          \
    X(_option_grade, std::array<Table_Enums::EOption_Grade, 3>) \
    X(_parts, std::array<Table_Enums::EPart, 7>)                \
    X(_option, Table_Enums::EOptionType)                        \
    X(_option_params, std::array<float, 3>)

class _122_relic_option : public TableStore<_122_relic_option, int32_t> {
public:
    static constexpr const char* kName = "_122_relic_option";
    struct Values {
        _122_relic_option_COLUMNS(TABLE_FIELD)
    };
};

class _122_relic_option_Loader final : public TableLoader<_122_relic_option> {
public:
    _122_relic_option_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_122_relic_option>;
