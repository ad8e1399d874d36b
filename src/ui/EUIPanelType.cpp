/*
 * Holds one fixed row per screen type, with its name, template path and overlay flag, and answers
 * questions about a type from that table. A type's number is its row index, which a compile-time
 * check enforces, so Find can index directly instead of searching. Name, IsOverlay and
 * TemplatePath go through Find and supply their own fallback for a number outside the table, while
 * CanvasLayer works from the number alone. The table is constant; the one answer that can differ
 * between calls is the roulette's template path, which depends on a server value.
 */
#include "ui/EUIPanelType.h"

#include <array>

#include "tables/DBGlobalValues.h"

namespace ui_panel_type {
namespace {

// A new type needs an enum member, a row at the matching position and a larger array size. Too
// many rows for the size do not compile; too few leave zero-filled rows at the end whose type
// reads as None, which the order check rejects. Roulette's path is empty although it has a panel,
// because TemplatePath chooses between two paths for it. A path cannot be derived from the name:
// AllAsset, for example, uses UIs/Game/HUD/Panel_Assets. The order check looks at the type alone,
// so a name or path put in the wrong row still compiles.
constexpr std::array<Info, 159> kInfos{{
    {EUIPanelType::None, "None", "", false},
    {EUIPanelType::Logo, "Logo", "UIs/Logo/Panel_Logo", false},
    {EUIPanelType::InGameTouchLock, "InGameTouchLock", "UIs/Game/InGameTouchLock/Panel_InGameTouchLock",
     true},
    {EUIPanelType::HUD, "HUD", "UIs/Game/HUD/Panel_HUD", false},
    {EUIPanelType::Main, "Main", "UIs/Game/Main/Panel_Main", false},
    {EUIPanelType::Maze_Stage, "Maze_Stage", "UIs/Game/Maze/Panel_Maze_Stage", false},
    {EUIPanelType::Mine_HUD, "Mine_HUD", "UIs/Game/Mine/Panel_Mine_HUD", false},
    {EUIPanelType::Mine_WeaponRank, "Mine_WeaponRank", "", false},
    {EUIPanelType::PVP_Game_HUD, "PVP_Game_HUD", "UIs/Game/PVP/Panel_PVP_Game_HUD", false},
    {EUIPanelType::PVP_Game_Play, "PVP_Game_Play", "UIs/Game/PVP/Panel_PVP_Game_Play", false},
    {EUIPanelType::Formation, "Formation", "UIs/Game/Formation/Panel_Formation", false},
    {EUIPanelType::Infinity_Game_HUD, "Infinity_Game_HUD", "UIs/Game/Infinity/Panel_Infinity_Game_HUD",
     false},
    {EUIPanelType::Infinity_Game_Formation, "Infinity_Game_Formation",
     "UIs/Game/Infinity/Panel_Infinity_Game_Formation", false},
    {EUIPanelType::PVP_Game_Enter, "PVP_Game_Enter", "UIs/Game/PVP/Panel_PVP_Game_Enter", false},
    {EUIPanelType::DropItemCollector, "DropItemCollector",
     "UIs/Game/DropItemCollector/Panel_DropItemCollector", false},
    {EUIPanelType::Separation_1, "Separation_1", "", true},
    {EUIPanelType::QuartzCollector, "QuartzCollector", "UIs/Game/QuartzCollector/Panel_QuartzCollector",
     true},
    {EUIPanelType::MakeSpeedBalloon, "MakeSpeedBalloon", "UIs/Game/Main/Panel_MakeSpeedBalloon", true},
    {EUIPanelType::Chat, "Chat", "UIs/Game/Chat/Panel_Chat", false},
    {EUIPanelType::WorldMap, "WorldMap", "UIs/Game/WorldMap/Panel_WorldMap", false},
    {EUIPanelType::Weapon, "Weapon", "UIs/Game/Weapon/Panel_Weapon", false},
    {EUIPanelType::Laboratory, "Laboratory", "UIs/Game/Laboratory/Panel_Laboratory", false},
    {EUIPanelType::Relic, "Relic", "UIs/Game/Relic/Panel_Relic", false},
    {EUIPanelType::StageClear, "StageClear", "UIs/Game/StageClear/Panel_StageClear", true},
    {EUIPanelType::StageJump, "StageJump", "UIs/Game/StageJump/Panel_StageJump", true},
    {EUIPanelType::Infinity_Game_StageClear, "Infinity_Game_StageClear",
     "UIs/Game/Infinity/Panel_Infinity_Game_StageClear", false},
    {EUIPanelType::Infinity_Game_Bonus, "Infinity_Game_Bonus", "UIs/Game/Infinity/Panel_Infinity_Game_Bonus",
     false},
    {EUIPanelType::Shop, "Shop", "UIs/Game/Shop/Panel_Shop", false},
    {EUIPanelType::MenuController, "MenuController", "UIs/Game/MenuController/Panel_MenuController", true},
    {EUIPanelType::Maze_List, "Maze_List", "UIs/Game/Maze/Panel_Maze_List", false},
    {EUIPanelType::Maze_Shop, "Maze_Shop", "UIs/Game/Maze/Panel_Maze_Shop", false},
    {EUIPanelType::Mine, "Mine", "UIs/Game/Mine/Panel_Mine", false},
    {EUIPanelType::Mine_RankingReward, "Mine_RankingReward", "UIs/Game/Mine/Panel_Mine_RankingReward", false},
    {EUIPanelType::Mine_Immediate, "Mine_Immediate", "UIs/Game/Mine/Panel_Mine_Immediate", false},
    {EUIPanelType::Exhibition, "Exhibition", "UIs/Game/Exhibition/Panel_Exhibition", false},
    {EUIPanelType::PVP_Enter, "PVP_Enter", "UIs/Game/PVP/Panel_PVP_Enter", false},
    {EUIPanelType::Collection, "Collection", "UIs/Game/Collection/Panel_Collection", false},
    {EUIPanelType::AllAsset, "AllAsset", "UIs/Game/HUD/Panel_Assets", false},
    {EUIPanelType::WeaponGenerator, "WeaponGenerator", "UIs/Game/WeaponGenerator/Panel_WeaponGenerator",
     true},
    {EUIPanelType::Separation_2, "Separation_2", "", true},
    {EUIPanelType::DragIcon, "DragIcon", "UIs/Game/DragIcon/Panel_DragIcon", true},
    {EUIPanelType::Infinity, "Infinity", "UIs/Game/Infinity/Panel_Infinity", false},
    {EUIPanelType::Relic_Unity, "Relic_Unity", "UIs/Game/Relic/Panel_Relic_Unity", false},
    {EUIPanelType::WeaponDetail, "WeaponDetail", "UIs/Game/Weapon/Panel_Weapon_Detail", false},
    {EUIPanelType::WeaponAbility, "WeaponAbility", "UIs/Game/WeaponAbility/Panel_WeaponAbility", false},
    {EUIPanelType::WeaponAbility_Information, "WeaponAbility_Information",
     "UIs/Game/WeaponAbility/Panel_WeaponAbilityInformation", false},
    {EUIPanelType::WeaponAbility_LvUp, "WeaponAbility_LvUp", "UIs/Game/WeaponAbility/Panel_WeaponAbilityLvUp",
     false},
    {EUIPanelType::WeaponAbility_Gacha, "WeaponAbility_Gacha",
     "UIs/Game/WeaponAbility/Panel_WeaponAbility_Gacha", false},
    {EUIPanelType::WeaponAbilityPopup, "WeaponAbilityPopup",
     "UIs/Game/WeaponAbility/Panel_WeaponAbility_Popup", false},
    {EUIPanelType::WeaponAbilityLevelUp, "WeaponAbilityLevelUp",
     "UIs/Game/WeaponAbility/Panel_WeaponAbility_LevelUp", false},
    {EUIPanelType::Guild_List, "Guild_List", "UIs/Game/Guild/Panel_Guild_List", false},
    {EUIPanelType::Guild_Main, "Guild_Main", "UIs/Game/Guild/Panel_Guild_Main", false},
    {EUIPanelType::Guild_MakeGuild, "Guild_MakeGuild", "UIs/Game/Guild/Panel_Guild_MakeGuild", false},
    {EUIPanelType::Guild_FindGuild, "Guild_FindGuild", "UIs/Game/Guild/Panel_Guild_FindGuild", false},
    {EUIPanelType::WeaponReinforce, "WeaponReinforce", "UIs/Game/Weapon/Panel_Weapon_Reinforce", false},
    {EUIPanelType::WeaponReinforce_Super, "WeaponReinforce_Super",
     "UIs/Game/Weapon/Panel_Weapon_Reinforce_Super", false},
    {EUIPanelType::WeaponReinforce_Awaken, "WeaponReinforce_Awaken",
     "UIs/Game/Weapon/Panel_Weapon_Reinforce_Awaken", false},
    {EUIPanelType::WeaponReinforce_Awaken_Super, "WeaponReinforce_Awaken_Super",
     "UIs/Game/Weapon/Panel_Weapon_Reinforce_Awaken_Super", false},
    {EUIPanelType::WeaponReinforce_Transition, "WeaponReinforce_Transition",
     "UIs/Game/Weapon/Panel_Weapon_Reinforce_Transition", false},
    {EUIPanelType::WeaponEvolution, "WeaponEvolution", "UIs/Game/Weapon/Panel_Weapon_Evolution", false},
    {EUIPanelType::WeaponReinforce_Result, "WeaponReinforce_Result",
     "UIs/Game/Weapon/Panel_Weapon_Reinforce_Result", false},
    {EUIPanelType::WeaponEvolution_Help, "WeaponEvolution_Help",
     "UIs/Game/Weapon/Panel_Weapon_Evolution_Help", false},
    {EUIPanelType::WeaponSkillReinforce, "WeaponSkillReinforce",
     "UIs/Game/Weapon/Panel_Weapon_Skill_Reinforce", false},
    {EUIPanelType::WeaponSkillReinforce_Super, "WeaponSkillReinforce_Super",
     "UIs/Game/Weapon/Panel_Weapon_Skill_Reinforce_Super", false},
    {EUIPanelType::WeaponSkillReinforce_Result, "WeaponSkillReinforce_Result",
     "UIs/Game/Weapon/Panel_Weapon_Skill_Reinforce_Result", false},
    {EUIPanelType::Relic_Detail, "Relic_Detail", "UIs/Game/Relic/Panel_Relic_Detail", false},
    {EUIPanelType::Relic_Detail_Compare, "Relic_Detail_Compare", "UIs/Game/Relic/Panel_Relic_DetailCompare",
     false},
    {EUIPanelType::Relic_Reinforce, "Relic_Reinforce", "UIs/Game/Relic/Panel_Relic_Reinforce", false},
    {EUIPanelType::Relic_Reinforce_Result, "Relic_Reinforce_Result",
     "UIs/Game/Relic/Panel_Relic_Reinforce_Result", false},
    {EUIPanelType::Relic_Option, "Relic_Option", "UIs/Game/Relic/Panel_Relic_Option", false},
    {EUIPanelType::Exhibition_AskAddSlot, "Exhibition_AskAddSlot",
     "UIs/Game/Exhibition/Panel_Exhibition_AskAddSlot", false},
    {EUIPanelType::Maze_Stage_Result, "Maze_Stage_Result", "UIs/Game/Maze/Panel_Maze_Stage_Result", false},
    {EUIPanelType::Mine_Result, "Mine_Result", "UIs/Game/Mine/Panel_Mine_Result", false},
    {EUIPanelType::Infinity_Game_Result, "Infinity_Game_Result",
     "UIs/Game/Infinity/Panel_Infinity_Game_Result", false},
    {EUIPanelType::PVP_Knockout_stage, "PVP_Knockout_stage", "UIs/Game/PVP/Panel_PVP_KnockoutStage", false},
    {EUIPanelType::PVP_RankInfo, "PVP_RankInfo", "UIs/Game/PVP/Panel_PVP_RankInfo", false},
    {EUIPanelType::PVP_RecordInfo, "PVP_RecordInfo", "UIs/Game/PVP/Panel_PVP_RecordInfo", false},
    {EUIPanelType::PVP_RewardInfo, "PVP_RewardInfo", "UIs/Game/PVP/Panel_PVP_RewardInfo", false},
    {EUIPanelType::PVP_RuleInfo, "PVP_RuleInfo", "UIs/Game/PVP/Panel_PVP_RuleInfo", false},
    {EUIPanelType::PVP_Game_Result, "PVP_Game_Result", "UIs/Game/PVP/Panel_PVP_Game_Result", false},
    {EUIPanelType::PVP_KnockoutStage_Result, "PVP_KnockoutStage_Result",
     "UIs/Game/PVP/Panel_PVP_KnockoutStage_Result", false},
    {EUIPanelType::PVP_Promote, "PVP_Promote", "UIs/Game/PVP/Panel_PVP_Promote", false},
    {EUIPanelType::PVP_KnockoutStage_SeasonResult, "PVP_KnockoutStage_SeasonResult",
     "UIs/Game/PVP/Panel_PVP_KnockoutStage_SeasonResult", false},
    {EUIPanelType::PVP_KnockoutStage_Round, "PVP_KnockoutStage_Round",
     "UIs/Game/PVP/Panel_PVP_KnockoutStage_Round", false},
    {EUIPanelType::PVP_KnockoutStage_Finish, "PVP_KnockoutStage_Finish", "", false},
    {EUIPanelType::PVP_KnockoutStage_MatchStart, "PVP_KnockoutStage_MatchStart",
     "UIs/Game/PVP/Panel_PVP_KnockoutStage_MatchStart", false},
    {EUIPanelType::PVP_Knockout_Shop, "PVP_Knockout_Shop", "UIs/Game/PVP/Panel_PVP_KnockoutStage_Shop",
     false},
    {EUIPanelType::Account, "Account", "UIs/Game/Account/Panel_Account", false},
    {EUIPanelType::StageRankingReward, "StageRankingReward", "UIs/Game/Account/Panel_StageRankingReward",
     false},
    {EUIPanelType::Package_Collection, "Package_Collection", "UIs/Game/Pakage_Buy/Panel_Package_Collection",
     false},
    {EUIPanelType::Rebirth, "Rebirth", "UIs/Game/Rebirth/Panel_Rebirth", false},
    {EUIPanelType::Quest, "Quest", "UIs/Game/Quest/Panel_Quest", false},
    {EUIPanelType::Quest_Taken, "Quest_Taken", "UIs/Game/Quest/Panel_Quest_Taken", false},
    {EUIPanelType::Post, "Post", "UIs/Game/Post/Panel_Post", false},
    {EUIPanelType::Weapon_Select, "Weapon_Select", "UIs/Game/Weapon/Panel_Weapon_Select", false},
    {EUIPanelType::Post_Taken, "Post_Taken", "UIs/Game/Post/Panel_Post_Taken", false},
    {EUIPanelType::Post_Taken_GetEgoEffect, "Post_Taken_GetEgoEffect",
     "UIs/Game/Post/Panel_Post_Taken_GetEgoEffect", false},
    {EUIPanelType::Option, "Option", "UIs/Game/Option/Panel_Option", false},
    {EUIPanelType::Mission, "Mission", "UIs/Game/Mission/Panel_Mission", false},
    {EUIPanelType::Mission_Hard, "Mission_Hard", "UIs/Game/Mission/Panel_Mission_Hard", false},
    {EUIPanelType::Relic_AskDisassemble, "Relic_AskDisassemble", "UIs/Game/Relic/Panel_Relic_AskDisassemble",
     false},
    {EUIPanelType::Weapon_AskDisassemble, "Weapon_AskDisassemble",
     "UIs/Game/Weapon/Panel_Weapon_AskDisassemble", false},
    {EUIPanelType::Weapon_DisassembleResult, "Weapon_DisassembleResult",
     "UIs/Game/Weapon/Panel_Weapon_DisassembleResult", false},
    {EUIPanelType::Shop_Exchange_AskBuyRelic_1, "Shop_Exchange_AskBuyRelic_1",
     "UIs/Game/Shop/Panel_Shop_Exchange_AskRelic_1", false},
    {EUIPanelType::Shop_Exchange_AskBuyRelic_2, "Shop_Exchange_AskBuyRelic_2",
     "UIs/Game/Shop/Panel_Shop_Exchange_AskRelic_2", false},
    {EUIPanelType::Shop_Exchange_AskBuyRelic_3, "Shop_Exchange_AskBuyRelic_3",
     "UIs/Game/Shop/Panel_Shop_Exchange_AskRelic_3", false},
    {EUIPanelType::Shop_Exchange_Taken, "Shop_Exchange_Taken", "UIs/Game/Shop/Panel_Shop_Exchange_Taken",
     false},
    {EUIPanelType::Shop_Skin_GetEffect, "Shop_Skin_GetEffect", "UIs/Game/Shop/Panel_Shop_Skin_Get_Effect",
     false},
    {EUIPanelType::Infinity_AskBuyBox, "Infinity_AskBuyBox", "UIs/Game/Infinity/Panel_Infinity_AskBox",
     false},
    {EUIPanelType::Roulette, "Roulette", "", false},
    {EUIPanelType::Attendance, "Attendance", "UIs/Game/Attendance/Panel_Attendance", false},
    {EUIPanelType::Mission_Reward, "Mission_Reward", "UIs/Game/Mission/Panel_Mission_Reward", false},
    {EUIPanelType::Mission_Graduation, "Mission_Graduation", "UIs/Game/Mission/Panel_Mission_Graduation",
     false},
    {EUIPanelType::Mission_Hard_Graduation, "Mission_Hard_Graduation",
     "UIs/Game/Mission/Panel_Mission_Hard_Graduation", false},
    {EUIPanelType::Mission_Complete, "Mission_Complete", "UIs/Game/Mission/Panel_Mission_Complete", false},
    {EUIPanelType::Chat_2, "Chat_2", "UIs/Game/Chat/Panel_Chat_2", false},
    {EUIPanelType::Chat_Block, "Chat_Block", "UIs/Game/Chat/Panel_Chat_Block", false},
    {EUIPanelType::WeaponDetail_2, "WeaponDetail_2", "UIs/Game/Weapon/Panel_Weapon_Detail_2", false},
    {EUIPanelType::ItemTaken, "ItemTaken", "UIs/Game/Common/Panel_ItemTaken", false},
    {EUIPanelType::WeaponNewItem, "WeaponNewItem", "UIs/Game/Weapon/Panel_Weapon_NewItem", false},
    {EUIPanelType::NameInput, "NameInput", "UIs/Game/NameInput/Panel_NameInput", false},
    {EUIPanelType::AskReview, "AskReview", "UIs/Game/AskReview/Panel_AskReview", false},
    {EUIPanelType::ContentUnlockReward, "ContentUnlockReward", "UIs/Game/Mission/Panel_ContentUnlockReward",
     false},
    {EUIPanelType::PriceBox, "PriceBox", "UIs/Common/Panel_PriceBox", false},
    {EUIPanelType::Tutorial, "Tutorial", "UIs/Game/Tutorial/Panel_Tutorial", true},
    {EUIPanelType::Shop_PakageDetail, "Shop_PakageDetail", "UIs/Game/Shop/Panel_Shop_PakageDetail", false},
    {EUIPanelType::Weapon_GachaPercent, "Weapon_GachaPercent", "UIs/Game/Weapon/Panel_Weapon_CachaPercent",
     false},
    {EUIPanelType::NoticeNewWeapon, "NoticeNewWeapon", "UIs/Common/Panel_NoticeNewWeapon", false},
    {EUIPanelType::WeaponDetail_3, "WeaponDetail_3", "UIs/Game/Weapon/Panel_Weapon_Detail_3", false},
    {EUIPanelType::Event, "Event", "UIs/Game/Event/Panel_Event", false},
    {EUIPanelType::Event_WeaponChanceUp, "Event_WeaponChanceUp", "UIs/Game/Event/Panel_Event_WeaponChanceUp",
     false},
    {EUIPanelType::Event_Seven, "Event_Seven", "UIs/Game/Event/Panel_Event_Seven", false},
    {EUIPanelType::Event_Payment, "Event_Payment", "UIs/Game/Event/Panel_Event_Payment", false},
    {EUIPanelType::Event_NewUser, "Event_NewUser", "UIs/Game/Event/Panel_Event_New_User", false},
    {EUIPanelType::AllStageClear, "AllStageClear", "UIs/Game/AllStageClear/Panel_AllStageClear", false},
    {EUIPanelType::OfflinePlay, "OfflinePlay", "UIs/Game/OfflinePlay/Panel_OfflinePlay", false},
    {EUIPanelType::Wait_Login, "Wait_Login", "UIs/Common/Panel_Wait_Login", true},
    {EUIPanelType::MessageBox, "MessageBox", "UIs/Common/Panel_MessageBox", false},
    {EUIPanelType::ItemInformBox, "ItemInformBox", "UIs/Common/Panel_ItemInformBox", false},
    {EUIPanelType::NoticeBox, "NoticeBox", "UIs/Common/Panel_NoticeBox", true},
    {EUIPanelType::NoticeBox_OnlyOne, "NoticeBox_OnlyOne", "UIs/Common/Panel_NoticeBox_OnlyOne", true},
    {EUIPanelType::SimpleMsg, "SimpleMsg", "UIs/Common/Panel_SimpleMsg", true},
    {EUIPanelType::SimpleNotice, "SimpleNotice", "UIs/Common/Panel_SimpleNotice", true},
    {EUIPanelType::EffectGettingAsset, "EffectGettingAsset", "UIs/Game/Common/Panel_EffectGettingAsset",
     false},
    {EUIPanelType::ScreenBlack, "ScreenBlack", "UIs/Common/Panel_ScreenBlack", true},
    {EUIPanelType::FadeInOut, "FadeInOut", "UIs/Common/Panel_FadeInOut", true},
    {EUIPanelType::PVP_Gate, "PVP_Gate", "UIs/Common/Panel_PVP_Gate", false},
    {EUIPanelType::Infinity_Begin, "Infinity_Begin", "UIs/Game/Infinity/Panel_Infinity_Game_Begin", false},
    {EUIPanelType::AskEscape, "AskEscape", "UIs/Common/Panel_AskEscape", false},
    {EUIPanelType::Wait, "Wait", "UIs/Common/Panel_Wait", true},
    {EUIPanelType::TouchLock, "TouchLock", "UIs/Common/Panel_TouchLock", true},
    {EUIPanelType::PlayerBlocked, "PlayerBlocked", "UIs/Game/Common/Panel_PlayerBlocked", false},
    {EUIPanelType::Banner, "Banner", "UIs/Common/Panel_Banner", true},
    {EUIPanelType::SleepMode, "SleepMode", "UIs/Game/SleepMode/Panel_SleepMode", false},
    {EUIPanelType::Cheater, "Cheater", "UIs/Common/Panel_Cheater", true},
    {EUIPanelType::Weapon_AutoGoldLvUpEachSlot, "Weapon_AutoGoldLvUpEachSlot",
     "UIs/Game/Weapon/Panel_Weapon_AutoGoldLvUpEachSlot", false},
    {EUIPanelType::WeaponAbility_GachaPercent, "WeaponAbility_GachaPercent",
     "UIs/Game/WeaponAbility/Panel_WeaponAbility_CachaPercent", false},
    {EUIPanelType::LetterBox, "LetterBox", "UIs/Common/Panel_LetterBox", true},
    {EUIPanelType::Max, "Max", "", false},
}};

// Compares each row's type with its position: row 124 has to hold Tutorial, whose number is 124.
// It is constexpr so that the static_assert below can evaluate it during compilation.
constexpr bool InNumberOrder() {
    // Stops at the first row out of place. If HUD (3) and Main (4) changed places, the loop would
    // find 4 at index 3 and return false there.
    for (size_t i = 0; i < kInfos.size(); ++i)
        if (static_cast<size_t>(kInfos[i].type) != i) return false;
    // Reached only when every position matched, which also means that no number from 0 to 158 is
    // left out or listed twice.
    return true;
}
// Find trusts a row's position without looking at its type, so this check is what makes the direct
// indexing correct. Without it, a row inserted in the wrong place would compile and give the
// screens after it their neighbours' names, paths and overlay flags.
static_assert(InNumberOrder());

}  // namespace

// The view includes None, the two Separation types and Max, so a loop over it meets rows that
// stand for no panel. A loop that wants template paths should ask TemplatePath for each type,
// since the path in Roulette's row is empty.
std::span<const Info> All() {
    // The array converts to a span without copying any row. It has static storage, so the view
    // stays valid for the whole run, and its elements are const, so callers can read them but not
    // change them.
    return kInfos;
}

// Takes constant time and accepts any number, including one cast from data that matches no member.
// The pointer leads into the static table: callers may keep it, must not delete it, and have to
// test it for null first. None and Max have rows of their own, so they give a row and not null.
const Info* Find(EUIPanelType type) {
    // The signed type keeps a negative number negative, so that the lower bound test can catch it.
    const auto v = static_cast<int32_t>(type);
    // Valid numbers run from 0 to 158: 158 gives the row of Max, while 159 and -1 give null. The
    // size is cast to a signed type so that both sides of the comparison are signed. Both tests
    // have to come before the cast to size_t below, where -1 would become a huge index.
    if (v < 0 || v >= static_cast<int32_t>(kInfos.size())) return nullptr;
    return &kInfos[static_cast<size_t>(v)];
}

// Gives a text for any number, so it can be used in messages without checking the type first. The
// result is a string of its own and not a view into the table.
std::string Name(EUIPanelType type) {
    // The pointer is tested in the same statement that declares it, so the name is read only when
    // a row was found. Tutorial gives "Tutorial", and Max gives "Max".
    if (const Info* info = Find(type)) return info->name;
    // Reached for numbers outside the table: 200 gives "200" and -1 gives "-1".
    return std::to_string(static_cast<int32_t>(type));
}

// Depends on the number alone and does no range check, so it returns 1, 2 or 3 for any input: a
// negative number gives 1 and one past Max gives 3. The limits are plain numbers that the order
// check does not cover. Inserting a type in the middle of the enum shifts the later numbers, and
// these limits then have to move with them, or the types next to a limit change canvas.
int32_t CanvasLayer(EUIPanelType type) {
    const auto v = static_cast<int32_t>(type);
    // The highest type here is DropItemCollector (14). Separation_1 (15) is the first number past
    // the limit and so the first of layer 2.
    if (v <= 14) return 1;
    // Relies on the test above having taken everything up to 14, which leaves 15 to 38 for this
    // one. WeaponGenerator (38) is the last of layer 2, and Separation_2 (39) already falls
    // through to layer 3.
    if (v <= 38) return 2;
    // Everything from 39 up ends here, so a type added at the end of the enum lands on layer 3
    // with no change to this method. Tutorial (124) is one of these.
    return 3;
}

// Reads the flag from the type's row: Tutorial gives true and Shop gives false. The flag is
// independent of the canvas layer, as overlay types occur on all three, for example
// InGameTouchLock (2), StageClear (23) and Wait (149).
bool IsOverlay(EUIPanelType type) {
    const Info* info = Find(type);
    // The left side guards the right: for a number outside the table the pointer is null, the flag
    // is not read and the answer is false. Such a type therefore counts as an ordinary panel.
    return info && info->overlay;
}

// An empty result means there is no template to load, either because the row has no path or
// because the number is outside the table. Callers have to handle that case before loading.
std::string TemplatePath(EUIPanelType type) {
    // Has to come before the table lookup, because Roulette's row holds an empty path and the
    // lookup would return that. The server value is read on every call, so the answer follows a
    // change of it. Zero selects kRouletteOldPath, and any other number, negative ones included,
    // selects kRoulettePath.
    if (type == EUIPanelType::Roulette) {
        // An id the server did not send reads as 0, the older roulette.
        return DBGlobalValues::GetValue(10) == 0 ? kRouletteOldPath : kRoulettePath;
    }
    const Info* info = Find(type);
    // The fallback is an empty text and not null, because building a std::string from a null
    // pointer is undefined behaviour. The paths in the rows must not be null for the same reason,
    // so a type without a template uses "".
    return info ? info->path : "";
}

}  // namespace ui_panel_type
