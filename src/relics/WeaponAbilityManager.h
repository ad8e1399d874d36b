#pragma once
// The weapon abilities' rules. Until the ability feature is built this is a stand-in:
// the game initialization calls Initialize and nothing more exists.
class WeaponAbilityManager {
public:
    WeaponAbilityManager() = delete;
    // Once at game initialization: caches the player's data objects.
    static void Initialize();
    static bool pIsInitialized();
};
