/*
 * Copies columns out of the game tables and patches rows in place, so callers deal in keys,
 * strings and numbers instead of row types. Whole-table readers walk `_list()` and keep its order;
 * the rest look up one row through `GetItem` and treat null as no such row. An override writes
 * through that pointer and keeps no record of the earlier values here.
 */
#include "state/GameDataTables.h"

#include "tables/_103_ego_weapon.h"
#include "tables/_129_market_shop_Package_AOS.h"
#include "tables/_129_market_shop_Package_ONE.h"
#include "tables/_129_market_shop_Package_iOS.h"
#include "tables/_130_Randombox.h"
#include "tables/_133_Attendance_ComboAttendance.h"
#include "tables/_137_Skins.h"
#include "tables/_139_ability.h"

namespace game_tables {

std::vector<int32_t> AbilityKeysInUse() {
    std::vector<int32_t> keys;
    for (const auto* row : _139_ability::_list())
        if (row->_use) keys.push_back(row->_key);
    return keys;
}

std::vector<std::string> LimitedPackageProducts(bool weekly) {
    std::vector<std::string> products;
    for (const auto* row : _129_market_shop_Package_AOS::_list())
        if ((weekly ? row->_w_limited : row->_d_limited) == 1) products.push_back(row->_product_id);
    return products;
}

bool EgoWeaponOverride(int32_t id, bool use, bool isNew) {
    auto* row = _103_ego_weapon::GetItem(id);
    if (!row) return false;
    row->_use = use;
    row->_new = isNew;
    return true;
}

// `chances` holds normal, normal total, magic and magic total, in that order; taking the array by
// reference makes a wrong length a compile error.
bool AbilityOverride(int32_t id, bool use, const int32_t (&chances)[4]) {
    auto* row = _139_ability::GetItem(id);
    if (!row) return false;
    row->_use = use;
    row->_chance_normal = chances[0];
    row->_chance_normal_total = chances[1];
    row->_chance_magic = chances[2];
    row->_chance_magic_total = chances[3];
    return true;
}

bool PackageOverride(EPackageStore store, int32_t id, int32_t name, int32_t order) {
    // Generic so that one body serves the row type of each store's table; the null check sits
    // inside, so an unknown id gives false for all three.
    auto patch = [&](auto* row) {
        if (!row) return false;
        row->_name = name;
        row->_order = order;
        return true;
    };
    switch (store) {
        case EPackageStore::AOS:
            return patch(_129_market_shop_Package_AOS::GetItem(id));
        case EPackageStore::iOS:
            return patch(_129_market_shop_Package_iOS::GetItem(id));
        case EPackageStore::ONE:
            return patch(_129_market_shop_Package_ONE::GetItem(id));
    }
    // Reached when `store` holds a number outside the three enumerators, for example one cast from
    // data.
    return false;
}

std::optional<int32_t> RandomBoxConditionLevel(int32_t key) {
    const auto* row = _130_Randombox::GetItem(key);
    if (!row) return std::nullopt;
    return row->_condition_lv;
}

std::vector<int32_t> ComboAttendanceCounts() {
    std::vector<int32_t> counts;
    for (const auto* row : _133_Attendance_ComboAttendance::_list()) counts.push_back(row->_combo_count);
    return counts;
}

std::optional<int32_t> SkinStarGrade(int32_t skinKey) {
    const auto* row = _137_Skins::GetItem(skinKey);
    if (!row) return std::nullopt;
    return row->_star_grade;
}

}  // namespace game_tables
