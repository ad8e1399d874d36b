/*
 * Declares the maze table, whose single column list supplies the row fields and is also what the
 * source file hands to TABLE_DEFINE.
 */
#pragma once
// Mazes in unlock order; the reward columns belong to the server.
#include "tables/TableFamily.h"

// The comma in `std::array<int32_t, 4>` splits the macro argument, because angle brackets do not
// protect it: X gets three arguments there and two for a plain type. A macro passed as X must
// therefore accept a variable number. The relic, boss relic and boss set columns each match their
// chance column at four entries, while `_boss_relic_grade_chance` has six.
#define _117_contents_maze_COLUMNS(X)                   \
    X(_key, int32_t)                                    \
    X(_name, int32_t)                                   \
    X(_name_2, int32_t)                                 \
    X(_soul_lv1, int32_t)                               \
    X(_soul_lv2, int32_t)                               \
    X(_reward_relic, std::array<int32_t, 4>)            \
    X(_reward_relic_chance, std::array<int32_t, 4>)     \
    X(_reward_relic_stone, std::array<int32_t, 3>)      \
    X(_reward_weapon_stone, std::array<int32_t, 3>)     \
    X(_reward_weapon_stone2, std::array<int32_t, 3>)    \
    X(_boss_relic, std::array<int32_t, 4>)              \
    X(_boss_relic_chance, std::array<int32_t, 4>)       \
    X(_boss_relic_set, std::array<int32_t, 4>)          \
    X(_boss_relic_set_chance, std::array<int32_t, 4>)   \
    X(_boss_relic_grade_chance, std::array<int32_t, 6>) \
    X(_boss_reward_weapon_stone, int32_t)               \
    X(_boss_reward_weapon_stone_2, int32_t)             \
    X(_boss_reward_relic_stone, int32_t)

class _117_contents_maze : public TableStore<_117_contents_maze, int32_t> {
public:
    static constexpr const char* kName = "_117_contents_maze";
    struct Values {
        _117_contents_maze_COLUMNS(TABLE_FIELD)
    };
};

class _117_contents_maze_Loader final : public TableLoader<_117_contents_maze> {
public:
    _117_contents_maze_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_117_contents_maze>;
