#pragma once
#include <array>
#include <cstdint>

#include "tables/_103_ego_weapon.h"
#include "weapons/model/WeaponInfo.h"

// An ego or super-ego weapon as the server records it. The stat block, buffs and
// ability records come with the weapon stats; the ability slots hold the keys.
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

    WeaponInfo_Ego() = default;
    // A null row when the table lacks the key; callers drop such a weapon.
    explicit WeaponInfo_Ego(const Record& record)
        : _tableInfo(_103_ego_weapon::GetItem(record.weapon_key)),
          _serverID(record.id),
          _reinforce(record.reinforce),
          _levelGold(record.gold_level),
          _levelSoul(record.soul_level),
          _consumedSoul(record.consumed_soul),
          _skillLevel(record.skill_level),
          _isLocked(record.is_locked) {
        _equipIndex = record.equip_index;
    }

    const _103_ego_weapon::Values* pTableInfo() const { return _tableInfo; }
    int32_t GetKey() const override { return _tableInfo ? _tableInfo->_key : 0; }
    int32_t GetIndex() const override { return _tableInfo ? _tableInfo->_index - 1 : 0; }
    int64_t pServerID() const { return _serverID; }
    int32_t pReinforce() const { return _reinforce; }
    int32_t pLevelGold() const { return _levelGold; }
    int32_t pLevelSoul() const { return _levelSoul; }
    int64_t pConsumedSoul() const { return _consumedSoul; }
    int32_t pSkillLevel() const { return _skillLevel; }
    bool pIsLocked() const { return _isLocked; }
    // The ability key of slot 0 or 1; 0 for an empty slot.
    int32_t GetAbility(int32_t slot) const { return _abilities.at(static_cast<size_t>(slot)); }
    void SetAbility(int32_t slot, int32_t abilityKey) {
        _abilities.at(static_cast<size_t>(slot)) = abilityKey;
    }

private:
    const _103_ego_weapon::Values* _tableInfo = nullptr;
    int64_t _serverID = 0;
    int32_t _reinforce = 0;
    int32_t _levelGold = 0;
    int32_t _levelSoul = 0;
    int64_t _consumedSoul = 0;
    int32_t _skillLevel = 0;
    bool _isLocked = false;
    std::array<int32_t, kAbilitySlotCount> _abilities{};
};
