/*
 * Declares the row, store and loader of the ego weapon table, all resting on one column list. The
 * list is expanded with TABLE_FIELD to form the fields of Values and again by TABLE_DEFINE in the
 * .cpp, so a column's name and type are written once. Rows are keyed by int32_t.
 */
#pragma once
// Ego and super-ego weapons; `_use` and `_new` are overwritten by the player download.
#include "tables/TableFamily.h"

// The preprocessor does not treat angle brackets as grouping, so the comma in std::array<int32_t,
// 20> splits the type of _passive into two macro arguments. A macro passed as X therefore has to
// take the type as a variadic tail; one with exactly two parameters fails on that column.
#define _103_ego_weapon_COLUMNS(X)         \
    X(_key, int32_t)                       \
    X(_table, int32_t)                     \
    X(_categori, Table_Enums::EWeaponType) \
    X(_categori_2, uint8_t)                \
    X(_index, int32_t)                     \
    X(_group, int32_t)                     \
    X(_use, bool)                          \
    X(_new, bool)                          \
    X(_book_order, int32_t)                \
    X(_job, Table_Enums::EJobType)         \
    X(_star_grade, int32_t)                \
    X(_evolution, int32_t)                 \
    X(_name, int32_t)                      \
    X(_chance, int32_t)                    \
    X(_chance_bless, int32_t)              \
    X(_chance_god, int32_t)                \
    X(_chance_ticket_ego, int32_t)         \
    X(_chance_ticket_honor, int32_t)       \
    X(_chance_ticket_super_ego, int32_t)   \
    X(_chance_ticket_super_honor, int32_t) \
    X(_chance_ticket_new_weapon, int32_t)  \
    X(_is_honor, uint8_t)                  \
    X(_spawn_count, int32_t)               \
    X(_die_sound, std::string)             \
    X(_body, float)                        \
    X(_move_speed, float)                  \
    X(_att_skill, int32_t)                 \
    X(_atk_range, float)                   \
    X(_attack, int32_t)                    \
    X(_ac, int32_t)                        \
    X(_hp, int32_t)                        \
    X(_mp, int32_t)                        \
    X(_mp_regen, float)                    \
    X(_attack_ratio, float)                \
    X(_ac_ratio, float)                    \
    X(_hp_ratio, int32_t)                  \
    X(_attack_speed, float)                \
    X(_critical, float)                    \
    X(_critical_damage, float)             \
    X(_critical_res, float)                \
    X(_defence_cut, float)                 \
    X(_boss_attack, float)                 \
    X(_damage_res, float)                  \
    X(_active, int32_t)                    \
    X(_passive, std::array<int32_t, 20>)

class _103_ego_weapon : public TableStore<_103_ego_weapon, int32_t> {
public:
    static constexpr const char* kName = "_103_ego_weapon";
    // Fields follow the order of the list. _die_sound is a std::string, so a row has to be copied
    // by assignment or construction, not byte by byte.
    struct Values {
        _103_ego_weapon_COLUMNS(TABLE_FIELD)
    };
};

class _103_ego_weapon_Loader final : public TableLoader<_103_ego_weapon> {
public:
    _103_ego_weapon_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_103_ego_weapon>;
