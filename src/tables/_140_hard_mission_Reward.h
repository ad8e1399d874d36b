#pragma once
// Choices of the hard-mission graduation reward, in key order from 1.
#include "tables/TableFamily.h"

#define _140_hard_mission_Reward_COLUMNS(X) \
    X(_key, int32_t)                        \
    X(_weapon_key, int32_t)                 \
    X(_name, int32_t)

class _140_hard_mission_Reward : public TableStore<_140_hard_mission_Reward, int32_t> {
public:
    static constexpr const char* kName = "_140_hard_mission_Reward";
    struct Values {
        _140_hard_mission_Reward_COLUMNS(TABLE_FIELD)
    };
};

class _140_hard_mission_Reward_Loader final : public TableLoader<_140_hard_mission_Reward> {
public:
    _140_hard_mission_Reward_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_140_hard_mission_Reward>;
