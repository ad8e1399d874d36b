#pragma once
// Relic set bonuses; a set's rows in file order go with its pieces.
#include "tables/TableFamily.h"

#define _123_relic_set_option_COLUMNS(X) \
    X(_key, int32_t)                     \
    X(_table, int32_t)                   \
    X(_index, int32_t)                   \
    X(_type, Table_Enums::ERelicSetType) \
    X(_collect, int32_t)                 \
    X(_ex, int32_t)                      \
    X(_option, Table_Enums::EOptionType) \
    X(_option_params, std::array<float, 5>)

class _123_relic_set_option : public TableStore<_123_relic_set_option, int32_t> {
public:
    static constexpr const char* kName = "_123_relic_set_option";
    struct Values {
        _123_relic_set_option_COLUMNS(TABLE_FIELD)
    };
};

class _123_relic_set_option_Loader final : public TableLoader<_123_relic_set_option> {
public:
    _123_relic_set_option_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_123_relic_set_option>;
