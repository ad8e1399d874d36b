#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _117_contents_maze_COLUMNS(X)  \
    X(_key, int32_t)

class _117_contents_maze : public TableStore<_117_contents_maze, int32_t> {
public:
    static constexpr const char* kName = "_117_contents_maze";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _117_contents_maze_COLUMNS(TABLE_FIELD)
    };
};

class _117_contents_maze_Loader final : public TableLoader<_117_contents_maze> {
public:
    _117_contents_maze_Loader();
};
