#pragma once
// The once-per-fight flags of the revival, sacrifice and bomb abilities: one use per camp
// per fight, however many heroes carry the buff. The ability buffs themselves come later;
// these classes hold only their flags until then. All false until the first fight starts.
#include <array>
#include <cstddef>

#include "battle/ECampType.h"

namespace buff_flags {
using CampFlags = std::array<bool, static_cast<std::size_t>(ECampType::Max)>;
// Registers the world reset once, so every test starts with nothing available.
CampFlags& Make(CampFlags& flags, const char* name);
bool IsCamp(ECampType campType);
}  // namespace buff_flags

template <class Tag>
class Buff_AB_RevivalFlags {
public:
    static void InitIsAbleToRevive() { Flags().fill(true); }
    static bool GetIsAbleToRevive(ECampType campType) {
        return buff_flags::IsCamp(campType) && Flags()[static_cast<std::size_t>(campType)];
    }
    static void SetIsAbleToRevive(ECampType campType, bool value) {
        if (buff_flags::IsCamp(campType)) Flags()[static_cast<std::size_t>(campType)] = value;
    }
    static buff_flags::CampFlags& Flags() {
        static buff_flags::CampFlags flags{};
        static buff_flags::CampFlags& made = buff_flags::Make(flags, Tag::kName);
        return made;
    }
};

struct Buff_AB_Revival_TankTag {
    static constexpr const char* kName = "Buff_AB_Revival_Tank";
};
struct Buff_AB_Revival_KnightTag {
    static constexpr const char* kName = "Buff_AB_Revival_Knight";
};
struct Buff_AB_Revival_MagicTag {
    static constexpr const char* kName = "Buff_AB_Revival_Magic";
};
struct Buff_AB_Revival_PriestTag {
    static constexpr const char* kName = "Buff_AB_Revival_Priest";
};
class Buff_AB_Revival_Tank : public Buff_AB_RevivalFlags<Buff_AB_Revival_TankTag> {};
class Buff_AB_Revival_Knight : public Buff_AB_RevivalFlags<Buff_AB_Revival_KnightTag> {};
class Buff_AB_Revival_Magic : public Buff_AB_RevivalFlags<Buff_AB_Revival_MagicTag> {};
class Buff_AB_Revival_Priest : public Buff_AB_RevivalFlags<Buff_AB_Revival_PriestTag> {};

class Buff_AB_Sacrifice {
public:
    static void InitIsAbleToSacrifice() { _isAbleToSacrifice().fill(true); }
    // Read and cleared by the sacrifice's own death handling.
    static buff_flags::CampFlags& _isAbleToSacrifice();
};

class Buff_AB_Bomb {
public:
    static void InitIsAbleToBomb() { _isAbleToBomb().fill(true); }
    static buff_flags::CampFlags& _isAbleToBomb();
};
