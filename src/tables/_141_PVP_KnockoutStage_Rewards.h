/*
 * Declares the row layout, store and loader of the knockout reward table. The loader's constructor
 * is just declared here and gets its body with the table's definition.
 */
#pragma once
// Knockout stage rewards; loaded, never read.
#include "tables/TableFamily.h"

// Every column is a plain int32_t, so the compiler will not notice two of them being mixed up,
// such as _reward_id and _reward_count.
#define _141_PVP_KnockoutStage_Rewards_COLUMNS(X) \
    X(_key, int32_t)                              \
    X(_stage, int32_t)                            \
    X(_stage_best_min, int32_t)                   \
    X(_stage_best_max, int32_t)                   \
    X(_reward_id, int32_t)                        \
    X(_reward_count, int32_t)

class _141_PVP_KnockoutStage_Rewards : public TableStore<_141_PVP_KnockoutStage_Rewards, int32_t> {
public:
    static constexpr const char* kName = "_141_PVP_KnockoutStage_Rewards";
    struct Values {
        _141_PVP_KnockoutStage_Rewards_COLUMNS(TABLE_FIELD)
    };
};

class _141_PVP_KnockoutStage_Rewards_Loader final : public TableLoader<_141_PVP_KnockoutStage_Rewards> {
public:
    _141_PVP_KnockoutStage_Rewards_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_141_PVP_KnockoutStage_Rewards>;
