#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _118_contents_maze_stage_COLUMNS(X)  \
    X(_key, int32_t)

class _118_contents_maze_stage : public TableStore<_118_contents_maze_stage, int32_t> {
public:
    static constexpr const char* kName = "_118_contents_maze_stage";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _118_contents_maze_stage_COLUMNS(TABLE_FIELD)
    };
};

class _118_contents_maze_stage_Loader final : public TableLoader<_118_contents_maze_stage> {
public:
    _118_contents_maze_stage_Loader();
};
