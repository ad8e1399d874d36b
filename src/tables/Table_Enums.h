/*
 * Gives table columns their typed values and turns those values into names and back. Each
 * enumeration fixes int32_t as its underlying type, so it can hold any number of that type, member
 * or not. EnumName and EnumFromName both go through InfoOf, whose list of names is indexed by the
 * member's number. Members, numbers and name list therefore have to change together: a new member
 * goes at the end, since renumbering would change the meaning of numbers already stored in table
 * files.
 */
#pragma once
// Enumerations named by table columns, stored in table files as their int32
// number. A column may hold a number that is no member: it is kept as it is.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Table_Enums {

// The numbers run from 0 to 66 without a gap but are not grouped by kind, so a kind such as
// tickets has to be tested member by member, not by a range.
enum class EItemType : int32_t {
    None = 0,
    Obsidian = 1,
    Soul = 2,
    Gem = 3,
    Gold = 4,
    Quartz = 5,
    MazePoint = 6,
    MazeKey = 7,
    Relic = 8,
    RelicStone = 9,
    WeaponStone_1 = 10,
    WeaponStone_2 = 11,
    // Weapon_Nor_1 to Weapon_Nor_10 are 12 to 21, so Weapon_Nor_n is 11 + n: Weapon_Nor_4 is 15.
    // Weapon_Nor_10_Shine (26) and Weapon_Nor_10_God (47) lie outside this run, and a test for 12
    // to 21 leaves them out.
    Weapon_Nor_1 = 12,
    Weapon_Nor_2 = 13,
    Weapon_Nor_3 = 14,
    Weapon_Nor_4 = 15,
    Weapon_Nor_5 = 16,
    Weapon_Nor_6 = 17,
    Weapon_Nor_7 = 18,
    Weapon_Nor_8 = 19,
    Weapon_Nor_9 = 20,
    Weapon_Nor_10 = 21,
    Weapon_Ego = 22,
    Ego_Piece = 23,
    RelicPoint = 24,
    HonorPoint = 25,
    Weapon_Nor_10_Shine = 26,
    Relic_shard1 = 27,
    Relic_shard2 = 28,
    Relic_shard3 = 29,
    Relic_shard4 = 30,
    Relic_shard5 = 31,
    Relic_shard6 = 32,
    Random_ego_ticket = 33,
    Random_honor_ticket = 34,
    Random_super_ego_ticket = 35,
    Random_super_honor_ticket = 36,
    Select_honor_ticket = 37,
    Select_super_honor_ticket = 38,
    Select_ego_ticket = 39,
    Add_AutoMergeTime_Ticket = 40,
    Add_MakeSpeedUpTime_Ticket = 41,
    Add_GameSpeedUpTime_Ticket = 42,
    Add_AutoGetBoxTime_Ticket = 43,
    Add_AutoGoldUpTime_Ticket = 44,
    Random_normal_ticket = 45,
    gem_cash = 46,
    Weapon_Nor_10_God = 47,
    Random_new_weapon_ticket = 48,
    Infinite_crystal = 49,
    Random_6ego_weapon_ticket = 50,
    Skin_ticket = 51,
    Ability_orb = 52,
    Ability_Item = 53,
    Random_ability_ticket = 54,
    Random_skin_ticket = 55,
    Skin_Item = 56,
    Select_6ego_weapon_ticket = 57,
    Tournament_Point = 58,
    Select_6Tanker_Ticket = 59,
    Select_6Knight_Ticket = 60,
    Select_6Mage_Ticket = 61,
    Select_6Priest_Ticket = 62,
    Soulstone_5star = 63,
    Soulstone_6star = 64,
    God_shard = 65,
    Select_5ego_weapon_ticket = 66,
};

enum class EWeaponType : int32_t {
    None = 0,
    Normal = 1,
    Ego = 2,
    SuperEgo = 3,
};

// The same names carry other numbers in ETarget_Type, where Squire has no counterpart, so convert
// by name and not by a cast.
enum class EJobType : int32_t {
    None = 0,
    Squire = 1,
    Knight = 2,
    Wizard = 3,
    Cleric = 4,
    Tank = 5,
};

// A prefix is not a range of numbers. The Buff_ names sit at 7 to 9, 11, 12, 14, 15, 41, 42, 67
// and 68, so a test for them needs a list of members, not two bounds.
enum class EBuffType : int32_t {
    None = 0,
    Temp = 1,
    Virus = 2,
    Heal = 3,
    Heal_Power = 4,
    Heal_Dot = 5,
    Run = 6,
    Buff_DamageRes = 7,
    Buff_Ac = 8,
    Buff_DefenceCut = 9,
    Thorns = 10,
    Buff_Fury = 11,
    Buff_Mark = 12,
    Blind = 13,
    Buff_Cri = 14,
    Buff_MoveSpeed = 15,
    Revival = 16,
    Stun = 17,
    // The Weapon_ prefix covers two separate runs: 18 to 33 here, and the Weapon_Ability_ members
    // at 45 to 66. A single range from 18 to 66 would also take in the Lab_ members and several
    // buffs and debuffs.
    Weapon_MoveSpeed = 18,
    Weapon_Ac = 19,
    Weapon_Hp = 20,
    Weapon_Att = 21,
    Weapon_Cri = 22,
    Weapon_CriDam = 23,
    Weapon_DamRes = 24,
    Weapon_AttRarge = 25,
    Weapon_SkillRarge = 26,
    Weapon_AttSpeed = 27,
    Weapon_CriRes = 28,
    Weapon_DefCut = 29,
    Weapon_BossAtt = 30,
    Weapon_GoldGet = 31,
    Weapon_SoulGet = 32,
    Weapon_SoulBonus = 33,
    Lab_HaveMax = 34,
    Lab_MakeSpeed = 35,
    Lab_MakeMax = 36,
    Lab_MakeHighWeapon = 37,
    Lab_TwoCompose = 38,
    Lab_SellSlotAdd = 39,
    Debuff_SlowAttSpd = 40,
    Buff_CriResistant = 41,
    Buff_HpMaxUp = 42,
    Debuff_AttDown = 43,
    HellDescent = 44,
    Weapon_Ability_Dash = 45,
    Weapon_Ability_Team_Knight = 46,
    Weapon_Ability_Team_Magic = 47,
    Weapon_Ability_Jumping = 48,
    Weapon_Ability_ViolentForce = 49,
    Weapon_Ability_AttOn = 50,
    Weapon_Ability_Double_Att = 51,
    Weapon_Ability_Multi_Att = 52,
    Weapon_Ability_Mp_Regen = 53,
    Weapon_Ability_Sacrifice = 54,
    Weapon_Ability_Struggle = 55,
    Weapon_Ability_Smash = 56,
    Weapon_Ability_Revival_Tank = 57,
    Weapon_Ability_Revival_Knight = 58,
    Weapon_Ability_Revival_Magic = 59,
    Weapon_Ability_Revival_Priest = 60,
    Weapon_Ability_Bomb = 61,
    Weapon_Ability_Mp = 62,
    Weapon_Ability_Mp_Refill = 63,
    Weapon_Ability_Hp_Refill = 64,
    Weapon_Ability_Ac_Up = 65,
    Weapon_Ability_DC_Up = 66,
    Buff_Immortal = 67,
    Buff_AttRateFromStruggle = 68,
};

// Many words recur in EBuffType under other numbers: Cri is 18 here, while 18 there is
// Weapon_MoveSpeed and Weapon_Cri is 22. Going from one to the other needs a mapping member by
// member.
enum class EOptionType : int32_t {
    None = 0,
    Hp = 1,
    Ac = 2,
    AttSpeed = 3,
    MoveSpeed = 4,
    CriDam = 5,
    Att = 6,
    Damage = 7,
    MonDamage = 8,
    BossAtt = 9,
    HpRegen = 10,
    GoldGet = 11,
    SoulGet = 12,
    SoulBonus = 13,
    GoldUpCut = 14,
    CriRes = 15,
    DamRes = 16,
    DefCut = 17,
    Cri = 18,
    Mp = 19,
    MpRegen = 20,
    CoolTimeCut = 21,
    SkillDamage = 22,
    RangeAtt = 23,
    ManyAtt = 24,
    HardAtt = 25,
    LvDamage = 26,
    LvAtt = 27,
    LvHp = 28,
    LvAc = 29,
    TeamDamage = 30,
    AttGrow = 31,
    AcGrow = 32,
    HpGrow = 33,
};

// The numbers do not follow height: Top is 5 and Body_Center is 6, so comparing two of them says
// nothing about which is higher.
enum class ECharBoneType : int32_t {
    None = 0,
    Bottom = 1,
    Shot = 2,
    Hit = 3,
    Forehead = 4,
    Top = 5,
    Body_Center = 6,
    Head_Top = 7,
};

enum class EEnemyType : int32_t {
    None = 0,
    Normal = 1,
    Boss = 2,
    MazeBox = 3,
    Portal = 4,
};

// For shoulder, arm, leg, shoes, hand and glove the back part is the front part plus one, as in
// Arm_Front 14 and Arm_Back 15. Hair breaks this pattern, because Hair_Mid stands between
// Hair_Front (1) and Hair_Back (3).
enum class ECharSlotType : int32_t {
    None = 0,
    Hair_Front = 1,
    Hair_Mid = 2,
    Hair_Back = 3,
    Hair_Tail = 4,
    Face = 5,
    Eye_Opened = 6,
    Eye_Closed = 7,
    Mouth = 8,
    HeadDress = 9,
    Body = 10,
    Body_Back = 11,
    Shoulder_Front = 12,
    Shoulder_Back = 13,
    Arm_Front = 14,
    Arm_Back = 15,
    Hip = 16,
    Hip_Back = 17,
    Leg_Front = 18,
    Leg_Back = 19,
    Shoes_Front = 20,
    Shoes_Back = 21,
    Hand_Front = 22,
    Hand_Back = 23,
    hand_Light = 24,
    Glove_Front = 25,
    Glove_Back = 26,
};

// Unlike the other enumerations here, this one has no None: 0 is a real choice, Att. A zeroed
// field therefore cannot be told from one set to Att on purpose.
enum class Range_Type : int32_t {
    Att = 0,
    Skill = 1,
};

enum class EProjectile_Type : int32_t {
    None = 0,
    Linear = 1,
    Curve = 2,
};

// Knight to Tank are 3 to 6 here but 2 to 5 in EJobType, so those four jobs map to a target by
// adding 1. A plain cast would turn EJobType::Wizard (3) into Knight. Squire must not be mapped
// this way, as 1 + 1 gives Enys.
enum class ETarget_Type : int32_t {
    None = 0,
    Me = 1,
    Enys = 2,
    Knight = 3,
    Wizard = 4,
    Cleric = 5,
    Tank = 6,
    FrdAll = 7,
    EnyAll = 8,
    FrdHpLow = 9,
    // Slot n is 9 + n, so Slot1 is 10 and Slot6 is 15; a slot index counted from 0 needs 10 added
    // instead.
    Slot1 = 10,
    Slot2 = 11,
    Slot3 = 12,
    Slot4 = 13,
    Slot5 = 14,
    Slot6 = 15,
};

enum class LabShop_ItemType : int32_t {
    None = 0,
    Weapon = 1,
    AutoMerge = 2,
    Speed2X = 3,
};

enum class EOption_Grade : int32_t {
    None = 0,
    Normal = 1,
    Magic = 2,
    Rare = 3,
    Unique = 4,
    Legend = 5,
    Set = 6,
};

enum class EPart : int32_t {
    None = 0,
    Hat = 1,
    Armor = 2,
    Gloves = 3,
    Boots = 4,
    Ring = 5,
    Neck = 6,
    Earring = 7,
};

enum class ERelicSetType : int32_t {
    None = 0,
    Cloud_Set = 1,
    Ent_Set = 2,
    Black_Set = 3,
    // The first of six sets in a row has no digit in its name. BlueKnight_Set2 to BlueKnight_Set6
    // are 5 to 9, so set n is n + 3, and this one fits as n = 1.
    BlueKnight_Set = 4,
    BlueKnight_Set2 = 5,
    BlueKnight_Set3 = 6,
    BlueKnight_Set4 = 7,
    BlueKnight_Set5 = 8,
    BlueKnight_Set6 = 9,
    Maze_Set = 10,
};

enum class EQuestGroup : int32_t {
    None = 0,
    Daily = 1,
    Weekly = 2,
    Achievement = 3,
};

enum class EQuestType : int32_t {
    None = 0,
    Weapon_Up = 1,
    Weapon_Coll = 2,
    Stage_Clear = 3,
    Maze_Clear = 4,
    Mine_Clear = 5,
    Pvp_Play = 6,
    Rebirth_Count = 7,
    GLv_Up = 8,
    SLv_Up = 9,
    Box_Get = 10,
    Compose = 11,
    Production = 12,
    EgoProduction_Count = 13,
    Relic_BestUpValue = 14,
    Stage_Best = 15,
    User_Lv = 16,
    Daily_Complete = 17,
    Weekly_Complete = 18,
    Class1_Complete = 19,
    Class2_Complete = 20,
    Class3_Complete = 21,
    Class4_Complete = 22,
    Lab_HaveMax_lv = 23,
    Production_Speed_Bt = 24,
    // Even and odd weapon numbers sit in separate runs: 4, 6, 8 and 10 are 25 to 28 here, while 5,
    // 7 and 9 are 35 to 37 below. The member cannot be computed from the weapon number by one
    // offset, and a larger value does not mean a higher weapon: Make_Weapon5 (35) lies above
    // Make_Weapon10 (28).
    Make_Weapon4 = 25,
    Make_Weapon6 = 26,
    Make_Weapon8 = 27,
    Make_Weapon10 = 28,
    Production_Auto_Bt = 29,
    Ego_Eq = 30,
    Ego_Skill_Use = 31,
    Speed_Bt_Use = 32,
    View_Weapon_Info = 33,
    View_Soul_Passive = 34,
    Make_Weapon5 = 35,
    Make_Weapon7 = 36,
    Make_Weapon9 = 37,
    Ego_2Eq_Open = 38,
    Researchable_Reset = 39,
    MazeShop_Reset = 40,
    Weapon_SkUp = 41,
    Relic_Dismantle = 42,
    Relic_Restore = 43,
    Relic_Change = 44,
    Lab_ProduceMax_lv = 45,
    Weapon_Collect = 46,
    Infinite_Record = 47,
    Mine_Record = 48,
    Maze_Boss = 49,
    Coupon_Use = 50,
    Relic_Gacha = 51,
    Infinite_Clear = 52,
};

enum class EActive_On_Condition : int32_t {
    None = 0,
    RangeOn = 1,
    HpOn = 2,
    CoolTime = 3,
};

enum class EShopType : int32_t {
    None = 0,
    FastRatio = 1,
    // The 1, 5 and 10 are part of the names only; the stored numbers are 2, 3 and 4.
    StagePassChance_1 = 2,
    StagePassChance_5 = 3,
    StagePassChance_10 = 4,
    GoldDrop = 5,
    SoulDrop = 6,
    SoulBonus = 7,
    WeaponGetChance = 8,
    BoxAppearChance = 9,
    BoxGoldAdd = 10,
    BoxGoldHitChance = 11,
    AutoBoxChance = 12,
    MineGetAdd = 13,
    MazeGetAdd = 14,
    MineTimeMinus = 15,
    MazeTimeMinus = 16,
    OffStageSpeed = 17,
};

enum class ERandomBoxType : int32_t {
    None = 0,
    Honor_Weapon = 1,
    Honor_Relic = 2,
    Honor_Asset_1 = 3,
    Honor_Asset_5 = 4,
    Honor_Asset_10 = 5,
    // Relic_Magic to Relic_Set, 6 to 10, keep the order of Magic to Set in EOption_Grade, 2 to 6,
    // so the two differ by 4: Rare is 3 there and Relic_Rare is 7. Relic_Set_Honor (11) falls
    // outside that rule.
    Relic_Magic = 6,
    Relic_Rare = 7,
    Relic_Unique = 8,
    Relic_Legend = 9,
    Relic_Set = 10,
    Relic_Set_Honor = 11,
    Relic_Piece_5 = 12,
    Relic_Piece_55 = 13,
    CrystalSword_1 = 14,
    CrystalSword_11 = 15,
    CrystalSword_Cach_1 = 16,
    CrystalSword_Cach_11 = 17,
    Honor_Total = 18,
    Soulstone_6star_1 = 19,
    Random_5ego = 20,
    Random_6ego = 21,
    Select_5ego = 22,
    Select_6ego = 23,
    Select_6ego_god = 24,
    Random_6ego_god = 25,
};

enum class EBufOrder : int32_t {
    None = 0,
    Immediately = 1,
    Buff = 2,
    Debuff = 3,
    Other = 4,
};

enum class Contents_Type : int32_t {
    None = 0,
    Contents_Weapon = 1,
    Contents_God = 2,
    Contents_Hon = 3,
    Contents_Magic = 4,
    Contents_Mine = 5,
};

// The members of one enumeration, numbered from 0 in order.
struct EnumInfo {
    // Both fields are views that own nothing, so the text and the array behind them have to
    // outlive every user, including holders of a view returned by EnumName.
    std::string_view type;
    // The position is the member's number, so a gap in an enumeration would shift the names after
    // it: with members 0, 1 and 3, the third name would be found under 2.
    std::span<const std::string_view> names;
};

// There is no generic body here: an enumeration needs its own specialization before EnumName or
// EnumFromName can serve it.
template <class E>
const EnumInfo& InfoOf();

// These declarations stand before EnumName and EnumFromName because C++ requires an explicit
// specialization to be declared before a use that would instantiate the generic template. Add the
// line for a new enumeration to this block.
template <>
const EnumInfo& InfoOf<EItemType>();
template <>
const EnumInfo& InfoOf<EWeaponType>();
template <>
const EnumInfo& InfoOf<EJobType>();
template <>
const EnumInfo& InfoOf<EBuffType>();
template <>
const EnumInfo& InfoOf<EOptionType>();
template <>
const EnumInfo& InfoOf<ECharBoneType>();
template <>
const EnumInfo& InfoOf<EEnemyType>();
template <>
const EnumInfo& InfoOf<ECharSlotType>();
template <>
const EnumInfo& InfoOf<Range_Type>();
template <>
const EnumInfo& InfoOf<EProjectile_Type>();
template <>
const EnumInfo& InfoOf<ETarget_Type>();
template <>
const EnumInfo& InfoOf<LabShop_ItemType>();
template <>
const EnumInfo& InfoOf<EOption_Grade>();
template <>
const EnumInfo& InfoOf<EPart>();
template <>
const EnumInfo& InfoOf<ERelicSetType>();
template <>
const EnumInfo& InfoOf<EQuestGroup>();
template <>
const EnumInfo& InfoOf<EQuestType>();
template <>
const EnumInfo& InfoOf<EActive_On_Condition>();
template <>
const EnumInfo& InfoOf<EShopType>();
template <>
const EnumInfo& InfoOf<ERandomBoxType>();
template <>
const EnumInfo& InfoOf<EBufOrder>();
template <>
const EnumInfo& InfoOf<Contents_Type>();

// The member's name, or empty for a number that is no member.
template <class E>
std::string_view EnumName(E value) {
    const auto& names = InfoOf<E>().names;
    const auto n = static_cast<int32_t>(value);
    // The bounds are tested because operator[] of a span need not check them. With the four names
    // of EWeaponType, 3 yields names[3] and 4 yields the empty view; a negative number is refused
    // before the cast to size_t.
    return n >= 0 && static_cast<size_t>(n) < names.size() ? names[static_cast<size_t>(n)]
                                                           : std::string_view();
}

// Searches the list from the front for an exact match, letter case included, and turns its
// position into the member: a name found at position 2 of EWeaponType's list gives Ego. The cost
// grows with the length of the list.
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    const auto& names = InfoOf<E>().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(static_cast<int32_t>(i));
    // An unknown name gives nullopt and not 0, because 0 is itself a member; the caller can tell a
    // stored "None" from a misspelt name.
    return std::nullopt;
}

}  // namespace Table_Enums
