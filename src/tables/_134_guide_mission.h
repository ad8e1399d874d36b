/*
 * Declares the row layout, store and loader of the guide mission table. The column list produces
 * the Values fields here and is used again where the table is defined, so the two cannot drift
 * apart.
 */
#pragma once
// Guide missions in their classes; row 2 is looked up by key.
#include "tables/TableFamily.h"

// _type and _reward_type are stored as enums, so code compares them with Table_Enums values.
// _start_condition and _condition are separate integer columns, and _use is a bool here although
// the skins table keeps its _use as an int32_t.
#define _134_guide_mission_COLUMNS(X)       \
    X(_key, int32_t)                        \
    X(_class_num, int32_t)                  \
    X(_task_num, int32_t)                   \
    X(_type, Table_Enums::EQuestType)       \
    X(_order, int32_t)                      \
    X(_place_name, int32_t)                 \
    X(_ex, int32_t)                         \
    X(_use, bool)                           \
    X(_reward_type, Table_Enums::EItemType) \
    X(_reward_count, int32_t)               \
    X(_start_condition, int32_t)            \
    X(_condition, int32_t)

class _134_guide_mission : public TableStore<_134_guide_mission, int32_t> {
public:
    static constexpr const char* kName = "_134_guide_mission";
    struct Values {
        _134_guide_mission_COLUMNS(TABLE_FIELD)
    };
};

class _134_guide_mission_Loader final : public TableLoader<_134_guide_mission> {
public:
    _134_guide_mission_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_134_guide_mission>;
