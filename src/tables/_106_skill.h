/*
 * Declares the row, store and loader of the skill table from one column list, which the .cpp hands
 * to TABLE_DEFINE as well. Four enumerations from Table_Enums type the condition, bone, range and
 * target columns, and such a column can hold a number that is no member, so a switch over one
 * needs a default branch.
 */
#pragma once
// Skills; a normal attack is a skill too. The key also names the level group.
#include "tables/TableFamily.h"

// Hit effects come as two pairs of effect and bone, the second pair for the killed case; keep each
// effect with its own bone. A 0 in _range_type means Att, not "unset". _range_var_enable is an
// int32_t, whereas _is_cri is a bool.
#define _106_skill_COLUMNS(X)                                  \
    X(_key, int32_t)                                           \
    X(_table, int32_t)                                         \
    X(_index, int32_t)                                         \
    X(_name, int32_t)                                          \
    X(_active_on_condition, Table_Enums::EActive_On_Condition) \
    X(_ex, int32_t)                                            \
    X(_animation, std::string)                                 \
    X(_effect, std::string)                                    \
    X(_hit_effect, std::string)                                \
    X(_hit_effect_bone, Table_Enums::ECharBoneType)            \
    X(_hit_effect_killed, std::string)                         \
    X(_hit_effect_bone_killed, Table_Enums::ECharBoneType)     \
    X(_sound, std::string)                                     \
    X(_hit_sound, std::string)                                 \
    X(_projectile, int32_t)                                    \
    X(_range_type, Table_Enums::Range_Type)                    \
    X(_skill_range, float)                                     \
    X(_skill_range_max, float)                                 \
    X(_range_var_enable, int32_t)                              \
    X(_target, Table_Enums::ETarget_Type)                      \
    X(_is_cri, bool)

class _106_skill : public TableStore<_106_skill, int32_t> {
public:
    static constexpr const char* kName = "_106_skill";
    struct Values {
        _106_skill_COLUMNS(TABLE_FIELD)
    };
};

class _106_skill_Loader final : public TableLoader<_106_skill> {
public:
    _106_skill_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_106_skill>;
