#include "relics/WeaponAbilityData.h"

#include "state/GameDataTables.h"

void WeaponAbilityData::Init() {
    _abilities.clear();
    for (int32_t key : game_tables::AbilityKeysInUse()) _abilities[key] = Ability{key, false, 0, 0};
}

void WeaponAbilityData::Init(const engine::json::Json& list) {
    for (const auto& item : list) {
        if (!item.is_object()) continue;
        auto it = _abilities.find(item.value("data_key", 0));
        if (it == _abilities.end()) continue;
        it->second.owned = true;
        it->second.level = item.value("level", 0);
        it->second.exp = item.value("exp", 0);
    }
}
