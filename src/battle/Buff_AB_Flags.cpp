/*
 * Clears the per-camp flags on a world reset and names the three camps that may use them.
 */
#include "battle/Buff_AB_Flags.h"

#include "engine/base/World.h"

namespace buff_flags {

CampFlags& Make(CampFlags& flags, const char* name) {
    // The reset keeps a reference, so flags must outlive it.
    engine::world::RegisterReset(name, [&flags] { flags.fill(false); });
    return flags;
}

bool IsCamp(ECampType campType) {
    return campType == ECampType::Player || campType == ECampType::InfinityPartner ||
           campType == ECampType::PVPEnemy;
}

}  // namespace buff_flags
