/*
 * Declares the row layout, store and loader of the hard mission table from one shared column list.
 */
#pragma once
// Hard missions, at most one per progress kind.
#include "tables/TableFamily.h"

// _type is an EQuestType, but _reward_type is a plain int32_t, unlike the EItemType column of the
// same name in the guide mission table, so the two fields differ in type.
#define _140_hard_mission_COLUMNS(X)  \
    X(_key, int32_t)                  \
    X(_type, Table_Enums::EQuestType) \
    X(_order, int32_t)                \
    X(_place_name, int32_t)           \
    X(_ex, int32_t)                   \
    X(_condition, int32_t)            \
    X(_reward_type, int32_t)          \
    X(_reward_count, int32_t)

class _140_hard_mission : public TableStore<_140_hard_mission, int32_t> {
public:
    static constexpr const char* kName = "_140_hard_mission";
    struct Values {
        _140_hard_mission_COLUMNS(TABLE_FIELD)
    };
};

class _140_hard_mission_Loader final : public TableLoader<_140_hard_mission> {
public:
    _140_hard_mission_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_140_hard_mission>;
