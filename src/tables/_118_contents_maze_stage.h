/*
 * Declares the maze stage table: rows built from one column list, held by a store keyed on int32_t
 * and filled through its loader type.
 */
#pragma once
// Maze stages; a maze's stages are its rows in file order.
#include "tables/TableFamily.h"

// `_mon` and `_mon_count` are both three long and must stay equal in length to be read side by
// side; `_boss` is a single value with no count column.
#define _118_contents_maze_stage_COLUMNS(X) \
    X(_key, int32_t)                        \
    X(_base, int32_t)                       \
    X(_index, int32_t)                      \
    X(_monlv, int32_t)                      \
    X(_name, int32_t)                       \
    X(_point, int32_t)                      \
    X(_bonus, float)                        \
    X(_mon, std::array<int32_t, 3>)         \
    X(_boss, int32_t)                       \
    X(_mon_count, std::array<int32_t, 3>)

class _118_contents_maze_stage : public TableStore<_118_contents_maze_stage, int32_t> {
public:
    static constexpr const char* kName = "_118_contents_maze_stage";
    struct Values {
        _118_contents_maze_stage_COLUMNS(TABLE_FIELD)
    };
};

class _118_contents_maze_stage_Loader final : public TableLoader<_118_contents_maze_stage> {
public:
    _118_contents_maze_stage_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_118_contents_maze_stage>;
