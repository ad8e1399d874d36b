#pragma once
// The merge board's weapons. Until the board exists, a new weapon is only
// announced and the party has no attack power. The equip slots have no stat blocks
// yet either, so the rates the equipped weapons add are all 0 until the slots come.
#include <cstdint>
#include <memory>

class WeaponInfo;

class WeaponManager {
public:
    WeaponManager() = delete;
    // Once at game initialization: caches the player's data objects and the rule constants.
    static void Initialize();
    static bool pIsInitialized();

    // One normal weapon of the key, announced with Msg.OnWeaponCreate; returns it.
    static std::shared_ptr<WeaponInfo> CreateNormal(int32_t weaponKey, bool isGenerate, bool isSkipStep,
                                                    bool isBonus);
    // The party's attack power over the equip slots: 0 while no slot holds a weapon.
    static int64_t GetTeamAttPower();

    // Rates (1.0 = 100 %) that the equipped weapons add to gold gain, soul gain, the
    // soul bonus and the gold level-up cost reduction.
    static float GetEquipGoldGetRate();
    static float GetEquipSoulGetRate();
    static float GetEquipSoulBonusRate();
    static float GetGoldLvUpReduceRate();
};
