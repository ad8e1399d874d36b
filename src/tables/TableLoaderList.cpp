/*
 * Builds one loader object per table and keeps them all in one list, where a table's loader is
 * found by name. The constructor fills the list and Find walks it from the front. The constructor
 * calls no ReadTbl, so making the list does not itself fill tables; rows come once a caller runs a
 * read on a loader. The rows sit in static storage of each table class, so two lists would have
 * separate loaders over the same rows.
 */
#include "tables/TableLoaderList.h"

#include "tables/_001_notice.h"
#include "tables/_101_global_value.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_104_enemy.h"
#include "tables/_105_stage.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"
#include "tables/_109_Buff.h"
#include "tables/_110_projectile.h"
#include "tables/_111_passive_skill.h"
#include "tables/_112_stagebox.h"
#include "tables/_113_account_lever.h"
#include "tables/_114_lab_Gem.h"
#include "tables/_114_lab_Obsidian.h"
#include "tables/_114_lab_Shop.h"
#include "tables/_115_worldmap_stage_reward.h"
#include "tables/_116_contents_weapon.h"
#include "tables/_117_contents_maze.h"
#include "tables/_118_contents_maze_stage.h"
#include "tables/_119_item.h"
#include "tables/_120_relic.h"
#include "tables/_122_relic_option.h"
#include "tables/_123_relic_set_option.h"
#include "tables/_124_mine_level.h"
#include "tables/_125_mine_reward.h"
#include "tables/_126_maze_shop.h"
#include "tables/_127_quest.h"
#include "tables/_128_shop_Functionality.h"
#include "tables/_129_market_shop_Cash_AOS.h"
#include "tables/_129_market_shop_Cash_ONE.h"
#include "tables/_129_market_shop_Cash_iOS.h"
#include "tables/_129_market_shop_Gatcha.h"
#include "tables/_129_market_shop_Item.h"
#include "tables/_129_market_shop_Obsidian.h"
#include "tables/_129_market_shop_Package_AOS.h"
#include "tables/_129_market_shop_Package_ONE.h"
#include "tables/_129_market_shop_Package_iOS.h"
#include "tables/_130_Randombox.h"
#include "tables/_131_book.h"
#include "tables/_132_lotto.h"
#include "tables/_133_Attendance_ComboAttendance.h"
#include "tables/_133_Attendance_DayAttendance.h"
#include "tables/_133_Attendance_TimeAttendance.h"
#include "tables/_134_guide_mission.h"
#include "tables/_135_contents_lock.h"
#include "tables/_136_Roulette.h"
#include "tables/_136_Roulette_Data_v1.h"
#include "tables/_137_Skins.h"
#include "tables/_137_Skins_SkinExp_Grade1.h"
#include "tables/_137_Skins_SkinExp_Grade2.h"
#include "tables/_137_Skins_SkinExp_Grade3.h"
#include "tables/_138_room_infinite.h"
#include "tables/_139_ability.h"
#include "tables/_139_ability_exp.h"
#include "tables/_140_hard_mission.h"
#include "tables/_140_hard_mission_Reward.h"
#include "tables/_141_PVP_KnockoutStage_Rewards.h"
#include "tables/_142_PVP_KnockoutStage_Shop.h"
#include "tables/_143_NeedSoulForSoulLevel.h"
#include "tables/_144_guild_Box.h"
#include "tables/_144_guild_Exp.h"
#include "tables/_991_text.h"
#include "tables/_992_StringFilter_Curse.h"
#include "tables/_992_StringFilter_Name.h"
#include "tables/_999_language.h"

// A table takes two lines in this file, its include and its push_back. With the include alone
// everything still compiles, but Find gives null for that table.
TableLoaderList::TableLoaderList() {
    // One place for each of the 66 push_backs below, so the list's memory is allocated once. The
    // number is only a capacity: a 67th loader would still go in, at the cost of moving the
    // pointers to a larger block.
    Tables.reserve(66);
    // The list owns each loader from here on. Entries go in by rising table number, and numbers
    // may be skipped: 107 is followed by 109, and 120 by 122.
    Tables.push_back(std::make_unique<_001_notice_Loader>());
    Tables.push_back(std::make_unique<_101_global_value_Loader>());
    Tables.push_back(std::make_unique<_102_normal_weapon_Loader>());
    Tables.push_back(std::make_unique<_103_ego_weapon_Loader>());
    Tables.push_back(std::make_unique<_104_enemy_Loader>());
    Tables.push_back(std::make_unique<_105_stage_Loader>());
    Tables.push_back(std::make_unique<_106_skill_Loader>());
    Tables.push_back(std::make_unique<_107_skill_level_Loader>());
    Tables.push_back(std::make_unique<_109_Buff_Loader>());
    Tables.push_back(std::make_unique<_110_projectile_Loader>());
    Tables.push_back(std::make_unique<_111_passive_skill_Loader>());
    Tables.push_back(std::make_unique<_112_stagebox_Loader>());
    Tables.push_back(std::make_unique<_113_account_lever_Loader>());
    // The number alone does not identify a table: three tables share 114, each with its own loader
    // and rows, so a lookup needs the full name, such as _114_lab_Gem.
    Tables.push_back(std::make_unique<_114_lab_Gem_Loader>());
    Tables.push_back(std::make_unique<_114_lab_Obsidian_Loader>());
    Tables.push_back(std::make_unique<_114_lab_Shop_Loader>());
    Tables.push_back(std::make_unique<_115_worldmap_stage_reward_Loader>());
    Tables.push_back(std::make_unique<_116_contents_weapon_Loader>());
    Tables.push_back(std::make_unique<_117_contents_maze_Loader>());
    Tables.push_back(std::make_unique<_118_contents_maze_stage_Loader>());
    Tables.push_back(std::make_unique<_119_item_Loader>());
    Tables.push_back(std::make_unique<_120_relic_Loader>());
    Tables.push_back(std::make_unique<_122_relic_option_Loader>());
    Tables.push_back(std::make_unique<_123_relic_set_option_Loader>());
    Tables.push_back(std::make_unique<_124_mine_level_Loader>());
    Tables.push_back(std::make_unique<_125_mine_reward_Loader>());
    Tables.push_back(std::make_unique<_126_maze_shop_Loader>());
    Tables.push_back(std::make_unique<_127_quest_Loader>());
    Tables.push_back(std::make_unique<_128_shop_Functionality_Loader>());
    // The AOS, iOS and ONE forms are separate tables, and all three get a loader in every build.
    // Nothing here picks one, so the caller does that by the name it asks for. The same holds for
    // the Package tables below.
    Tables.push_back(std::make_unique<_129_market_shop_Cash_AOS_Loader>());
    Tables.push_back(std::make_unique<_129_market_shop_Cash_iOS_Loader>());
    Tables.push_back(std::make_unique<_129_market_shop_Cash_ONE_Loader>());
    Tables.push_back(std::make_unique<_129_market_shop_Gatcha_Loader>());
    Tables.push_back(std::make_unique<_129_market_shop_Item_Loader>());
    Tables.push_back(std::make_unique<_129_market_shop_Obsidian_Loader>());
    Tables.push_back(std::make_unique<_129_market_shop_Package_AOS_Loader>());
    Tables.push_back(std::make_unique<_129_market_shop_Package_iOS_Loader>());
    Tables.push_back(std::make_unique<_129_market_shop_Package_ONE_Loader>());
    Tables.push_back(std::make_unique<_130_Randombox_Loader>());
    Tables.push_back(std::make_unique<_131_book_Loader>());
    Tables.push_back(std::make_unique<_132_lotto_Loader>());
    Tables.push_back(std::make_unique<_133_Attendance_ComboAttendance_Loader>());
    Tables.push_back(std::make_unique<_133_Attendance_DayAttendance_Loader>());
    Tables.push_back(std::make_unique<_133_Attendance_TimeAttendance_Loader>());
    Tables.push_back(std::make_unique<_134_guide_mission_Loader>());
    Tables.push_back(std::make_unique<_135_contents_lock_Loader>());
    // This name is also the beginning of the next one, _136_Roulette_Data_v1. Both stay reachable
    // because Find compares whole names, not prefixes.
    Tables.push_back(std::make_unique<_136_Roulette_Loader>());
    Tables.push_back(std::make_unique<_136_Roulette_Data_v1_Loader>());
    Tables.push_back(std::make_unique<_137_Skins_Loader>());
    // Each grade is a table class of its own with its own static rows, so a further grade needs
    // another class and another line here.
    Tables.push_back(std::make_unique<_137_Skins_SkinExp_Grade1_Loader>());
    Tables.push_back(std::make_unique<_137_Skins_SkinExp_Grade2_Loader>());
    Tables.push_back(std::make_unique<_137_Skins_SkinExp_Grade3_Loader>());
    Tables.push_back(std::make_unique<_138_room_infinite_Loader>());
    Tables.push_back(std::make_unique<_139_ability_Loader>());
    Tables.push_back(std::make_unique<_139_ability_exp_Loader>());
    Tables.push_back(std::make_unique<_140_hard_mission_Loader>());
    Tables.push_back(std::make_unique<_140_hard_mission_Reward_Loader>());
    Tables.push_back(std::make_unique<_141_PVP_KnockoutStage_Rewards_Loader>());
    Tables.push_back(std::make_unique<_142_PVP_KnockoutStage_Shop_Loader>());
    Tables.push_back(std::make_unique<_143_NeedSoulForSoulLevel_Loader>());
    Tables.push_back(std::make_unique<_144_guild_Box_Loader>());
    Tables.push_back(std::make_unique<_144_guild_Exp_Loader>());
    Tables.push_back(std::make_unique<_991_text_Loader>());
    Tables.push_back(std::make_unique<_992_StringFilter_Curse_Loader>());
    Tables.push_back(std::make_unique<_992_StringFilter_Name_Loader>());
    Tables.push_back(std::make_unique<_999_language_Loader>());
}

// Destroys the loaders through the virtual destructor of TableLoaderBase. Pointers handed out by
// Find dangle from then on.
TableLoaderList::~TableLoaderList() = default;

// Takes the table name without ".bytes", in exact case: "_101_global_value" matches the second
// entry, while "_101_global_value.bytes" matches none. The returned loader still belongs to the
// list, so the caller must not delete it or keep it longer than the list.
TableLoaderBase* TableLoaderList::Find(std::string_view name) const {
    // A linear walk: a hit on _999_language, the last entry, costs 66 comparisons, and so does a
    // miss. If two loaders had the same name, the earlier one would win.
    for (const auto& loader : Tables)
        if (loader->TableName() == name) return loader.get();
    // An unknown name is not logged here, so callers have to test for null before they use the
    // loader.
    return nullptr;
}
