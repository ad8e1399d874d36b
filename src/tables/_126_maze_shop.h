#pragma once
// Goods the maze shop can offer; the server picks them by key.
#include "tables/TableFamily.h"

#define _126_maze_shop_COLUMNS(X)          \
    X(_key, int32_t)                       \
    X(_order, int32_t)                     \
    X(_chance, int32_t)                    \
    X(_name, int32_t)                      \
    X(_ex, int32_t)                        \
    X(_ex_, std::string)                   \
    X(_goods_type, Table_Enums::EItemType) \
    X(_goods_count, int32_t)               \
    X(_price, int32_t)

class _126_maze_shop : public TableStore<_126_maze_shop, int32_t> {
public:
    static constexpr const char* kName = "_126_maze_shop";
    struct Values {
        _126_maze_shop_COLUMNS(TABLE_FIELD)
    };
};

class _126_maze_shop_Loader final : public TableLoader<_126_maze_shop> {
public:
    _126_maze_shop_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_126_maze_shop>;
