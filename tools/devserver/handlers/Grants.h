#pragma once
// Rewards the server hands out, credited as the client credits them on its side.
#include <cstdint>

#include "WeaponModel.h"

namespace devserver {

// The currency of the weapon model an item type (the client's EItemType) is paid into;
// none for other types.
const char* CurrencyOfType(std::int64_t type);
// The normal index of a weapon item type: Weapon_Nor_1..10 (12 to 21), the shine form
// (26) and the god form (47); -1 for other types.
std::int32_t NormalIndexOfType(std::int64_t type);

// One reward onto the model, as the client's reward grant does: a currency (gem_cash as
// gems, gold too, soul not), the boost seconds of the time tickets 40 to 44, normal
// weapons past the board's maximum; other types change nothing. Fails, changing nothing,
// when a value would leave its range.
engine::Status GrantReward(WeaponModel& model, std::int64_t type, std::int64_t count);

}  // namespace devserver
