#pragma once
// The reward for reaching each account level.
#include "tables/TableFamily.h"

#define _113_account_lever_COLUMNS(X) \
    X(_key, int32_t)                  \
    X(_weapon, int32_t)               \
    X(_obsidian, int32_t)             \
    X(_gem, int32_t)

class _113_account_lever : public TableStore<_113_account_lever, int32_t> {
public:
    static constexpr const char* kName = "_113_account_lever";
    struct Values {
        _113_account_lever_COLUMNS(TABLE_FIELD)
    };
};

class _113_account_lever_Loader final : public TableLoader<_113_account_lever> {
public:
    _113_account_lever_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_113_account_lever>;
