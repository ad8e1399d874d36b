#pragma once
// The weapon abilities' rules. Until the ability feature is built this is a stand-in: the
// game initialization calls Initialize, and every fight start hands the equipped weapons'
// ability buffs to their heroes.
#include <cstdint>

class WeaponInfo_Ego;

class WeaponAbilityManager {
public:
    WeaponAbilityManager() = delete;
    // Once at game initialization: caches the player's data objects.
    static void Initialize();
    static bool pIsInitialized();
    // At every fight start, after the once-per-fight flags are re-armed: first the
    // abilities of the other player in the fight (the infinity partner, the league
    // opponent or the knockout competitor), then those of the player's six equip slots. Each gives a fresh
    // buff.
    static void Apply_Abuff_OnStageStart();
    // Whether the weapon's ability slot 0 or 1 is closed: both on an Ego weapon; on a
    // SuperEgo weapon slot 1 until reinforce 20. Any other weapon or slot is closed.
    static bool IsLock(const WeaponInfo_Ego* ego, int32_t abilitySlot);
};
