#pragma once
// The stat block of a fighter, of an owned weapon and of an equip slot: base values from
// the tables, the rates that options and buffs add, and the computed values the battle
// reads (worked out at every read, never written back).
#include <cstdint>

#include "tables/Table_Enums.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_104_enemy.h"

struct StatTally {
    // Writes of any counted stat of any block so far; it also moves on when a block is
    // made or copied and when a fighter is given another block.
    static inline uint64_t writes = 0;
};

// A stat of a block: every write counts in the one tally, so that what is kept from the
// stats (the lane's weakest-ally order) knows when to work it out again. Reads are plain
// reads of the value.
template <class T>
class CountedStat {
public:
    CountedStat(T value = T{}) : _value(value) { ++StatTally::writes; }  // NOLINT: stands in for a T
    CountedStat(const CountedStat& other) : _value(other._value) { ++StatTally::writes; }
    CountedStat& operator=(const CountedStat& other) { return *this = other._value; }
    CountedStat& operator=(T value) {
        _value = value;
        ++StatTally::writes;
        return *this;
    }
    operator T() const { return _value; }  // NOLINT: stands in for a T
    T value() const { return _value; }
    // As the built-in forms: the sum in the wider type, then back to T.
    template <class U>
    CountedStat& operator+=(U d) {
        return *this = static_cast<T>(_value + d);
    }
    template <class U>
    CountedStat& operator-=(U d) {
        return *this = static_cast<T>(_value - d);
    }
    template <class U>
    CountedStat& operator*=(U d) {
        return *this = static_cast<T>(_value * d);
    }
    template <class U>
    CountedStat& operator/=(U d) {
        return *this = static_cast<T>(_value / d);
    }
    CountedStat& operator++() { return *this = _value + 1; }
    CountedStat& operator--() { return *this = _value - 1; }
    T operator++(int) {
        const T before = _value;
        *this = _value + 1;
        return before;
    }
    T operator--(int) {
        const T before = _value;
        *this = _value - 1;
        return before;
    }

private:
    T _value;
};

using StatFloat = CountedStat<float>;

// clang-format off
#define STATUS_FLOAT_FIELDS(X) \
    X(_hpRate, pHpRate) \
    X(_hpAccountRate, pHpAccountRate) \
    X(_hpPenaltyRate, pHpPenaltyRate) \
    X(_collectionStat_HpRate, pCollectionStat_HpRate) \
    X(_skinHpRate, pSkinAttRate) \
    X(_hpRegen, pHpRegen) \
    X(_mpRegen, pMpRegen) \
    X(_mpReginRate, pMpRegenRate) \
    X(_moveAnimDefault, pMoveAnimDefault) \
    X(_skillAnimSpeedRate, pSkillAnimSpeedRate) \
    X(_moveSpeed, pMoveSpeed) \
    X(_moveSpeedRate, pMoveSpeedRate) \
    X(_mpRate, pMpRate) \
    X(_attRate, pAttRate) \
    X(_attReduceRate, pAttReduceRate) \
    X(_attAccountRate, pAttAccountRate) \
    X(_attPenaltyRate, pAttPenaltyRate) \
    X(_defRate, pDefRate) \
    X(_defAccountRate, pDefAccountRate) \
    X(_attRange, pAttRange) \
    X(_attRangeRate, pAttRangeRate) \
    X(_attSpeed, pAttSpeed) \
    X(_attSpeedRate, pAttSpeedRate) \
    X(_attSpeedReduceRate, pAttSpeedReduceRate) \
    X(_criChance, pCriChance) \
    X(_criDmgRate, pCriDmgRate) \
    X(_criResistant, pCriResistant) \
    X(_damagedRate, pDamagedRate) \
    X(_skillRangeRate, pSkillRangeRate) \
    X(_pieRate, pPieRate) \
    X(_dmgRate, pDmgRate) \
    X(_skillDmgRate, pSkillDmgRate) \
    X(_norDmgRate, pNorDmgRate) \
    X(_bossDmgRate, pBossDmgRate) \
    X(_dmgResistant, pDmgResistant) \
    X(_coolTimeReduceRate, pCoolTimeReduceRate) \
    X(_bonusTargetChance, pBonusTargetChance) \
    X(_bonusTargetCoolTime, pBonusTargetCoolTime) \
    X(_bonusHitChance, pBonusHitChance) \
    X(_bonusHitCoolTime, pBonusHitCoolTime) \
    X(_hardAttRate, pHardAttRate) \
    X(_hardAttChance, pHardAttChance) \
    X(_hardAttCoolTime, pHardAttCoolTime) \
    X(_accountLvDmgRate, pAccountLvDmgRate) \
    X(_teamAttPowerDmgRate, pTeamAttPowerDmgRate) \
    X(_goldGetRate, pGoldGetRate) \
    X(_soulGetRate, pSoulGetRate) \
    X(_soulBonusRate, pSoulBonusRate) \
    X(_goldLvUpReduceRate, pGoldLvUpReduceRate) \
    X(_collectionStat_AttRate, pCollectionStat_AttRate) \
    X(_collectionStat_DmgRate, pCollectionStat_DmgRate) \
    X(_collectionStat_DefRate, pCollectionStat_DefRate) \
    X(_abilityCriDmgRate, pAbilityCriDmgRate)
// clang-format on

class Status {
public:
    // The caps and collection rows every block reads, taken from the tables on first use.
    struct Statics {
        float _reinforceRate_One_Ego_1 = 0;
        float _reinforceRate_One_Ego_2 = 0;
        float _reinforceRate_One_Super_1 = 0;
        float _reinforceRate_One_Super_2 = 0;
        float _attReduceRateMax = 0;
        float _attSpeedMin = 0;
        float _attSpeedMax = 0;
        float _coolTimeReduceRateMax = 0;
        float _criChanceMax = 0;
        float _criResistantMax = 0;
        float _pieRateMax = 0;
        float _dmgResistantMax = 0;
        struct Book {
            float _option = 0;
            float _option_ratio = 0;
        };
        Book _book_Knight, _book_Wizard, _book_Cleric, _book_Tank;
    };
    static const Statics& GetStatics();

    Status();
    Status(const Status& source) = default;
    Status& operator=(const Status& source) = default;
    virtual ~Status() = default;

    void Init();
    void Init_NorWeapon(const _102_normal_weapon::Values* row);
    void Init_EgoWeapon(const _103_ego_weapon::Values* row, int32_t level, int32_t reinforce,
                        int32_t level_knight, int32_t level_Wizard, int32_t level_Cleric, int32_t level_Tank,
                        float abilityCriDmgRate, float skinHpRate);
    void Init_Monster(const _104_enemy::Values* row, int64_t level);
    void SetReinforce(Table_Enums::EWeaponType weaponType, int32_t reinforce);
    // Rebases the level parts of max HP, attack and defence from one total level to another.
    void OnChangedWeaponLevel(const _103_ego_weapon::Values* row, int32_t newLevel, int32_t beforeLevel);
    // The weapon form: any weapon with its row and its total level.
    template <class TWeapon>
    void OnChangedWeaponLevel(const TWeapon& weaponEgo, int32_t beforeLevel) {
        OnChangedWeaponLevel(weaponEgo.pTableInfo(), weaponEgo.GetTotalLevel(), beforeLevel);
    }

#define STATUS_FLOAT_ACCESSOR(field, prop) \
    float prop() const {                   \
        return field;                      \
    }                                      \
    void prop(float value) {               \
        field = value;                     \
    }
    STATUS_FLOAT_FIELDS(STATUS_FLOAT_ACCESSOR)
#undef STATUS_FLOAT_ACCESSOR
    int64_t pMp() const {
        return _mp;
    }
    void pMp(int64_t v) {
        _mp = v;
    }
    int64_t pMpMax() const {
        return _mpMax;
    }
    void pMpMax(int64_t v) {
        _mpMax = v;
    }
    int64_t pAddMp() const {
        return _mpAdd;
    }
    void pAddMp(int64_t v) {
        _mpAdd = v;
    }
    int32_t pBonusTargetCount() const {
        return _bonusTargetCount;
    }
    void pBonusTargetCount(int32_t v) {
        _bonusTargetCount = v;
    }
    int32_t pBonusHitCount() const {
        return _bonusHitCount;
    }
    void pBonusHitCount(int32_t v) {
        _bonusHitCount = v;
    }

    int64_t pHpMax_Cal() const;
    float pHpPercent() const;
    bool pIsHpMax() const {
        return _hp == pHpMax_Cal();
    }
    int64_t pMpMax_Cal() const;
    float pMpRegen_Cal() const {
        return _mpRegen * (_mpReginRate + 1.0f);
    }
    float pMpPercent() const;
    bool pIsMpMax() const {
        return _mp == pMpMax_Cal();
    }
    int64_t pAtt_Cal() const;
    int64_t pDef_Cal() const;
    float pMoveSpeed_Cal() const {
        return _moveSpeed * (_moveSpeedRate + 1.0f);
    }
    float pAttRange_Cal() const {
        return _attRange * (_attRangeRate + 1.0f);
    }
    float pAttSpeed_Cal() const;
    float pAttSpeed_CoolTime() const;
    float pCriChance_Cal() const;
    float pCriDmgRate_Cal() const {
        return _criDmgRate + _abilityCriDmgRate;
    }
    float pCriResistant_Cal() const;
    float pPieRate_Cal() const;
    float pDmgRate_Cal() const {
        return _dmgRate + _collectionStat_DmgRate;
    }
    float pDmgResistant_Cal() const;
    float pCoolTimeReduceRate_Cal() const;
    virtual float pSkillAnimSpeed_Cal() const;

    // The HP and what its maximum and share are worked out from come first, together: the
    // bars and the regeneration read them for every fighter in every frame.
    CountedStat<double> _reinforceRate = 0;
    CountedStat<int64_t> _hp = 0;
    CountedStat<int64_t> _hpAdd = 0;
    CountedStat<int64_t> _hpMax = 0;
#define STATUS_FLOAT_MEMBER(field, prop) StatFloat field = 0;
    STATUS_FLOAT_FIELDS(STATUS_FLOAT_MEMBER)
#undef STATUS_FLOAT_MEMBER
    int64_t _mp = 0;
    int64_t _mpMax = 0;
    int64_t _mpAdd = 0;
    int64_t _att = 0;
    int64_t _def = 0;
    int32_t _bonusTargetCount = 0;
    int32_t _bonusHitCount = 0;

private:
    // The base raised by the reinforce bonus.
    int64_t Reinforced(int64_t base) const;
};
