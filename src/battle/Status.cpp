/*
 * Fills a stat block from table rows and works out the battle values from it. The Init functions
 * clear the block and store base values; options and buffs then change the rates, and the _Cal
 * functions combine both at each read, so raw rates stay unlimited and caps apply only to results.
 * Caps, reinforce steps and collection rows come from one shared Statics, loaded on first use and
 * dropped by a world reset. Most 64-bit sums saturate, so extreme table values stop at the limits
 * instead of wrapping.
 */
#include "battle/Status.h"

#include <optional>

#include "engine/base/Num.h"
#include "engine/base/World.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "tables/_131_book.h"

namespace num = engine::num;

namespace {

constexpr auto* F = &_101_global_value::Value2;

// A missing row gives a zero Book, which makes its collection bonus 0 at any level.
Status::Statics::Book BookOf(int32_t key) {
    const auto* row = _131_book::GetItem(key);
    return row ? Status::Statics::Book{row->_option, row->_option_ratio} : Status::Statics::Book{};
}

// Holds the shared Statics and registers the reset once, on the first call. After a reset the slot
// is empty and GetStatics loads it again, so a reference from GetStatics must not be kept across
// one.
std::optional<Status::Statics>& StaticsSlot() {
    static std::optional<Status::Statics> slot;
    static const bool registered =
        (engine::world::RegisterReset("Status.Statics", [] { slot.reset(); }), true);
    (void)registered;
    return slot;
}

float AccountLevel() {
    return static_cast<float>(GameData::Instance().GetAccountLevel());
}

// A 64-bit value times a rate, in double, truncated toward zero (held at the limits).
int64_t Times(int64_t value, double rate) {
    return num::TruncToInt64(static_cast<double>(value) * rate);
}

// The level part of an ego weapon's stats: HP exact in 64 bits, attack and defence
// from float products.
int64_t EgoHpPart(const _103_ego_weapon::Values& row, int32_t level) {
    return static_cast<int64_t>(level) * static_cast<int64_t>(row._hp_ratio);
}
// The product is cut toward zero: level 7 at ratio 1.5 gives 10. Init_EgoWeapon and
// OnChangedWeaponLevel both use this, so what was added for a level can be subtracted again
// exactly.
int64_t FloatPart(int32_t level, float ratio) {
    return num::TruncToInt64(static_cast<float>(level) * ratio);
}

// Level 1 gives the plain option and each further level adds one ratio: 0.05 with ratio 0.01 is
// 0.07 at level 3. Below level 1 there is no bonus.
float Collection(const Status::Statics::Book& book, int32_t level) {
    if (level < 1) return 0.0f;
    return book._option + static_cast<float>(level - 1) * book._option_ratio;
}

// Limits from above only; negative values pass through.
float Cap(float value, float cap) {
    return value > cap ? cap : value;
}

}  // namespace

const Status::Statics& Status::GetStatics() {
    auto& slot = StaticsSlot();
    if (!slot) {
        Statics s;
        s._reinforceRate_One_Ego_1 = F(101333);
        s._reinforceRate_One_Ego_2 = F(101587);
        s._reinforceRate_One_Super_1 = F(101419);
        s._reinforceRate_One_Super_2 = F(101588);
        s._attReduceRateMax = F(101866);
        s._attSpeedMin = F(101705);
        s._attSpeedMax = F(101331);
        s._coolTimeReduceRateMax = F(101332);
        s._criChanceMax = F(101137);
        s._criResistantMax = F(101140);
        s._pieRateMax = F(101138);
        s._dmgResistantMax = F(101139);
        s._book_Knight = BookOf(2);
        s._book_Wizard = BookOf(3);
        s._book_Cleric = BookOf(4);
        s._book_Tank = BookOf(1);
        // Stored only once complete, so the slot is either empty or fully loaded.
        slot = s;
    }
    return *slot;
}

Status::Status() {
    Init();
}

void Status::Init() {
    _reinforceRate = 0;
    _hp = _hpAdd = _hpMax = _mp = _mpMax = _mpAdd = _att = _def = 0;
    _bonusTargetCount = _bonusHitCount = 0;
// Runs over the same field list that declares the members and accessors, so a stat added to that
// list is also reset here.
#define STATUS_FLOAT_RESET(field, prop) field = 0;
    STATUS_FLOAT_FIELDS(STATUS_FLOAT_RESET)
#undef STATUS_FLOAT_RESET
    _hpPenaltyRate = 1;
    // The penalty rates are factors, so 1 means no change. The zero set by the loop above would
    // bring the HP maximum down to 0.
    _attPenaltyRate = 1;
}

void Status::Init_NorWeapon(const _102_normal_weapon::Values* row) {
    Init();
    // Set before the row check, so a block without a row still animates at normal speed.
    _skillAnimSpeedRate = 1;
    if (!row) return;
    _moveSpeed = row->_move_speed;
    _hpMax = row->_hp;
    _attRange = row->_atk_range;
    _att = row->_attack;
    _def = row->_ac;
    _attSpeed = row->_attack_speed;
    _criChance = row->_critical;
    _criDmgRate = row->_critical_damage;
    _criResistant = row->_critical_res;
}

// Sets the maximum but leaves _hp at 0, as Init_NorWeapon does; filling it is left to the caller.
// The level parts go straight into the base values, which is why a later level change has to go
// through OnChangedWeaponLevel.
void Status::Init_EgoWeapon(const _103_ego_weapon::Values* row, int32_t level, int32_t reinforce,
                            int32_t level_knight, int32_t level_Wizard, int32_t level_Cleric,
                            int32_t level_Tank, float abilityCriDmgRate, float skinHpRate) {
    Init();
    _skillAnimSpeedRate = 1;
    if (!row) return;
    // Has to follow Init, which clears the reinforce rate.
    SetReinforce(row->_categori, reinforce);
    _moveSpeed = row->_move_speed;
    _hpMax = num::SaturatingAdd<int64_t>(row->_hp, EgoHpPart(*row, level));
    _mpMax = row->_mp;
    _mpRegen = row->_mp_regen;
    _mpReginRate = 0;
    _attRange = row->_atk_range;
    _att = num::SaturatingAdd<int64_t>(row->_attack, FloatPart(level, row->_attack_ratio));
    _def = num::SaturatingAdd<int64_t>(row->_ac, FloatPart(level, row->_ac_ratio));
    _attSpeed = row->_attack_speed;
    _criChance = row->_critical;
    _criDmgRate = row->_critical_damage;
    _criResistant = row->_critical_res;
    _pieRate = row->_defence_cut;
    _bossDmgRate = row->_boss_attack;
    _dmgResistant = row->_damage_res;
    const Statics& s = GetStatics();
    _collectionStat_DmgRate = Collection(s._book_Knight, level_knight);
    _collectionStat_AttRate = Collection(s._book_Wizard, level_Wizard);
    _collectionStat_HpRate = Collection(s._book_Cleric, level_Cleric);
    _collectionStat_DefRate = Collection(s._book_Tank, level_Tank);
    _abilityCriDmgRate = abilityCriDmgRate;
    _skinHpRate = skinHpRate;
}

void Status::Init_Monster(const _104_enemy::Values* row, int64_t level) {
    Init();
    if (!row) return;
    _moveSpeed = row->_move_speed;
    _skillAnimSpeedRate = 1;
    _hpMax = num::SaturatingAdd<int64_t>(row->_hp, num::SaturatingMul<int64_t>(level, row->_hp_ratio));
    // Init has cleared every bonus rate, so the base maximum is also the computed one and the
    // monster starts at full HP.
    _hp = _hpMax;
    _att = num::SaturatingAdd<int64_t>(row->_attack, Times(level, row->_attack_ratio));
    _def = num::SaturatingAdd<int64_t>(row->_ac, Times(level, row->_ac_ratio));
    _attRange = row->_atk_range;
    _attSpeed = row->_attack_speed;
    _criChance = row->_critical;
    _criDmgRate = row->_critical_damage;
    _criResistant = row->_critical_res;
}

// Steps up to 10 count at the first rate and those beyond at the second: with rates 0.05 and 0.1,
// reinforce 12 gives 10 * 0.05 + 2 * 0.1 = 0.7. Weapon types other than the two tested get 0.
void Status::SetReinforce(Table_Enums::EWeaponType weaponType, int32_t reinforce) {
    const Statics& s = GetStatics();
    float r1 = 0, r2 = 0;
    if (weaponType == Table_Enums::EWeaponType::Ego) {
        r1 = s._reinforceRate_One_Ego_1;
        r2 = s._reinforceRate_One_Ego_2;
    } else if (weaponType == Table_Enums::EWeaponType::SuperEgo) {
        r1 = s._reinforceRate_One_Super_1;
        r2 = s._reinforceRate_One_Super_2;
    }
    const float rate = reinforce <= 10 ? static_cast<float>(reinforce) * r1
                                       : static_cast<float>(reinforce - 10) * r2 + 10.0f * r1;
    _reinforceRate = static_cast<double>(rate);
}

// beforeLevel must be the level now contained in the base values, or the subtraction removes the
// wrong share.
void Status::OnChangedWeaponLevel(const _103_ego_weapon::Values* row, int32_t newLevel, int32_t beforeLevel) {
    if (!row) return;
    // Taken before the base changes, because the HP gain below is the difference between the
    // computed maxima.
    const int64_t oldMax = pHpMax_Cal();
    _hpMax = num::SaturatingSub(_hpMax.value(), EgoHpPart(*row, beforeLevel));
    _att = num::SaturatingSub(_att, FloatPart(beforeLevel, row->_attack_ratio));
    _def = num::SaturatingSub(_def, FloatPart(beforeLevel, row->_ac_ratio));
    _hpMax = num::SaturatingAdd(_hpMax.value(), EgoHpPart(*row, newLevel));
    _att = num::SaturatingAdd(_att, FloatPart(newLevel, row->_attack_ratio));
    _def = num::SaturatingAdd(_def, FloatPart(newLevel, row->_ac_ratio));
    // A level gain keeps the missing HP the same: 70 of 150 becomes 100 of 180. A level loss only
    // cuts the HP to the new maximum.
    if (newLevel > beforeLevel)
        _hp = num::SaturatingAdd(_hp.value(), num::SaturatingSub(pHpMax_Cal(), oldMax));
    const int64_t max = pHpMax_Cal();
    if (_hp > max) _hp = max;
}

// Inline: the maxima read it for every fighter in every frame.
[[gnu::always_inline]] inline int64_t Status::Reinforced(int64_t base) const {
    // The bonus is truncated on its own and then added: 1000 at rate 0.25 gives 1250.
    if (_reinforceRate > 0) base = num::SaturatingAdd(base, Times(base, _reinforceRate));
    return base;
}

// The rates are summed into one factor, the flat HP is added after it, and the penalty scales the
// whole. Base 1000 with rates 0.5 and 0.25, 50 flat and penalty 0.5 gives 1750, 1800, then 900.
int64_t Status::pHpMax_Cal() const {
    const int64_t base = Reinforced(_hpMax);
    float m = (_hpRate + 1.0f) + _collectionStat_HpRate + _skinHpRate;
    // The account level is fetched only when a rate uses it.
    if (_hpAccountRate > 0) m += _hpAccountRate * AccountLevel();
    int64_t v = num::SaturatingAdd(Times(base, m), _hpAdd.value());
    if (_hpPenaltyRate < 1) v = Times(v, _hpPenaltyRate);
    return v;
}

int64_t Status::pAtt_Cal() const {
    const int64_t base = Reinforced(_att);
    float m = (_attRate + 1.0f) + _collectionStat_AttRate;
    if (_attAccountRate > 0) m += _attAccountRate * AccountLevel();
    int64_t v = Times(base, m);
    if (_attReduceRate > 0) {
        // The reduction multiplies the finished attack instead of lowering the summed rates: 300
        // reduced by 0.25 is 225. The cap limits how much stacked debuffs can take away.
        const float r = Cap(_attReduceRate, GetStatics()._attReduceRateMax);
        v = Times(v, 1.0f - r);
    }
    // Works only above 1, so it raises the attack, while the HP penalty works only below 1.
    if (_attPenaltyRate > 1) v = Times(v, _attPenaltyRate);
    return v;
}

int64_t Status::pDef_Cal() const {
    const int64_t base = Reinforced(_def);
    float m = (_defRate + 1.0f) + _collectionStat_DefRate;
    if (_defAccountRate > 0) m += _defAccountRate * AccountLevel();
    return Times(base, m);
}

int64_t Status::pMpMax_Cal() const {
    // The flat part is added after the rate and is not scaled by it.
    return num::SaturatingAdd(Times(_mpMax, _mpRate + 1.0f), _mpAdd);
}

float Status::pHpPercent() const {
    const int64_t max = pHpMax_Cal();
    // A share where 1 is full, not a number up to 100. A maximum of 0 or less gives 0 and avoids
    // the division.
    return max <= 0 ? 0.0f : static_cast<float>(_hp) / static_cast<float>(max);
}

float Status::pMpPercent() const {
    const int64_t max = pMpMax_Cal();
    return max <= 0 ? 0.0f : static_cast<float>(_mp) / static_cast<float>(max);
}

float Status::pAttSpeed_Cal() const {
    const Statics& st = GetStatics();
    float s = _attSpeed * (_attSpeedRate + 1.0f);
    // The reduction is not capped itself; if it passes 1 and turns the speed negative, the minimum
    // below catches it.
    if (_attSpeedReduceRate > 0) s = s * (1.0f - _attSpeedReduceRate);
    if (s < st._attSpeedMin) s = st._attSpeedMin;
    if (s > st._attSpeedMax) s = st._attSpeedMax;
    return s;
}

float Status::pAttSpeed_CoolTime() const {
    const float s = pAttSpeed_Cal();
    // Seconds per attack: a speed of 2 gives 0.5. A speed of 0 or less falls back to 10 seconds.
    return s > 0 ? 1.0f / s : 10.0f;
}

float Status::pCriChance_Cal() const {
    // Only the result is capped. A chance pushed over the cap by several buffs is stored in full,
    // so each buff can later subtract its own amount correctly.
    return Cap(_criChance, GetStatics()._criChanceMax);
}
float Status::pCriResistant_Cal() const {
    return Cap(_criResistant, GetStatics()._criResistantMax);
}
float Status::pPieRate_Cal() const {
    return Cap(_pieRate, GetStatics()._pieRateMax);
}
float Status::pDmgResistant_Cal() const {
    return Cap(_dmgResistant, GetStatics()._dmgResistantMax);
}
float Status::pCoolTimeReduceRate_Cal() const {
    return Cap(_coolTimeReduceRate, GetStatics()._coolTimeReduceRateMax);
}

// Holds the speed between 0.5 and 2, so a rate left at 0 still plays at half speed.
float Status::pSkillAnimSpeed_Cal() const {
    if (_skillAnimSpeedRate < 0.5f) return 0.5f;
    if (_skillAnimSpeedRate > 2.0f) return 2.0f;
    return _skillAnimSpeedRate;
}
