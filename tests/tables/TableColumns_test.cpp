// Column order and key groups of every table, pinned against layouts written
// out here by hand: a table file is built byte by byte from the layout with a
// value of its own in every field, read by the table's loader and checked field
// by field, so two same-width columns that trade places, a column of the wrong
// width or a table moved to another key group fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/AESCrypto.h"
#include "core/BuildSettings.h"
#include "fixtures/CleanWorld.h"
#include "tables/TableFamily.h"
#include "tables/TableLoaderList.h"

namespace {

using tables::Word;

// Tables with equal layouts share one entry, so the layout is parsed and its file built once, and
// the same bytes then go through each listed table's loader. A table whose columns come to differ
// from its family needs an entry of its own.
struct Family {
    std::vector<std::string_view> tables;  // tables that share the layout
    // The columns in file order as "name:word", word one of i32 i64 f32 u8 b s,
    // with "xN" after it for a fixed array of N; enumerations are i32.
    std::string_view columns;
};

// clang-format off
const Family kFamilies[] = {
    {{"_001_notice"},
     "_key:i32 _text:s"},
    {{"_101_global_value"},
     "_key:i32 _table:i32 _index:i32 _value1:i64 _value2:f32"},
    {{"_102_normal_weapon"},
     "_key:i32 _table:i32 _index:i32 _job:i32 _star_grade:i32 _name:i32 "
     "_die_sound:s _att_skill:i32 _body:f32 _move_speed:f32 _atk_range:f32 "
     "_attack:i32 _ac:i32 _hp:i32 _attack_ratio:f32 _ac_ratio:f32 _hp_ratio:i32 "
     "_attack_speed:f32 _critical:f32 _critical_damage:f32 _critical_res:f32"},
    {{"_103_ego_weapon"},
     "_key:i32 _table:i32 _categori:i32 _categori_2:u8 _index:i32 _group:i32 _use:b "
     "_new:b _book_order:i32 _job:i32 _star_grade:i32 _evolution:i32 _name:i32 "
     "_chance:i32 _chance_bless:i32 _chance_god:i32 _chance_ticket_ego:i32 "
     "_chance_ticket_honor:i32 _chance_ticket_super_ego:i32 "
     "_chance_ticket_super_honor:i32 _chance_ticket_new_weapon:i32 _is_honor:u8 "
     "_spawn_count:i32 _die_sound:s _body:f32 _move_speed:f32 _att_skill:i32 "
     "_atk_range:f32 _attack:i32 _ac:i32 _hp:i32 _mp:i32 _mp_regen:f32 "
     "_attack_ratio:f32 _ac_ratio:f32 _hp_ratio:i32 _attack_speed:f32 _critical:f32 "
     "_critical_damage:f32 _critical_res:f32 _defence_cut:f32 _boss_attack:f32 "
     "_damage_res:f32 _active:i32 _passive:i32x20"},
    {{"_104_enemy"},
     "_key:i32 _table:i32 _categori:i32 _index:i32 _type:i32 _die_sound:s _shadow:s "
     "_body:f32 _att_skill:i32 _move_speed:f32 _atk_range:f32 _attack:i32 _ac:i32 "
     "_hp:i32 _attack_ratio:f32 _ac_ratio:f32 _hp_ratio:i64 _attack_speed:f32 "
     "_critical:f32 _critical_damage:f32 _critical_res:f32 _active:i32 "
     "_skill_lv:i32 _cooltime:i32"},
    {{"_105_stage"},
     "_key:i32 _bg:u8 _regen_time:u8 _boss:i32 _mon:i32x3 _mon_count_min:u8x3 "
     "_mon_count_max:u8x3"},
    {{"_106_skill"},
     "_key:i32 _table:i32 _index:i32 _name:i32 _active_on_condition:i32 _ex:i32 "
     "_animation:s _effect:s _hit_effect:s _hit_effect_bone:i32 "
     "_hit_effect_killed:s _hit_effect_bone_killed:i32 _sound:s _hit_sound:s "
     "_projectile:i32 _range_type:i32 _skill_range:f32 _skill_range_max:f32 "
     "_range_var_enable:i32 _target:i32 _is_cri:b"},
    {{"_107_skill_level"},
     "_key:i32 _table:i32 _index:i32 _active:i32 _active_Lv:i32 _target_count:i32 "
     "_mp:i32 _cool_time:f32 _hit_count:i32 _hit_delay:f32 _hit_interval:f32 "
     "_value:f32 _value_2:f32 _view_value:s _buff:i32 _buff_params:f32x5"},
    {{"_109_Buff"},
     "_key:i32 _table:i32 _index:i32 _type:i32 _eff_local:s _eff_local_pos:i32 "
     "_eff_world:s _eff_world_pos:i32 _debuff_mark:s _sound:s"},
    {{"_110_projectile"},
     "_key:i32 _table:i32 _index:i32 _projectile_type:i32 _effect:s _speed:f32"},
    {{"_111_passive_skill"},
     "_key:i32 _table:i32 _index:i32 _ex:i32 _target:i32 _buff:i32 "
     "_buff_params:f32x5"},
    {{"_112_stagebox"},
     "_key:i32 _table:i32 _index:i32 _asset_type:i32 _min:i32 _max:i32 "
     "_cooltime:i32"},
    {{"_113_account_lever"},
     "_key:i32 _weapon:i32 _obsidian:i32 _gem:i32"},
    {{"_114_lab_Gem"},
     "_key:i32 _name:i32 _order:i32 _use:b _ex:i32 _ex_max:i32 _price_start:i32 "
     "_price:i32 _price_ratio:i32 _max_lv:i32 _buy_condition_lv:i32 _buff_type:i32 "
     "_buff_params:f32x5"},
    {{"_114_lab_Obsidian"},
     "_key:i32 _name:i32 _order:i32 _ex:i32 _ex_max:i32 _price_start:i32 _price:i32 "
     "_price_ratio:i32 _max_lv:i32 _buy_condition_lv:i32 _buff_type:i32 "
     "_buff_params:f32x5"},
    {{"_114_lab_Shop"},
     "_key:i32 _name:i32 _chance:i32 _is_fix:i32 _order:i32 _ex:i32 _type:i32 "
     "_item:i32 _buy_max_count:i32 _asset_type:i32 _price:i32 _buy_condition_lv:i32"},
    {{"_115_worldmap_stage_reward"},
     "_key:i32 _name:i32 _condition_stage:i32 _reward_type:i32 _value:i32x2"},
    {{"_116_contents_weapon"},
     "_key:i32 _name:i32 _name_short:i32 _name_short_:s _open_stage:i32 _volume:i32 "
     "_weapon:i32x5 _weapon_chance:i32x5 _chance_ego:i32"},
    {{"_117_contents_maze"},
     "_key:i32 _name:i32 _name_2:i32 _soul_lv1:i32 _soul_lv2:i32 "
     "_reward_relic:i32x4 _reward_relic_chance:i32x4 _reward_relic_stone:i32x3 "
     "_reward_weapon_stone:i32x3 _reward_weapon_stone2:i32x3 _boss_relic:i32x4 "
     "_boss_relic_chance:i32x4 _boss_relic_set:i32x4 _boss_relic_set_chance:i32x4 "
     "_boss_relic_grade_chance:i32x6 _boss_reward_weapon_stone:i32 "
     "_boss_reward_weapon_stone_2:i32 _boss_reward_relic_stone:i32"},
    {{"_118_contents_maze_stage"},
     "_key:i32 _base:i32 _index:i32 _monlv:i32 _name:i32 _point:i32 _bonus:f32 "
     "_mon:i32x3 _boss:i32 _mon_count:i32x3"},
    {{"_119_item"},
     "_key:i32 _table:i32 _index:i32 _type:i32 _name:i32 _ex:i32"},
    {{"_120_relic"},
     "_key:i32 _table:i32 _index:i32 _name:i32 _ex:i32 _shard_chace:i32 "
     "_honor_chance:i32 _slot:i32 _sort_order:i32 _part:i32 _type:i32 _is_honor:u8 "
     "_grade:i32 _drop_type:i32 _option:i32 _option_base:f32 _option_add:f32 "
     "_option_rate:f32"},
    {{"_122_relic_option"},
     "_key:i32 _table:i32 _index:i32 _ex:i32 _type:i32 _grade:i32 "
     "_option_grade:i32x3 _parts:i32x7 _option:i32 _option_params:f32x3"},
    {{"_123_relic_set_option"},
     "_key:i32 _table:i32 _index:i32 _type:i32 _collect:i32 _ex:i32 _option:i32 "
     "_option_params:f32x5"},
    {{"_124_mine_level"},
     "_key:i32 _enemy:i32 _obsidian:i32"},
    {{"_125_mine_reward"},
     "_key:i32 _damage:i32 _reward:i32"},
    {{"_126_maze_shop"},
     "_key:i32 _order:i32 _chance:i32 _name:i32 _ex:i32 _ex_:s _goods_type:i32 "
     "_goods_count:i32 _price:i32"},
    {{"_127_quest"},
     "_key:i32 _group:i32 _type:i32 _order:i32 _name:i32 _ex:i32 _use:b "
     "_reward_type:i32 _reward_count:i32 _reward_ratio:i32 _start_lv:i32 "
     "_max_lv:i32 _condition:i32 _condition_ratio:i32"},
    {{"_128_shop_Functionality"},
     "_key:i32 _type:i32 _order:i32 _ex:i32 _ex_max:i32 _use:b _start_price:i32 "
     "_price:i32 _price_ratio:i32 _max_lv:i32 _buy_condition_lv:i32 "
     "_shop_params:f32x3 _shop_param_int:i32"},
    {{"_129_market_shop_Cash_AOS", "_129_market_shop_Cash_iOS", "_129_market_shop_Cash_ONE"},
     "_key:i32 _product_id:s _order:i32 _name:i32 _desc:i32 _override:s "
     "_max_buy_count:i32 _count_type:i32 _count:i32 _price:i32 _discount_rate:i32 "
     "_buy_condition_lv:i32 _is_double:b _point:i32"},
    {{"_130_Randombox", "_129_market_shop_Gatcha"},
     "_key:i32 _box_name:i32 _type:i32 _condition_lv:i32 _price_type:i32 _price:i32 "
     "_open_item:i32x10 _chance:i32x10 _count:i32x10"},
    {{"_129_market_shop_Item"},
     "_key:i32 _order:i32 _name:i32 _count:i64 _price:i32 _buy_condition_lv:i32"},
    {{"_129_market_shop_Obsidian"},
     "_key:i32 _order:i32 _name:i32 _desc:i32 _count:i64 _bonus:i64 _price:i32 "
     "_discount_rate2:i32 _buy_condition_lv:i32"},
    {{"_129_market_shop_Package_AOS", "_129_market_shop_Package_iOS", "_129_market_shop_Package_ONE"},
     "_key:i32 _product_id:s _order:i32 _use:b _tab:i32 _limited:i32 _name:i32 "
     "_desc:i32 _max_buy_count:i32 _price:i32 _discount_rate:i32 "
     "_buy_condition_lv:i32 _d_limited:i32 _w_limited:i32 _m_limited:i32 "
     "_show_gagha_type:i32 _show_remain_time:b _point:i32 _promotion_color:i32 "
     "_goods_type:i32x10 _goods_count:i32x10 _daily_type:i32x2 _daily_count:i32x2 "
     "_daily_days:i32x2 _add_desc:i32x2"},
    {{"_131_book"},
     "_key:i32 _text1:i32 _text2:i32 _start_condition:i32 _condition_ratio:i32 "
     "_reward:i32 _reward_ratio:i32 _option:f32 _option_ratio:f32"},
    {{"_132_lotto"},
     "_key:i32 _parameter:i32x10"},
    {{"_133_Attendance_ComboAttendance"},
     "_key:i32 _reward:i32 _reward_count:i32 _combo_count:i32"},
    {{"_133_Attendance_DayAttendance"},
     "_key:i32 _reward:i32 _reward_count:i32"},
    {{"_133_Attendance_TimeAttendance"},
     "_key:i32 _reward:i32 _reward_count:i32 _Time:i32"},
    {{"_134_guide_mission"},
     "_key:i32 _class_num:i32 _task_num:i32 _type:i32 _order:i32 _place_name:i32 "
     "_ex:i32 _use:b _reward_type:i32 _reward_count:i32 _start_condition:i32 "
     "_condition:i32"},
    {{"_135_contents_lock"},
     "_key:i32 _open_condition:i32 _message:i32 _open_name:i32 _open_ex:i32 "
     "_gem_count:i32"},
    {{"_136_Roulette", "_136_Roulette_Data_v1"},
     "_key:i32 _cell_index:i32 _claim_count:i32 _type:i32 _item_count:i32 "
     "_weight_total:i32"},
    {{"_137_Skins"},
     "_key:i32 _use:i32 _new:i32 _star_grade:i32 _order:i32 _name:i32 _weight_N:i32 "
     "_total_weight_N:i32 _weight_L:i32 _total_weight_L:i32 _mainopt_type:i32 "
     "_mainopt_base:f32 _mainopt_rate:f32 _EXopt1_type:i32 _EXopt1_base:f32 "
     "_EXopt2_type:i32 _EXopt2_base:f32 _skin_template_path2:s _skin_ui_path2:s "
     "_sell_begin:s _sell_finish:s _sell_begin_remains:i32 _sell_finish_remains:i32"},
    {{"_137_Skins_SkinExp_Grade1", "_137_Skins_SkinExp_Grade2", "_137_Skins_SkinExp_Grade3"},
     "_key:i32 _level:i32 _exp_max:i32 _hp_bonus:f32 _obsidian_cost:i32"},
    {{"_138_room_infinite"},
     "_key:i32 _is_bonus:i32 _monlv:i32 _crystal_count:i32 _crystal_chance:i32 "
     "_marble_count:i32 _marble_chance:i32 _mon:i32x2 _boss:i32 _mon_count:i32x2"},
    {{"_139_ability"},
     "_key:i32 _use:b _new:b _order:i32 _grade:i32 _name:i32 _ex:i32 "
     "_chance_normal:i32 _chance_normal_total:i32 _chance_magic:i32 "
     "_chance_magic_total:i32 _icon:s _buff:i32 _buff_params:f32x4 "
     "_params_ratio:f32x4"},
    {{"_139_ability_exp"},
     "_key:i32 _exp_grade_1:i32 _cridmg_bonus_1:f32 _price_grade_1:i32 "
     "_exp_grade_2:i32 _cridmg_bonus_2:f32 _price_grade_2:i32 _exp_grade_3:i32 "
     "_cridmg_bonus_3:f32 _price_grade_3:i32"},
    {{"_140_hard_mission"},
     "_key:i32 _type:i32 _order:i32 _place_name:i32 _ex:i32 _condition:i32 "
     "_reward_type:i32 _reward_count:i32"},
    {{"_140_hard_mission_Reward"},
     "_key:i32 _weapon_key:i32 _name:i32"},
    {{"_141_PVP_KnockoutStage_Rewards"},
     "_key:i32 _stage:i32 _stage_best_min:i32 _stage_best_max:i32 _reward_id:i32 "
     "_reward_count:i32"},
    {{"_142_PVP_KnockoutStage_Shop"},
     "_key:i32 _order:i32 _name:i32 _ex:i32 _ex_:s _goods_type:i32 _goods_count:i32 "
     "_price:i32"},
    {{"_143_NeedSoulForSoulLevel"},
     "_key:i32 _need_soul:i64"},
    {{"_144_guild_Box"},
     "_key:i32 _exp_require:i32 _reward_type:i32x5 _reward_count:i32x5"},
    {{"_144_guild_Exp"},
     "_key:i32 _exp_require:i32 _exp_total_start:i32 _exp_total_last:i32"},
    {{"_991_text"},
     "_key:i32 _table:i32 _index:i32 _korean:s _english:s _japanese:s _S_Chinese:s "
     "_T_Chinese:s _vietnamese:s _thai:s _German:s _Russian:s _Italian:s _French:s "
     "_Spanish:s _Portuguese:s"},
    {{"_992_StringFilter_Curse"},
     "_key:s _to:s"},
    {{"_992_StringFilter_Name"},
     "_key:s"},
    {{"_999_language"},
     "_key:i32 _korean:s _english:s _chinese_traditional:s _chinese_simplified:s "
     "_japanese:s"},
};
// clang-format on

struct Column {
    // Must match the declared name letter for letter, since CheckRows finds the field by it.
    std::string name;
    Word word = Word::Int32;
    // Stays 1 for a plain column; "i32x3" makes it 3. The test compares it with the declared
    // count, so an array of the wrong length fails even before any bytes are read.
    uint16_t count = 1;
};

// Splits a layout at single spaces and each item at its colon. The space at the end of every
// continued literal in the table above matters: without it "_name:i32" and "_die_sound:s" would
// join into one item, named "_name:i32_die_sound" with word "s". Two spaces in a row give an empty
// item, which is reported as an unknown word.
std::vector<Column> Parse(std::string_view layout) {
    std::vector<Column> columns;
    size_t at = 0;
    while (at < layout.size()) {
        size_t end = layout.find(' ', at);
        // The last item has no space after it, so it runs to the end of the layout; the next start
        // then lies past the end and stops the loop.
        if (end == std::string_view::npos) end = layout.size();
        const std::string_view item = layout.substr(at, end - at);
        at = end + 1;
        const size_t colon = item.rfind(':');
        Column c;
        c.name = std::string(item.substr(0, colon));
        std::string_view word = item.substr(colon + 1);
        // Only the part after the colon is searched, so the x in a name such as "_ex_max" is not
        // taken for an array mark. For "_mon:i32x3" the word part is "i32x3": the x is at 3, the
        // count becomes 3 and the word is cut back to "i32". A new word must not have an x in its
        // spelling.
        if (const size_t x = word.find('x'); x != std::string_view::npos) {
            // stoi throws when no digit follows the x, so a layout with a bare "i32x" cannot pass
            // as a plain column.
            c.count = static_cast<uint16_t>(std::stoi(std::string(word.substr(x + 1))));
            word = word.substr(0, x);
        }
        if (word == "i32")
            c.word = Word::Int32;
        else if (word == "i64")
            c.word = Word::Int64;
        else if (word == "f32")
            c.word = Word::Float32;
        else if (word == "u8")
            c.word = Word::UInt8;
        else if (word == "b")
            c.word = Word::Bool8;
        else if (word == "s")
            c.word = Word::String;
        else
            ADD_FAILURE() << "unknown word in " << item;
        // A column with an unknown word is still added, as Int32 by default. The test has failed
        // by then, but the columns after it keep their places and the later messages stay
        // readable.
        columns.push_back(c);
    }
    return columns;
}

// Two rows show that the reader finds where the second row starts, which it can do only if it used
// up exactly the bytes of the first. The count also limits how many bool columns BoolAt can tell
// apart: two bits give four patterns.
constexpr int kRows = 2;

// The value of element k (counted over the whole row from 0) of row r. Bools carry
// their place among the row's bools in the bits of the rows, so no two bool
// columns read alike over the file.
int32_t IntAt(int r, int k) {
    // Row 0, element 0 gives 100000 and row 1, element 0 gives 200000. The key is element 0 in
    // every layout, so the two rows have different keys, as they must: a repeated key makes a read
    // fail.
    return (r + 1) * 100000 + k;
}
int64_t LongAt(int r, int k) {
    // The row number sits above bit 32, so a column read with only 32 bits loses it: row 0,
    // element 3 is 1099511627779, whose low half is just 3. The widening comes before the shift
    // because shifting a 32-bit int by 40 is undefined.
    return (int64_t{r + 1} << 40) + k;
}
float FloatAt(int r, int k) {
    // Row 0, element 4 is 1004.5. A float holds numbers of this size with their half exactly, so
    // CheckRows can compare with plain equality, and the half would be lost if the value went
    // through an integer.
    return static_cast<float>((r + 1) * 1000 + k) + 0.5f;
}
uint8_t ByteAt(int r, int k) {
    // Row 1, element 3 is 104. The + 1 keeps the first element from being 0, which an unread field
    // might also hold. Values stay different over both rows while k is below 100, and fit the byte
    // in row 1 up to k = 154; a longer row with byte columns that far along would need another
    // formula.
    return static_cast<uint8_t>(r * 100 + k + 1);
}
bool BoolAt(int r, int boolIndex) {
    // Over rows 0 and 1, index 0 reads true, false; index 1 false, true; index 2 true, true; index
    // 3 false, false. A fifth bool column would repeat the first one's pattern, so a layout with
    // more than four needs more rows.
    return (((boolIndex + 1) >> r) & 1) != 0;
}
std::string TextAt(int r, int k) {
    // The leading Korean syllable takes three bytes in UTF-8, so "값0.1" is four characters but six
    // bytes, and a reader that took the length prefix for a character count would go wrong. The
    // row number also keeps the keys apart in tables whose key is a text.
    return "값" + std::to_string(r) + "." + std::to_string(k);
}

// The plain form of a table file, written by hand: little-endian numbers, bools
// as 0 or 1, texts as a one-byte length (they are short) and their UTF-8 bytes.
class HandMadeFile {
public:
    // The argument's type sets how many bytes are written: IntAt gives 4, LongAt 8, ByteAt 1. A
    // changed return type in one of those helpers would therefore change the file's layout.
    template <class T>
    void Put(T value) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));  // the build machines are little-endian
    }
    void PutText(const std::string& text) {
        // From 128 bytes on, a length takes a second prefix byte, which this writer does not make.
        // The assertion leaves only this method, so the text is then missing from the file while
        // the rest is still written.
        ASSERT_LT(text.size(), 128u);
        bytes.push_back(static_cast<uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    std::vector<uint8_t> bytes;
};

// Writes the row count as an int32, then the rows one after another with no padding between
// columns. For "_key:i32 _text:s" that is 4 bytes of count, then for each row 4 of key, 1 of
// length and 6 of text: 26 bytes in all. It must number the elements just as CheckRows does, or
// right reads would be compared with the wrong values.
std::vector<uint8_t> MakeFile(const std::vector<Column>& columns) {
    HandMadeFile file;
    file.Put<int32_t>(kRows);
    for (int r = 0; r < kRows; ++r) {
        // Both counters start again with each row. k moves on for every array element, so in
        // _105_stage the key is 0, _mon is 4 to 6 and _mon_count_min 7 to 9; this is how swapped
        // elements or neighbouring arrays show up. bools counts bool columns alone.
        int k = 0, bools = 0;
        for (const auto& c : columns)
            for (uint16_t e = 0; e < c.count; ++e, ++k) switch (c.word) {
                    case Word::Int32:
                        file.Put(IntAt(r, k));
                        break;
                    case Word::Int64:
                        file.Put(LongAt(r, k));
                        break;
                    case Word::Float32:
                        file.Put(FloatAt(r, k));
                        break;
                    case Word::UInt8:
                        file.Put(ByteAt(r, k));
                        break;
                    case Word::Bool8:
                        // Written as a byte rather than as a bool, so the width in the file does
                        // not hang on the compiler's size of bool. k still moves on for this
                        // column, though its value does not depend on k.
                        file.Put<uint8_t>(BoolAt(r, bools++) ? 1 : 0);
                        break;
                    case Word::String:
                        file.PutText(TextAt(r, k));
                        break;
                    default:
                        // Reached only if Parse learns a word that this switch lacks. Nothing is
                        // written for the column, so a new word needs a case both here and in
                        // CheckRows.
                        ADD_FAILURE() << c.name;
                        break;
                }
    }
    return file.bytes;
}

// A field's value; enumerations are read as their int32 number.
template <class T>
T Read(const uint8_t* at) {
    T value;
    // The bytes are copied rather than read through a cast pointer, because an enumeration is a
    // type of its own and reading one through an int32_t pointer would break the aliasing rules.
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Checks the rows now in the table against the values MakeFile gave them, going by row and column
// in the same order. An assertion that fails here ends only this helper; the test goes on to the
// write-back check.
void CheckRows(const tables::TableSchema& schema, const std::vector<Column>& columns) {
    // Comes first because the loop below asks for both rows by index, and a short table would not
    // have them.
    ASSERT_EQ(schema.rowCount(), static_cast<size_t>(kRows));
    for (int r = 0; r < kRows; ++r) {
        void* row = schema.rowAt(static_cast<size_t>(r));
        int k = 0, bools = 0;
        for (const auto& c : columns) {
            SCOPED_TRACE("row " + std::to_string(r) + " " + c.name);
            const tables::ColumnInfo* info = nullptr;
            // The field is found by name, not by position, so the value that the layout places
            // here must have landed in the field of that name.
            for (const auto& declared : schema.columns)
                if (declared.name == c.name) info = &declared;
            // The field's address is taken through info just below, so a missing name has to stop
            // the check here.
            ASSERT_NE(info, nullptr);
            // field gives the address of the column's first element inside this row, and stride is
            // the distance in bytes from one element to the next. For an i32x3 column with a
            // stride of 4 the elements are read at offsets 0, 4 and 8.
            const auto* first = static_cast<const uint8_t*>(info->field(row));
            for (uint16_t e = 0; e < c.count; ++e, ++k) {
                const uint8_t* at = first + e * info->stride;
                switch (c.word) {
                    case Word::Int32:
                        EXPECT_EQ(Read<int32_t>(at), IntAt(r, k)) << "element " << e;
                        break;
                    case Word::Int64:
                        EXPECT_EQ(Read<int64_t>(at), LongAt(r, k)) << "element " << e;
                        break;
                    case Word::Float32:
                        EXPECT_EQ(Read<float>(at), FloatAt(r, k)) << "element " << e;
                        break;
                    case Word::UInt8:
                        EXPECT_EQ(Read<uint8_t>(at), ByteAt(r, k)) << "element " << e;
                        break;
                    case Word::Bool8:
                        // bools moves on once for each bool element, as in MakeFile; skipping it
                        // for one column would shift the expected pattern of every later bool in
                        // the row.
                        EXPECT_EQ(Read<bool>(at), BoolAt(r, bools++));
                        break;
                    case Word::String:
                        EXPECT_EQ(*reinterpret_cast<const std::string*>(at), TextAt(r, k)) << "element " << e;
                        break;
                    default:
                        // Silent, since MakeFile has already reported such a word for the same
                        // columns.
                        break;
                }
            }
        }
    }
}

class TableColumns : public testing_support::CleanWorld {};

// The bytes come from the hand-written layout and not from the table's own writer, because a write
// followed by a read would still succeed if two columns of the same width had traded places in the
// declaration.
TEST_F(TableColumns, AHandMadeFileOfEachLayoutReadsIntoTheNamedFields) {
    // Catches a table listed twice and, through its size at the end, a table that is not listed at
    // all.
    std::set<std::string_view> seen;
    for (const auto& family : kFamilies) {
        const auto columns = Parse(family.columns);
        const auto file = MakeFile(columns);
        for (const auto table : family.tables) {
            SCOPED_TRACE(std::string(table));
            EXPECT_TRUE(seen.insert(table).second) << "in two families";
            auto* loader = TableLoaderList::Instance().Find(table);
            // An assertion in the test body ends the whole test, so after one unknown name the
            // remaining tables go unchecked in that run.
            ASSERT_NE(loader, nullptr);
            const auto* schema = loader->Schema();

            // The declaration lists exactly these columns, in this order.
            ASSERT_EQ(schema->columns.size(), columns.size());
            // The equal sizes asserted above keep i inside both lists. The checks in the loop do
            // not stop the test, so one run shows every column that differs, which makes a shifted
            // declaration easy to recognise.
            for (size_t i = 0; i < columns.size(); ++i) {
                EXPECT_EQ(schema->columns[i].name, columns[i].name) << "column " << i;
                EXPECT_EQ(schema->columns[i].word, columns[i].word) << columns[i].name;
                EXPECT_EQ(schema->columns[i].count, columns[i].count) << columns[i].name;
            }

            // Starts from an empty table, so the rows that CheckRows sees can only have come from
            // this decode.
            schema->clear();
            // DecodeRows takes the plain bytes, so no key text is involved; the other test covers
            // the keys.
            ASSERT_TRUE(loader->DecodeRows(file).ok());
            CheckRows(*schema, columns);
            // And the writer gives back the same bytes.
            auto written = loader->EncodeRows();
            ASSERT_TRUE(written.ok());
            // The bytes can match exactly because the file keeps to one form: bools are 0 or 1,
            // length prefixes are as short as possible, nothing trails the last row, and the rows
            // are written in the order they were read.
            EXPECT_EQ(*written, file);
            // Leaves no made-up rows behind in the table for code that runs later.
            schema->clear();
        }
    }
    // Each name above was found in the loader list and none came twice, so equal sizes mean that
    // no table was left out. A new table fails here until its layout is added.
    EXPECT_EQ(seen.size(), TableLoaderList::Instance().Tables.size()) << "every table has its layout here";
}

// The key text groups of the table files: a file is readable only with its group's text.
const std::pair<int, std::vector<std::string_view>> kKeyGroups[] = {
    {1, {"_001_notice"}},
    {2, {"_101_global_value", "_102_normal_weapon", "_103_ego_weapon"}},
    {3, {"_104_enemy", "_105_stage"}},
    {4, {"_106_skill"}},
    {5, {"_107_skill_level"}},
    {6, {"_109_Buff", "_110_projectile", "_111_passive_skill"}},
    {7,
     {"_112_stagebox", "_113_account_lever", "_114_lab_Gem", "_114_lab_Obsidian", "_114_lab_Shop",
      "_115_worldmap_stage_reward", "_116_contents_weapon", "_117_contents_maze", "_118_contents_maze_stage",
      "_119_item", "_120_relic"}},
    {8,
     {"_122_relic_option", "_123_relic_set_option", "_124_mine_level", "_125_mine_reward", "_126_maze_shop",
      "_127_quest", "_128_shop_Functionality", "_129_market_shop_Cash_AOS", "_129_market_shop_Cash_iOS"}},
    {9,
     {"_129_market_shop_Cash_ONE", "_129_market_shop_Gatcha", "_129_market_shop_Item",
      "_129_market_shop_Obsidian", "_129_market_shop_Package_AOS", "_129_market_shop_Package_iOS",
      "_129_market_shop_Package_ONE", "_130_Randombox"}},
    {10,
     {"_131_book", "_132_lotto", "_133_Attendance_ComboAttendance", "_133_Attendance_DayAttendance",
      "_133_Attendance_TimeAttendance", "_134_guide_mission", "_135_contents_lock", "_136_Roulette",
      "_136_Roulette_Data_v1", "_137_Skins", "_137_Skins_SkinExp_Grade1", "_137_Skins_SkinExp_Grade2"}},
    {11,
     {"_137_Skins_SkinExp_Grade3", "_138_room_infinite", "_139_ability", "_139_ability_exp",
      "_140_hard_mission", "_140_hard_mission_Reward", "_141_PVP_KnockoutStage_Rewards",
      "_142_PVP_KnockoutStage_Shop", "_143_NeedSoulForSoulLevel"}},
    {12, {"_144_guild_Box", "_144_guild_Exp", "_991_text"}},
    {13, {"_992_StringFilter_Curse", "_992_StringFilter_Name"}},
    {14, {"_999_language"}},
};

// Builds the setting's name from the group with two digits, so group 3 reads "tables.key_text.03",
// and derives the AES key from that text.
AESEntity GroupKey(int group) {
    char name[32];
    std::snprintf(name, sizeof name, "tables.key_text.%02d", group);
    auto text = BuildSettings::RequireText(name);
    // An EXPECT and not an ASSERT, because an ASSERT returns without a value and would not compile
    // in a function that returns a key.
    EXPECT_TRUE(text.ok()) << text.error();
    return AESCrypto::GenerateKey(text.ok() ? *text : std::string());
}

// Encrypts through each table's loader and decrypts with keys made here from the group list, so a
// table moved to another group no longer gives back its plain bytes. The loader's own decryption
// would not show this, as it would follow the move.
TEST_F(TableColumns, EveryTableIsWrittenWithTheKeyTextOfItsGroup) {
    std::set<std::string_view> seen;
    const std::vector<uint8_t> plain = {0, 0, 0, 0};  // no rows
    for (const auto& [group, names] : kKeyGroups) {
        const AESEntity own = GroupKey(group);
        // The next group, going round from the last to the first: 1 gives 2, 13 gives 14 and 14
        // gives 1, so it is never the table's own. The 14 is the number of groups and appears
        // again in the message below; both must follow when a group is added.
        const AESEntity next = GroupKey(group % 14 + 1);
        for (const auto table : names) {
            SCOPED_TRACE(std::string(table));
            EXPECT_TRUE(seen.insert(table).second);
            auto* loader = TableLoaderList::Instance().Find(table);
            ASSERT_NE(loader, nullptr);
            auto cipher = loader->Encrypt(plain);
            ASSERT_TRUE(cipher.ok()) << cipher.error();
            auto mine = AESCrypto::AESDecrypt(*cipher, own);
            ASSERT_TRUE(mine.ok()) << mine.error();
            // The result has two layers, an error or an optional value, and both must be checked
            // before the double dereference.
            ASSERT_TRUE(mine->has_value());
            EXPECT_EQ(**mine, plain);
            auto other = AESCrypto::AESDecrypt(*cipher, next);
            // With the wrong key, an error, no value or different bytes are all fine; only getting
            // the same plain bytes back fails. That would mean two neighbouring groups share a
            // key, and the check with the own key could then not tell them apart. The order of the
            // conditions keeps an absent value from being dereferenced.
            EXPECT_FALSE(other.ok() && other->has_value() && **other == plain) << "group " << group % 14 + 1;
        }
    }
    // As in the layout test, equal sizes mean that every table in the loader list has been given a
    // group here.
    EXPECT_EQ(seen.size(), TableLoaderList::Instance().Tables.size());
}

}  // namespace
