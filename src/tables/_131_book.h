#pragma once
// The ego-weapon collection of each job (1 Tank, 2 Knight, 3 Wizard, 4 Cleric).
#include "tables/TableFamily.h"

#define _131_book_COLUMNS(X)     \
    X(_key, int32_t)             \
    X(_text1, int32_t)           \
    X(_text2, int32_t)           \
    X(_start_condition, int32_t) \
    X(_condition_ratio, int32_t) \
    X(_reward, int32_t)          \
    X(_reward_ratio, int32_t)    \
    X(_option, float)            \
    X(_option_ratio, float)

class _131_book : public TableStore<_131_book, int32_t> {
public:
    static constexpr const char* kName = "_131_book";
    struct Values {
        _131_book_COLUMNS(TABLE_FIELD)
    };
};

class _131_book_Loader final : public TableLoader<_131_book> {
public:
    _131_book_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_131_book>;

namespace tables {
// A job's collection at level n (rewards taken): the weapons the next reward
// needs and the gems it gives, in 64 bits, and the stat bonus as a fraction
// (none at level 0).
int64_t BookNextCondition(const _131_book::Values& row, int32_t level);
int64_t BookNextReward(const _131_book::Values& row, int32_t level);
float BookBonus(const _131_book::Values& row, int32_t level);
}  // namespace tables
