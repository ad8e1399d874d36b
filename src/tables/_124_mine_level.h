#pragma once
// Levels of the mine's growing monster, consecutive from 1.
#include "tables/TableFamily.h"

#define _124_mine_level_COLUMNS(X) \
    X(_key, int32_t)               \
    X(_enemy, int32_t)             \
    X(_obsidian, int32_t)

class _124_mine_level : public TableStore<_124_mine_level, int32_t> {
public:
    static constexpr const char* kName = "_124_mine_level";
    struct Values {
        _124_mine_level_COLUMNS(TABLE_FIELD)
    };
};

class _124_mine_level_Loader final : public TableLoader<_124_mine_level> {
public:
    _124_mine_level_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_124_mine_level>;
