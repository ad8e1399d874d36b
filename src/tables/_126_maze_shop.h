#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _126_maze_shop_COLUMNS(X)  \
    X(_key, int32_t)

class _126_maze_shop : public TableStore<_126_maze_shop, int32_t> {
public:
    static constexpr const char* kName = "_126_maze_shop";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _126_maze_shop_COLUMNS(TABLE_FIELD)
    };
};

class _126_maze_shop_Loader final : public TableLoader<_126_maze_shop> {
public:
    _126_maze_shop_Loader();
};
