#pragma once
// The weapon abilities' rules: slot locks, exp and price lookups, the account-wide
// crit-damage bonus, the description text, adding, drawing, levelling, equipping and
// unequipping abilities, and the fight-start hand-out of the ability buffs. The server
// decides every draw and change; the client checks the price, asks, and applies what was
// confirmed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class WeaponInfo_Ego;
class WeaponAbilityInfo;

class WeaponAbilityManager {
public:
    using Ability = std::shared_ptr<WeaponAbilityInfo>;
    using Done = std::function<void(bool ok)>;
    // Global values: draw prices in infinity stones / marbles, the maximum level.
    static constexpr int32_t kPriceNormal = 1011015;
    static constexpr int32_t kPriceMagic = 1011016;
    static constexpr int32_t kLevelMax = 1011051;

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

    // 1: in a slot of `ego`; 0: in a slot of another owned ego weapon; -1: nowhere.
    static int32_t GetEquipState(const WeaponAbilityInfo* ability, const WeaponInfo_Ego* ego);
    // The owned ego weapon and slot holding the ability (by key): the equipped ones in
    // slot order, then the board's; none and 0 when no weapon holds it.
    static void GetEquipInfo(const WeaponAbilityInfo* ability, std::shared_ptr<WeaponInfo_Ego>& ego,
                             int32_t& abilitySlot);

    // The level's need and price for the grade; -1 without a level row or for another grade.
    static int32_t GetExpMax(int32_t grade, int32_t level);
    static int32_t GetExpMax(const WeaponAbilityInfo& ability);
    static int32_t GetNeedObsidianForLevelUp(int32_t grade, int32_t level);
    static int32_t GetNeedObsidianForLevelUp(const WeaponAbilityInfo& ability);

    // The crit-damage bonus of the owned records, the same for every weapon.
    static float GetCriDmgRate();
    static float GetCriDmgRate(const std::vector<Ability>& abilities);
    // Caches the bonus and writes it into the equip slots, their weapons and the board's.
    static void ApplyCriDmgRateStat();

    // The description template with each "#p<i>" filled by the level's value.
    static std::string GetDesc(const WeaponAbilityInfo* ability);

    // Owns the ability (a new one at `level`) and adds the exp; none for an unknown key.
    static Ability AddAbility(int32_t key, int32_t level, int32_t addExp, bool& isNew);
    // 0: normal draw with infinity stones; 1: magic draw with marbles; others do nothing.
    static void DoGacha(int32_t gachaType);
    static void DoLevelUp(const Ability& ability, Done callback);
    static void Equip(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot, const Ability& ability,
                      Done callback);
    static void Unequip(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot,
                        bool isSendObserverMsg, Done callback);
};
