// The bundled content: every table loads from the built files, the rows that
// code asks for by key exist, and keys between tables resolve.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BuiltTables.h"
#include "core/StringUtils.h"
#include "engine/resources/Resources.h"
#include "fixtures/CleanWorld.h"
#include "tables/TableFamily.h"
#include "tables/TableLoaderList.h"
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
#include "tables/_114_lab_Shop.h"
#include "tables/_116_contents_weapon.h"
#include "tables/_117_contents_maze.h"
#include "tables/_118_contents_maze_stage.h"
#include "tables/_119_item.h"
#include "tables/_120_relic.h"
#include "tables/_122_relic_option.h"
#include "tables/_123_relic_set_option.h"
#include "tables/_124_mine_level.h"
#include "tables/_127_quest.h"
#include "tables/_129_market_shop_Package_AOS.h"
#include "tables/_130_Randombox.h"
#include "tables/_131_book.h"
#include "tables/_134_guide_mission.h"
#include "tables/_135_contents_lock.h"
#include "tables/_137_Skins.h"
#include "tables/_138_room_infinite.h"
#include "tables/_139_ability.h"
#include "tables/_140_hard_mission_Reward.h"
#include "tables/_144_guild_Exp.h"
#include "tables/_991_text.h"
#include "tables/_992_StringFilter_Curse.h"
#include "tables/_992_StringFilter_Name.h"

namespace {

namespace fs = std::filesystem;

template <class Table>
bool Has(int32_t key) {
    // A key without a row gives a null pointer, so absence turns into false and the calling test
    // can report it and go on.
    return Table::GetItem(key, false) != nullptr;
}

using BundledContent = tables_test::BuiltTablesTest;

// Rows that code asks for by a fixed key are listed here by that key. These checks are mostly
// expectations and not assertions, so one run reports several missing rows together.
TEST_F(BundledContent, EveryTableHasRowsAndTheRowsAskedForByKey) {
    for (const auto& loader : TableLoaderList::Instance().Tables)
        EXPECT_GT(loader->Schema()->rowCount(), 0u) << loader->TableName();

    for (int32_t key : {104998, 104999}) EXPECT_TRUE(Has<_104_enemy>(key)) << key;
    EXPECT_EQ(_104_enemy::GetItem(104998)->_type, Table_Enums::EEnemyType::MazeBox);
    EXPECT_EQ(_104_enemy::GetItem(104999)->_type, Table_Enums::EEnemyType::Portal);
    EXPECT_TRUE(Has<_112_stagebox>(112001));
    for (int32_t key : {6, 14, 16}) EXPECT_TRUE(Has<_130_Randombox>(key)) << key;
    // The free boxes' availability reads their rows by key: the crystal sword's 14 and the
    // honor box's 16, and the honor box is level-gated so its lock can show.
    if (Has<_130_Randombox>(14) && Has<_130_Randombox>(16)) {
        // Both rows are known to exist at this point, so they can be dereferenced. A missing one
        // has already been reported by the loop over 6, 14 and 16.
        EXPECT_EQ(_130_Randombox::GetItem(14)->_type, Table_Enums::ERandomBoxType::CrystalSword_1);
        EXPECT_EQ(_130_Randombox::GetItem(16)->_type, Table_Enums::ERandomBoxType::Honor_Total);
        // A condition level of 1 does not count as gated: the row has to ask for level 2 or more.
        EXPECT_GT(_130_Randombox::GetItem(16)->_condition_lv, 1);
    }
    for (int32_t key : {1, 2, 3, 4}) EXPECT_TRUE(Has<_131_book>(key)) << key;
    EXPECT_TRUE(Has<_134_guide_mission>(2));
    // An item's key is 119000 plus its kind, so kinds 1 to 57 are looked up at 119001 to 119057.
    for (int32_t kind = 1; kind <= 57; ++kind) EXPECT_TRUE(Has<_119_item>(119000 + kind)) << kind;
    for (int32_t kind : {63, 64}) EXPECT_TRUE(Has<_119_item>(119000 + kind)) << kind;
    // The same rule from the other side: a row's type fixes its key. A row of type 4 stored at
    // 119005 would fail here even though both keys exist.
    for (const auto* row : _119_item::_list())
        EXPECT_EQ(row->_key, 119000 + static_cast<int32_t>(row->_type));
    for (int32_t key = 102001; key <= 102012; ++key) EXPECT_TRUE(Has<_102_normal_weapon>(key)) << key;

    // Every lockable content.
    for (int32_t key = 1; key <= 39; ++key) EXPECT_TRUE(Has<_135_contents_lock>(key)) << key;
    // Keys 40 to 46 are not asked for, so a table without them still passes.
    for (int32_t key : {47, 48, 49}) EXPECT_TRUE(Has<_135_contents_lock>(key)) << key;

    // Global values that the table rules read.
    for (int32_t key : {101137, 101138, 101139, 101140, 101428, 101432, 1011052, 1011111, 1011123})
        EXPECT_TRUE(Has<_101_global_value>(key)) << key;
    // The option texts.
    for (int32_t key : {99102914, 99102915, 99102916, 99102917, 99102918, 99102919, 99102920, 99102921,
                        99102922, 99102923, 99102924, 99102925, 99102926, 99102927, 99102928, 99102929,
                        99102930, 99102934, 99102935, 99103129, 99103130, 99103131, 99103170}) {
        // The lookup is asserted because the next lines read the row. An option text has to be
        // filled in both languages, not merely present.
        const auto* text = _991_text::GetItem(key, false);
        ASSERT_NE(text, nullptr) << key;
        EXPECT_FALSE(text->_english.empty()) << key;
        EXPECT_FALSE(text->_korean.empty()) << key;
    }
    // The guild's top level has its row.
    EXPECT_TRUE(Has<_144_guild_Exp>(static_cast<int32_t>(_101_global_value::GetItem(1011111)->_value1)));
}

// Follows the monster and boss keys of the stages, the mine, the infinite rooms and the mazes to
// the enemy table. The stage list is also held to a fixed length and order.
TEST_F(BundledContent, StagesRunInOrderAndTheirMonstersExist) {
    const auto& stages = _105_stage::_list();
    ASSERT_EQ(stages.size(), 1000u);
    for (size_t i = 0; i < stages.size(); ++i) {
        const auto* s = stages[i];
        // Keys run from 1 without a gap, so index 0 is stage 1 and index 999 is stage 1000. An
        // assertion is used because one shifted row would make all the later ones fail as well.
        ASSERT_EQ(s->_key, static_cast<int32_t>(i + 1));
        for (size_t slot = 0; slot < 3; ++slot) {
            // A monster key of 0 marks an unused slot. Its maximum count must then be 0 too, and
            // there is no enemy to look up.
            if (s->_mon[slot] == 0) {
                EXPECT_EQ(s->_mon_count_max[slot], 0) << s->_key;
                continue;
            }
            EXPECT_TRUE(Has<_104_enemy>(s->_mon[slot])) << s->_key;
            EXPECT_LE(s->_mon_count_min[slot], s->_mon_count_max[slot]) << s->_key;
        }
        EXPECT_TRUE(s->_boss == 0 || Has<_104_enemy>(s->_boss)) << s->_key;
    }
    // The list was just shown to be in key order, so its last row has the highest key, 1000. The
    // global value may not point past it.
    EXPECT_LE(_101_global_value::GetItem(101428)->_value1, stages.back()->_key);
    // A mine level has no exemption for 0, unlike the monster slots and bosses around it: each
    // level must name an existing enemy.
    for (const auto* m : _124_mine_level::_list()) EXPECT_TRUE(Has<_104_enemy>(m->_enemy));
    for (const auto* r : _138_room_infinite::_list()) {
        for (int32_t mon : r->_mon) EXPECT_TRUE(mon == 0 || Has<_104_enemy>(mon)) << r->_key;
        EXPECT_TRUE(r->_boss == 0 || Has<_104_enemy>(r->_boss)) << r->_key;
    }
    // The maze keys are gathered first so that each maze stage below can be matched to the maze it
    // belongs to through _base.
    std::set<int32_t> mazes;
    for (const auto* m : _117_contents_maze::_list()) mazes.insert(m->_key);
    EXPECT_GE(mazes.size(), 2u);
    for (const auto* s : _118_contents_maze_stage::_list()) {
        EXPECT_TRUE(mazes.count(s->_base)) << s->_key;
        for (int32_t mon : s->_mon) EXPECT_TRUE(mon == 0 || Has<_104_enemy>(mon)) << s->_key;
        EXPECT_TRUE(s->_boss == 0 || Has<_104_enemy>(s->_boss)) << s->_key;
    }
}

// Follows the keys from weapons and enemies to skills, and from skills to projectiles. It then
// checks the opposite direction, that the numbered targets and buff types are really used by some
// row.
TEST_F(BundledContent, WeaponsSkillsAndBuffsResolve) {
    auto hasLevelZero = [](int32_t skill) {
        // Searches the whole level list for a row of this skill at level 0. Rows of the skill at
        // higher levels alone do not satisfy it.
        for (const auto* l : _107_skill_level::_list())
            if (l->_active == skill && l->_active_Lv == 0) return true;
        return false;
    };
    // A normal weapon must have an attack skill, so 0 is not accepted here as it is for optional
    // keys such as an ego weapon's passives.
    for (const auto* w : _102_normal_weapon::_list()) EXPECT_TRUE(Has<_106_skill>(w->_att_skill)) << w->_key;
    std::set<int32_t> jobs, stars;
    for (const auto* w : _103_ego_weapon::_list()) {
        EXPECT_TRUE(Has<_106_skill>(w->_att_skill)) << w->_key;
        EXPECT_TRUE(Has<_106_skill>(w->_active)) << w->_key;
        EXPECT_TRUE(hasLevelZero(w->_active)) << w->_key;
        for (int32_t p : w->_passive) EXPECT_TRUE(p == 0 || Has<_111_passive_skill>(p)) << w->_key;
        // An evolution of 0 means that the weapon has no further form. Otherwise the key has to
        // lead to another row lookup in this same table that succeeds.
        EXPECT_TRUE(w->_evolution == 0 || Has<_103_ego_weapon>(w->_evolution)) << w->_key;
        jobs.insert(static_cast<int32_t>(w->_job));
        stars.insert(w->_star_grade);
    }
    // The sets are compared whole, so the test fails on a job or star grade that no weapon has and
    // also on one outside the expected values.
    EXPECT_EQ(jobs, (std::set<int32_t>{2, 3, 4, 5}));
    EXPECT_EQ(stars, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
    for (const auto* e : _104_enemy::_list()) {
        EXPECT_TRUE(Has<_106_skill>(e->_att_skill)) << e->_key;
        EXPECT_TRUE(e->_active == 0 || Has<_106_skill>(e->_active)) << e->_key;
    }
    // Collects the target values in use. Only the numbers 1 to 15 are looked for afterwards, so a
    // value outside that range is not reported by this test.
    std::set<int32_t> targets;
    for (const auto* s : _106_skill::_list()) {
        EXPECT_TRUE(s->_projectile == 0 || Has<_110_projectile>(s->_projectile)) << s->_key;
        targets.insert(static_cast<int32_t>(s->_target));
    }
    for (int32_t t = 1; t <= 15; ++t) EXPECT_TRUE(targets.count(t)) << "target " << t;

    // Each buff type from 1 to 68 needs at least one row. Several rows may share a type, which the
    // set folds together.
    std::set<Table_Enums::EBuffType> presented;
    for (const auto* b : _109_Buff::_list()) presented.insert(b->_type);
    for (int32_t b = 1; b <= 68; ++b)
        EXPECT_TRUE(presented.count(static_cast<Table_Enums::EBuffType>(b))) << "buff " << b;
    // A level row must belong to an existing skill. Whether each skill has all its levels is
    // checked in a separate test.
    for (const auto* l : _107_skill_level::_list()) EXPECT_TRUE(Has<_106_skill>(l->_active)) << l->_key;

    for (const auto* a : _113_account_lever::_list())
        EXPECT_TRUE(a->_weapon == 0 || Has<_102_normal_weapon>(a->_weapon));
    // The item key is looked up as a weapon only when the row's type says Weapon. For other types
    // the first half of the condition is already true and the key is left alone.
    for (const auto* p : _114_lab_Shop::_list())
        EXPECT_TRUE(p->_type != Table_Enums::LabShop_ItemType::Weapon || Has<_102_normal_weapon>(p->_item))
            << p->_key;
    for (const auto* e : _116_contents_weapon::_list())
        for (int32_t w : e->_weapon) EXPECT_TRUE(w == 0 || Has<_102_normal_weapon>(w)) << e->_key;
    // Reward keys must be 1, 2, 3 and so on in list order. The counter advances with each row,
    // whether or not the comparison held.
    int32_t choice = 1;
    for (const auto* r : _140_hard_mission_Reward::_list()) {
        EXPECT_EQ(r->_key, choice++);
        EXPECT_TRUE(Has<_103_ego_weapon>(r->_weapon_key));
    }
}

// Collects the kinds each feature table uses and compares them with the expected numbers, so that
// a kind without a row is noticed.
TEST_F(BundledContent, FeatureListsCoverEveryKind) {
    std::set<int32_t> questKinds;
    for (const auto* q : _127_quest::_list()) questKinds.insert(static_cast<int32_t>(q->_type));
    // The loop looks for each number by itself instead of comparing sets, so the message names the
    // missing kind and kinds above 52 are tolerated.
    for (int32_t k = 1; k <= 52; ++k) EXPECT_TRUE(questKinds.count(k)) << "quest kind " << k;

    // The opening condition is the key of a guide mission. There is no exemption for 0, so each
    // lock needs a mission that exists.
    for (const auto* l : _135_contents_lock::_list())
        EXPECT_TRUE(Has<_134_guide_mission>(l->_open_condition)) << l->_key;

    // Relics refer to a set by its type and not by a row key, so the types that have set options
    // are gathered before the relics are checked.
    std::set<int32_t> sets;
    for (const auto* s : _123_relic_set_option::_list()) sets.insert(static_cast<int32_t>(s->_type));
    for (const auto* r : _120_relic::_list())
        EXPECT_TRUE(r->_type == Table_Enums::ERelicSetType::None ||
                    sets.count(static_cast<int32_t>(r->_type)))
            << r->_key;

    std::set<int32_t> skinGrades, abilityBuffs, tabs;
    for (const auto* s : _137_Skins::_list()) skinGrades.insert(s->_star_grade);
    // An exact comparison: a skin of grade 4 fails the test just as a missing grade 3 does.
    EXPECT_EQ(skinGrades, (std::set<int32_t>{1, 2, 3}));
    for (const auto* a : _139_ability::_list()) abilityBuffs.insert(static_cast<int32_t>(a->_buff));
    // Each buff from 45 to 66 needs an ability that raises it; abilities for other buffs are
    // allowed.
    for (int32_t b = 45; b <= 66; ++b) EXPECT_TRUE(abilityBuffs.count(b)) << "ability buff " << b;
    EXPECT_TRUE(Has<_129_market_shop_Package_AOS>(1));
    for (const auto* p : _129_market_shop_Package_AOS::_list()) tabs.insert(p->_tab);
    // Tab 0: the rows sold only as promotions.
    EXPECT_EQ(tabs, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));
}

// Every text key a row holds (other than 0) is in the string table, in English and Korean.
TEST_F(BundledContent, TextKeysOfEveryRowResolve) {
    // Columns are recognised as text keys by exact name, so a new text column under another name
    // is not checked until it is listed here. The views point at string literals, which outlive
    // the static set.
    static const std::set<std::string_view> textColumns = {
        "_name",    "_ex",         "_ex_max", "_name_2", "_name_short", "_message", "_open_name",
        "_open_ex", "_place_name", "_text1",  "_text2",  "_box_name",   "_desc",    "_add_desc"};
    for (const auto& loader : TableLoaderList::Instance().Tables) {
        const auto* schema = loader->Schema();
        // The string table is the target of the lookups and holds no keys to follow. Tables with
        // string keys are left out as well.
        if (schema->table == "_991_text" || schema->stringKey) continue;
        for (const auto& c : schema->columns) {
            // The word type matters as much as the name: the values are read below through an
            // int32_t pointer, which would misread a column of another type.
            if (!textColumns.count(c.name) || c.word != tables::Word::Int32) continue;
            for (size_t r = 0; r < schema->rowCount(); ++r) {
                // A column may be an array inside the row. The field's address is that of its
                // first element, and the other c.count - 1 elements follow it directly.
                const auto* first = static_cast<const int32_t*>(c.field(schema->rowAt(r)));
                for (uint16_t i = 0; i < c.count; ++i) {
                    if (first[i] == 0) continue;
                    const auto* text = _991_text::GetItem(first[i], false);
                    // The assertion protects the read of the text below and ends the test at the
                    // first key that does not resolve.
                    ASSERT_NE(text, nullptr) << schema->table << "." << c.name << " = " << first[i];
                    EXPECT_FALSE(text->_english.empty() || text->_korean.empty()) << first[i];
                }
            }
        }
    }
}

// The filters find their words anywhere in a text, so a word must not sit inside ordinary
// names and chat words.
TEST_F(BundledContent, WordFiltersRefuseWordsNotTheNamesAroundThem) {
    // An empty list would make the loops below pass without checking anything, so both are
    // required to have rows first.
    ASSERT_FALSE(_992_StringFilter_Curse::_list().empty());
    ASSERT_FALSE(_992_StringFilter_Name::_list().empty());
    // The problem is returned as a text, empty when the row is acceptable. Comparing it with an
    // empty string puts the reason in the failure message.
    for (const auto* row : _992_StringFilter_Curse::_list())
        EXPECT_EQ(StringUtils::CurseRowProblem(row->_key, row->_to), "") << row->_key;
    for (const auto* row : _992_StringFilter_Name::_list())
        EXPECT_EQ(StringUtils::NameRowProblem(row->_key), "") << row->_key;

    struct Case {
        const char* name;
        bool allowed;
    };
    // Near misses stand beside real hits: "Admiral" shares "Admi" with the refused "SysAdmin" and
    // must still pass. The refused entries also show that a word is found inside a longer name and
    // in mixed case.
    const Case names[] = {
        {"Sigmund", true},   {"Badminton", true}, {"Gemma", true},     {"Admiral", true},
        {"Cooper", true},    {"Staffan", true},   {"Checkers", true},  {"Darnell", true},
        {"Operator", false}, {"SysAdmin", false}, {"Official", false}, {"운영자", false},
        {"관리자님", false}, {"용사", true},      {"Dimwit", false},   {"바보", false},
    };
    // A name is allowed when both the name check and the text check accept it. For a refused name
    // one of them is enough, so the case does not tell which one objected.
    for (const auto& c : names)
        EXPECT_EQ(StringUtils::CheckCursedName(c.name) && StringUtils::CheckCursedText(c.name), c.allowed)
            << c.name;
    // The six letters of "DimWit" become six asterisks whatever their case, while the punctuation
    // next to them stays.
    EXPECT_EQ(StringUtils::ReplaceCursedText("Check, you DimWit!"), "Check, you ******!");
}

// A skill's level follows its weapon's skill reinforcement, which ends at 20. The boot index keeps
// a level row only when it comes next in its skill's list.
TEST_F(BundledContent, EverySkillHasItsLevelsUpToTheLastReinforcement) {
    std::map<int32_t, int32_t> nextLevel;
    for (const auto* l : _107_skill_level::_list()) {
        // A skill met for the first time gets 0 from the map, so its first row must be level 0.
        // Rows of different skills may be interleaved, because each skill has its own counter.
        int32_t& next = nextLevel[l->_active];
        EXPECT_EQ(l->_active_Lv, next) << l->_key;
        // The counter restarts from the level found, so a gap is reported once: after levels 0, 1
        // and 3, only the row with 3 fails and the next one expected is 4.
        next = l->_active_Lv + 1;
    }
    ASSERT_FALSE(_106_skill::_list().empty());
    // Levels 0 to 20 leave the counter at 21. A skill without any level row gets 0 from the map
    // here and fails too.
    for (const auto* skill : _106_skill::_list()) EXPECT_EQ(nextLevel[skill->_key], 21) << skill->_key;
}

// Monsters spawn at a level: hit points _hp + level x _hp_ratio, attack _attack + level x _attack_ratio.
int64_t HitPoints(int32_t enemy, int64_t level) {
    // A missing enemy counts as 0 hit points, so the growth checks can report it as a failed
    // comparison without dereferencing a null pointer.
    const auto* e = _104_enemy::GetItem(enemy, false);
    return e ? e->_hp + level * e->_hp_ratio : 0;
}
// The result stays a double, so a fraction in a monster's attack is not lost when two levels are
// compared.
double Attack(int32_t enemy, int64_t level) {
    const auto* e = _104_enemy::GetItem(enemy, false);
    return e ? e->_attack + static_cast<double>(level) * e->_attack_ratio : 0;
}

// Compares each mine level with the one before it, in hit points and in attack. The list order has
// to match the keys for "before" to mean the previous level.
TEST_F(BundledContent, TheMineGrowsStepByStepAndFightsBack) {
    const auto& levels = _124_mine_level::_list();
    ASSERT_GE(levels.size(), 100u);
    std::set<int32_t> monsters;
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto* l = levels[i];
        ASSERT_EQ(l->_key, static_cast<int32_t>(i + 1));
        monsters.insert(l->_enemy);
        // Spawn levels start at 0: mine level 1 has its monster's base values and mine level 10
        // adds nine times the ratio.
        const int64_t hp = HitPoints(l->_enemy, l->_key - 1);
        EXPECT_GT(Attack(l->_enemy, l->_key - 1), 0) << l->_key;
        // The first level has no predecessor to compare with, so it only needs hit points above 0.
        if (i == 0) {
            EXPECT_GT(hp, 0);
            continue;
        }
        const auto* before = levels[i - 1];
        const int64_t hpBefore = HitPoints(before->_enemy, before->_key - 1);
        EXPECT_GT(hp, hpBefore) << l->_key;
        // The quarter is rounded down: after 1000 hit points the next level must have 1001 to
        // 1250. Below 4 hit points the quarter is 0, and no value could meet both this limit and
        // the strict growth above.
        EXPECT_LE(hp, hpBefore + hpBefore / 4) << l->_key;  // no wall
        // Attack may stay level from one step to the next, whereas hit points must rise.
        EXPECT_GE(Attack(l->_enemy, l->_key - 1), Attack(before->_enemy, before->_key - 1)) << l->_key;
    }
    EXPECT_GT(monsters.size(), 1u);  // a monster per band of levels
}

// A stage's monsters spawn at level _key - 1; the mean of a wave is the groups' mean counts.
TEST_F(BundledContent, NoStageIsEasierThanTheOneBefore) {
    double waveBefore = 0;
    int64_t bossBefore = 0;
    for (const auto* s : _105_stage::_list()) {
        // Each used slot adds its mean count times one monster's hit points: 3 to 6 monsters of
        // 200 points give 4.5 x 200 = 900. Dividing by 2.0 keeps the half that integer division
        // would drop.
        double wave = 0;
        for (size_t slot = 0; slot < 3; ++slot)
            if (s->_mon[slot] != 0)
                wave += (s->_mon_count_min[slot] + s->_mon_count_max[slot]) / 2.0 *
                        static_cast<double>(HitPoints(s->_mon[slot], s->_key - 1));
        EXPECT_GE(wave, waveBefore) << "stage " << s->_key;
        waveBefore = wave;
        // A stage without a boss leaves bossBefore alone, so a boss at stage 10 is compared with
        // the last earlier boss, even if that was at stage 5.
        if (s->_boss == 0) continue;
        const int64_t boss = HitPoints(s->_boss, s->_key - 1);
        EXPECT_GE(boss, bossBefore) << "boss of stage " << s->_key;
        bossBefore = boss;
    }
}

// The draw screens read six weights per source, one per star grade, in hundredths of a percent.
TEST_F(BundledContent, EgoDrawWeightsMakeTheWhole) {
    struct Source {
        // The key of the one-star weight. The six grades take consecutive keys, so base 1010867
        // covers 1010867 to 1010872.
        int32_t base;
        Table_Enums::EWeaponType category;
    };
    const Source sources[] = {
        {1010867, Table_Enums::EWeaponType::Ego},      {1010877, Table_Enums::EWeaponType::Ego},
        {1010887, Table_Enums::EWeaponType::Ego},      {1010897, Table_Enums::EWeaponType::Ego},
        {1010907, Table_Enums::EWeaponType::Ego},      {1010917, Table_Enums::EWeaponType::Ego},
        {1010927, Table_Enums::EWeaponType::SuperEgo},
    };
    for (const auto& source : sources) {
        int64_t sum = 0;
        for (int32_t star = 1; star <= 6; ++star) {
            const auto* weight = _101_global_value::GetItem(source.base + star - 1, false);
            ASSERT_NE(weight, nullptr) << source.base + star - 1;
            // Checked for each weight because a negative one could hide in the sum: 10100 and -100
            // also make 10000.
            EXPECT_GE(weight->_value1, 0);
            sum += weight->_value1;
            // A weight of 0 means the grade is not drawn from this source, so it needs no weapon.
            if (weight->_value1 == 0) continue;
            bool drawable = false;  // a grade that can be drawn has a weapon to give
            // One weapon is enough, but it must be in use and match both the source's category and
            // the star grade.
            for (const auto* w : _103_ego_weapon::_list())
                drawable |= w->_use && w->_categori == source.category && w->_star_grade == star;
            EXPECT_TRUE(drawable) << source.base << " star " << star;
        }
        // In hundredths of a percent 10000 is 100%, so a weight of 50 stands for 0.5%.
        EXPECT_EQ(sum, 10000) << source.base;
    }
}

// The English and Korean texts behind one int32 text column of a table, row by row.
std::vector<std::pair<std::string, std::string>> TextsOf(std::string_view table, std::string_view column) {
    std::vector<std::pair<std::string, std::string>> texts;
    const auto* loader = TableLoaderList::Instance().Find(table);
    // An unknown table gives an empty list, and so does an unknown column or one that is not
    // int32. Callers have to check the size to notice it.
    if (!loader) return texts;
    const auto* schema = loader->Schema();
    for (const auto& c : schema->columns) {
        if (c.name != column || c.word != tables::Word::Int32) continue;
        for (size_t r = 0; r < schema->rowCount(); ++r) {
            // Reads the column's first element in each row. A key without a text still adds a pair
            // of empty strings, so index r in the result stays row r of the table.
            const auto* text =
                _991_text::GetItem(*static_cast<const int32_t*>(c.field(schema->rowAt(r))), false);
            texts.emplace_back(text ? text->_english : "", text ? text->_korean : "");
        }
    }
    return texts;
}

// "Box 7", "Ability 12", "Research 3 Lv.{0}/{1}": a word and a running number.
bool IsNumberedPlaceholder(const std::string& text) {
    // The number must follow a run without digits and end the text, apart from the optional level
    // part. "Box 7" matches, while "Box 7 of gold" does not. Korean words match as well, since the
    // first part merely excludes digits. The pattern is static, so it is compiled once.
    static const std::regex pattern(R"(^\D+ \d+( Lv\.\{0\}(/\{1\})?)?$)");
    return std::regex_match(text, pattern);
}

// Names tell things apart by what they are, not by a running number ("Box 7", "Ability 12").
TEST_F(BundledContent, NamesAreWordsNotNumbers) {
    const std::pair<const char*, const char*> columns[] = {
        {"_127_quest", "_name"},         {"_130_Randombox", "_box_name"},
        {"_139_ability", "_name"},       {"_139_ability", "_ex"},
        {"_137_Skins", "_name"},         {"_129_market_shop_Package_AOS", "_name"},
        {"_114_lab_Gem", "_name"},       {"_114_lab_Obsidian", "_name"},
        {"_114_lab_Shop", "_name"},      {"_116_contents_weapon", "_name"},
        {"_117_contents_maze", "_name"}, {"_129_market_shop_Item", "_name"},
        {"_134_guide_mission", "_ex"},
    };
    for (const auto& [table, column] : columns) {
        const auto texts = TextsOf(table, column);
        // At least two rows are needed for a comparison between names. This also stops a misspelt
        // table or column from passing with an empty list.
        ASSERT_GT(texts.size(), 1u) << table << "." << column;
        std::set<std::string> english, korean;
        for (const auto& [en, ko] : texts) {
            EXPECT_FALSE(IsNumberedPlaceholder(en)) << table << "." << column << ": " << en;
            EXPECT_FALSE(IsNumberedPlaceholder(ko)) << table << "." << column << ": " << ko;
            // The insertion fails when the text is already in the set, so a name repeated within
            // the column is reported. A second row with an empty or missing text fails in the same
            // way.
            EXPECT_TRUE(english.insert(en).second) << table << "." << column << ": " << en;
            EXPECT_TRUE(korean.insert(ko).second) << table << "." << column << ": " << ko;
        }
    }
}

// A description says something the name does not, and an option's text names its stat.
TEST_F(BundledContent, DescriptionsSayWhatTheThingIs) {
    const auto names = TextsOf("_119_item", "_name");
    const auto descriptions = TextsOf("_119_item", "_ex");
    // Names and descriptions are paired by row index below, which needs two lists of equal length
    // from the same table.
    ASSERT_EQ(names.size(), descriptions.size());
    std::set<std::string> seen;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& [name, ko] = names[i];
        const auto& [ex, exKo] = descriptions[i];
        // A description that merely wraps the name is refused: for "Gold" that would be "A Gold."
        // in English, and the name followed by the Korean "is" ending in the next check.
        EXPECT_NE(ex, "A " + name + ".") << ex;
        EXPECT_NE(exKo, ko + "입니다.") << exKo;
        EXPECT_TRUE(seen.insert(ex).second) << ex;
    }

    // Rows of different options have different descriptions.
    auto optionsDiffer = [](const auto& rows, const char* table) {
        // byOption keeps the first description seen for each option, and texts keeps the distinct
        // descriptions across options.
        std::map<int32_t, std::string> byOption;
        std::set<std::string> texts;
        for (const auto* row : rows) {
            const auto* text = _991_text::GetItem(row->_ex, false);
            // A failed assertion leaves this lambda but not the test, so the remaining tables are
            // still examined.
            ASSERT_NE(text, nullptr) << table << " " << row->_key;
            const int32_t option = static_cast<int32_t>(row->_option);
            // The first row of an option must bring a text that no other option has used. Later
            // rows of that option must repeat it: two rows of one option may differ in value, but
            // not in description.
            if (byOption.emplace(option, text->_english).second)
                EXPECT_TRUE(texts.insert(text->_english).second) << table << ": " << text->_english;
            else
                EXPECT_EQ(byOption[option], text->_english) << table << " " << row->_key;
        }
        // With fewer than two descriptions nothing would have been compared, so that counts as a
        // failure.
        EXPECT_GT(texts.size(), 1u) << table;
    };
    optionsDiffer(_120_relic::_list(), "_120_relic");
    optionsDiffer(_122_relic_option::_list(), "_122_relic_option");
    optionsDiffer(_123_relic_set_option::_list(), "_123_relic_set_option");
}

}  // namespace
