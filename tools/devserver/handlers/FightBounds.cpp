/*
 * Works out the most damage a line-up could deal in a given time, and so whether a claimed damage
 * figure or win time is possible. FightTeamOf builds the account's record and hands it to
 * FightTeamOfRecord, which makes one Block per ego weapon and adds passives, relics and worn skins
 * to it. Only then are health, attack, speed and damage per second read from the blocks, since a
 * bonus added later would be missed. MostDamage and ShortestWin turn the team's total into a limit
 * widened by kFightSlack, and the two "fits" checks compare claims with it. The "fight_bounds"
 * control action shows these figures for one account.
 */
#include "FightBounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "engine/base/Num.h"

namespace devserver {

namespace {

namespace num = engine::num;

// Table and enum numbers the client's stat rule reads.
constexpr std::int64_t kWeaponTypeEgo = 2, kWeaponTypeSuperEgo = 3;
constexpr std::int64_t kJobSquire = 1, kJobKnight = 2, kJobWizard = 3, kJobCleric = 4, kJobTank = 5;
constexpr std::int64_t kTargetMe = 1, kTargetKnight = 3, kTargetWizard = 4, kTargetCleric = 5,
                       kTargetTank = 6, kTargetFrdAll = 7;
// Line-up slots run from 0 to 5, so kAllSlots, one past the last, is free to mean every weapon
// when a relic row carries it. Relic set types count from 1 to 10.
constexpr std::int32_t kSlotCount = 6, kAllSlots = 6, kSetTypeCount = 11;
constexpr std::int32_t kRelicReinforceMax = 10;
// The row used when the record lists no known weapon, so that relics and worn skins still have a
// block to act on.
constexpr std::int32_t kDefaultWeaponKey = 103007;
constexpr std::int64_t kShopFastRatio = 1;

using tables::RowWhere;

// A float cell as the client's built table holds it.
float Cell(const nlohmann::json& row, const char* column) {
    const auto it = row.find(column);
    return it != row.end() && it->is_number() ? static_cast<float>(it->get<double>()) : 0.0f;
}
std::int64_t IntCell(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}
// Gives five values whatever the cell holds: a short array is filled up with zeros, further
// entries are ignored, and an entry that is no number leaves 0 at its own index, so later
// parameters keep their places.
std::array<float, 5> Params(const nlohmann::json& row, const char* column) {
    std::array<float, 5> p{};
    const auto it = row.find(column);
    if (it == row.end() || !it->is_array()) return p;
    for (std::size_t i = 0; i < p.size() && i < it->size(); ++i)
        if ((*it)[i].is_number()) p[i] = static_cast<float>((*it)[i].get<double>());
    return p;
}

// A key without a value reads as 0. Callers that multiply by it therefore raise it to 1 first, as
// DamagePerSecond does.
float F(std::int64_t key) {
    return static_cast<float>(tables::GlobalValue2(key).value_or(0.0));
}

// A value of a record, 0 when absent or of another kind.
std::int64_t Whole(const Json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}
// Returns a shared null value when the key is absent, so callers test is_array or is_object before
// they walk it. Otherwise the reference points into `o` and lasts no longer than it does.
const Json& Member(const Json& o, const char* key) {
    static const Json none;
    const auto it = o.find(key);
    return it == o.end() ? none : *it;
}

// A value as options act: two decimals, halves to even.
float TwoDecimals(float v) {
    // 0.125 becomes 12.5, then 12, so 0.12; 0.375 becomes 37.5, then 38, so 0.38.
    return static_cast<float>(num::RoundHalfEven(static_cast<double>(v) * 100.0) / 100.0);
}

// Multiplies in double and drops the fraction: 107 at 0.5 gives 53, not 53.5.
std::int64_t Times(std::int64_t value, double rate) {
    return num::TruncToInt64(static_cast<double>(value) * rate);
}

// The parts of a weapon's stat block the ceiling reads, added to in the client's order
// (float sums are not associative: the order keeps the figures equal).
struct Block {
    // Points at the table row without owning it; LargestFactor and the final figures still read
    // it, so the row must outlive the block.
    const nlohmann::json* row = nullptr;
    std::int64_t job = 0;
    std::int32_t level = 0, skillLevel = 0;
    double reinforceRate = 0;
    std::int64_t hpMax = 0, att = 0;
    // Rates are fractions that add up before they multiply, 0.25 being a quarter more. The two
    // account rates are per account level and are multiplied by it only in HpMax and Att.
    float hpRate = 0, hpAccountRate = 0, attRate = 0, attAccountRate = 0, attSpeed = 0, attSpeedRate = 0,
          criDmgRate = 0, abilityCriDmgRate = 0, dmgRate = 0, skillDmgRate = 0, bossDmgRate = 0;
    // Shares that come from the whole account rather than from the weapon, set once by Init.
    float collectionHp = 0, collectionAtt = 0, collectionDmg = 0, skinHpRate = 0;
};

struct Book {
    float option = 0, ratio = 0;
};
Book BookOf(std::int64_t key) {
    const nlohmann::json* row = RowWhere("_131_book", "_key", key);
    return row ? Book{Cell(*row, "_option"), Cell(*row, "_option_ratio")} : Book{};
}
// The first level gives the option alone and each further level adds the ratio: option 0.05 and
// ratio 0.01 at level 4 give 0.05 + 3 x 0.01 = 0.08. Below level 1 there is no bonus.
float Collection(const Book& book, std::int64_t level) {
    if (level < 1) return 0.0f;
    return book.option + static_cast<float>(level - 1) * book.ratio;
}

// What the account gives to all its ego weapons alike. FightTeamOfRecord fills it before the first
// Init, and Init picks collection levels by position, so the order of the array matters.
struct Bonus {
    std::array<std::int64_t, 4> collection{};  // knight, wizard, cleric, tank
    float criDmgRate = 0, skinHpRate = 0;
};

// The rate climbs by r1 for the first ten reinforcements and by r2 after them: with r1 = 0.1 and
// r2 = 0.2, level 12 gives 2 x 0.2 + 10 x 0.1 = 1.4. Types other than the two ego kinds keep both
// slopes at 0 and gain nothing.
double ReinforceRate(std::int64_t weaponType, std::int64_t reinforce) {
    float r1 = 0, r2 = 0;
    if (weaponType == kWeaponTypeEgo) {
        r1 = F(101333);
        r2 = F(101587);
    } else if (weaponType == kWeaponTypeSuperEgo) {
        r1 = F(101419);
        r2 = F(101588);
    }
    const float rate = reinforce <= 10 ? static_cast<float>(reinforce) * r1
                                       : static_cast<float>(reinforce - 10) * r2 + 10.0f * r1;
    return static_cast<double>(rate);
}

// Makes the block as it stands before passives, options and relics. Health and attack grow with
// the level here, while reinforcement and rates wait for HpMax and Att.
Block Init(const nlohmann::json& row, std::int32_t level, std::int64_t reinforce, std::int32_t skillLevel,
           const Bonus& b) {
    Block s;
    s.row = &row;
    s.job = IntCell(row, "_job");
    s.level = level;
    s.skillLevel = skillLevel;
    s.reinforceRate = ReinforceRate(IntCell(row, "_categori"), reinforce);
    s.hpMax = num::SaturatingAdd<std::int64_t>(IntCell(row, "_hp"),
                                               std::int64_t{level} * IntCell(row, "_hp_ratio"));
    // The level's share is cut to a whole number before it is added: attack 100 with ratio 2.5 at
    // level 3 gives 100 + 7 = 107.
    s.att = num::SaturatingAdd<std::int64_t>(
        IntCell(row, "_attack"), num::TruncToInt64(static_cast<float>(level) * Cell(row, "_attack_ratio")));
    s.attSpeed = Cell(row, "_attack_speed");
    s.criDmgRate = Cell(row, "_critical_damage");
    s.bossDmgRate = Cell(row, "_boss_attack");
    // Books 2, 3 and 4 go with the knight, wizard and cleric levels, in the order
    // FightTeamOfRecord stores them.
    s.collectionDmg = Collection(BookOf(2), b.collection[0]);
    s.collectionAtt = Collection(BookOf(3), b.collection[1]);
    s.collectionHp = Collection(BookOf(4), b.collection[2]);
    s.abilityCriDmgRate = b.criDmgRate;
    s.skinHpRate = b.skinHpRate;
    return s;
}

// Adds the reinforced share as a whole number of its own: 107 at rate 0.5 becomes 107 + 53 = 160.
// A rate of 0 or less leaves the base as it is.
std::int64_t Reinforced(const Block& s, std::int64_t base) {
    if (s.reinforceRate > 0) base = num::SaturatingAdd(base, Times(base, s.reinforceRate));
    return base;
}

std::int64_t HpMax(const Block& s, std::int64_t accountLevel) {
    float m = (s.hpRate + 1.0f) + s.collectionHp + s.skinHpRate;
    if (s.hpAccountRate > 0) m += s.hpAccountRate * static_cast<float>(accountLevel);
    return Times(Reinforced(s, s.hpMax), m);
}

// Same steps as HpMax with the attack rates: a base of 107 reinforced to 160, with an attack rate
// of 0.25, gives 200.
std::int64_t Att(const Block& s, std::int64_t accountLevel) {
    float m = (s.attRate + 1.0f) + s.collectionAtt;
    if (s.attAccountRate > 0) m += s.attAccountRate * static_cast<float>(accountLevel);
    return Times(Reinforced(s, s.att), m);
}

// The upper limit is applied last, so it wins should the two table limits ever cross.
float AttSpeed(const Block& s) {
    float v = s.attSpeed * (s.attSpeedRate + 1.0f);
    v = std::max(v, F(101705));
    v = std::min(v, F(101331));
    return v;
}

// One option onto a block, as an option adds itself (the kinds that reach the ceiling's
// figures; the others change nothing it reads).
void AddOption(Block& s, std::int64_t type, const std::array<float, 5>& params) {
    // Each parameter is rounded before it is added, not the sum: two options of 0.125 add 0.12
    // each, 0.24 together. Callers pass raw table or computed values.
    const float v0 = TwoDecimals(params[0]), v1 = TwoDecimals(params[1]);
    switch (type) {
        case 1:
            s.hpRate += v0;
            break;  // Hp
        case 3:
            s.attSpeedRate += v0;
            break;  // AttSpeed
        case 5:
            s.criDmgRate += v0;
            break;  // CriDam
        case 6:
            s.attRate += v0;
            break;  // Att
        case 7:
            s.dmgRate += v0;
            break;  // Damage
        case 9:
            s.bossDmgRate += v0;
            break;  // BossAtt
        case 22:
            s.skillDmgRate += v0;
            break;  // SkillDamage
        case 26:
            s.dmgRate += v0;
            break;  // LvDamage (per level: not a damage figure)
        case 27:    // LvAtt
            s.attRate += v0;
            s.attAccountRate += v1;
            break;
        case 28:  // LvHp
            s.hpRate += v0;
            s.hpAccountRate += v1;
            break;
        case 30:
            s.dmgRate += v0;
            break;  // TeamDamage
        default:
            break;
    }
}

// A passive's rate onto a block (the weapon buff kinds the ceiling reads).
void AddPassive(Block& s, std::int64_t buff, float value) {
    // Buff numbers are not option numbers: 27 is attack speed here but attack per account level in
    // AddOption. The value arrives already rounded.
    switch (buff) {
        case 20:
            s.hpRate += value;
            break;  // Weapon_Hp
        case 21:
            s.attRate += value;
            break;  // Weapon_Att
        case 23:
            s.criDmgRate += value;
            break;  // Weapon_CriDam
        case 27:
            s.attSpeedRate += value;
            break;  // Weapon_AttSpeed
        default:
            break;
    }
}

// "Me" is decided by address, so both arguments must be references into the same list of blocks; a
// copy would never match, while two weapons with the same row stay distinct. A squire counts as a
// knight, and an unknown target reaches nobody.
bool IsTarget(std::int64_t target, const Block& owner, const Block& weapon) {
    switch (target) {
        case kTargetMe:
            return &owner == &weapon;
        case kTargetKnight:
            return weapon.job == kJobSquire || weapon.job == kJobKnight;
        case kTargetWizard:
            return weapon.job == kJobWizard;
        case kTargetCleric:
            return weapon.job == kJobCleric;
        case kTargetTank:
            return weapon.job == kJobTank;
        case kTargetFrdAll:
            return true;
        default:
            return false;
    }
}

// The passives a weapon holds from level 0 to `levelTo`, in the row's order.
std::vector<const nlohmann::json*> Passives(const nlohmann::json& row, std::int32_t levelTo) {
    std::vector<const nlohmann::json*> out;
    const auto keys = row.find("_passive");
    if (keys == row.end() || !keys->is_array()) return out;
    // The position in the array selects the level condition, so an empty entry is skipped but
    // still uses up its place. At most 20 entries are read, which keeps the condition keys within
    // 101056 to 101075.
    for (std::size_t k = 0; k < keys->size() && k < 20; ++k) {
        const std::int64_t key = (*keys)[k].is_number_integer() ? (*keys)[k].get<std::int64_t>() : 0;
        if (key == 0) continue;
        const std::int64_t condition =
            tables::GlobalValue1(101056 + static_cast<std::int64_t>(k)).value_or(0);
        // The first condition above the level ends the search, whatever follows: with conditions
        // 0, 10 and 20, level 12 holds the first two passives. A passive without a table row ends
        // it as well.
        if (levelTo < condition) break;
        if (condition < 0) continue;
        const nlohmann::json* p = RowWhere("_111_passive_skill", "_key", key);
        if (!p) break;
        out.push_back(p);
    }
    return out;
}

// Adds up the bonuses of all rows up to the level, not just the row of that level: 0.01, 0.01 and
// 0.02 at level 3 give 0.04. The grade is part of the table's name, so it is checked against 1 to
// 3 first.
float SkinHpBonus(std::int64_t itemId, std::int64_t level) {
    const nlohmann::json* row = RowWhere("_137_Skins", "_key", itemId);
    if (!row) return 0.0f;
    const std::int64_t grade = IntCell(*row, "_star_grade");
    if (grade < 1 || grade > 3) return 0.0f;
    float sum = 0.0f;
    for (const auto& r : tables::Rows("_137_Skins_SkinExp_Grade" + std::to_string(grade)))
        if (IntCell(r, "_level") <= level) sum += Cell(r, "_hp_bonus");
    return sum;
}

// Sums like SkinHpBonus, but the grades share one table: `_key` is the level and the grade chooses
// the column.
float AbilityCriDmgBonus(std::int64_t grade, std::int64_t level) {
    if (grade < 1 || grade > 3) return 0.0f;
    const std::string column = "_cridmg_bonus_" + std::to_string(grade);
    float sum = 0.0f;
    for (const auto& r : tables::Rows("_139_ability_exp"))
        if (IntCell(r, "_key") <= level) sum += Cell(r, column.c_str());
    return sum;
}

// The largest damage factor of one attack: the weapon's skill rows at its levels, each
// critical where the skill may be, against the plain critical hit.
double LargestFactor(const Block& s) {
    // Every hit that may be critical is taken as critical, and the rate never falls below 1.
    // Starting from the plain critical hit means a weapon without skills still has a factor.
    const double crit = std::max(1.0, static_cast<double>(s.criDmgRate + s.abilityCriDmgRate));
    double most = crit;
    for (const char* column : {"_att_skill", "_active"}) {
        const std::int64_t skill = IntCell(*s.row, column);
        if (skill == 0) continue;
        const nlohmann::json* skillRow = RowWhere("_106_skill", "_key", skill);
        const bool canCrit = skillRow && skillRow->value("_is_cri", false);
        for (const auto& r : tables::Rows("_107_skill_level")) {
            // Rows of lower skill levels compete too, and the largest factor wins. A value of 2.5
            // with 3 hits on 2 targets and a critical rate of 2 gives 2.5 x 3 x 2 x 2 = 30.
            if (IntCell(r, "_active") != skill || IntCell(r, "_active_Lv") > s.skillLevel) continue;
            const double factor = static_cast<double>(Cell(r, "_value")) *
                                  static_cast<double>(std::max<std::int64_t>(1, IntCell(r, "_hit_count"))) *
                                  static_cast<double>(std::max<std::int64_t>(1, IntCell(r, "_target_count")));
            most = std::max(most, factor * (canCrit ? crit : 1.0));
        }
    }
    return most;
}

// Assumes the largest attack on every swing. Attack 200, factor 30, rates adding up to 0.5 and 2
// attacks a second give 200 x 30 x 1.5 x 2 = 18000. Rates whose sum is negative count as 0, so the
// result stays an upper limit.
double DamagePerSecond(const Block& s, std::int64_t att, float attSpeed, const FightRule& rule) {
    if (attSpeed <= 0) return 0;
    const double rates =
        1.0 +
        std::max(0.0, static_cast<double>(s.dmgRate + s.collectionDmg + s.skillDmgRate + s.bossDmgRate));
    double dps = static_cast<double>(att) * LargestFactor(s) * rates * static_cast<double>(attSpeed);
    if (rule.pvp) {
        // Factors are raised to at least 1, so a missing or small value cannot lower the limit. Of
        // the second pair only the larger counts: 1.2 and 1.5 multiply by 1.5.
        dps *= std::max(1.0, static_cast<double>(F(101642)));
        dps *= std::max({1.0, static_cast<double>(F(101631)), static_cast<double>(F(101633))});
    }
    return dps;
}

// A recognised weapon of the record before its block is made. Gold and soul levels stay apart
// because each grants passives on its own, though Init takes their sum.
struct RecordWeapon {
    const nlohmann::json* row = nullptr;
    std::int64_t equipIndex = 0;
    std::int32_t gold = 0, soul = 0, skillLevel = 0;
    std::int64_t reinforce = 0;
};

}  // namespace

// The caller must have set rule.accountLevel, as the record is not asked for it. Absent or
// mistyped parts of the record add nothing. Passives, relics and skins are added in this order,
// which the float sums depend on.
FightTeam FightTeamOfRecord(const Json& record, const FightRule& rule, double gameSpeed) {
    FightTeam team;
    team.gameSpeed = std::max(1.0, gameSpeed);
    team.accountLevel = rule.accountLevel;

    const Json& collection = Member(record, "collection_reward");
    Bonus bonus;
    if (collection.is_object())
        bonus.collection = {Whole(collection, "level_knight"), Whole(collection, "level_wizard"),
                            Whole(collection, "level_cleric"), Whole(collection, "level_tank")};
    // All listed skins give their health bonus here, worn or not; the options of the worn ones
    // follow further down.
    const Json& skins = Member(record, "skins");
    if (skins.is_array())
        for (const auto& s : skins)
            bonus.skinHpRate += SkinHpBonus(Whole(s, "item_id"), Whole(s, "skin_level"));
    const Json& abilities = Member(record, "abilities");
    if (abilities.is_array())
        for (const auto& a : abilities)
            if (const nlohmann::json* row = RowWhere("_139_ability", "_key", Whole(a, "data_key")))
                bonus.criDmgRate += AbilityCriDmgBonus(IntCell(*row, "_grade"), Whole(a, "level"));

    std::vector<RecordWeapon> listed;
    const Json& weapons = Member(record, "weapons");
    if (weapons.is_array())
        for (const auto& w : weapons) {
            const nlohmann::json* row = RowWhere("_103_ego_weapon", "_key", Whole(w, "weapon_key"));
            if (!row) continue;
            // Levels are held to half of the 32-bit range, so that the sum of gold and soul level
            // cannot overflow.
            const auto level = [&w](const char* key) {
                return static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(Whole(w, key), 0, std::numeric_limits<std::int32_t>::max() / 2));
            };
            listed.push_back({row, Whole(w, "equip_index"), rule.countGoldLevel ? level("gold_level") : 0,
                              level("soul_level"), static_cast<std::int32_t>(Whole(w, "skill_level")),
                              Whole(w, "reinforce")});
        }
    // The place in this sorted list, not equip_index itself, is the slot that relics and worn
    // skins refer to. Weapons with an equal index keep the record's order.
    std::stable_sort(listed.begin(), listed.end(), [](const RecordWeapon& a, const RecordWeapon& b) {
        return a.equipIndex < b.equipIndex;
    });
    if (listed.size() > static_cast<std::size_t>(kSlotCount)) listed.resize(kSlotCount);

    std::vector<Block> blocks;
    for (const RecordWeapon& w : listed)
        blocks.push_back(Init(*w.row, w.gold + w.soul, w.reinforce, w.skillLevel, bonus));
    // Noted before the default weapon goes in: that block has no partner in `listed`, so the
    // passive loop, which reads listed[i], must not run for it.
    const bool withPassives = !blocks.empty();
    if (blocks.empty())
        if (const nlohmann::json* row = RowWhere("_103_ego_weapon", "_key", kDefaultWeaponKey))
            blocks.push_back(Init(*row, 0, 0, 0, bonus));

    // Passives reach every weapon of the line-up they target; the player's own heroes
    // hold theirs once along the gold level and once along the soul level.
    if (withPassives)
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            Block& owner = blocks[i];
            std::vector<const nlohmann::json*> held;
            // A passive reached along both levels is applied twice. With conditions 0 and 10, gold
            // level 15 and soul level 12 give four entries, gold ones first.
            if (rule.countGoldLevel) held = Passives(*owner.row, listed[i].gold);
            for (const nlohmann::json* p : Passives(*owner.row, listed[i].soul)) held.push_back(p);
            for (const nlohmann::json* p : held) {
                const float value = TwoDecimals(Params(*p, "_buff_params")[0]);
                for (Block& target : blocks)
                    if (IsTarget(IntCell(*p, "_target"), owner, target))
                        AddPassive(target, IntCell(*p, "_buff"), value);
            }
        }

    // Slot 6 reaches all blocks, and a slot beyond the line-up is ignored: with three weapons, a
    // relic for slot 4 adds nothing.
    auto addTo = [&](std::int64_t slot, std::int64_t type, const std::array<float, 5>& params) {
        if (slot == kAllSlots) {
            for (Block& b : blocks) AddOption(b, type, params);
        } else if (slot >= 0 && slot < static_cast<std::int64_t>(blocks.size())) {
            AddOption(blocks[static_cast<std::size_t>(slot)], type, params);
        }
    };
    // Counts, per slot and set type, how many set rows were already applied, so that the next
    // relic of the same pair takes the next row.
    std::map<std::pair<std::int64_t, std::int64_t>, std::size_t> setPieces;
    const Json& relics = Member(record, "relics");
    if (relics.is_array())
        for (const auto& relic : relics) {
            const nlohmann::json* row = RowWhere("_120_relic", "_key", Whole(relic, "data_key"));
            if (!row) continue;
            const std::int64_t slot = IntCell(*row, "_slot");
            float main = Cell(*row, "_option_base");
            const float add = Cell(*row, "_option_add"), rate = Cell(*row, "_option_rate");
            const auto reinforce = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(Whole(relic, "reinforce"), 0, kRelicReinforceMax));
            // Every step adds the flat part, then raises the result by step number times rate.
            // Base 1, add 1 and rate 0.5 go to 2 + 1 = 3 after the first step and 4 + 4 = 8 after
            // the second, so the steps cannot be folded into one product.
            for (std::int32_t i = 1; i <= reinforce; ++i) {
                const float raised = main + add;
                main = raised + (raised * static_cast<float>(i)) * rate;
            }
            addTo(slot, IntCell(*row, "_option"), {main, 0, 0, 0, 0});
            for (int i = 0; i < 6; ++i) {
                const std::int64_t key = Whole(relic, ("option_" + std::to_string(i)).c_str());
                if (key == 0) continue;
                if (const nlohmann::json* option = RowWhere("_122_relic_option", "_key", key))
                    addTo(slot, IntCell(*option, "_option"), Params(*option, "_option_params"));
            }
            const std::int64_t set = IntCell(*row, "_type");
            if (set <= 0 || set >= kSetTypeCount || slot < 0 || slot > kAllSlots) continue;
            std::size_t& pieces = setPieces[{slot, set}];
            std::size_t n = 0;
            // Finds the row whose position among the rows of this set type equals the count so
            // far: the first relic takes row 0, the second row 1. Once the rows run out, further
            // relics add nothing. The table's row order therefore matters.
            for (const auto& setRow : tables::Rows("_123_relic_set_option")) {
                if (IntCell(setRow, "_type") != set) continue;
                if (n++ != pieces) continue;
                addTo(slot, IntCell(setRow, "_option"), Params(setRow, "_option_params"));
                ++pieces;
                break;
            }
        }

    const Json& formation = Member(record, "skin_formation");
    if (formation.is_object() && skins.is_array()) {
        std::array<std::int64_t, kSlotCount> ids{};
        for (int i = 0; i < kSlotCount; ++i) {
            ids[static_cast<std::size_t>(i)] =
                Whole(formation, ("slot" + std::to_string(i + 1) + "_skin_id").c_str());
            // A skin entered in several slots counts in the first alone: 7, 9, 7 becomes 7, 9, 0.
            for (int j = 0; j < i; ++j)
                if (ids[static_cast<std::size_t>(i)] != 0 &&
                    ids[static_cast<std::size_t>(j)] == ids[static_cast<std::size_t>(i)])
                    ids[static_cast<std::size_t>(i)] = 0;
        }
        for (int i = 0; i < kSlotCount; ++i) {
            const std::int64_t id = ids[static_cast<std::size_t>(i)];
            if (id == 0 || i >= static_cast<int>(blocks.size())) continue;
            // The formation names an owned skin by "skin_id", while the table is keyed by
            // "item_id", so the owned entry links the two. A skin the record does not own gives
            // nothing.
            const auto owned = std::find_if(skins.begin(), skins.end(),
                                            [id](const Json& s) { return Whole(s, "skin_id") == id; });
            if (owned == skins.end()) continue;
            const nlohmann::json* row = RowWhere("_137_Skins", "_key", Whole(*owned, "item_id"));
            if (!row) continue;
            const std::int64_t level = Whole(*owned, "skin_level");
            Block& b = blocks[static_cast<std::size_t>(i)];
            // The main option grows from level 0: base 0.1 with rate 0.02 at level 5 gives 0.2.
            // The extra options join at levels 5 and 10 with fixed values.
            AddOption(b, IntCell(*row, "_mainopt_type"),
                      {Cell(*row, "_mainopt_base") + static_cast<float>(level) * Cell(*row, "_mainopt_rate"),
                       0, 0, 0, 0});
            if (level >= 5 && IntCell(*row, "_EXopt1_type") != 0)
                AddOption(b, IntCell(*row, "_EXopt1_type"), {Cell(*row, "_EXopt1_base"), 0, 0, 0, 0});
            if (level >= 10 && IntCell(*row, "_EXopt2_type") != 0)
                AddOption(b, IntCell(*row, "_EXopt2_type"), {Cell(*row, "_EXopt2_base"), 0, 0, 0, 0});
        }
    }

    for (const Block& b : blocks) {
        FightWeapon w;
        w.key = static_cast<std::int32_t>(IntCell(*b.row, "_key"));
        w.maxHp = HpMax(b, rule.accountLevel);
        w.att = Att(b, rule.accountLevel);
        w.attSpeed = AttSpeed(b);
        w.criDmgRate = b.criDmgRate + b.abilityCriDmgRate;
        w.damagePerSecond = DamagePerSecond(b, w.att, w.attSpeed, rule);
        team.maxHp = num::SaturatingAdd(team.maxHp, w.maxHp);
        team.damagePerSecond += w.damagePerSecond;
        team.weapons.push_back(w);
    }
    return team;
}

double FastestGameSpeed(const Account& account) {
    return std::max(1.0, static_cast<double>(F(101421)) + ShopFunctionalityRise(account, kShopFastRatio));
}

// The rule is a copy whose account level is overwritten from the best stage, so callers need to
// choose only the gold level and PvP settings.
FightTeam FightTeamOf(State& state, Account& account, FightRule rule) {
    const WeaponModel m = WeaponModel::Of(state, account);
    rule.accountLevel = WeaponModel::AccountLevelAt(m.stageBest());
    FightTeam team = FightTeamOfRecord(OtherPlayerRecord(state, account), rule, FastestGameSpeed(account));
    // The normal weapons in the slots fight beside the ego weapons; the record that other
    // players see lists only the latter. They have no levels, passives or bonuses of their own.
    for (const std::int32_t index : m.slotNormals()) {
        // A negative index marks a slot without a normal weapon. The table counts from 1 where the
        // model counts from 0, hence index 0 looks for `_index` 1.
        if (index < 0) continue;
        const nlohmann::json* row = nullptr;
        for (const auto& r : tables::Rows("_102_normal_weapon"))
            if (tables::Int(r, "_index") == index + 1) row = &r;
        if (!row) continue;
        const Block b = Init(*row, 0, 0, 0, Bonus{});
        FightWeapon w;
        w.key = static_cast<std::int32_t>(IntCell(*row, "_key"));
        w.maxHp = HpMax(b, rule.accountLevel);
        w.att = Att(b, rule.accountLevel);
        w.attSpeed = AttSpeed(b);
        w.criDmgRate = b.criDmgRate;
        w.damagePerSecond = DamagePerSecond(b, w.att, w.attSpeed, rule);
        team.maxHp = num::SaturatingAdd(team.maxHp, w.maxHp);
        team.damagePerSecond += w.damagePerSecond;
        team.weapons.push_back(w);
    }
    return team;
}

// Seconds are multiplied by the game speed: 18000 a second at speed 2 for 10 seconds is 360000
// before the slack. Negative time counts as none.
double MostDamage(const FightTeam& team, double seconds) {
    return kFightSlack * team.damagePerSecond * team.gameSpeed * std::max(0.0, seconds);
}

bool DamageClaimFits(const FightTeam& team, double damage, double seconds) {
    // Written as negated comparisons so that NaN, for which every comparison is false, is refused
    // along with negative numbers.
    if (!(damage >= 0) || !(seconds >= 0)) return false;
    return damage <= MostDamage(team, seconds);
}

double ShortestWin(const FightTeam& winner, std::int64_t loserMaxHp) {
    const double pace = kFightSlack * winner.damagePerSecond * winner.gameSpeed;
    // Tested before the pace, so a loser without health takes no time even against a team that
    // deals no damage. Otherwise no pace means infinity, which no finite time reaches. 720000
    // health against 18000 a second at speed 2 takes 20 seconds, divided by the slack.
    if (loserMaxHp <= 0) return 0;
    if (!(pace > 0)) return std::numeric_limits<double>::infinity();
    return static_cast<double>(loserMaxHp) / pace;
}

bool WinFits(const FightTeam& winner, std::int64_t loserMaxHp, double seconds) {
    return seconds >= 0 && seconds >= ShortestWin(winner, loserMaxHp);
}

namespace {

Reply Bounds(State& state, const engine::net::FormFields& form) {
    const std::string action = "fight_bounds";
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    // Relies on ControlTarget having filled `refused` whenever it returns no account.
    if (!a) return std::move(*refused);
    const auto gold = ControlWhole(form, "gold", 0, 0, 1);
    const auto pvp = ControlWhole(form, "pvp", 0, 0, 1);
    if (!gold || !pvp) return Reply::Error(400, action + ": \"gold\" and \"pvp\" are 0 or 1");
    // One flag serves all three reads and is tested after the last, so a malformed number refuses
    // the request while an absent one merely leaves its value empty.
    bool bad = false;
    const auto damage = ControlNumber(form, "damage", bad);
    const auto seconds = ControlNumber(form, "seconds", bad);
    const auto enemyHp = ControlInt(form, "enemy_hp", bad);
    if (bad) return Reply::Error(400, action + ": \"damage\", \"seconds\" and \"enemy_hp\" are numbers");
    // This also guards the later reads of *seconds, which happen only when damage or enemy health
    // was given.
    if ((damage || enemyHp) && !seconds)
        return Reply::Error(400, action + ": \"damage\" and \"enemy_hp\" need \"seconds\"");

    const FightTeam team = FightTeamOf(state, *a, {.countGoldLevel = *gold == 1, .pvp = *pvp == 1});
    Reply reply = StatusReply(1);
    reply.body["max_hp"] = team.maxHp;
    reply.body["damage_per_second"] = team.damagePerSecond;
    reply.body["game_speed"] = team.gameSpeed;
    reply.body["account_level"] = team.accountLevel;
    Json list = Json::array();
    for (const FightWeapon& w : team.weapons)
        list.push_back({{"weapon_key", w.key},
                        {"max_hp", w.maxHp},
                        {"att", w.att},
                        {"att_speed", w.attSpeed},
                        {"cri_dmg_rate", w.criDmgRate},
                        {"damage_per_second", w.damagePerSecond}});
    reply.body["weapons"] = std::move(list);
    if (damage) {
        reply.body["most_damage"] = MostDamage(team, *seconds);
        reply.body["damage_fits"] = DamageClaimFits(team, *damage, *seconds);
    }
    if (enemyHp) {
        reply.body["shortest_win"] = ShortestWin(team, *enemyHp);
        reply.body["win_fits"] = WinFits(team, *enemyHp, *seconds);
    }
    return reply;
}

ControlAction fightBounds{"fight_bounds", &Bounds};

}  // namespace

}  // namespace devserver
