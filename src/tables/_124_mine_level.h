#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _124_mine_level_COLUMNS(X)  \
    X(_key, int32_t)

class _124_mine_level : public TableStore<_124_mine_level, int32_t> {
public:
    static constexpr const char* kName = "_124_mine_level";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _124_mine_level_COLUMNS(TABLE_FIELD)
    };
};

class _124_mine_level_Loader final : public TableLoader<_124_mine_level> {
public:
    _124_mine_level_Loader();
};
