#include "state/GameDataTables.h"

#include "engine/base/World.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_130_Randombox.h"
#include "tables/_137_Skins.h"
#include "tables/_139_ability.h"

namespace game_tables {

namespace {
Links& Storage() {
    static Links links;
    return links;
}
}  // namespace

Links& Set() {
    engine::world::RegisterReset("game_tables", [] { Storage() = Links{}; });
    return Storage();
}

std::vector<int32_t> AbilityKeysInUse() {
    if (Storage().abilityKeysInUse) return Storage().abilityKeysInUse();
    std::vector<int32_t> keys;
    for (const auto* row : _139_ability::_list()) keys.push_back(row->_key);
    return keys;
}

std::vector<std::string> LimitedPackageProducts(bool weekly) {
    if (Storage().limitedPackageProducts) return Storage().limitedPackageProducts(weekly);
    return {};
}

bool EgoWeaponOverride(int32_t id, bool use, bool isNew) {
    if (Storage().egoWeaponOverride) return Storage().egoWeaponOverride(id, use, isNew);
    return _103_ego_weapon::GetItem(id) != nullptr;
}

bool AbilityOverride(int32_t id, bool use, const int32_t (&chances)[4]) {
    if (Storage().abilityOverride) return Storage().abilityOverride(id, use, chances);
    return _139_ability::GetItem(id) != nullptr;
}

bool PackageOverride(EPackageStore store, int32_t id, int32_t name, int32_t order) {
    if (Storage().packageOverride) return Storage().packageOverride(store, id, name, order);
    return false;
}

std::optional<int32_t> RandomBoxConditionLevel(int32_t key) {
    if (Storage().randomBoxConditionLevel) return Storage().randomBoxConditionLevel(key);
    if (_130_Randombox::GetItem(key) == nullptr) return std::nullopt;
    return 0;
}

std::vector<int32_t> ComboAttendanceCounts() {
    if (Storage().comboAttendanceCounts) return Storage().comboAttendanceCounts();
    return {};
}

std::optional<int32_t> SkinStarGrade(int32_t skinKey) {
    if (Storage().skinStarGrade) return Storage().skinStarGrade(skinKey);
    if (_137_Skins::GetItem(skinKey) == nullptr) return std::nullopt;
    return 0;
}

std::vector<SkinLevelRow> SkinLevelRows(int32_t grade) {
    if (Storage().skinLevelRows) return Storage().skinLevelRows(grade);
    return {};
}

}  // namespace game_tables
