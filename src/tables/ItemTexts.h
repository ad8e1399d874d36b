#pragma once
// Display texts of item kinds and stat options, built from the item table, the
// global values and the string table in the current language.
#include <cstdint>
#include <span>
#include <string>

#include "tables/Table_Enums.h"

namespace tables {

// The display name of a reward or cost. For Weapon_Ego, Ability_Item and
// Skin_Item `itemCount` carries the key of the weapon, ability or skin row.
std::string GetItemTypeTitle(Table_Enums::EItemType itemType, int32_t itemCount);
// The name of an item kind (kinds 1 to 57).
std::string GetItemTypeName(Table_Enums::EItemType itemType);
// The description of an item kind (kinds 1 to 57, 63 and 64).
std::string GetItemTypeDesc(Table_Enums::EItemType itemType);
// The description of a stat option with its values filled in.
std::string GetOptionTypeText(Table_Enums::EOptionType mainopt_type, std::span<const float> values);

// A fraction as a whole percent: × 100 in single precision, halves to even.
int32_t OptionPercent(float value);

}  // namespace tables
