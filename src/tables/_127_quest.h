#pragma once
// Daily, weekly and achievement quests.
#include "tables/TableFamily.h"

#define _127_quest_COLUMNS(X)               \
    X(_key, int32_t)                        \
    X(_group, Table_Enums::EQuestGroup)     \
    X(_type, Table_Enums::EQuestType)       \
    X(_order, int32_t)                      \
    X(_name, int32_t)                       \
    X(_ex, int32_t)                         \
    X(_use, bool)                           \
    X(_reward_type, Table_Enums::EItemType) \
    X(_reward_count, int32_t)               \
    X(_reward_ratio, int32_t)               \
    X(_start_lv, int32_t)                   \
    X(_max_lv, int32_t)                     \
    X(_condition, int32_t)                  \
    X(_condition_ratio, int32_t)

class _127_quest : public TableStore<_127_quest, int32_t> {
public:
    static constexpr const char* kName = "_127_quest";
    struct Values {
        _127_quest_COLUMNS(TABLE_FIELD)
    };
};

class _127_quest_Loader final : public TableLoader<_127_quest> {
public:
    _127_quest_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_127_quest>;

namespace tables {
// The reward of an achievement's next level when `taken` levels are taken: the
// base plus (taken + 1) × ratio, in 64 bits.
int64_t QuestAchievementReward(const _127_quest::Values& row, int32_t taken);
}  // namespace tables
