#pragma once
// The weapon rules that every screen, the battle and the other features ask: keys and
// kinds, counts, the equipped rates and the party's power, the stats refresh with the
// passives and the collection bonus, the board's order and sorted layout, hero colours,
// the collection reward test, and the skill and passive texts. It holds no weapons.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "tables/Table_Enums.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"
#include "tables/_111_passive_skill.h"
#include "weapons/model/WeaponInfo_Ego.h"

class Status;
class WeaponInfo;

class WeaponManager {
public:
    WeaponManager() = delete;
    // Once at game initialization: caches the player's data objects and the rule constants.
    static void Initialize();
    static bool pIsInitialized();
    // The constants read again after the login's global-value overrides.
    static void RefreshGlobalValues();

    // Keys and kinds.
    static int32_t GetNorWeaponKey(int32_t normalIndex);
    static int32_t GetNorWeaponIndex(int32_t weaponKey);
    static Table_Enums::EWeaponType GetWeaponType(int32_t weaponKey);
    static Table_Enums::EJobType GetJobType(int32_t weaponKey);

    // One normal weapon of the key on the board, announced with Msg.OnWeaponCreate;
    // none for a key without a row.
    static std::shared_ptr<WeaponInfo> CreateNormal(int32_t weaponKey, bool isGenerate, bool isSkipStep,
                                                    bool isBonus);
    static std::shared_ptr<WeaponInfo> CreateNormal(const _102_normal_weapon::Values* tableInfo,
                                                    bool isGenerate, bool isSkipStep, bool isBonus);

    // One ego weapon of the key with its server id; a ghost-slot key makes none.
    static std::shared_ptr<WeaponInfo> CreateEgo(int32_t weaponKey, int64_t serverID);
    // Makes one normal weapon from the stock at a rolled level; none on a full board or no stock.
    static std::shared_ptr<WeaponInfo> GenerateNormal();

    // Merging two equal normal weapons of the board.
    static int64_t GetMergeQuartz(int32_t norWeaponIndex);
    struct MergeResult {
        std::shared_ptr<WeaponInfo> outWeapon;
        bool isDoubleUp = false;
    };
    // Index 0..7, decided here.
    static MergeResult MergeNormal(const std::shared_ptr<WeaponInfo>& material_1,
                                   const std::shared_ptr<WeaponInfo>& material_2);
    // Index 8, decided by the server; none on failure.
    static void MergeLastNor(const std::shared_ptr<WeaponInfo>& material_1,
                             const std::shared_ptr<WeaponInfo>& material_2,
                             std::function<void(std::shared_ptr<WeaponInfo> result)> onResult);
    // Index 9..11 into an ego weapon the server chooses; none, false, 0 on failure.
    static void MergeEgo(
        const std::shared_ptr<WeaponInfo>& material_1, const std::shared_ptr<WeaponInfo>& material_2,
        std::function<void(std::shared_ptr<WeaponInfo> result, bool isFirstObtain, int32_t godstone)>
            onResult);

    // Equip slots. Each asks the server first and changes nothing when it refuses.
    static void Equip(int32_t index, const std::shared_ptr<WeaponInfo>& weapon,
                      std::function<void(bool)> onResult);
    // pos: where on the board the weapon is put down.
    static void Unequip(int32_t index, engine::Vec2 pos, std::function<void(bool)> onResult);
    static void EquipSwap(int32_t index_1, int32_t index_2, std::function<void(bool)> onResult);
    // Applies a slot purchase the server has confirmed.
    static bool ActivateSlot(int32_t index);

    // Gold and soul levels, paid on the client and reported through the sync deltas.
    static int64_t GetGoldLevelUpNeedGold(const WeaponInfo* weapon, int32_t addLevel);
    static int64_t GetSoulLevelUpNeedSoul(const WeaponInfo* weapon, int32_t addLevel);
    // buffs: the passives the call unlocked; none when it returns false.
    static bool DoWeaponLevelUp_Gold(WeaponInfo* weapon, int32_t addLevel,
                                     std::optional<std::vector<const _111_passive_skill::Values*>>& buffs,
                                     bool isShowMsg);
    static bool DoWeaponLevelUp_Soul(WeaponInfo* weapon, int32_t addLevel,
                                     std::optional<std::vector<const _111_passive_skill::Values*>>& buffs);

    // Soul recall: the soul levels' soul back for gems, once the server agreed. Every
    // refusal and failure calls back false; `onResult` may be empty.
    static int32_t GetRecallSoulNeedGem(const WeaponInfo* weapon);
    static void RecallSoul(const std::shared_ptr<WeaponInfo>& weapon, std::function<void(bool)> onResult);
    // Reinforce (awaken for a super-ego weapon): the price of the one step from `reinforce`.
    static int64_t GetReinforceNeedWeaponStone(Table_Enums::EWeaponType weaponType, int32_t reinforce);
    static int64_t GetReinforceNeedObsidian(Table_Enums::EWeaponType weaponType, int32_t reinforce);
    // Materials: distinct unlocked board weapons of the player's of the type the rule needs.
    static void DoReinforce(const std::shared_ptr<WeaponInfo_Ego>& weapon,
                            const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials,
                            std::function<void(bool)> onResult);
    // Reinforce transfer of the whole level onto a lower weapon of the same type; `target`
    // may be none (no target chosen yet).
    static void GetReinforceTransitionNeedAsset(const WeaponInfo_Ego* source, const WeaponInfo_Ego* target,
                                                int64_t& needGem, int64_t& needObsidian,
                                                int64_t& weaponStone_1, int64_t& weaponStone_2);
    static void DoReinforceTransition(const std::shared_ptr<WeaponInfo_Ego>& weapon,
                                      const std::shared_ptr<WeaponInfo_Ego>& target,
                                      std::function<void(bool)> onResult);
    // Evolution of two ego weapons of one key at reinforce 20 into the server's new weapon,
    // which takes the first one's place (its board spot, or its slot through Equip); none
    // on every refusal and failure.
    static void DoEvolution(const std::shared_ptr<WeaponInfo_Ego>& material_1,
                            const std::shared_ptr<WeaponInfo_Ego>& material_2,
                            std::function<void(std::shared_ptr<WeaponInfo_Ego>)> onResult);
    // Skill reinforce: the obsidian of the step from skill level `reinforce`.
    static int64_t GetSkillReinforceNeedObsidian(int32_t reinforce);
    // Materials: distinct unlocked board ego weapons of the player's of the weapon's group.
    static void DoSkillReinforce(const std::shared_ptr<WeaponInfo_Ego>& weapon,
                                 const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials,
                                 std::function<void(bool)> onResult);
    // Whether the server may take these weapons: each once, the player's, on the board,
    // unlocked, with a server id, and never `except`. The server deletes what it is sent.
    static bool AreUnlockedBoardWeapons(const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                                        const WeaponInfo* except = nullptr);
    // The weapon of slot `index` leaves it for good: every equipped weapon's buffs hear of
    // it while it still sits there, then the slot is emptied, its relic and skin options
    // let go and its hero despawns. The weapon itself is left where the caller puts it.
    static void ReleaseSlot(int32_t index);
    // The player's own hold on the weapon, on the board or in a slot; none for anything else
    // (a display weapon, another player's snapshot).
    static std::shared_ptr<WeaponInfo> GetPlayersWeapon(const WeaponInfo* weapon);

    // Counts and levels.
    static int32_t GetNorWeaponCount();
    static int32_t GetEquipCount();
    static int32_t GetEgoCount();
    static bool IsNoWeapon();
    static int32_t GetMaxLevel();
    static int32_t GetHighestSoulLevel();
    static int32_t GetTeamSoulLevel();

    // Rates (1.0 = 100 %) that the equipped slots add; they allocate nothing.
    static float GetEquipGoldGetRate();
    static float GetEquipSoulGetRate();
    static float GetEquipSoulBonusRate();
    static float GetGoldLvUpReduceRate();
    // The party's power over the equip slots.
    static int64_t GetTeamAttPower();
    // One stat block's power: att, def and hp by their factors, truncated toward zero.
    static int64_t GetAttPower(const Status& status);
    // An ego weapon's stat block from its row, its reinforce and its soul level (and gold
    // level when asked) with those bonuses: the player's blocks and other players'
    // snapshots are built by this one rule. A weapon without a row leaves it untouched.
    static void InitEgoBlock(Status& status, const WeaponInfo_Ego& ego, bool isContainGoldLevel,
                             const WeaponInfo_Ego::Bonus& bonus);

    // Stats.
    static void RefreshAll(bool isContainGoldLevel);
    // The passives of an ego weapon unlocked at levels from..to; none for other weapons.
    static std::optional<std::vector<const _111_passive_skill::Values*>> AddPassiveBuffs(WeaponInfo* weapon,
                                                                                         int32_t levelFrom,
                                                                                         int32_t levelTo,
                                                                                         bool apply);
    static void AddPassiveBuffs(WeaponInfo* weapon, bool apply = true);
    static void ResetCollectionStat();
    static void ApplyCollectionStat(Table_Enums::EJobType job, int32_t levelBefore, int32_t levelAfter);
    static void ApplySkinAttRateStat();
    // The collection bonus rate of one job at a level.
    static float GetCollectionBonus(Table_Enums::EJobType job, int32_t level);

    // Board order and colours.
    static void SortWeapons();
    static void SortWeaponPositions();
    static int32_t GetRandomHeroColor(Table_Enums::EJobType job);

    // Collection reward.
    static bool IsAbleToTakeRewardCollectionItem(Table_Enums::EJobType job);
    static bool IsAbleToTakeRewardCollectionItem();
    // The job's `_131_book` key (Knight 2, Wizard 3, Cleric 4, Tank 1); 0 for other jobs.
    static int32_t GetBookKey(Table_Enums::EJobType job);

    // Skill and passive texts (one shared builder: copy the result before the next call).
    static std::string GetActiveDesc(const WeaponInfo* weapon, const _106_skill::Values* skill,
                                     const _107_skill_level::Values* level);
    static std::string GetPassiveDesc(const _111_passive_skill::Values* passive);
    static bool IsActivePassive(const WeaponInfo* weapon, bool gold, bool soul, int32_t k);
    static int32_t GetPassiveActiveLevel(int32_t k);

    // The 20 passive unlock levels.
    static const std::vector<int32_t>& pLevelCondition();
    static std::array<int64_t, 4> pGoldLevelUpValues();
    static int32_t& pRequestOvercount();
};
