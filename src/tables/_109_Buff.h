/*
 * Declares the buff table as one column list that expands into the fields of a row, plus a store
 * keyed by int32_t and a loader for it.
 */
#pragma once
// How each buff kind is presented; reached through TableManager::GetBuff.
#include "tables/TableFamily.h"

// The source file passes this same list to TABLE_DEFINE, so a column added here reaches both the
// row struct and the table's definition.
#define _109_Buff_COLUMNS(X)                      \
    X(_key, int32_t)                              \
    X(_table, int32_t)                            \
    X(_index, int32_t)                            \
    X(_type, Table_Enums::EBuffType)              \
    X(_eff_local, std::string)                    \
    X(_eff_local_pos, Table_Enums::ECharBoneType) \
    X(_eff_world, std::string)                    \
    X(_eff_world_pos, Table_Enums::ECharBoneType) \
    X(_debuff_mark, std::string)                  \
    X(_sound, std::string)

class _109_Buff : public TableStore<_109_Buff, int32_t> {
public:
    static constexpr const char* kName = "_109_Buff";
    struct Values {
        _109_Buff_COLUMNS(TABLE_FIELD)
    };
};

class _109_Buff_Loader final : public TableLoader<_109_Buff> {
public:
    _109_Buff_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_109_Buff>;
