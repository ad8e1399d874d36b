/*
 * Supplies, at run time, the text names of the enumerations used by the tables, through one
 * explicit specialization of InfoOf for each type. Each specialization keeps its list of member
 * names in a constant array and hands that array, with the type's own name, to an EnumInfo that is
 * built once and returned by reference. The lists carry no numbers, so a name's position, counted
 * from 0, is all that ties it to a value here. The specializations share no state and can be
 * called in any order. They are full specializations and not inline, so their bodies belong in one
 * source file and not in a header.
 */
#include "tables/Table_Enums.h"

namespace Table_Enums {

// Weapon_Nor_1 to Weapon_Nor_10 sit together at 11 plus their number, so Weapon_Nor_1 is at 12 and
// Weapon_Nor_10 at 21. The two variants of the last one lie outside that run, Weapon_Nor_10_Shine
// at 26 and Weapon_Nor_10_God at 47, so a range test from 12 to 21 misses them.
template <>
const EnumInfo& InfoOf<EItemType>() {
    // The order is part of the data: a name put in the middle moves those after it up by one,
    // while one added at the end leaves the earlier positions alone. The array takes its length
    // from the list, so there is no count to keep in step. A comma left out between two names
    // still compiles, because adjacent literals join: "Gem" "Gold" would become the single name
    // GemGold and shift the rest down by one.
    static constexpr std::string_view kNames[] = {
        "None",
        "Obsidian",
        "Soul",
        "Gem",
        "Gold",
        "Quartz",
        "MazePoint",
        "MazeKey",
        "Relic",
        "RelicStone",
        "WeaponStone_1",
        "WeaponStone_2",
        "Weapon_Nor_1",
        "Weapon_Nor_2",
        "Weapon_Nor_3",
        "Weapon_Nor_4",
        "Weapon_Nor_5",
        "Weapon_Nor_6",
        "Weapon_Nor_7",
        "Weapon_Nor_8",
        "Weapon_Nor_9",
        "Weapon_Nor_10",
        "Weapon_Ego",
        "Ego_Piece",
        "RelicPoint",
        "HonorPoint",
        "Weapon_Nor_10_Shine",
        "Relic_shard1",
        "Relic_shard2",
        "Relic_shard3",
        "Relic_shard4",
        "Relic_shard5",
        "Relic_shard6",
        "Random_ego_ticket",
        "Random_honor_ticket",
        "Random_super_ego_ticket",
        "Random_super_honor_ticket",
        "Select_honor_ticket",
        "Select_super_honor_ticket",
        "Select_ego_ticket",
        "Add_AutoMergeTime_Ticket",
        "Add_MakeSpeedUpTime_Ticket",
        "Add_GameSpeedUpTime_Ticket",
        "Add_AutoGetBoxTime_Ticket",
        "Add_AutoGoldUpTime_Ticket",
        "Random_normal_ticket",
        "gem_cash",
        "Weapon_Nor_10_God",
        "Random_new_weapon_ticket",
        "Infinite_crystal",
        "Random_6ego_weapon_ticket",
        "Skin_ticket",
        "Ability_orb",
        "Ability_Item",
        "Random_ability_ticket",
        "Random_skin_ticket",
        "Skin_Item",
        "Select_6ego_weapon_ticket",
        "Tournament_Point",
        "Select_6Tanker_Ticket",
        "Select_6Knight_Ticket",
        "Select_6Mage_Ticket",
        "Select_6Priest_Ticket",
        "Soulstone_5star",
        "Soulstone_6star",
        "God_shard",
        "Select_5ego_weapon_ticket",
    };
    // Built on the first call and then reused, so later calls return the same object; the language
    // makes this first construction safe when several threads arrive together. The names array is
    // static too, so it stays valid after the call returns, even if the info refers to it without
    // copying.
    static const EnumInfo info{"EItemType", kNames};
    return info;
}

// Positions run from None at 0 to SuperEgo at 3.
template <>
const EnumInfo& InfoOf<EWeaponType>() {
    static constexpr std::string_view kNames[] = {
        "None",
        "Normal",
        "Ego",
        "SuperEgo",
    };
    static const EnumInfo info{"EWeaponType", kNames};
    return info;
}

// The order here, Knight 2, Wizard 3, Cleric 4, Tank 5, is not that of ETarget_Type, where Knight
// is 3 and Tank is 6, so a number from one list can't be used in the other.
template <>
const EnumInfo& InfoOf<EJobType>() {
    static constexpr std::string_view kNames[] = {
        "None", "Squire", "Knight", "Wizard", "Cleric", "Tank",
    };
    static const EnumInfo info{"EJobType", kNames};
    return info;
}

// A shared prefix does not mark one closed range. The Weapon_Ability_ names do run unbroken from
// 45 to 66, but the Buff_ names are scattered: Buff_DamageRes is at 7, Buff_HpMaxUp at 42 and
// Buff_Immortal at 67.
template <>
const EnumInfo& InfoOf<EBuffType>() {
    static constexpr std::string_view kNames[] = {
        "None",
        "Temp",
        "Virus",
        "Heal",
        "Heal_Power",
        "Heal_Dot",
        "Run",
        "Buff_DamageRes",
        "Buff_Ac",
        "Buff_DefenceCut",
        "Thorns",
        "Buff_Fury",
        "Buff_Mark",
        "Blind",
        "Buff_Cri",
        "Buff_MoveSpeed",
        "Revival",
        "Stun",
        "Weapon_MoveSpeed",
        "Weapon_Ac",
        "Weapon_Hp",
        "Weapon_Att",
        "Weapon_Cri",
        "Weapon_CriDam",
        "Weapon_DamRes",
        "Weapon_AttRarge",
        "Weapon_SkillRarge",
        "Weapon_AttSpeed",
        "Weapon_CriRes",
        "Weapon_DefCut",
        "Weapon_BossAtt",
        "Weapon_GoldGet",
        "Weapon_SoulGet",
        "Weapon_SoulBonus",
        "Lab_HaveMax",
        "Lab_MakeSpeed",
        "Lab_MakeMax",
        "Lab_MakeHighWeapon",
        "Lab_TwoCompose",
        "Lab_SellSlotAdd",
        "Debuff_SlowAttSpd",
        "Buff_CriResistant",
        "Buff_HpMaxUp",
        "Debuff_AttDown",
        "HellDescent",
        "Weapon_Ability_Dash",
        "Weapon_Ability_Team_Knight",
        "Weapon_Ability_Team_Magic",
        "Weapon_Ability_Jumping",
        "Weapon_Ability_ViolentForce",
        "Weapon_Ability_AttOn",
        "Weapon_Ability_Double_Att",
        "Weapon_Ability_Multi_Att",
        "Weapon_Ability_Mp_Regen",
        "Weapon_Ability_Sacrifice",
        "Weapon_Ability_Struggle",
        "Weapon_Ability_Smash",
        "Weapon_Ability_Revival_Tank",
        "Weapon_Ability_Revival_Knight",
        "Weapon_Ability_Revival_Magic",
        "Weapon_Ability_Revival_Priest",
        "Weapon_Ability_Bomb",
        "Weapon_Ability_Mp",
        "Weapon_Ability_Mp_Refill",
        "Weapon_Ability_Hp_Refill",
        "Weapon_Ability_Ac_Up",
        "Weapon_Ability_DC_Up",
        "Buff_Immortal",
        "Buff_AttRateFromStruggle",
    };
    static const EnumInfo info{"EBuffType", kNames};
    return info;
}

template <>
const EnumInfo& InfoOf<EOptionType>() {
    // Seven names to a full line, so a line's first name is at seven times the line's index:
    // Damage is at 7, GoldUpCut at 14, CoolTimeCut at 21 and LvHp at 28. The last, HpGrow, is at
    // 33.
    static constexpr std::string_view kNames[] = {
        "None",        "Hp",          "Ac",         "AttSpeed", "MoveSpeed", "CriDam",   "Att",
        "Damage",      "MonDamage",   "BossAtt",    "HpRegen",  "GoldGet",   "SoulGet",  "SoulBonus",
        "GoldUpCut",   "CriRes",      "DamRes",     "DefCut",   "Cri",       "Mp",       "MpRegen",
        "CoolTimeCut", "SkillDamage", "RangeAtt",   "ManyAtt",  "HardAtt",   "LvDamage", "LvAtt",
        "LvHp",        "LvAc",        "TeamDamage", "AttGrow",  "AcGrow",    "HpGrow",
    };
    static const EnumInfo info{"EOptionType", kNames};
    return info;
}

template <>
const EnumInfo& InfoOf<ECharBoneType>() {
    // Top, at 5, and Head_Top, at 7, are separate entries with Body_Center between them.
    static constexpr std::string_view kNames[] = {
        "None", "Bottom", "Shot", "Hit", "Forehead", "Top", "Body_Center", "Head_Top",
    };
    static const EnumInfo info{"ECharBoneType", kNames};
    return info;
}

template <>
const EnumInfo& InfoOf<EEnemyType>() {
    static constexpr std::string_view kNames[] = {
        "None", "Normal", "Boss", "MazeBox", "Portal",
    };
    static const EnumInfo info{"EEnemyType", kNames};
    return info;
}

template <>
const EnumInfo& InfoOf<ECharSlotType>() {
    // Six names to a full line, so the lines start at 0, 6, 12, 18 and 24. The last line holds
    // hand_Light at 24, written with a small h unlike its neighbours, then the two Glove names.
    static constexpr std::string_view kNames[] = {
        "None",           "Hair_Front",    "Hair_Mid",    "Hair_Back",  "Hair_Tail",  "Face",
        "Eye_Opened",     "Eye_Closed",    "Mouth",       "HeadDress",  "Body",       "Body_Back",
        "Shoulder_Front", "Shoulder_Back", "Arm_Front",   "Arm_Back",   "Hip",        "Hip_Back",
        "Leg_Front",      "Leg_Back",      "Shoes_Front", "Shoes_Back", "Hand_Front", "Hand_Back",
        "hand_Light",     "Glove_Front",   "Glove_Back",
    };
    static const EnumInfo info{"ECharSlotType", kNames};
    return info;
}

// The one list here that does not open with None: position 0 is Att, a real choice. A zero left as
// a default therefore reads as Att and can't be told from a value that was set.
template <>
const EnumInfo& InfoOf<Range_Type>() {
    static constexpr std::string_view kNames[] = {
        "Att",
        "Skill",
    };
    static const EnumInfo info{"Range_Type", kNames};
    return info;
}

template <>
const EnumInfo& InfoOf<EProjectile_Type>() {
    static constexpr std::string_view kNames[] = {
        "None",
        "Linear",
        "Curve",
    };
    static const EnumInfo info{"EProjectile_Type", kNames};
    return info;
}

// Slot1 to Slot6 are at 9 plus their number, from 10 to 15. The names before them choose by other
// means, and FrdAll at 7 and EnyAll at 8 are neighbours, so an offset one too low lands on the
// other side.
template <>
const EnumInfo& InfoOf<ETarget_Type>() {
    static constexpr std::string_view kNames[] = {
        "None",   "Me",       "Enys",  "Knight", "Wizard", "Cleric", "Tank",  "FrdAll",
        "EnyAll", "FrdHpLow", "Slot1", "Slot2",  "Slot3",  "Slot4",  "Slot5", "Slot6",
    };
    static const EnumInfo info{"ETarget_Type", kNames};
    return info;
}

template <>
const EnumInfo& InfoOf<LabShop_ItemType>() {
    static constexpr std::string_view kNames[] = {
        "None",
        "Weapon",
        "AutoMerge",
        "Speed2X",
    };
    static const EnumInfo info{"LabShop_ItemType", kNames};
    return info;
}

template <>
const EnumInfo& InfoOf<EOption_Grade>() {
    static constexpr std::string_view kNames[] = {
        "None", "Normal", "Magic", "Rare", "Unique", "Legend", "Set",
    };
    static const EnumInfo info{"EOption_Grade", kNames};
    return info;
}

template <>
const EnumInfo& InfoOf<EPart>() {
    static constexpr std::string_view kNames[] = {
        "None", "Hat", "Armor", "Gloves", "Boots", "Ring", "Neck", "Earring",
    };
    static const EnumInfo info{"EPart", kNames};
    return info;
}

// BlueKnight_Set, without a number, is the first of its run at 4; the numbered ones follow at 3
// plus their number, so BlueKnight_Set2 is at 5 and BlueKnight_Set6 at 9.
template <>
const EnumInfo& InfoOf<ERelicSetType>() {
    static constexpr std::string_view kNames[] = {
        "None",
        "Cloud_Set",
        "Ent_Set",
        "Black_Set",
        "BlueKnight_Set",
        "BlueKnight_Set2",
        "BlueKnight_Set3",
        "BlueKnight_Set4",
        "BlueKnight_Set5",
        "BlueKnight_Set6",
        "Maze_Set",
    };
    static const EnumInfo info{"ERelicSetType", kNames};
    return info;
}

template <>
const EnumInfo& InfoOf<EQuestGroup>() {
    static constexpr std::string_view kNames[] = {
        "None",
        "Daily",
        "Weekly",
        "Achievement",
    };
    static const EnumInfo info{"EQuestGroup", kNames};
    return info;
}

// The Make_Weapon names are not in numeric order: 4, 6, 8 and 10 are at 25 to 28, while 5, 7 and 9
// are at 35 to 37. The position can't be computed from the weapon number with a single offset. The
// Class names can be: Class1_Complete to Class4_Complete are at 18 plus their number.
template <>
const EnumInfo& InfoOf<EQuestType>() {
    static constexpr std::string_view kNames[] = {
        "None",
        "Weapon_Up",
        "Weapon_Coll",
        "Stage_Clear",
        "Maze_Clear",
        "Mine_Clear",
        "Pvp_Play",
        "Rebirth_Count",
        "GLv_Up",
        "SLv_Up",
        "Box_Get",
        "Compose",
        "Production",
        "EgoProduction_Count",
        "Relic_BestUpValue",
        "Stage_Best",
        "User_Lv",
        "Daily_Complete",
        "Weekly_Complete",
        "Class1_Complete",
        "Class2_Complete",
        "Class3_Complete",
        "Class4_Complete",
        "Lab_HaveMax_lv",
        "Production_Speed_Bt",
        "Make_Weapon4",
        "Make_Weapon6",
        "Make_Weapon8",
        "Make_Weapon10",
        "Production_Auto_Bt",
        "Ego_Eq",
        "Ego_Skill_Use",
        "Speed_Bt_Use",
        "View_Weapon_Info",
        "View_Soul_Passive",
        "Make_Weapon5",
        "Make_Weapon7",
        "Make_Weapon9",
        "Ego_2Eq_Open",
        "Researchable_Reset",
        "MazeShop_Reset",
        "Weapon_SkUp",
        "Relic_Dismantle",
        "Relic_Restore",
        "Relic_Change",
        "Lab_ProduceMax_lv",
        "Weapon_Collect",
        "Infinite_Record",
        "Mine_Record",
        "Maze_Boss",
        "Coupon_Use",
        "Relic_Gacha",
        "Infinite_Clear",
    };
    static const EnumInfo info{"EQuestType", kNames};
    return info;
}

template <>
const EnumInfo& InfoOf<EActive_On_Condition>() {
    static constexpr std::string_view kNames[] = {
        "None",
        "RangeOn",
        "HpOn",
        "CoolTime",
    };
    static const EnumInfo info{"EActive_On_Condition", kNames};
    return info;
}

// The number that ends a name is not its position: StagePassChance_1, _5 and _10 are at 2, 3 and
// 4.
template <>
const EnumInfo& InfoOf<EShopType>() {
    static constexpr std::string_view kNames[] = {
        "None",          "FastRatio",        "StagePassChance_1", "StagePassChance_5", "StagePassChance_10",
        "GoldDrop",      "SoulDrop",         "SoulBonus",         "WeaponGetChance",   "BoxAppearChance",
        "BoxGoldAdd",    "BoxGoldHitChance", "AutoBoxChance",     "MineGetAdd",        "MazeGetAdd",
        "MineTimeMinus", "MazeTimeMinus",    "OffStageSpeed",
    };
    static const EnumInfo info{"EShopType", kNames};
    return info;
}

// Numbers in these names are part of the text, as with Honor_Asset_10 at 5 and CrystalSword_11 at
// 15. The two names ending in _god are also apart from the Random and Select pairs in order:
// Select_6ego_god is at 24 and Random_6ego_god at 25.
template <>
const EnumInfo& InfoOf<ERandomBoxType>() {
    static constexpr std::string_view kNames[] = {
        "None",
        "Honor_Weapon",
        "Honor_Relic",
        "Honor_Asset_1",
        "Honor_Asset_5",
        "Honor_Asset_10",
        "Relic_Magic",
        "Relic_Rare",
        "Relic_Unique",
        "Relic_Legend",
        "Relic_Set",
        "Relic_Set_Honor",
        "Relic_Piece_5",
        "Relic_Piece_55",
        "CrystalSword_1",
        "CrystalSword_11",
        "CrystalSword_Cach_1",
        "CrystalSword_Cach_11",
        "Honor_Total",
        "Soulstone_6star_1",
        "Random_5ego",
        "Random_6ego",
        "Select_5ego",
        "Select_6ego",
        "Select_6ego_god",
        "Random_6ego_god",
    };
    static const EnumInfo info{"ERandomBoxType", kNames};
    return info;
}

template <>
const EnumInfo& InfoOf<EBufOrder>() {
    static constexpr std::string_view kNames[] = {
        "None", "Immediately", "Buff", "Debuff", "Other",
    };
    static const EnumInfo info{"EBufOrder", kNames};
    return info;
}

// The Contents_ prefix belongs to the member names themselves, so the text at position 1 is
// Contents_Weapon and not Weapon.
template <>
const EnumInfo& InfoOf<Contents_Type>() {
    static constexpr std::string_view kNames[] = {
        "None", "Contents_Weapon", "Contents_God", "Contents_Hon", "Contents_Magic", "Contents_Mine",
    };
    static const EnumInfo info{"Contents_Type", kNames};
    return info;
}

}  // namespace Table_Enums
