/*
 * Declares the row, store and loader for skill levels from one column list shared with the .cpp.
 * Each row carries its own int32_t key beside _active and _active_Lv, so a skill's key and a level
 * are not by themselves a key for GetItem.
 */
#pragma once
// One level of one active skill; reached through TableManager::GetSkillLevel.
#include "tables/TableFamily.h"

// _buff_params has five entries, valid at indexes 0 to 4. The comma in its type reaches X as an
// argument separator, so X has to accept more than two arguments.
#define _107_skill_level_COLUMNS(X)  \
    X(_key, int32_t)                 \
    X(_table, int32_t)               \
    X(_index, int32_t)               \
    X(_active, int32_t)              \
    X(_active_Lv, int32_t)           \
    X(_target_count, int32_t)        \
    X(_mp, int32_t)                  \
    X(_cool_time, float)             \
    X(_hit_count, int32_t)           \
    X(_hit_delay, float)             \
    X(_hit_interval, float)          \
    X(_value, float)                 \
    X(_value_2, float)               \
    X(_view_value, std::string)      \
    X(_buff, Table_Enums::EBuffType) \
    X(_buff_params, std::array<float, 5>)

class _107_skill_level : public TableStore<_107_skill_level, int32_t> {
public:
    static constexpr const char* kName = "_107_skill_level";
    struct Values {
        _107_skill_level_COLUMNS(TABLE_FIELD)
    };
};

class _107_skill_level_Loader final : public TableLoader<_107_skill_level> {
public:
    _107_skill_level_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_107_skill_level>;
