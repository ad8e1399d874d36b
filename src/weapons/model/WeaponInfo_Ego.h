#pragma once
// An ego or super-ego weapon: its row plus its own growth, the server's id and two
// ability slots. Growth setters only store; whoever changes them rebuilds the blocks.
#include <array>
#include <cstdint>
#include <memory>

#include "battle/ECampType.h"
#include "tables/_103_ego_weapon.h"
#include "weapons/model/WeaponInfo.h"

class ReplyReader;
class WeaponAbilityInfo;

class WeaponInfo_Ego : public WeaponInfo {
public:
    static constexpr int32_t kAbilitySlotCount = 2;

    // The server's record of one ego weapon (the keys of "ego_weapons" -> "array").
    struct Record {
        int32_t weapon_key = 0;
        int64_t id = 0;
        int32_t reinforce = 0;
        int32_t gold_level = 0;
        int32_t soul_level = 0;
        int64_t consumed_soul = 0;
        int32_t skill_level = 0;
        int32_t equip_index = -1;
        bool is_locked = false;
        std::array<int32_t, kAbilitySlotCount> ability_data_key{};
    };
    // Reads one record strictly; throws the reply error naming the key at fault. Another
    // player's record may leave out the two ability keys (none).
    static Record Read(const ReplyReader& record, bool abilityKeysMayBeAbsent = false);

    // The values every new block is built with besides the row and the growth.
    struct Bonus {
        int32_t level_knight = 0, level_wizard = 0, level_cleric = 0, level_tank = 0;
        float abilityCriDmgRate = 0;
        float skinRate = 0;
    };
    // The collection levels, ability rate and skin rate the player's weapons get now.
    static Bonus PlayerBonus();

    // A new weapon of the row with no growth. A null row leaves the block untouched.
    // A display weapon without a row, until one is set.
    WeaponInfo_Ego() = default;
    WeaponInfo_Ego(const _103_ego_weapon::Values* row, int64_t serverID, ECampType campType,
                   const Bonus& bonus);
    // From a server record; a key without a row leaves a null row and reads nothing else.
    WeaponInfo_Ego(const Record& record, ECampType campType, const Bonus& bonus);
    // A player's weapon of the record with no collection, ability or skin bonus.
    explicit WeaponInfo_Ego(const Record& record);
    ~WeaponInfo_Ego() override;

    const _103_ego_weapon::Values* pTableInfo() const { return _tableInfo; }
    void pTableInfo(const _103_ego_weapon::Values* row) { _tableInfo = row; }
    int32_t GetKey() const override { return _tableInfo ? _tableInfo->_key : 0; }
    int32_t GetIndex() const override { return _tableInfo ? _tableInfo->_index - 1 : 0; }
    Table_Enums::EWeaponType GetWeaponType() const override {
        return _tableInfo ? _tableInfo->_categori : Table_Enums::EWeaponType::None;
    }
    Table_Enums::EJobType GetJobType() const override {
        return _tableInfo ? _tableInfo->_job : Table_Enums::EJobType::None;
    }
    bool GetIsHonor() const override { return _tableInfo && _tableInfo->_is_honor == 1; }
    int32_t GetGroup() const override { return _tableInfo ? _tableInfo->_group : 0; }
    std::string GetName() const override;
    int32_t GetStarGrade() const override { return _tableInfo ? _tableInfo->_star_grade : 0; }
    float GetBody() const override { return _tableInfo ? _tableInfo->_body : 0; }
    std::string GetDieSound() const override {
        return _tableInfo ? std::string(_tableInfo->_die_sound) : std::string();
    }
    int32_t GetTotalLevel() const override { return _levelGold + _levelSoul; }
    int32_t GetAttSkillKey() const override { return _tableInfo ? _tableInfo->_att_skill : 0; }

    int64_t GetServerID() const { return _serverID; }
    ECampType GetCampType() const { return _campType; }
    int32_t GetReinforce() const { return _reinforce; }
    void SetReinforce(int32_t v) { _reinforce = v; }
    int32_t GetLevelGold() const { return _levelGold; }
    void SetLevelGold(int32_t v) { _levelGold = v; }
    int32_t GetLevelSoul() const { return _levelSoul; }
    void SetLevelSoul(int32_t v) { _levelSoul = v; }
    int64_t GetConsumedSoul() const { return _consumedSoul; }
    void SetConsumedSoul(int64_t v) { _consumedSoul = v; }
    int32_t GetSkillLevel() const { return _skillLevel; }
    void SetSkillLevel(int32_t v) { _skillLevel = v; }
    bool pIsLocked() const { return _isLocked; }
    void pIsLocked(bool v) { _isLocked = v; }

    using Abilities = std::array<std::shared_ptr<WeaponAbilityInfo>, kAbilitySlotCount>;
    const Abilities& GetAbilities() const { return _abilities; }
    // Slot 0 or 1; none for any other slot.
    std::shared_ptr<WeaponAbilityInfo> GetAbility(int32_t slot) const;
    // Slot 0 or 1 (none empties it) and its ability buff rebuilt; other slots ignored.
    void SetAbility(int32_t slot, std::shared_ptr<WeaponAbilityInfo> ability);

private:
    void InitStatus(const Bonus& bonus);

    const _103_ego_weapon::Values* _tableInfo = nullptr;
    int64_t _serverID = 0;
    ECampType _campType = ECampType::None;
    int32_t _reinforce = 0;
    int32_t _levelGold = 0;
    int32_t _levelSoul = 0;
    int64_t _consumedSoul = 0;
    int32_t _skillLevel = 0;
    bool _isLocked = false;
    Abilities _abilities{};
};
