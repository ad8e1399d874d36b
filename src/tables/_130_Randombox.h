#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _130_Randombox_COLUMNS(X)  \
    X(_key, int32_t)

class _130_Randombox : public TableStore<_130_Randombox, int32_t> {
public:
    static constexpr const char* kName = "_130_Randombox";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _130_Randombox_COLUMNS(TABLE_FIELD)
    };
};

class _130_Randombox_Loader final : public TableLoader<_130_Randombox> {
public:
    _130_Randombox_Loader();
};
