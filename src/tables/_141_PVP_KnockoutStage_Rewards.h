#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _141_PVP_KnockoutStage_Rewards_COLUMNS(X)  \
    X(_key, int32_t)

class _141_PVP_KnockoutStage_Rewards : public TableStore<_141_PVP_KnockoutStage_Rewards, int32_t> {
public:
    static constexpr const char* kName = "_141_PVP_KnockoutStage_Rewards";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _141_PVP_KnockoutStage_Rewards_COLUMNS(TABLE_FIELD)
    };
};

class _141_PVP_KnockoutStage_Rewards_Loader final : public TableLoader<_141_PVP_KnockoutStage_Rewards> {
public:
    _141_PVP_KnockoutStage_Rewards_Loader();
};
