#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _105_stage_COLUMNS(X)  \
    X(_key, int32_t)

class _105_stage : public TableStore<_105_stage, int32_t> {
public:
    static constexpr const char* kName = "_105_stage";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _105_stage_COLUMNS(TABLE_FIELD)
    };
};

class _105_stage_Loader final : public TableLoader<_105_stage> {
public:
    _105_stage_Loader();
};
