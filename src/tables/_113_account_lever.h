#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _113_account_lever_COLUMNS(X)  \
    X(_key, int32_t)

class _113_account_lever : public TableStore<_113_account_lever, int32_t> {
public:
    static constexpr const char* kName = "_113_account_lever";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _113_account_lever_COLUMNS(TABLE_FIELD)
    };
};

class _113_account_lever_Loader final : public TableLoader<_113_account_lever> {
public:
    _113_account_lever_Loader();
};
