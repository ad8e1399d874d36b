/*
 * Fills the weapon key map of the shared instance and answers lookups from it, so Init has to run
 * before the first GetWeaponKey.
 */
#include "tables/TableEnumData.h"

#include <stdexcept>
#include <string>

#include "engine/base/Log.h"

void TableEnumData::Init() {
    auto& map = Instance()._dicWeaponKey;
    if (map.ContainsKey(EWeaponKey::Normal_01)) {
        engine::log::Error("TableEnumData.Init: the weapon keys are already registered");
        return;
    }
    // The members run without a gap from 102001 to 102012, so counting visits exactly the twelve.
    for (int32_t key = static_cast<int32_t>(EWeaponKey::Normal_01);
         key <= static_cast<int32_t>(EWeaponKey::Normal_10_GOD); ++key)
        map.Add(static_cast<EWeaponKey>(key), key);
}

int32_t TableEnumData::GetWeaponKey(EWeaponKey key) {
    int32_t value = 0;
    if (!Instance()._dicWeaponKey.TryGetValue(key, value))
        engine::log::Error("TableEnumData: no weapon key for " + std::to_string(static_cast<int32_t>(key)));
    return value;
}
