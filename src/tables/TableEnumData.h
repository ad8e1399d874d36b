#pragma once
// The normal weapon row keys by weapon grade, and the identity map over them.
#include <cstdint>

#include "core/EnumDictionary.h"
#include "core/GenericSingleton.h"

enum class EWeaponKey : int32_t {
    Normal_01 = 102001,
    Normal_02 = 102002,
    Normal_03 = 102003,
    Normal_04 = 102004,
    Normal_05 = 102005,
    Normal_06 = 102006,
    Normal_07 = 102007,
    Normal_08 = 102008,
    Normal_09 = 102009,
    Normal_10 = 102010,
    Normal_10_SHINE = 102011,
    Normal_10_GOD = 102012,
};

class TableEnumData : public GenericSingleton<TableEnumData> {
public:
    Tarnwick::EnumDictionary<EWeaponKey, int32_t> _dicWeaponKey;

    // Maps every member to its own number; once per run (a second call is refused
    // with an error line and changes nothing).
    static void Init();
    // The member's number (102001 for Normal_01). A number that is no member logs
    // an error and gives 0, which names no row.
    static int32_t GetWeaponKey(EWeaponKey key);
};
