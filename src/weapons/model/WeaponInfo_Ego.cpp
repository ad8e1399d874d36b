/*
 * Builds ego weapons from a table row or a server record and keeps each ability slot in step with
 * its buff. Read turns a reply into a Record, a constructor copies its growth next to the table
 * row, and InitStatus fills the stat block from both plus the bonus. The constructors do not use
 * the record's ability keys: abilities enter only through SetAbility.
 */
#include "weapons/model/WeaponInfo_Ego.h"

#include "battle/Status.h"
#include "net/ReplyReader.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"

WeaponInfo_Ego::Record WeaponInfo_Ego::Read(const ReplyReader& e, bool abilityKeysMayBeAbsent) {
    Record r;
    r.weapon_key = e.Get<int32_t>("weapon_key");
    r.id = e.Get<int64_t>("id");
    r.reinforce = e.Get<int32_t>("reinforce");
    r.gold_level = e.Get<int32_t>("gold_level");
    r.soul_level = e.Get<int32_t>("soul_level");
    r.consumed_soul = e.Get<int64_t>("consumed_soul");
    r.skill_level = e.Get<int32_t>("skill_level");
    r.equip_index = e.Get<int32_t>("equip_index");
    r.is_locked = e.Get<bool>("is_locked");
    if (abilityKeysMayBeAbsent)
        r.ability_data_key = {e.Get<int32_t>("ability_data_key_1", 0),
                              e.Get<int32_t>("ability_data_key_2", 0)};
    else
        r.ability_data_key = {e.Get<int32_t>("ability_data_key_1"), e.Get<int32_t>("ability_data_key_2")};
    return r;
}

WeaponInfo_Ego::Bonus WeaponInfo_Ego::PlayerBonus() {
    GameData& game = GameData::Instance();
    auto& levels = game.pWeaponData().pDicCollectionLevel();
    // A job without an entry counts as level 0. Using find rather than operator[] keeps the lookup
    // from adding entries to the player's collection.
    auto level = [&](Table_Enums::EJobType job) {
        auto it = levels.find(job);
        return it == levels.end() ? 0 : it->second;
    };
    using Table_Enums::EJobType;
    return Bonus{level(EJobType::Knight),
                 level(EJobType::Wizard),
                 level(EJobType::Cleric),
                 level(EJobType::Tank),
                 game.pWeaponAbilityData().GetCriDmgRate(),
                 game._skin_bonus_hp_ratio};
}

// Growth stays at its defaults, so the block is built for total level 0 and reinforce 0.
WeaponInfo_Ego::WeaponInfo_Ego(const _103_ego_weapon::Values* row, int64_t serverID, ECampType campType,
                               const Bonus& bonus)
    : _tableInfo(row), _serverID(serverID), _campType(campType) {
    InitStatus(bonus);
}

WeaponInfo_Ego::WeaponInfo_Ego(const Record& record, ECampType campType, const Bonus& bonus)
    : _tableInfo(_103_ego_weapon::GetItem(record.weapon_key)) {
    // Without a row the weapon keeps its defaults, including server id 0, camp None and equip
    // index -1.
    if (!_tableInfo) return;
    _campType = campType;
    _serverID = record.id;
    _reinforce = record.reinforce;
    _levelGold = record.gold_level;
    _levelSoul = record.soul_level;
    _consumedSoul = record.consumed_soul;
    _skillLevel = record.skill_level;
    _equipIndex = record.equip_index;
    _isLocked = record.is_locked;
    // Has to come after the growth fields: InitStatus reads them, and gold level 20 with soul
    // level 5 must give a total of 25. Called earlier, it would build the block for level 0.
    InitStatus(bonus);
}

WeaponInfo_Ego::WeaponInfo_Ego(const Record& record) : WeaponInfo_Ego(record, ECampType::Player, Bonus{}) {}

// Left to the base class, the buff set would be destroyed only after _abilities, because derived
// members go first.
WeaponInfo_Ego::~WeaponInfo_Ego() {
    // Ability buffs point at this weapon; they go before its fields do.
    _buffs.reset();
}

// Runs only at construction, so a later change to growth, row or bonus does not reach the block by
// itself.
void WeaponInfo_Ego::InitStatus(const Bonus& b) {
    if (!_tableInfo) return;
    _status->Init_EgoWeapon(_tableInfo, GetTotalLevel(), _reinforce, b.level_knight, b.level_wizard,
                            b.level_cleric, b.level_tank, b.abilityCriDmgRate, b.skinRate);
}

std::string WeaponInfo_Ego::GetName() const {
    return _tableInfo ? TableManager::GetString(_tableInfo->_name) : std::string();
}

std::shared_ptr<WeaponAbilityInfo> WeaponInfo_Ego::GetAbility(int32_t slot) const {
    if (slot < 0 || slot >= kAbilitySlotCount) return nullptr;
    return _abilities[static_cast<size_t>(slot)];
}

void WeaponInfo_Ego::SetAbility(int32_t slot, std::shared_ptr<WeaponAbilityInfo> ability) {
    if (slot < 0 || slot >= kAbilitySlotCount) return;
    _abilities[static_cast<size_t>(slot)] = std::move(ability);
    // The buff set receives a plain pointer, while the shared_ptr in the slot keeps the ability
    // alive. An emptied slot passes null.
    _buffs->SetAbilityBuff(slot, _abilities[static_cast<size_t>(slot)].get());
}
