#pragma once
// What the account state reads from and patches in table columns, in one place.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game_tables {

enum class EPackageStore : int32_t { AOS, iOS, ONE };

// `_139_ability` rows whose `_use` is set.
std::vector<int32_t> AbilityKeysInUse();
// `_product_id` of the Android package rows whose `_d_limited` (or `_w_limited`) is 1.
std::vector<std::string> LimitedPackageProducts(bool weekly);
// The player download's row patches; false when the id names no row.
bool EgoWeaponOverride(int32_t id, bool use, bool isNew);
bool AbilityOverride(int32_t id, bool use, const int32_t (&chances)[4]);
bool PackageOverride(EPackageStore store, int32_t id, int32_t name, int32_t order);
// `_condition_lv` of a random box row; none without the row.
std::optional<int32_t> RandomBoxConditionLevel(int32_t key);
// `_combo_count` of every combo attendance row, in file order.
std::vector<int32_t> ComboAttendanceCounts();
// `_star_grade` of a skin row; none without the row.
std::optional<int32_t> SkinStarGrade(int32_t skinKey);

}  // namespace game_tables
