#pragma once
// The type of every screen. Its number also fixes the canvas a panel lives on and
// its drawing order there: a larger number is drawn above a smaller one.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class EUIPanelType : int32_t {
    None = 0,
    Logo = 1,
    InGameTouchLock = 2,
    HUD = 3,
    Main = 4,
    Maze_Stage = 5,
    Mine_HUD = 6,
    Mine_WeaponRank = 7,
    PVP_Game_HUD = 8,
    PVP_Game_Play = 9,
    Formation = 10,
    Infinity_Game_HUD = 11,
    Infinity_Game_Formation = 12,
    PVP_Game_Enter = 13,
    DropItemCollector = 14,
    Separation_1 = 15,
    QuartzCollector = 16,
    MakeSpeedBalloon = 17,
    Chat = 18,
    WorldMap = 19,
    Weapon = 20,
    Laboratory = 21,
    Relic = 22,
    StageClear = 23,
    StageJump = 24,
    Infinity_Game_StageClear = 25,
    Infinity_Game_Bonus = 26,
    Shop = 27,
    MenuController = 28,
    Maze_List = 29,
    Maze_Shop = 30,
    Mine = 31,
    Mine_RankingReward = 32,
    Mine_Immediate = 33,
    Exhibition = 34,
    PVP_Enter = 35,
    Collection = 36,
    AllAsset = 37,
    WeaponGenerator = 38,
    Separation_2 = 39,
    DragIcon = 40,
    Infinity = 41,
    Relic_Unity = 42,
    WeaponDetail = 43,
    WeaponAbility = 44,
    WeaponAbility_Information = 45,
    WeaponAbility_LvUp = 46,
    WeaponAbility_Gacha = 47,
    WeaponAbilityPopup = 48,
    WeaponAbilityLevelUp = 49,
    Guild_List = 50,
    Guild_Main = 51,
    Guild_MakeGuild = 52,
    Guild_FindGuild = 53,
    WeaponReinforce = 54,
    WeaponReinforce_Super = 55,
    WeaponReinforce_Awaken = 56,
    WeaponReinforce_Awaken_Super = 57,
    WeaponReinforce_Transition = 58,
    WeaponEvolution = 59,
    WeaponReinforce_Result = 60,
    WeaponEvolution_Help = 61,
    WeaponSkillReinforce = 62,
    WeaponSkillReinforce_Super = 63,
    WeaponSkillReinforce_Result = 64,
    Relic_Detail = 65,
    Relic_Detail_Compare = 66,
    Relic_Reinforce = 67,
    Relic_Reinforce_Result = 68,
    Relic_Option = 69,
    Exhibition_AskAddSlot = 70,
    Maze_Stage_Result = 71,
    Mine_Result = 72,
    Infinity_Game_Result = 73,
    PVP_Knockout_stage = 74,
    PVP_RankInfo = 75,
    PVP_RecordInfo = 76,
    PVP_RewardInfo = 77,
    PVP_RuleInfo = 78,
    PVP_Game_Result = 79,
    PVP_KnockoutStage_Result = 80,
    PVP_Promote = 81,
    PVP_KnockoutStage_SeasonResult = 82,
    PVP_KnockoutStage_Round = 83,
    PVP_KnockoutStage_Finish = 84,
    PVP_KnockoutStage_MatchStart = 85,
    PVP_Knockout_Shop = 86,
    Account = 87,
    StageRankingReward = 88,
    Package_Collection = 89,
    Rebirth = 90,
    Quest = 91,
    Quest_Taken = 92,
    Post = 93,
    Weapon_Select = 94,
    Post_Taken = 95,
    Post_Taken_GetEgoEffect = 96,
    Option = 97,
    Mission = 98,
    Mission_Hard = 99,
    Relic_AskDisassemble = 100,
    Weapon_AskDisassemble = 101,
    Weapon_DisassembleResult = 102,
    Shop_Exchange_AskBuyRelic_1 = 103,
    Shop_Exchange_AskBuyRelic_2 = 104,
    Shop_Exchange_AskBuyRelic_3 = 105,
    Shop_Exchange_Taken = 106,
    Shop_Skin_GetEffect = 107,
    Infinity_AskBuyBox = 108,
    Roulette = 109,
    Attendance = 110,
    Mission_Reward = 111,
    Mission_Graduation = 112,
    Mission_Hard_Graduation = 113,
    Mission_Complete = 114,
    Chat_2 = 115,
    Chat_Block = 116,
    WeaponDetail_2 = 117,
    ItemTaken = 118,
    WeaponNewItem = 119,
    NameInput = 120,
    AskReview = 121,
    ContentUnlockReward = 122,
    PriceBox = 123,
    Tutorial = 124,
    Shop_PakageDetail = 125,
    Weapon_GachaPercent = 126,
    NoticeNewWeapon = 127,
    WeaponDetail_3 = 128,
    Event = 129,
    Event_WeaponChanceUp = 130,
    Event_Seven = 131,
    Event_Payment = 132,
    Event_NewUser = 133,
    AllStageClear = 134,
    OfflinePlay = 135,
    Wait_Login = 136,
    MessageBox = 137,
    ItemInformBox = 138,
    NoticeBox = 139,
    NoticeBox_OnlyOne = 140,
    SimpleMsg = 141,
    SimpleNotice = 142,
    EffectGettingAsset = 143,
    ScreenBlack = 144,
    FadeInOut = 145,
    PVP_Gate = 146,
    Infinity_Begin = 147,
    AskEscape = 148,
    Wait = 149,
    TouchLock = 150,
    PlayerBlocked = 151,
    Banner = 152,
    SleepMode = 153,
    Cheater = 154,
    Weapon_AutoGoldLvUpEachSlot = 155,
    WeaponAbility_GachaPercent = 156,
    LetterBox = 157,
    Max = 158,
};

namespace ui_panel_type {

struct Info {
    EUIPanelType type;
    const char* name;
    // Resource path of the panel's template; empty for types that have no panel.
    const char* path;
    // Never counts as covering another panel (UIManager::IsTop).
    bool overlay;
};

// Every member in number order.
std::span<const Info> All();
// None for a number that is no member.
const Info* Find(EUIPanelType type);
// The member's name; its number for one that is no member.
std::string Name(EUIPanelType type);

// 1 for types up to 14, 2 for 15 to 38, 3 for 39 and above.
int32_t CanvasLayer(EUIPanelType type);
bool IsOverlay(EUIPanelType type);
// The template path; the roulette's depends on server global value 10.
std::string TemplatePath(EUIPanelType type);

inline constexpr const char* kRoulettePath = "UIs/Game/Roulette/Panel_Roulette";
inline constexpr const char* kRouletteOldPath = "UIs/Game/Roulette/Panel_Roulette_Old";

}  // namespace ui_panel_type
