#pragma once
// The once-per-fight flags of the revival, sacrifice and bomb abilities: one use per camp
// per fight, however many heroes carry the buff. All false until the first fight starts.
#include <array>
#include <cstddef>

#include "battle/ECampType.h"

namespace buff_flags {
using CampFlags = std::array<bool, static_cast<std::size_t>(ECampType::Max)>;
// Registers the world reset once, so every test starts with nothing available.
CampFlags& Make(CampFlags& flags, const char* name);
bool IsCamp(ECampType campType);
}  // namespace buff_flags
