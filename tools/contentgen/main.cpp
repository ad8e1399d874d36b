// Writes the bundled game content that formulas make (stages, monsters, levels,
// the content lists and their texts) as table sources. Sources that exist
// already keep their rows of other keys: generated rows replace rows of the
// same key, so hand-written rows live beside generated ones. Given the resource
// folder too, it then writes the heroes' skeletons from the finished tables.
//
//   contentgen <data/tables folder> [<resources folder>]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The folder of table sources, set once from the first argument in main before a generator runs.
// Write and ReadRows both build their paths from it, so neither works before that assignment.
fs::path gOut;
// Every text handed to Text gathers here until WriteTexts turns the map into table rows. The map
// is sorted by key, so the text table comes out in key order whatever order the generators
// register their texts in.
std::map<int32_t, std::pair<std::string, std::string>> gTexts;  // key → English, Korean

// Records a text and hands its key straight back, so a call can stand inside a row as the value of
// its name field. Registering a key twice keeps the later words. Several rows share a key on
// purpose, such as the one "{0}/{1}" text of the quests, and that works because they register
// identical words.
int32_t Text(int32_t key, const std::string& english, const std::string& korean) {
    gTexts[key] = {english, korean};
    return key;
}

// Writes rows of a table, merged over the rows of an existing source.
void Write(const std::string& table, std::vector<Json> rows) {
    // The merge works on whole rows: a generated row replaces the stored row of its key with all
    // its fields, so a field added by hand to a generated row is lost on the next run. A key that
    // is no longer generated keeps its old row in the source until someone deletes it there.
    const fs::path path = gOut / (table + ".json");
    // byKey holds the row that will be written for a key, while order remembers where the key
    // stands in the source. Splitting the two lets a row change its content without moving in the
    // file.
    std::map<int64_t, Json> byKey;
    std::vector<int64_t> order;
    // A table without a source yet starts empty and then holds just the generated rows. A source
    // that exists but is not valid JSON makes the parse throw, and main reports it before this
    // table is touched.
    if (fs::exists(path)) {
        std::ifstream in(path);
        for (auto& row : Json::parse(in)) {
            const int64_t key = row["_key"].get<int64_t>();
            byKey[key] = row;
            order.push_back(key);
        }
    }
    for (auto& row : rows) {
        const int64_t key = row["_key"].get<int64_t>();
        // An unknown key goes to the end; a known one keeps its place. With stored keys 5 and 7
        // and generated keys 7 and 9, the result stands in the order 5, 7, 9, with row 7 replaced.
        if (!byKey.count(key)) order.push_back(key);
        byKey[key] = std::move(row);
    }
    // Opening for output empties the file, so this has to come after the old rows are in memory.
    // The reading stream is already closed by then, as it lives inside the block above.
    std::ofstream out(path);
    out << "[\n";
    // One row to a line, with a comma after each but the last, which keeps the source valid JSON
    // and limits a changed row to one changed line. Json is the ordered variant, so the fields of
    // a row appear in the order they were inserted.
    for (size_t i = 0; i < order.size(); ++i)
        out << "  " << byKey[order[i]].dump() << (i + 1 < order.size() ? ",\n" : "\n");
    out << "]\n";
}

// Stores the numbers as floating point, so whole values are written with a decimal point: a 5 in
// the list comes out as 5.0. Use it for parameter arrays that mix fractions and whole numbers.
Json Arr(std::initializer_list<double> v) {
    return Json(std::vector<double>(v));
}
// The whole-number counterpart of Arr. Keys, counts and chances go through it so that they are
// written without a decimal point.
Json IArr(std::vector<int64_t> v) {
    return Json(v);
}

// A name or a line in English and Korean.
struct Words {
    // Both pointers aim at string literals in this program, which live for the whole run. A Words
    // can therefore be copied or returned by value without anyone owning the characters.
    const char* en;
    const char* ko;
};

// The skill reinforcement stops here.
constexpr int kMaxSkillLevel = 20;

// Indexed by job number, so the empty entry at 0 is a filler. Job 2 is the Knight and job 5 the
// Tank; Weapons walks jobs 2 to 5 and takes its weapon kinds from lists of its own at job - 2.
const char* kJobEn[] = {"", "Squire", "Knight", "Wizard", "Cleric", "Tank"};
// Keeps the same order as the English names. The collection book indexes it too, with a different
// job order of its own, so moving an entry changes texts in both places.
const char* kJobKo[] = {"", "견습", "기사", "마법사", "성직자", "탱커"};

// ---- skills, buffs, projectiles --------------------------------------------

void Skills() {
    // Three tables grow together here: the skills, their level rows and the passives. The passive
    // keys 111001 to 111016 made at the end are the ones Weapons spreads over the ego weapons, by
    // arithmetic rather than by lookup.
    std::vector<Json> skills, levels, passives;
    struct Skill {
        int32_t key;
        const char* en;
        const char* ko;
        // Copied unchanged into the row's activation condition. The ego actives use 1, 2 or 3
        // here, except Meditation, which has 0 like the plain attacks.
        int cond;
        // Besides filling the target column, this decides the numbers of the level rows: targets 0
        // and 2 get a rising main value, the others get 0 there, and target 6 is the one that gets
        // a second value.
        int target;
        int projectile;
        // Zero also sets the skill range to 0.0; any other value gives a range of 4.0.
        int range;
        // The buff a level row applies, or 0 for none. A skill without one is also the kind marked
        // as able to land critical hits.
        int buff;
        // The first buff parameter at level 0. For skills after 106002 the level rows scale it up;
        // for the first two they repeat it as it stands.
        double p0;
    };
    // Every target type appears once; ego actives are 106101.., monster skills 106201...
    const Skill list[] = {
        {106001, "Slash", "베기", 0, 2, 0, 0, 0, 0},
        {106002, "Shield Bash", "방패 강타", 1, 2, 0, 1, 17, 1.5},
        {106003, "Arrow Shot", "화살 쏘기", 0, 2, 110001, 0, 0, 0},
        {106101, "Blade Storm", "칼날 폭풍", 1, 8, 0, 1, 9, 0.2},
        {106102, "Fire Bolt", "화염탄", 1, 2, 110002, 1, 13, 3},
        {106103, "Holy Light", "성스러운 빛", 2, 9, 0, 1, 3, 0.3},
        {106104, "Iron Wall", "철벽", 3, 1, 0, 1, 8, 0.5},
        {106105, "Battle Cry", "전투의 함성", 3, 7, 0, 1, 11, 0.2},
        {106106, "Knight's Oath", "기사의 맹세", 3, 3, 0, 1, 14, 0.1},
        {106107, "Arcane Focus", "마력 집중", 3, 4, 0, 1, 7, 0.1},
        {106108, "Blessing", "축복", 3, 5, 0, 1, 42, 0.15},
        {106109, "Guard Order", "방어 명령", 3, 6, 0, 1, 41, 0.1},
        {106110, "Front Line", "전열 강화", 3, 10, 0, 1, 8, 0.2},
        {106111, "Second Line", "2열 강화", 3, 11, 0, 1, 8, 0.2},
        {106112, "Third Line", "3열 강화", 3, 12, 0, 1, 8, 0.2},
        {106113, "Fourth Line", "4열 강화", 3, 13, 0, 1, 8, 0.2},
        {106114, "Fifth Line", "5열 강화", 3, 14, 0, 1, 8, 0.2},
        {106115, "Rear Guard", "후열 강화", 3, 15, 0, 1, 8, 0.2},
        {106116, "Meditation", "명상", 0, 0, 0, 0, 0, 0},
        {106201, "Bite", "물기", 0, 2, 0, 0, 0, 0},
        {106202, "Roar", "포효", 0, 8, 0, 1, 43, 0.2},
    };
    // One counter numbers the level rows of all skills in turn. A skill put into the middle of the
    // list, or a higher top level, therefore shifts the keys of the rows that follow, while rows
    // stored under the old numbers are overwritten with other skills' levels. Add new skills at
    // the end to keep keys steady.
    int32_t levelKey = 107101, index = 1;
    for (const auto& s : list) {
        // The text key repeats the hundreds digit of the skill as thousands, which gives each
        // family of skills its own block. Skill 106101 gives 101 + 1 × 1000, so its name is
        // 99201101; skill 106001 gives 99200001 and 106201 gives 99202201. The description uses
        // the same sum from 99210000.
        const int32_t name = Text(99200000 + s.key % 1000 + (s.key / 100 % 10) * 1000, s.en, s.ko);
        const int32_t ex =
            Text(99210000 + s.key % 1000 + (s.key / 100 % 10) * 1000,
                 std::string(s.en) + ": deals {0} damage.", std::string(s.ko) + ": {0} 피해를 줍니다.");
        // The range test picks the ego actives, 106101 to 106199. It settles the animation name,
        // and the skeleton writers later read that name back from the finished table to decide
        // which animations need hit events. Monster skills lie above the range and so play
        // "Attack".
        const bool active = s.key >= 106101 && s.key < 106200;
        skills.push_back({{"_key", s.key},
                          {"_table", 106},
                          {"_index", index++},
                          {"_name", name},
                          {"_active_on_condition", s.cond},
                          {"_ex", ex},
                          {"_animation", active ? "Skill" : "Attack"},
                          // Fighters show these through their effect call, which adds "Effects/".
                          {"_effect", active ? "Skill/Active" : ""},
                          {"_hit_effect", s.key == 106116 ? "" : "Hit/Normal"},
                          {"_hit_effect_bone", 3},
                          {"_hit_effect_killed", "Hit/Killed"},
                          {"_hit_effect_bone_killed", 6},
                          {"_sound", active ? "Skill" : ""},
                          {"_hit_sound", "Hit"},
                          {"_projectile", s.projectile},
                          {"_range_type", s.range},
                          {"_skill_range", s.range ? 4.0 : 0.0},
                          {"_skill_range_max", 8.0},
                          {"_range_var_enable", 0},
                          {"_target", s.target},
                          {"_is_cri", s.buff == 0}});
        // Every skill has a row for each level a weapon's skill reinforcement reaches.
        for (int lv = 0; lv <= kMaxSkillLevel; ++lv) {
            // The first two skills follow steps of their own, measured from level 2, the last of
            // their hand-written levels. The other skills count from level 0 in the block further
            // down.
            if (s.key <= 106002) {
                // Levels 0 to 2 of the first two skills stand in the hand-written rows; the
                // generated ones carry on their steps.
                if (lv < 3) continue;
                // At level 3 this gives 3 targets, 25 MP, a cooldown of 5.8 and a value of 1.75
                // shown as "175%". At level 20 it gives 3 + 18 / 6 = 6 targets, a cooldown of 2.4
                // and a value of 6.0. The integer division adds a target every sixth level, first
                // at level 8.
                levels.push_back({{"_key", levelKey++},
                                  {"_table", 107},
                                  {"_index", levelKey - 107100},
                                  {"_active", s.key},
                                  {"_active_Lv", lv},
                                  {"_target_count", 3 + (lv - 2) / 6},
                                  {"_mp", 10 + 5 * lv},
                                  {"_cool_time", 6.0 - 0.2 * (lv - 2)},
                                  {"_hit_count", 1},
                                  {"_hit_delay", 0.0},
                                  {"_hit_interval", 0.2},
                                  {"_value", 1.0 + 0.25 * lv},
                                  {"_value_2", 0.0},
                                  {"_view_value", std::to_string(100 + 25 * lv) + "%"},
                                  {"_buff", s.buff},
                                  {"_buff_params", Arr({s.p0, 0, 0, 0, 0})}});
                continue;
            }
            // For an active at level 20 this yields 7 targets, 130 MP and a cooldown of 10 - 8 =
            // 2. Raising the top level to 25 would bring that cooldown to zero, so the step has to
            // shrink along with it. The first buff parameter grows by a tenth of its base per
            // level: 0.2 becomes 0.6 at level 20.
            levels.push_back({{"_key", levelKey++},
                              {"_table", 107},
                              {"_index", levelKey - 107100},
                              {"_active", s.key},
                              {"_active_Lv", lv},
                              {"_target_count", 1 + lv / 3},
                              {"_mp", active ? 30 + 5 * lv : 0},
                              {"_cool_time", active ? 10.0 - 0.4 * lv : 0.0},
                              {"_hit_count", active ? 3 : 1},
                              {"_hit_delay", lv % 2 ? 0.5 : 0.0},
                              {"_hit_interval", 0.25},
                              {"_value", s.target == 1 || s.target >= 3 ? 0.0 : 1.2 + 0.15 * lv},
                              {"_value_2", s.target == 6 ? 0.5 + 0.05 * lv : 0.0},
                              {"_view_value", std::to_string(120 + 15 * lv) + "%"},
                              {"_buff", s.buff},
                              {"_buff_params", Arr({s.p0 * (1 + 0.1 * lv), 5, 0, 0, 0})}});
        }
    }
    // Hand-written rows for the lower levels of the first two skills are already in the level
    // source. The merge keeps them because the generated keys begin at 107101 and touch no others.
    Write("_106_skill", skills);
    Write("_107_skill_level", levels);
    // These two keys are the ones Arrow Shot and Fire Bolt name in the skill list above. Nothing
    // checks the link, so a changed key must be changed in both places.
    Write("_110_projectile", {{{"_key", 110001},
                               {"_table", 110},
                               {"_index", 1},
                               {"_projectile_type", 1},
                               {"_effect", "Effects/Projectile/Arrow"},
                               {"_speed", 12.0}},
                              {{"_key", 110002},
                               {"_table", 110},
                               {"_index", 2},
                               {"_projectile_type", 1},
                               {"_effect", "Effects/Projectile/FireBolt"},
                               {"_speed", 9.0}}});
    // Passives of the ego weapons: stat buffs of the weapon kinds 18 to 33.
    for (int i = 0; i < 16; ++i) {
        // Passive i carries buff 18 + i, so the sixteen keys and the sixteen buff kinds run in
        // step: 111001 has buff 18 and 111016 has buff 33. The strength cycles through 0.02, 0.04,
        // 0.06 and 0.08, and every third passive, starting with the first, has target 7 instead of
        // 1.
        const int buff = 18 + i;
        const int32_t ex = Text(99220001 + i, "Passive: stat +{0}%", "패시브: 능력치 +{0}%");
        passives.push_back({{"_key", 111001 + i},
                            {"_table", 111},
                            {"_index", i + 1},
                            {"_ex", ex},
                            {"_target", i % 3 == 0 ? 7 : 1},
                            {"_buff", buff},
                            {"_buff_params", Arr({0.02 * (1 + i % 4), 0, 0, 0, 0})}});
    }
    Write("_111_passive_skill", passives);
}

// ---- weapons ------------------------------------------------------------------

void Weapons() {
    // Names of the twelve normal weapons (their rows are hand-written).
    const char* en[] = {"Wooden Sword", "Iron Sword",   "Steel Sword", "Silver Sword",
                        "Knight Sword", "Rune Sword",   "Flame Sword", "Frost Sword",
                        "Storm Sword",  "Dragon Sword", "Hero Sword",  "Legend Sword"};
    const char* ko[] = {"나무 검", "철 검",   "강철 검", "은 검",   "기사 검", "룬 검",
                        "화염 검", "서리 검", "폭풍 검", "용의 검", "영웅 검", "전설 검"};
    std::vector<Json> normal;
    // Registers texts alone, under 99230001 to 99230012, for rows that point at them from the
    // hand-written table. The order must follow that table's weapons.
    for (int i = 0; i < 12; ++i) Text(99230001 + i, en[i], ko[i]);

    // The position of rows in this list matters, not just their keys. Each job adds six star rows
    // and then one honor row, seven in all, and the guide weapons further down copy a row by that
    // position. New rows belong after the super-ego forms, or that index has to change.
    std::vector<Json> ego;
    const char* kindEn[] = {"Blade", "Staff", "Mace", "Shield"};
    const char* kindKo[] = {"검", "지팡이", "철퇴", "방패"};
    // Indexed by job - 2: the Knight gets Blade Storm, the Wizard Fire Bolt, the Cleric Holy Light
    // and the Tank Iron Wall. The honor and super-ego forms use the same entry, so a weapon keeps
    // its active skill when it evolves.
    const int actives[] = {106101, 106102, 106103, 106104};
    // Runs on through every loop below, so an index tells the row's place in the table and says
    // nothing of its job or star.
    int index = 1;
    for (int job = 2; job <= 5; ++job) {
        for (int star = 1; star <= 6; ++star) {
            // The hundreds digit is the job less one and the last digit the star: job 2 with one
            // star is 103101, job 5 with six is 103406. The offsets 50 and above in each hundred
            // belong to the honor and super-ego forms.
            const int32_t key = 103000 + (job - 1) * 100 + star;
            const std::string nameEn =
                std::string(kJobEn[job]) + " " + kindEn[job - 2] + " " + std::to_string(star) + "★";
            const std::string nameKo =
                std::string(kJobKo[job]) + "의 " + kindKo[job - 2] + " " + std::to_string(star) + "★";
            // The passive column has a fixed length of 20, with 0 for an empty slot.
            std::vector<int64_t> passive(20, 0);
            // A weapon has one passive more than its stars, up to six. The start depends on the
            // job and wraps round the sixteen passives: job 2 begins at 111007, while job 5 begins
            // at 111016 and goes on with 111001.
            for (int p = 0; p < std::min(star + 1, 6); ++p) passive[p] = 111001 + (job * 3 + p) % 16;
            if (star == 6) passive[7] = 111016;  // after an empty slot: reached, not listed
            // Attack and HP grow with the square of the stars, from 100 and 500 at one star to
            // 3600 and 18000 at six. The group joins stars in pairs, so job 2 has 21, 21, 22, 22,
            // 23, 23. The draw chance is an integer division: three stars give 333. The evolution
            // of 103106 is 103106 + 44 = 103150, the honor weapon written below.
            ego.push_back({{"_key", key},
                           {"_table", 103},
                           {"_categori", 2},
                           {"_categori_2", 0},
                           {"_index", index++},
                           {"_group", job * 10 + (star + 1) / 2},
                           {"_use", true},
                           {"_new", star >= 5},
                           {"_book_order", key},
                           {"_job", job},
                           {"_star_grade", star},
                           // Each ego weapon evolves into a super-ego weapon of its own (the
                           // six-star one into the job's honor weapon), so the automatic gold
                           // level-up switches pair one row with one row.
                           {"_evolution", star < 6 ? key + 50 : key + 44},
                           {"_name", Text(99231000 + key % 1000, nameEn, nameKo)},
                           {"_chance", 1000 / star},
                           {"_chance_bless", 100},
                           {"_chance_god", star >= 5 ? 50 : 0},
                           {"_chance_ticket_ego", 100},
                           {"_chance_ticket_honor", 0},
                           {"_chance_ticket_super_ego", 0},
                           {"_chance_ticket_super_honor", 0},
                           {"_chance_ticket_new_weapon", star >= 5 ? 10 : 0},
                           {"_is_honor", 0},
                           {"_spawn_count", 1},
                           {"_die_sound", "Die"},
                           {"_body", 0.5},
                           {"_move_speed", 1.6},
                           {"_att_skill", job == 3 ? 106003 : 106001},
                           {"_atk_range", job == 3 ? 4.0 : 1.3},
                           {"_attack", 100 * star * star},
                           {"_ac", 20 * star},
                           {"_hp", 500 * star * star},
                           {"_mp", 100},
                           {"_mp_regen", 5.0},
                           {"_attack_ratio", 2.5 * star},
                           {"_ac_ratio", 0.5 * star},
                           {"_hp_ratio", 25 * star},
                           {"_attack_speed", 1.0},
                           {"_critical", 0.05},
                           {"_critical_damage", 1.5},
                           {"_critical_res", 0.0},
                           {"_defence_cut", 0.0},
                           {"_boss_attack", 0.0},
                           {"_damage_res", 0.0},
                           {"_active", actives[job - 2]},
                           {"_passive", IArr(passive)}});
        }
        // One super-ego honor weapon per job.
        const int32_t key = 103000 + (job - 1) * 100 + 50;
        std::vector<int64_t> passive(20, 0);
        // Honor weapons fill eight slots in a row, starting from the job number itself: 111003 to
        // 111010 for job 2. The star weapons start from three times the job number, so the two
        // lists begin at different passives.
        for (int p = 0; p < 8; ++p) passive[p] = 111001 + (job + p) % 16;
        // The group ends in 9, apart from the star groups, which end in 1 to 3, and from the guide
        // weapons, which end in 8. An evolution of 0 marks the end of the chain.
        ego.push_back({{"_key", key},
                       {"_table", 103},
                       {"_categori", 3},
                       {"_categori_2", 1},
                       {"_index", index++},
                       {"_group", job * 10 + 9},
                       {"_use", true},
                       {"_new", false},
                       {"_book_order", key},
                       {"_job", job},
                       {"_star_grade", 6},
                       {"_evolution", 0},
                       {"_name", Text(99231000 + key % 1000,
                                      std::string("Honor ") + kJobEn[job] + " " + kindEn[job - 2],
                                      std::string("명예 ") + kJobKo[job] + "의 " + kindKo[job - 2])},
                       {"_chance", 10},
                       {"_chance_bless", 10},
                       {"_chance_god", 0},
                       {"_chance_ticket_ego", 0},
                       {"_chance_ticket_honor", 100},
                       {"_chance_ticket_super_ego", 100},
                       {"_chance_ticket_super_honor", 100},
                       {"_chance_ticket_new_weapon", 0},
                       {"_is_honor", 1},
                       {"_spawn_count", 1},
                       {"_die_sound", "Die"},
                       {"_body", 0.5},
                       {"_move_speed", 1.7},
                       {"_att_skill", job == 3 ? 106003 : 106001},
                       {"_atk_range", job == 3 ? 4.5 : 1.4},
                       {"_attack", 5000},
                       {"_ac", 150},
                       {"_hp", 25000},
                       {"_mp", 120},
                       {"_mp_regen", 6.0},
                       {"_attack_ratio", 20.0},
                       {"_ac_ratio", 4.0},
                       {"_hp_ratio", 200},
                       {"_attack_speed", 1.1},
                       {"_critical", 0.1},
                       {"_critical_damage", 2.0},
                       {"_critical_res", 0.05},
                       {"_defence_cut", 0.1},
                       {"_boss_attack", 0.1},
                       {"_damage_res", 0.05},
                       {"_active", actives[job - 2]},
                       {"_passive", IArr(passive)}});
    }
    // The super-ego forms of the one- to five-star ego weapons, after every other row so the
    // rows before keep their places. Each keeps the group of its ego weapon, whose weapons
    // reinforce its skill.
    for (int job = 2; job <= 5; ++job) {
        // Stops at five stars because the six-star weapon evolves into the honor weapon instead. A
        // sixth pass would give 103156, a row that no evolution field points to.
        for (int star = 1; star <= 5; ++star) {
            const int32_t base = 103000 + (job - 1) * 100 + star;
            // Must equal the evolution the base weapon names. One star of job 2 gives 103101 + 50
            // = 103151, and five stars give 103155, so these rows lie just behind the honor weapon
            // at 103150.
            const int32_t key = base + 50;
            std::vector<int64_t> passive(20, 0);
            // Starts at the same passive as the base weapon and goes two further, so evolving
            // keeps the passives a weapon had and adds two: at one star from two to four, at five
            // stars from six to the cap of eight.
            for (int p = 0; p < std::min(star + 3, 8); ++p) passive[p] = 111001 + (job * 3 + p) % 16;
            // Attack, defence and HP are exactly twice those of the base weapon, and so are their
            // growth ratios. All the draw and ticket chances are 0, which leaves the evolution
            // field of the base weapon as the link that leads here within this table.
            ego.push_back({{"_key", key},
                           {"_table", 103},
                           {"_categori", 3},
                           {"_categori_2", 0},
                           {"_index", index++},
                           {"_group", job * 10 + (star + 1) / 2},
                           {"_use", true},
                           {"_new", false},
                           {"_book_order", key},
                           {"_job", job},
                           {"_star_grade", star},
                           {"_evolution", 0},
                           {"_name", Text(99231000 + key % 1000,
                                          std::string("Super ") + kJobEn[job] + " " + kindEn[job - 2] + " " +
                                              std::to_string(star) + "★",
                                          std::string("슈퍼 ") + kJobKo[job] + "의 " + kindKo[job - 2] + " " +
                                              std::to_string(star) + "★")},
                           {"_chance", 0},
                           {"_chance_bless", 0},
                           {"_chance_god", 0},
                           {"_chance_ticket_ego", 0},
                           {"_chance_ticket_honor", 0},
                           {"_chance_ticket_super_ego", 0},
                           {"_chance_ticket_super_honor", 0},
                           {"_chance_ticket_new_weapon", 0},
                           {"_is_honor", 0},
                           {"_spawn_count", 1},
                           {"_die_sound", "Die"},
                           {"_body", 0.5},
                           {"_move_speed", 1.7},
                           {"_att_skill", job == 3 ? 106003 : 106001},
                           {"_atk_range", job == 3 ? 4.5 : 1.4},
                           {"_attack", 200 * star * star},
                           {"_ac", 40 * star},
                           {"_hp", 1000 * star * star},
                           {"_mp", 110},
                           {"_mp_regen", 5.5},
                           {"_attack_ratio", 5.0 * star},
                           {"_ac_ratio", 1.0 * star},
                           {"_hp_ratio", 50 * star},
                           {"_attack_speed", 1.05},
                           {"_critical", 0.07},
                           {"_critical_damage", 1.7},
                           {"_critical_res", 0.0},
                           {"_defence_cut", 0.0},
                           {"_boss_attack", 0.0},
                           {"_damage_res", 0.0},
                           {"_active", actives[job - 2]},
                           {"_passive", IArr(passive)}});
        }
    }
    // The guide graduation's four choices, one a job: a third-star weapon of its own group.
    const std::pair<int32_t, int> graduation[] = {{103010, 2}, {103002, 3}, {103017, 4}, {103024, 5}};
    // The key and job are paired by hand, since these keys follow no formula. They lie below
    // 103101, clear of the ranges counted out above.
    for (const auto& [key, job] : graduation) {
        // Each job holds seven rows at the front of the list, so (job - 2) × 7 is its first row
        // and + 2 its three-star one: index 2 for the Knight, 9 for the Wizard, 23 for the Tank.
        // The row is a copy, and whatever is not replaced below, such as stats, passives and
        // skills, stays that of the three-star weapon.
        Json row = ego[static_cast<size_t>((job - 2) * 7 + 2)];
        row["_key"] = key;
        row["_index"] = index++;
        // Gives the guide weapon a group to itself: 28 for the Knight. Without this line the copy
        // would stay in group 22 with the three- and four-star weapons.
        row["_group"] = job * 10 + 8;
        row["_book_order"] = key;
        row["_evolution"] = 0;
        row["_new"] = false;
        // Chosen, never drawn: no box, merge or ticket gives them.
        for (const char* chance :
             {"_chance", "_chance_bless", "_chance_god", "_chance_ticket_ego", "_chance_ticket_honor",
              "_chance_ticket_super_ego", "_chance_ticket_super_honor", "_chance_ticket_new_weapon"})
            row[chance] = 0;
        // Replaces the name key copied from the three-star row with one built from the new key, so
        // both weapons keep texts of their own.
        row["_name"] =
            Text(99231000 + key % 1000, std::string("Guide ") + kJobEn[job] + " " + kindEn[job - 2],
                 std::string("가이드 ") + kJobKo[job] + "의 " + kindKo[job - 2]);
        ego.push_back(std::move(row));
    }
    // The default weapon of an empty line-up: the weakest ego row's stats, never drawn,
    // made or listed in the collection.
    {
        // Ranks weapons by the plain sum of attack, defence and HP. A one-star ego weapon scores
        // 100 + 20 + 500 = 620 and a three-star one 900 + 60 + 4500 = 5460.
        auto weight = [](const Json& r) {
            return r["_attack"].get<double>() + r["_ac"].get<double>() + r["_hp"].get<double>();
        };
        size_t weakest = 0;
        // Looks at category 2 rows, which leaves out the honor and super-ego forms; row 0 is of
        // that category, so it can serve as the starting point. The comparison is strict and the
        // four one-star weapons tie at 620, so the first of them, 103101 of the Knight, wins.
        for (size_t i = 1; i < ego.size(); ++i)
            if (ego[i]["_categori"] == 2 && weight(ego[i]) < weight(ego[weakest])) weakest = i;
        Json row = ego[weakest];
        // A fixed key outside the counted ranges. The copy still has the name, group, skills and
        // passives of the weapon it came from, as just the fields set below differ.
        row["_key"] = 103007;
        row["_index"] = index++;
        row["_use"] = false;
        row["_new"] = false;
        row["_book_order"] = 0;
        row["_evolution"] = 0;
        for (const char* chance :
             {"_chance", "_chance_bless", "_chance_god", "_chance_ticket_ego", "_chance_ticket_honor",
              "_chance_ticket_super_ego", "_chance_ticket_super_honor", "_chance_ticket_new_weapon"})
            row[chance] = 0;
        ego.push_back(std::move(row));
    }
    Write("_103_ego_weapon", ego);
}

// ---- monsters, stages and the modes that spawn them -----------------------------

constexpr int kMineBands = 10, kMineBandLevels = 20;

// Fills the enemy table first and then the stages, the mine, the infinity rooms and the maze,
// which name enemies by adding offsets to 104001, 104101 and 104901. No lookup guards these sums:
// when a range of enemies shrinks or moves, each formula that reaches into it must follow.
void Monsters() {
    std::vector<Json> rows;
    // The type decides most of what differs between enemies. Type 2 is a boss: larger, slower to
    // attack and with an active skill on a cooldown of 12. Types 3 and 4 stand still and have no
    // death sound. Defence is derived as a fifth of the attack in whole numbers, so an attack of 8
    // gives a defence of 1.
    auto monster = [&](int32_t key, int type, int32_t hp, int64_t hpRatio, int32_t attack, double attackRatio,
                       int skill) {
        rows.push_back({{"_key", key},
                        {"_table", 104},
                        {"_categori", type},
                        {"_index", key % 1000},
                        {"_type", type},
                        {"_die_sound", type == 1   ? "MonsterDie"
                                       : type == 2 ? "BossDie"
                                                   : ""},
                        {"_shadow", "Shadow"},
                        {"_body", type == 2 ? 0.9 : 0.5},
                        {"_att_skill", skill},
                        {"_move_speed", type >= 3 ? 0.0 : 1.2},
                        {"_atk_range", 1.2},
                        {"_attack", attack},
                        {"_ac", attack / 5},
                        {"_hp", hp},
                        {"_attack_ratio", attackRatio},
                        {"_ac_ratio", attackRatio / 5},
                        {"_hp_ratio", hpRatio},
                        {"_attack_speed", type == 2 ? 0.8 : 1.0},
                        {"_critical", 0.02},
                        {"_critical_damage", 1.5},
                        {"_critical_res", 0.0},
                        {"_active", type == 2 ? 106202 : 0},
                        {"_skill_lv", 0},
                        {"_cooltime", type == 2 ? 12 : 0}});
    };
    // Twenty ordinary monsters, 104001 to 104020, each stronger than the one before. The stages
    // rely on that rising order to get harder; HP goes from 60 to 630 and attack from 8 to 65.
    for (int i = 0; i < 20; ++i)
        monster(104001 + i, 1, 60 + 30 * i, 40 + 10 * i, 8 + 3 * i, 1.5 + 0.25 * i, 106201);
    // Ten bosses, 104101 to 104110, again in rising order, with HP from 2000 to 11000.
    for (int i = 0; i < 10; ++i)
        monster(104101 + i, 2, 2000 + 1000 * i, 1500 + 500 * i, 40 + 10 * i, 6.0 + i, 106201);
    // The mine: one monster per band of 20 levels. Each band starts a little above where the one
    // before ended and hits a little harder, so no level is a wall.
    for (int band = 0; band < kMineBands; ++band)
        monster(104901 + band, 1, 1'000'000 + 500'000 * band, 100'000, 40 + 20 * band, 1.5, 106201);
    // The maze box is type 3 and the portal type 4. MonsterSkeletons recognises them by type and
    // gives them their own animations, without looking at the attack skill set here.
    monster(104998, 3, 1, 0, 0, 0, 106201);
    monster(104999, 4, 0, 0, 0, 0, 106201);
    Write("_104_enemy", rows);

    std::vector<Json> stages;
    for (int s = 1; s <= 1000; ++s) {
        // 20 bands of 50 stages; the slots move on to stronger monsters and stay on the strongest,
        // so no later stage is easier than an earlier one.
        const int band = (s - 1) / 50;
        // The three slots hold neighbouring monsters, held at the twentieth. Stage 1 has 104001
        // and 104002 to choose from, stage 51 starts at 104002, and from stage 951 on all three
        // slots come to 104020. Without the limit the last bands would name enemies that this
        // function does not write.
        const int32_t a = 104001 + std::min(19, band), b = 104001 + std::min(19, band + 1),
                      c = 104001 + std::min(19, band + 2);
        // The first ten stages do without the third slot. Its monster and both of its counts must
        // drop to 0 together, which is why the same flag appears three times in the row.
        const bool third = s > 10;
        const bool boss = s % 10 == 0;
        // Every tenth stage has a boss. Its strength moves on per hundred stages, counted from s -
        // 1, so stage 100 still has 104101, stage 110 is the first with 104102, and stage 1000 has
        // 104110.
        stages.push_back({{"_key", s},
                          {"_bg", band % 5 + 1},  // the background sets are numbered from 1
                          {"_regen_time", s < 100 ? 10 : 8},
                          {"_boss", boss ? 104101 + std::min(9, (s - 1) / 100) : 0},
                          {"_mon", IArr({a, b, third ? c : 0})},
                          {"_mon_count_min", IArr({3, 2, third ? 1 : 0})},
                          {"_mon_count_max", IArr({5 + band / 5, 4, third ? 3 : 0})}});
    }
    Write("_105_stage", stages);

    std::vector<Json> mine, mineRewards, infinite;
    // Uses the same two constants as the enemy loop above, so the bands and the levels stay
    // matched when either changes. Counting from l - 1 keeps level 20 in the first band, 104901;
    // level 21 moves to 104902 and level 200 ends at 104910.
    for (int l = 1; l <= kMineBands * kMineBandLevels; ++l)
        mine.push_back({{"_key", l}, {"_enemy", 104901 + (l - 1) / kMineBandLevels}, {"_obsidian", 10 * l}});
    for (int i = 1; i <= 10; ++i)
        mineRewards.push_back({{"_key", i}, {"_damage", i * 100000}, {"_reward", i * 50}});
    Write("_124_mine_level", mine);
    Write("_125_mine_reward", mineRewards);
    // Each tenth room is a bonus room with a boss and a marble chance of 1000 instead of 100. Both
    // monsters wrap round the twenty ordinary ones: room 20 begins again at 104001. Bosses wrap
    // too, so room 10 has 104102 and room 100 has 104101. Even rooms still name a second monster
    // but set its count to 0.
    for (int s = 1; s <= 200; ++s)
        infinite.push_back({{"_key", s},
                            {"_is_bonus", s % 10 == 0 ? 1 : 0},
                            {"_monlv", s * 3},
                            {"_crystal_count", 1 + s / 20},
                            {"_crystal_chance", s % 5 == 0 ? 1000 : 300},
                            {"_marble_count", 1},
                            {"_marble_chance", s % 10 == 0 ? 1000 : 100},
                            {"_mon", IArr({104001 + s % 20, 104001 + (s + 7) % 20})},
                            {"_boss", s % 10 == 0 ? 104101 + (s / 10) % 10 : 0},
                            {"_mon_count", IArr({6, s % 2 ? 4 : 0})}});
    Write("_138_room_infinite", infinite);

    std::vector<Json> mazes, mazeStages, mazeShop;
    const Words mazeNames[] = {{"Forgotten Maze", "잊힌 미궁"}, {"Abyssal Maze", "심연의 미궁"}};
    // Maze m covers fifty soul levels: 1 to 50 for the first, 51 to 100 for the second. The name
    // arrays hold two entries, so a third maze needs a third pair of words first.
    for (int m = 1; m <= 2; ++m) {
        const Words name = mazeNames[m - 1];
        // The relic keys are those Items builds later: 120001 to 120004 are the first four parts
        // at grade 1, and 120101 to 120104 the same parts of set 1. Each list of relic, set and
        // grade chances adds up to 1000, which an edit should preserve. The chance lists run
        // parallel to the lists of keys or sets beside them.
        mazes.push_back({{"_key", m},
                         {"_name", Text(99240000 + m, name.en, name.ko)},
                         {"_name_2", Text(99240010 + m, std::string("Depths of the ") + name.en,
                                          std::string(name.ko) + " 심층")},
                         {"_soul_lv1", (m - 1) * 50 + 1},
                         {"_soul_lv2", m * 50},
                         {"_reward_relic", IArr({120001, 120002, 120003, 120004})},
                         {"_reward_relic_chance", IArr({400, 300, 200, 100})},
                         {"_reward_relic_stone", IArr({5, 10, 20})},
                         {"_reward_weapon_stone", IArr({5, 10, 20})},
                         {"_reward_weapon_stone2", IArr({1, 2, 3})},
                         {"_boss_relic", IArr({120101, 120102, 120103, 120104})},
                         {"_boss_relic_chance", IArr({250, 250, 250, 250})},
                         {"_boss_relic_set", IArr({1, 2, 0, 0})},
                         {"_boss_relic_set_chance", IArr({500, 500, 0, 0})},
                         {"_boss_relic_grade_chance", IArr({0, 0, 500, 300, 150, 50})},
                         {"_boss_reward_weapon_stone", 30},
                         {"_boss_reward_weapon_stone_2", 5},
                         {"_boss_reward_relic_stone", 30}});
        // Ten rooms a maze, keyed 118101 to 118110 and 118201 to 118210. Every third room has a
        // third monster, 104012 in room 3, with a count to match; the others have 0 in both. The
        // tenth room has the boss, 104106 or 104107. The name keys step by 20 per maze, enough for
        // ten rooms without overlap.
        for (int s = 1; s <= 10; ++s)
            mazeStages.push_back({{"_key", 118000 + m * 100 + s},
                                  {"_base", m},
                                  {"_index", s},
                                  {"_monlv", m * 100 + s * 10},
                                  {"_name", Text(99240100 + m * 20 + s, "Room " + std::to_string(s),
                                                 std::to_string(s) + "번 방")},
                                  {"_point", 10 * s},
                                  {"_bonus", 1.0 + 0.1 * s},
                                  {"_mon", IArr({104001 + s, 104005 + s, s % 3 ? 0 : 104009 + s})},
                                  {"_boss", s == 10 ? 104105 + m : 0},
                                  {"_mon_count", IArr({4, 3, s % 3 ? 0 : 2})}});
    }
    // Each entry is the item kind, the amount sold and the price. The kinds are those listed in
    // Items, so {9, 20, 100} sells twenty relic stones for 100.
    const int goods[][3] = {{9, 20, 100}, {10, 5, 150},  {11, 2, 300},
                            {7, 1, 200},  {1, 1000, 50}, {27, 3, 120}};
    // Points at the item texts by number without registering them. Items adds those texts later in
    // the run, which is soon enough because they are not written until WriteTexts.
    for (int i = 0; i < 6; ++i)
        mazeShop.push_back({{"_key", 126001 + i},
                            {"_order", i + 1},
                            {"_chance", 100},
                            {"_name", 99250000 + goods[i][0]},
                            {"_ex", 99251000 + goods[i][0]},
                            {"_ex_", ""},
                            {"_goods_type", goods[i][0]},
                            {"_goods_count", goods[i][1]},
                            {"_price", goods[i][2]}});
    Write("_117_contents_maze", mazes);
    Write("_118_contents_maze_stage", mazeStages);
    Write("_126_maze_shop", mazeShop);
}

// ---- items and relics -----------------------------------------------------------

// The stat an option raises, by option kind, in the words the relic texts use.
Words OptionStat(int option) {
    // Returns the words by value from a fixed list. The relics, their options and the set options
    // all build their texts from it, so one wording serves all three.
    switch (option) {
        case 1:
            return {"HP", "체력"};
        case 2:
            return {"Defence", "방어력"};
        case 3:
            return {"Attack speed", "공격 속도"};
        case 4:
            return {"Move speed", "이동 속도"};
        case 5:
            return {"Critical damage", "치명타 피해"};
        case 6:
            return {"Attack", "공격력"};
        case 7:
            return {"Damage", "피해"};
        case 15:
            return {"Critical resistance", "치명타 저항"};
        case 16:
            return {"Damage resistance", "피해 저항"};
        case 17:
            return {"Defence ignore", "방어 무시"};
        case 18:
            return {"Critical chance", "치명타 확률"};
        case 21:
            return {"Cooldown reduction", "재사용 대기시간 감소"};
        default:
            // An option kind without words stops the whole run through the handler in main instead
            // of producing a relic with an empty text. Add the words here before using a new kind
            // in Items.
            throw std::runtime_error("no stat words for option " + std::to_string(option));
    }
}

void Items() {
    // The number n is at once the item kind and the tail of every key: item 9 becomes row 119009
    // with its name at 99250009 and its description at 99251009. Other functions reach these texts
    // by the same sums.
    struct Kind {
        int n;
        const char* en;
        const char* ko;
        const char* exEn;
        const char* exKo;
    };
    // The kind numbers serve as reward and goods kinds in the quests, attendance, shops and mazes
    // as well. Renumbering an item here silently changes what those tables give out, so new kinds
    // go at the end.
    const Kind kinds[] = {
        {1, "Obsidian", "흑요석", "Pays for research, relics and the obsidian shop.",
         "연구, 유물, 흑요석 상점에 쓰입니다."},
        {2, "Soul", "영혼", "Raises soul levels; gathered from fallen monsters.",
         "쓰러진 몬스터에게서 모으며 영혼 레벨을 올립니다."},
        {3, "Gem", "보석", "The precious currency of shops, draws and boosts.",
         "상점, 뽑기, 부스트에 쓰는 귀한 재화입니다."},
        {4, "Gold", "골드", "Raises the gold level of weapons.", "무기의 골드 레벨을 올립니다."},
        {5, "Quartz", "석영", "Pays for making weapons faster.", "무기 제작 가속에 쓰입니다."},
        {6, "Maze Point", "미궁 포인트", "Earned in the maze; spent in the maze shop.",
         "미궁에서 얻어 미궁 상점에서 씁니다."},
        {7, "Maze Key", "미궁 열쇠", "Opens the gate of a maze run.", "미궁 탐험의 문을 엽니다."},
        {8, "Relic", "유물", "Gear that adds options to the whole party.",
         "파티 전체에 옵션을 더하는 장비입니다."},
        {9, "Relic Stone", "유물석", "Reinforces relics.", "유물을 강화합니다."},
        {10, "Weapon Stone", "무기석", "Reinforces the skills of ego weapons.",
         "에고 무기의 스킬을 강화합니다."},
        {11, "Shining Weapon Stone", "빛나는 무기석", "Reinforces skills past level 10.",
         "10레벨 이후의 스킬을 강화합니다."},
        {12, "Weapon Grade 1", "1등급 무기", "A grade 1 weapon for the merge board.",
         "합성판에 놓이는 1등급 무기입니다."},
        {13, "Weapon Grade 2", "2등급 무기", "A grade 2 weapon for the merge board.",
         "합성판에 놓이는 2등급 무기입니다."},
        {14, "Weapon Grade 3", "3등급 무기", "A grade 3 weapon for the merge board.",
         "합성판에 놓이는 3등급 무기입니다."},
        {15, "Weapon Grade 4", "4등급 무기", "A grade 4 weapon for the merge board.",
         "합성판에 놓이는 4등급 무기입니다."},
        {16, "Weapon Grade 5", "5등급 무기", "A grade 5 weapon for the merge board.",
         "합성판에 놓이는 5등급 무기입니다."},
        {17, "Weapon Grade 6", "6등급 무기", "A grade 6 weapon for the merge board.",
         "합성판에 놓이는 6등급 무기입니다."},
        {18, "Weapon Grade 7", "7등급 무기", "A grade 7 weapon for the merge board.",
         "합성판에 놓이는 7등급 무기입니다."},
        {19, "Weapon Grade 8", "8등급 무기", "A grade 8 weapon for the merge board.",
         "합성판에 놓이는 8등급 무기입니다."},
        {20, "Weapon Grade 9", "9등급 무기", "A grade 9 weapon for the merge board.",
         "합성판에 놓이는 9등급 무기입니다."},
        {21, "Weapon Grade 10", "10등급 무기", "A grade 10 weapon; merging two may wake an ego.",
         "10등급 무기입니다. 둘을 합성하면 에고가 깨어날 수 있습니다."},
        {22, "Ego Weapon", "에고 무기", "A weapon with a will of its own and an active skill.",
         "스스로의 의지와 액티브 스킬을 지닌 무기입니다."},
        {23, "Ego Piece", "에고 조각", "Gather pieces to call an ego weapon.",
         "조각을 모아 에고 무기를 부릅니다."},
        {24, "Relic Point", "유물 포인트", "Left by dismantled relics; buys relic draws.",
         "분해한 유물에서 얻으며 유물 뽑기에 씁니다."},
        {25, "Honor Point", "명예 포인트", "Earned in rankings; spent on honor goods.",
         "랭킹에서 얻어 명예 상품에 씁니다."},
        {26, "Shining Grade 10 Weapon", "빛나는 10등급 무기", "A grade 10 weapon more likely to wake an ego.",
         "에고가 깨어날 확률이 높은 10등급 무기입니다."},
        {27, "Relic Shard I", "유물 파편 I", "Restores relics of the first grade.",
         "1등급 유물을 복구합니다."},
        {28, "Relic Shard II", "유물 파편 II", "Restores relics of the second grade.",
         "2등급 유물을 복구합니다."},
        {29, "Relic Shard III", "유물 파편 III", "Restores relics of the third grade.",
         "3등급 유물을 복구합니다."},
        {30, "Relic Shard IV", "유물 파편 IV", "Restores relics of the fourth grade.",
         "4등급 유물을 복구합니다."},
        {31, "Relic Shard V", "유물 파편 V", "Restores relics of the fifth grade.",
         "5등급 유물을 복구합니다."},
        {32, "Relic Shard VI", "유물 파편 VI", "Restores relics of the sixth grade.",
         "6등급 유물을 복구합니다."},
        {33, "Random Ego Ticket", "랜덤 에고 티켓", "Draws one ego weapon.", "에고 무기 하나를 뽑습니다."},
        {34, "Random Honor Ticket", "랜덤 명예 티켓", "Draws one honor weapon.",
         "명예 무기 하나를 뽑습니다."},
        {35, "Random Super Ego Ticket", "랜덤 슈퍼 에고 티켓", "Draws one super ego weapon.",
         "슈퍼 에고 무기 하나를 뽑습니다."},
        {36, "Random Super Honor Ticket", "랜덤 슈퍼 명예 티켓", "Draws one super honor weapon.",
         "슈퍼 명예 무기 하나를 뽑습니다."},
        {37, "Honor Select Ticket", "명예 선택 티켓", "Pick the honor weapon you want.",
         "원하는 명예 무기를 고릅니다."},
        {38, "Super Honor Select Ticket", "슈퍼 명예 선택 티켓", "Pick the super honor weapon you want.",
         "원하는 슈퍼 명예 무기를 고릅니다."},
        {39, "Ego Select Ticket", "에고 선택 티켓", "Pick the ego weapon you want.",
         "원하는 에고 무기를 고릅니다."},
        {40, "Auto Merge Time", "자동 합성 시간", "Adds time to automatic merging.",
         "자동 합성 시간을 늘립니다."},
        {41, "Making Speed-up Time", "제작 가속 시간", "Adds time to faster weapon making.",
         "무기 제작 가속 시간을 늘립니다."},
        {42, "Game Speed-up Time", "게임 가속 시간", "Adds time to the faster game speed.",
         "게임 가속 시간을 늘립니다."},
        {43, "Auto Box Time", "자동 상자 시간", "Adds time to opening boxes automatically.",
         "상자 자동 열기 시간을 늘립니다."},
        {44, "Auto Gold-up Time", "자동 골드 강화 시간", "Adds time to automatic gold levels.",
         "자동 골드 강화 시간을 늘립니다."},
        {45, "Random Normal Ticket", "랜덤 일반 티켓", "Draws one normal weapon.",
         "일반 무기 하나를 뽑습니다."},
        {46, "Paid Gem", "유료 보석", "Gems bought in the store.", "상점에서 구매한 보석입니다."},
        {47, "Divine Grade 10 Weapon", "신성한 10등급 무기", "A grade 10 weapon blessed for the best egos.",
         "최고의 에고를 위해 축복받은 10등급 무기입니다."},
        {48, "New Weapon Ticket", "신규 무기 티켓", "Draws one of the newest ego weapons.",
         "최신 에고 무기 하나를 뽑습니다."},
        {49, "Infinity Stone", "무한석", "Found in the infinity rooms.", "무한의 방에서 얻습니다."},
        {50, "Random 6★ Ego Ticket", "랜덤 6성 에고 티켓", "Draws one 6★ ego weapon.",
         "6성 에고 무기 하나를 뽑습니다."},
        {51, "Skin Ticket", "스킨 티켓", "Draws one skin.", "스킨 하나를 뽑습니다."},
        {52, "Infinity Marble", "무한 구슬", "Wakes and rerolls weapon abilities.",
         "무기 어빌리티를 깨우고 다시 정합니다."},
        {53, "Ability", "어빌리티", "A power carved into a weapon.", "무기에 새겨진 힘입니다."},
        {54, "Random Ability Ticket", "랜덤 어빌리티 티켓", "Draws one weapon ability.",
         "무기 어빌리티 하나를 뽑습니다."},
        {55, "Random Skin Ticket", "랜덤 스킨 티켓", "Draws one skin at random.",
         "스킨 하나를 무작위로 뽑습니다."},
        {56, "Skin", "스킨", "A new look with a bonus for the party.",
         "파티에 보너스를 주는 새로운 외형입니다."},
        {57, "6★ Ego Select Ticket", "6성 에고 선택 티켓", "Pick the 6★ ego weapon you want.",
         "원하는 6성 에고 무기를 고릅니다."},
        {58, "Tournament Point", "토너먼트 포인트", "Earned in the tournament; spent in its shop.",
         "토너먼트에서 얻어 토너먼트 상점에서 씁니다."},
        {59, "6★ Tank Select Ticket", "6성 탱커 선택 티켓", "Pick the 6★ tank weapon you want.",
         "원하는 6성 탱커 무기를 고릅니다."},
        {60, "6★ Knight Select Ticket", "6성 기사 선택 티켓", "Pick the 6★ knight weapon you want.",
         "원하는 6성 기사 무기를 고릅니다."},
        {61, "6★ Mage Select Ticket", "6성 마법사 선택 티켓", "Pick the 6★ mage weapon you want.",
         "원하는 6성 마법사 무기를 고릅니다."},
        {62, "6★ Priest Select Ticket", "6성 성직자 선택 티켓", "Pick the 6★ priest weapon you want.",
         "원하는 6성 성직자 무기를 고릅니다."},
        {63, "5★ Soulstone", "5성 영혼석", "Raises the soul level of a 5★ ego weapon.",
         "5성 에고 무기의 영혼 레벨을 올립니다."},
        {64, "6★ Soulstone", "6성 영혼석", "Raises the soul level of a 6★ ego weapon.",
         "6성 에고 무기의 영혼 레벨을 올립니다."},
        {65, "God Shard", "신의 파편", "A splinter of divine power.", "신성한 힘의 조각입니다."},
        {66, "5★ Ego Select Ticket", "5성 에고 선택 티켓", "Pick the 5★ ego weapon you want.",
         "원하는 5성 에고 무기를 고릅니다."},
    };
    std::vector<Json> rows;
    for (const auto& k : kinds) {
        // The maze shop and the knockout shop use these two keys directly for their goods. Moving
        // either base means changing it in Monsters and Progression too.
        const int32_t name = Text(99250000 + k.n, k.en, k.ko);
        const int32_t ex = Text(99251000 + k.n, k.exEn, k.exKo);
        rows.push_back({{"_key", 119000 + k.n},
                        {"_table", 119},
                        {"_index", k.n},
                        {"_type", k.n},
                        {"_name", name},
                        {"_ex", ex}});
    }
    Write("_119_item", rows);

    // Relics: six slots (0 to 5, and 6 for all) over grades 1 to 5, two sets, one honor relic.
    // A set's pieces share slot 6: its set options stack per slot and set, so pieces on
    // slots of their own would each hold only the first row.
    const char* partEn[] = {"", "Hat", "Armor", "Gloves", "Boots", "Ring", "Necklace", "Earring"};
    const char* partKo[] = {"", "모자", "갑옷", "장갑", "장화", "반지", "목걸이", "귀걸이"};
    // The main option by part number: a hat raises HP, gloves attack, boots move speed, and so on
    // to the earring's damage. Entry 0 is a filler, as parts start at 1. Every kind named here
    // must have words in OptionStat.
    const int mainOption[] = {0, 1, 2, 6, 4, 5, 18, 7};
    std::vector<Json> relics, options, setOptions;
    int index = 1;
    // Builds one relic for all three families; a set of 0 means a relic outside the sets. The
    // description belongs to the option, not to the relic, so every hat registers the same text at
    // 99261001 and the repeats do no more than rewrite identical words.
    auto relic = [&](int32_t key, int part, int set, int grade, int honor, int drop) {
        const std::string en = (set ? std::string("Set ") + std::to_string(set) + " " : std::string()) +
                               partEn[part] + " G" + std::to_string(grade);
        const std::string ko = (set ? std::string("세트 ") + std::to_string(set) + " " : std::string()) +
                               partKo[part] + " " + std::to_string(grade) + "등급";
        // For ordinary relics the slot is the part less one: 0 for the hat, 5 for the necklace.
        // Earrings and set pieces take slot 6. The base option grows with the grade, from 0.02 at
        // grade 1 to 0.1 at grade 5.
        relics.push_back(
            {{"_key", key},
             {"_table", 120},
             {"_index", index++},
             {"_name", Text(99260000 + key % 10000, en, ko)},
             {"_ex", Text(99261000 + mainOption[part],
                          std::string(OptionStat(mainOption[part]).en) + " +#option_params[0](F1)%",
                          std::string(OptionStat(mainOption[part]).ko) + " +#option_params[0](F1)%")},
             {"_shard_chace", 100},
             {"_honor_chance", honor ? 100 : 0},
             {"_slot", set != 0 || part == 7 ? 6 : part - 1},
             {"_sort_order", key},
             {"_part", part},
             {"_type", set},
             {"_is_honor", honor},
             {"_grade", grade},
             {"_drop_type", drop},
             {"_option", mainOption[part]},
             {"_option_base", 0.02 * grade},
             {"_option_add", 0.005 * grade},
             {"_option_rate", 0.01}});
    };
    // The - 10 lets grade 1 start at 120001: grade 1 runs to 120007, and grade 5 from 120041 to
    // 120047. Seven parts fit into the ten keys of a grade, so an eleventh would run into the next
    // grade.
    for (int grade = 1; grade <= 5; ++grade)
        for (int part = 1; part <= 7; ++part) relic(120000 + grade * 10 + part - 10, part, 0, grade, 0, 1);
    // Two sets of six parts at grade 5: 120101 to 120106 and 120111 to 120116. The maze bosses
    // name the first four of these keys as their relics.
    for (int set = 1; set <= 2; ++set)
        for (int part = 1; part <= 6; ++part) relic(120100 + set * 10 + part - 10, part, set, 5, 0, 2);
    // The single honor relic is an earring at grade 5. Its set number, 10, is also one of the set
    // numbers that the set options below cover.
    relic(120201, 7, 10, 5, 1, 3);
    Write("_120_relic", relics);
    int optKey = 122001;
    for (int grade = 1; grade <= 5; ++grade)
        for (int opt : {1, 2, 3, 6, 7, 15, 16, 17, 18, 21}) {
            // Ten option kinds at each of five grades make 50 rows, 122001 to 122050. The two
            // parameters widen with the grade, from 0.01 and 0.02 at grade 1 to 0.05 and 0.1 at
            // grade 5. The text key depends on the kind alone, so the five grades share it.
            options.push_back(
                {{"_key", optKey},
                 {"_table", 122},
                 {"_index", optKey - 122000},
                 {"_ex", Text(99262000 + opt, std::string(OptionStat(opt).en) + " +#option_params[0](F1)%",
                              std::string(OptionStat(opt).ko) + " +#option_params[0](F1)%")},
                 {"_type", opt},
                 {"_grade", grade},
                 {"_option_grade", IArr({grade, grade + 1, 0})},
                 {"_parts", IArr({1, 2, 3, 4, 5, 6, 7})},
                 {"_option", opt},
                 {"_option_params", Arr({0.01 * grade, 0.02 * grade, 0})}});
            ++optKey;
        }
    Write("_122_relic_option", options);
    int setKey = 123001;
    for (int set : {1, 2, 10})
        for (int piece = 1; piece <= 6; ++piece) {
            // Odd piece counts raise attack and even ones HP. With three sets of six steps this
            // yields 123001 to 123018, and two texts are enough for all of them.
            const int opt = piece % 2 ? 6 : 1;
            // One row per number of pieces collected; the parameter is a hundredth for each piece,
            // so four pieces add 0.04 HP.
            setOptions.push_back(
                {{"_key", setKey},
                 {"_table", 123},
                 {"_index", setKey - 123000},
                 {"_type", set},
                 {"_collect", piece},
                 {"_ex",
                  Text(99263000 + opt,
                       std::string("Set bonus: ") + OptionStat(opt).en + " +#option_params[0](F1)%",
                       std::string("세트 보너스: ") + OptionStat(opt).ko + " +#option_params[0](F1)%")},
                 {"_option", opt},
                 {"_option_params", Arr({0.01 * piece, 0, 0, 0, 0})}});
            ++setKey;
        }
    Write("_123_relic_set_option", setOptions);
}

// ---- quests, attendance, missions, locks ----------------------------------------

// What a quest of each kind asks for, as its title.
Words QuestTitle(int type) {
    // Built on the first call and kept for the run. The quests, the guide missions, the content
    // locks and the hard missions all take their words from here, so a changed title shows up in
    // all four tables.
    static const std::map<int, Words> titles = {
        {1, {"Level up weapons", "무기 레벨 올리기"}},
        {2, {"Collect weapons", "무기 수집하기"}},
        {3, {"Clear stages", "스테이지 클리어"}},
        {4, {"Clear maze rooms", "미궁 방 클리어"}},
        {5, {"Break through the mine", "광산 돌파"}},
        {6, {"Fight in the arena", "결투장 참가"}},
        {7, {"Be reborn", "환생하기"}},
        {8, {"Raise gold levels", "골드 레벨 올리기"}},
        {9, {"Raise soul levels", "영혼 레벨 올리기"}},
        {10, {"Open treasure boxes", "보물 상자 열기"}},
        {11, {"Merge weapons", "무기 합성하기"}},
        {12, {"Make weapons", "무기 제작하기"}},
        {13, {"Draw ego weapons", "에고 무기 뽑기"}},
        {14, {"Reinforce a relic", "유물 강화하기"}},
        {15, {"Reach a new best stage", "최고 스테이지 달성"}},
        {16, {"Raise your account level", "계정 레벨 올리기"}},
        {17, {"Finish every daily quest", "일일 퀘스트 모두 완료"}},
        {18, {"Finish every weekly quest", "주간 퀘스트 모두 완료"}},
        {19, {"Finish the first guide class", "가이드 1단계 완료"}},
        {20, {"Finish the second guide class", "가이드 2단계 완료"}},
        {21, {"Finish the third guide class", "가이드 3단계 완료"}},
        {22, {"Finish the fourth guide class", "가이드 4단계 완료"}},
        {23, {"Master a research", "연구 최고 레벨 달성"}},
        {24, {"Speed up weapon making", "무기 제작 가속"}},
        {25, {"Make a grade 4 weapon", "4등급 무기 제작"}},
        {26, {"Make a grade 6 weapon", "6등급 무기 제작"}},
        {27, {"Make a grade 8 weapon", "8등급 무기 제작"}},
        {28, {"Make a grade 10 weapon", "10등급 무기 제작"}},
        {29, {"Turn on auto making", "자동 제작 켜기"}},
        {30, {"Equip an ego weapon", "에고 무기 장착"}},
        {31, {"Use ego skills", "에고 스킬 사용"}},
        {32, {"Speed up the game", "게임 가속 사용"}},
        {33, {"Study a weapon's details", "무기 정보 보기"}},
        {34, {"Study the soul passives", "영혼 패시브 보기"}},
        {35, {"Make a grade 5 weapon", "5등급 무기 제작"}},
        {36, {"Make a grade 7 weapon", "7등급 무기 제작"}},
        {37, {"Make a grade 9 weapon", "9등급 무기 제작"}},
        {38, {"Open the second ego slot", "두 번째 에고 슬롯 열기"}},
        {39, {"Refresh the lab shop", "연구소 상점 새로고침"}},
        {40, {"Refresh the maze shop", "미궁 상점 새로고침"}},
        {41, {"Reinforce weapon skills", "무기 스킬 강화"}},
        {42, {"Dismantle relics", "유물 분해"}},
        {43, {"Restore relics", "유물 복구"}},
        {44, {"Change relic options", "유물 옵션 변경"}},
        {45, {"Master a making research", "제작 연구 최고 레벨 달성"}},
        {46, {"Fill the weapon book", "무기 도감 채우기"}},
        {47, {"Set an infinity room record", "무한의 방 기록 달성"}},
        {48, {"Set a mine record", "광산 기록 달성"}},
        {49, {"Defeat maze bosses", "미궁 보스 처치"}},
        {50, {"Redeem a coupon", "쿠폰 사용"}},
        {51, {"Draw relics", "유물 뽑기"}},
        {52, {"Clear infinity rooms", "무한의 방 클리어"}},
    };
    // at() throws for a kind that has no title, and main then ends the run. A new quest kind
    // therefore needs its title here before a list below may use it.
    return titles.at(type);
}

// Writes the quests, the attendance rewards, the guide, the locks and the hard missions in that
// order. The locks come after the guide because they pick their opening missions from the list the
// guide loop fills.
void Quests() {
    std::vector<Json> quests;
    int key = 127001;
    // Takes the next free quest key, so the order of the calls below sets the numbers. A call put
    // in between shifts the quests after it, and their text keys with them: quest 127001 has its
    // name at 99270001. Quests of group 3 get a level mark added to the title.
    auto quest = [&](int group, int type, int rewardType, int count, int ratio, int maxLv, int condition,
                     int condRatio) {
        const Words title = QuestTitle(type);
        quests.push_back(
            {{"_key", key},
             {"_group", group},
             {"_type", type},
             {"_order", key % 1000},
             {"_name", Text(99270000 + key % 1000, std::string(title.en) + (group == 3 ? " Lv.{0}" : ""),
                            std::string(title.ko) + (group == 3 ? " Lv.{0}" : ""))},
             {"_ex", Text(99271000, "{0}/{1}", "{0}/{1}")},
             {"_use", true},
             {"_reward_type", rewardType},
             {"_reward_count", count},
             {"_reward_ratio", ratio},
             {"_start_lv", 0},
             {"_max_lv", maxLv},
             {"_condition", condition},
             {"_condition_ratio", condRatio}});
        ++key;
    };
    // Group 1 holds the daily quests, group 2 the weekly ones. These two rows are the "finish
    // every quest" entries of each group, and coming first gives them keys 127001 and 127002.
    quest(1, 17, 3, 100, 0, 0, 5, 0);
    quest(2, 18, 3, 500, 0, 0, 5, 0);
    // Six daily and five weekly quests follow, so the achievements begin at 127014.
    for (int type : {1, 3, 10, 11, 12, 31}) quest(1, type, 4, 1000, 0, 0, 10, 0);
    for (int type : {4, 5, 6, 7, 41}) quest(2, type, 3, 200, 0, 0, 20, 0);
    // Every other kind as an achievement; one of them endless.
    for (int type = 1; type <= 52; ++type) {
        // Kinds 17 and 18 already stand above as the daily and weekly completion, so the
        // achievements leave them out. That makes 50 achievements, and the last quest has key
        // 127063.
        if (type == 17 || type == 18) continue;
        // Kind 3, clearing stages, gets -1 as its highest level and so is the endless one; the
        // others end at 20.
        quest(3, type, 3, 50, 10, type == 3 ? -1 : 20, 10, 10);
    }
    Write("_127_quest", quests);

    std::vector<Json> day, combo, timed, guide, locks;
    const int dayRewards[][2] = {{4, 10000}, {1, 500},   {3, 50},   {40, 1800},
                                 {41, 1800}, {42, 1800}, {43, 1800}};
    // The seven rewards repeat over four weeks with a multiplier of 1 + d / 7 in whole numbers.
    // Day 1 gives 10000 gold and day 8 gives 20000. The multiplier steps up on the seventh day
    // itself, so day 7 gives 3600 seconds and day 28 five times the listed amount.
    for (int d = 1; d <= 28; ++d)
        day.push_back({{"_key", d},
                       {"_reward", dayRewards[(d - 1) % 7][0]},
                       {"_reward_count", dayRewards[(d - 1) % 7][1] * (1 + d / 7)}});
    // The needed days go up by seven from 5: 5, 12, 19 and so on. The first four rewards are gems,
    // 100 to 400; the last is one item of kind 33, the random ego ticket.
    for (int s = 1; s <= 5; ++s)
        combo.push_back({{"_key", s},
                         {"_reward", s == 5 ? 33 : 3},
                         {"_reward_count", s == 5 ? 1 : 100 * s},
                         {"_combo_count", s * 7 - 2}});
    // Four gem rewards for staying longer: 20 gems at 600, up to 80 at 2400.
    for (int s = 1; s <= 4; ++s)
        timed.push_back({{"_key", s}, {"_reward", 3}, {"_reward_count", 20 * s}, {"_Time", 600 * s}});
    Write("_133_Attendance_DayAttendance", day);
    Write("_133_Attendance_ComboAttendance", combo);
    Write("_133_Attendance_TimeAttendance", timed);

    // Four classes of guide tasks, each closed by its class-complete mission (the first
    // key of the class), which counts the class's other taken rewards. Within a class the
    // tasks open one after the other; a class starts once the class before it is taken.
    struct Guide {
        // The start field holds the key of the mission that must be done first, or 0 for none. A
        // task number of 0 marks the class-complete mission.
        int key, cls, task, type, condition, start;
    };
    // The condition of a class-complete mission equals the number of tasks in its class: 8, 8, 3
    // and 4. Adding a task means raising that number and pointing the next start at the new key.
    // The first task of a later class starts from the class-complete mission before it: mission 11
    // from 1, mission 20 from 10, mission 24 from 19.
    const Guide guides[] = {
        {1, 1, 0, 19, 8, 0},   {2, 1, 1, 12, 1, 0},   {3, 1, 2, 23, 3, 2},   {4, 1, 3, 24, 1, 3},
        {5, 1, 4, 25, 1, 4},   {6, 1, 5, 38, 1, 5},   {7, 1, 6, 26, 1, 6},   {8, 1, 7, 28, 1, 7},
        {9, 1, 8, 29, 1, 8},   {10, 2, 0, 20, 8, 1},  {11, 2, 1, 13, 1, 1},  {12, 2, 2, 30, 1, 11},
        {13, 2, 3, 31, 1, 12}, {14, 2, 4, 32, 1, 13}, {15, 2, 5, 8, 10, 14}, {16, 2, 6, 33, 1, 15},
        {17, 2, 7, 46, 2, 16}, {18, 2, 8, 1, 1, 17},  {19, 3, 0, 21, 3, 10}, {20, 3, 1, 7, 1, 10},
        {21, 3, 2, 9, 1, 20},  {22, 3, 3, 34, 1, 21}, {23, 4, 0, 22, 4, 19}, {24, 4, 1, 2, 1, 19},
        {25, 4, 2, 5, 1, 24},  {26, 4, 3, 4, 1, 25},  {27, 4, 4, 14, 1, 26},
    };
    // Remembers the quest kind of each mission so that a lock can quote the title of the mission
    // that opens it.
    std::map<int, int> guideType;
    std::vector<int> tasks;  // the missions that open contents: every one but the class-complete
    for (const Guide& g : guides) {
        guideType[g.key] = g.type;
        // Class-complete missions stay out of the list, so no content waits for one. 23 of the 27
        // missions remain.
        if (g.task > 0) tasks.push_back(g.key);
        // The class-complete mission has the lowest key of its class but is given order 9, behind
        // the eight tasks a class has at most. A ninth task would share that order. Odd keys pay
        // gems and even ones obsidian, 50 for each step of the class number.
        guide.push_back({{"_key", g.key},
                         {"_class_num", g.cls},
                         {"_task_num", g.task},
                         {"_type", g.type},
                         {"_order", g.task == 0 ? 9 : g.task},
                         {"_place_name", Text(99272000 + g.key, "Mission {0}", "미션 {0}")},
                         {"_ex", Text(99272100 + g.key, QuestTitle(g.type).en, QuestTitle(g.type).ko)},
                         {"_use", true},
                         {"_reward_type", g.key % 2 ? 3 : 1},
                         {"_reward_count", 50 * g.cls},
                         {"_start_condition", g.start},
                         {"_condition", g.condition}});
    }
    Write("_134_guide_mission", guide);

    // The locked contents are numbered 1 to 39 and 47 to 49; the gap is skipped on purpose by the
    // two loops, and no rows are written for it.
    std::vector<int> lockKeys;
    for (int k = 1; k <= 39; ++k) lockKeys.push_back(k);
    for (int k : {47, 48, 49}) lockKeys.push_back(k);
    for (int k : lockKeys) {
        // Steps of seven spread the locks over the tasks, and as 23 and 7 share no factor, 23
        // locks in a row meet 23 different tasks. Lock 1 takes index 7, which is mission 9; lock
        // 23 comes to index 0, mission 2. Adding or removing a guide task changes the divisor and
        // so gives most locks another mission.
        const int mission = tasks[static_cast<size_t>(k * 7) % tasks.size()];
        locks.push_back(
            {{"_key", k},
             {"_open_condition", mission},
             {"_message", Text(99273000 + k,
                               k == 49 ? std::string("Opens at account level {0}.")
                                       : std::string("Opens with the guide task \"") +
                                             QuestTitle(guideType[mission]).en + "\".",
                               k == 49 ? std::string("계정 레벨 {0}에 열립니다.")
                                       : std::string("가이드 과제 \"") + QuestTitle(guideType[mission]).ko +
                                             "\" 완료 시 열립니다.")},
             {"_open_name", Text(99273100 + k, "New content opened", "새 콘텐츠 개방")},
             {"_open_ex", Text(99273200 + k, "A new part of the game is open. Have a look!",
                               "새로운 콘텐츠가 열렸습니다. 확인해 보세요!")},
             {"_gem_count", 50}});
    }
    Write("_135_contents_lock", locks);

    std::vector<Json> hard, hardReward;
    // The kinds that make sense as hard missions here are listed by hand. Each needs a title in
    // QuestTitle, and the kind becomes part of the key, so reordering the list changes the display
    // order but not the keys.
    const int hardKinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15,
                             39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51};
    int order = 1;
    for (int kind : hardKinds)
        hard.push_back({{"_key", 140000 + kind},
                        {"_type", kind},
                        {"_order", order++},
                        {"_place_name", Text(99274000 + kind, "Hard mission {0}", "하드 미션 {0}")},
                        {"_ex", Text(99274100 + kind, QuestTitle(kind).en, QuestTitle(kind).ko)},
                        {"_condition", kind == 3 || kind == 15 ? 500 : 100},
                        {"_reward_type", 3},
                        {"_reward_count", 300}});
    // The four rewards are the honor weapons written in Weapons: 103150, 103250, 103350 and
    // 103450, one for each of the jobs 2 to 5. A name of 0 means no text is registered for the
    // row.
    for (int i = 1; i <= 4; ++i)
        hardReward.push_back({{"_key", i}, {"_weapon_key", 103000 + i * 100 + 50}, {"_name", 0}});
    Write("_140_hard_mission", hard);
    Write("_140_hard_mission_Reward", hardReward);
}

// ---- shops, laboratory, boxes ---------------------------------------------------

void Shops() {
    // Types 15 and 16 are the ticket rows: they stop at level 10 and count in steps of 60, while
    // the other types run to level 50 in steps of 0.01. The test for the two appears three times
    // in the row and has to stay the same in each place.
    std::vector<Json> functional;
    for (int type = 1; type <= 17; ++type)
        functional.push_back(
            {{"_key", type},
             {"_type", type},
             {"_order", type},
             {"_ex", Text(99280000 + type, "Now {0}, next {1}", "현재 {0}, 다음 {1}")},
             {"_ex_max", Text(99280100 + type, "Now {0} (max)", "현재 {0} (최대)")},
             {"_use", true},
             {"_start_price", 100},
             {"_price", 150},
             {"_price_ratio", 50},
             {"_max_lv", type >= 15 && type <= 16 ? 10 : 50},
             {"_buy_condition_lv", type},
             // The ticket rows take whole seconds: their card shows the same 60 a level adds.
             {"_shop_params", Arr({0, type >= 15 && type <= 16 ? 60 : 0.01, 0})},
             {"_shop_param_int", type >= 15 && type <= 16 ? 60 : 0}});
    Write("_128_shop_Functionality", functional);

    // Each store gets a cash and a package table of its own, with the store's name at the end of
    // the table name. The rows match across stores except for the product ids, so the texts are
    // registered three times with identical words.
    for (const std::string store : {"AOS", "iOS", "ONE"}) {
        std::string lower = store;
        // The product ids end in the store name in lower case, as in gem_100_aos, while the table
        // names keep the spelling of the list. The names are plain ASCII, so converting them
        // letter by letter is enough.
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        std::vector<Json> cash, packages;
        // The amounts also go into the product ids. Changing one renames the product, and the
        // override of the last row spells out the id of the 6500 pack, so that string has to
        // follow too.
        const int gems[] = {100, 550, 1200, 2500, 6500, 14000};
        // Prices grow with the square of the position, from 1000 to 36000. The first pack is the
        // one with a purchase limit and without the doubled first purchase.
        for (int i = 0; i < 6; ++i)
            cash.push_back(
                {{"_key", 1 + i},
                 {"_product_id", "gem_" + std::to_string(gems[i]) + "_" + lower},
                 {"_order", i + 1},
                 {"_name", Text(99281000 + i, std::to_string(gems[i]) + " Gems",
                                "보석 " + std::to_string(gems[i]) + "개")},
                 {"_desc", Text(99281100 + i, "Double gems on the first purchase", "첫 구매 시 보석 두 배")},
                 {"_override", i == 5 ? "gem_6500_" + lower : ""},
                 {"_max_buy_count", i == 0 ? 3 : 0},
                 {"_count_type", 3},
                 {"_count", gems[i]},
                 {"_price", 1000 * (i + 1) * (i + 1)},
                 {"_discount_rate", i == 4 ? 10 : 0},
                 {"_buy_condition_lv", 0},
                 {"_is_double", i > 0},
                 {"_point", 10 * (i + 1)}});
        const Words packageNames[] = {
            {"Free Welcome Gift", "무료 환영 선물"},
            {"Starter Pack", "스타터 팩"},
            {"Gem Pouch", "보석 주머니"},
            {"Growth Pack", "성장 팩"},
            {"Weekend Bundle", "주말 묶음"},
            {"Monthly Gem Pass", "월간 보석 패스"},
            {"Adventurer Pack", "모험가 팩"},
            {"Hero Pack", "영웅 팩"},
            {"Legend Pack", "전설 팩"},
            {"Royal Treasury", "왕실 보물고"},
        };
        for (int i = 0; i < 10; ++i) {
            // Spreads the packs over five tabs: pack 0 and pack 1 are on tab 1, pack 5 on tab 5,
            // and pack 6 starts again at tab 1. Tabs 4 and 5 are the limited and promotion ones,
            // which makes packs 4, 5 and 9 limited.
            const int tab = i == 0 ? 1 : 1 + (i - 1) % 5;
            // The goods columns have ten slots each, and a slot's kind and count belong together
            // by position. Unused slots stay 0 in both.
            std::vector<int64_t> types(10, 0), counts(10, 0);
            // Slot 0 holds gems and slot 1 obsidian, both growing with the pack: pack 0 gives 100
            // and 1000, pack 9 gives 1000 and 10000. Packs with an odd index add one random ego
            // ticket, and the field that shows the draw kind uses the same test.
            types[0] = 3, counts[0] = 100 * (i + 1);
            types[1] = 1, counts[1] = 1000 * (i + 1);
            if (i % 2) types[2] = 33, counts[2] = 1;
            // The free pack has an id without a store name, so it is the same in all three tables.
            // From the sixth pack on, 50 gems a day for 30 days come on top, and just those packs
            // name the shared text for it; the condition is repeated in each daily field and must
            // agree across them.
            packages.push_back(
                {{"_key", i + 1},
                 {"_product_id",
                  i == 0 ? "package_free_1" : "package_" + std::to_string(i + 1) + "_" + lower},
                 {"_order", i + 1},
                 {"_use", true},
                 {"_tab", tab},
                 // Limited and promotion offers sell only in their windows.
                 {"_limited", tab >= 4 ? 1 : 0},
                 {"_name", Text(99282000 + i, packageNames[i].en, packageNames[i].ko)},
                 {"_desc", 0},
                 {"_max_buy_count", i == 0 ? 1 : (i % 3 == 0 ? 0 : 5)},
                 {"_price", i == 0 ? 0 : 3000 * i},
                 {"_discount_rate", i % 4 == 0 ? 0 : 20},
                 {"_buy_condition_lv", 0},
                 {"_d_limited", i == 0 || i == 2 ? 1 : 0},
                 {"_w_limited", i == 3 ? 1 : 0},
                 {"_m_limited", i == 6 ? 1 : 0},
                 {"_show_gagha_type", i % 2 ? 33 : 0},
                 {"_show_remain_time", tab == 5},
                 {"_point", 30 * i},
                 {"_promotion_color", i % 3},
                 {"_goods_type", IArr(types)},
                 {"_goods_count", IArr(counts)},
                 {"_daily_type", IArr({i >= 5 ? 3 : 0, 0})},
                 {"_daily_count", IArr({i >= 5 ? 50 : 0, 0})},
                 {"_daily_days", IArr({i >= 5 ? 30 : 0, 0})},
                 {"_add_desc",
                  IArr({i >= 5 ? Text(99282100, "Daily gems for 30 days", "30일간 매일 보석") : 0, 0})}});
        }
        Write("_129_market_shop_Cash_" + store, cash);
        Write("_129_market_shop_Package_" + store, packages);
    }
    // The gem-bought goods and the obsidian packs are the same for every store, so they are
    // written once, outside the loop over the stores.
    std::vector<Json> items, obsidian;
    // The gem-bought goods: the key fixes what a row grants, so keys 1 to 8 each once.
    struct Good {
        Words name;
        int64_t count;
        int price;
    };
    // A row's place in this list becomes its key, so swapping two entries would make a row sell
    // something else than its name says.
    const Good goods[] = {
        {{"Obsidian Pile", "흑요석 더미"}, 20000, 100},
        {{"Weapon Stones I", "무기 강화석 I"}, 100, 100},
        {{"Relic Stones", "유물석"}, 50, 150},
        {{"Tier 10 Weapon", "10단계 무기"}, 1, 200},
        {{"Tier 10 Weapon Crate", "10단계 무기 상자"}, 1, 2000},
        {{"Weapon Stones II", "무기 강화석 II"}, 10, 300},
        {{"6-Star Soul Stones", "6성 영혼석"}, 5, 500},
        {{"Infinity Marbles", "무한 구슬"}, 3, 300},
    };
    for (int i = 0; i < 8; ++i)
        items.push_back({{"_key", i + 1},
                         {"_order", i + 1},
                         {"_name", Text(99283000 + i, goods[i].name.en, goods[i].name.ko)},
                         {"_count", goods[i].count},
                         {"_price", goods[i].price},
                         {"_buy_condition_lv", 0}});
    // Keys 1 to 4 pick the packs' icons.
    for (int i = 0; i < 4; ++i)
        obsidian.push_back({{"_key", i + 1},
                            {"_order", i + 1},
                            {"_name", 0},
                            {"_desc", Text(99283100, "{0} obsidian + bonus {1}", "흑요석 {0} + 보너스 {1}")},
                            {"_count", 1000LL << (4 * i)},
                            {"_bonus", 150LL << (4 * i)},
                            {"_price", 100 << i},
                            {"_discount_rate2", 0},
                            {"_buy_condition_lv", 0}});
    // This text and the tab names after it belong to no row written here. Registering them is
    // enough to get them into the text table under fixed numbers.
    Text(99283110, "Obsidian bonus of up to {0}%", "흑요석 보너스 최대 {0}%");
    const Words assetTabs[] = {
        {"Gems", "보석"}, {"Items", "아이템"}, {"Obsidian", "흑요석"}, {"Draws", "뽑기"}};
    for (int i = 0; i < 4; ++i) Text(99283200 + i, assetTabs[i].en, assetTabs[i].ko);
    const Words packageTabs[] = {{"Convenience", "편의"},
                                 {"Fixed", "고정"},
                                 {"Value", "가성비"},
                                 {"Limited", "한정"},
                                 {"Promotion", "프로모션"}};
    // The five tabs fill 99283210 to 99283214, and the "Sold out" text follows directly at
    // 99283215. A sixth tab would have its name overwritten by that text, so it needs another key
    // first. The order is that of the package tab numbers, which start at 1.
    for (int i = 0; i < 5; ++i) Text(99283210 + i, packageTabs[i].en, packageTabs[i].ko);
    Text(99283215, "Sold out", "품절");
    Write("_129_market_shop_Item", items);
    Write("_129_market_shop_Obsidian", obsidian);

    // One box of every kind; keys 6, 14 and 16 are the ones looked up by key: the free
    // honor box (kind 18) sits at key 16, so kind 16 takes key 18.
    const Words boxNames[] = {
        {"Honor Weapon Box", "명예 무기 상자"},
        {"Honor Relic Box", "명예 유물 상자"},
        {"Honor Supply Box", "명예 보급 상자"},
        {"Honor Supply Box ×5", "명예 보급 상자 ×5"},
        {"Honor Supply Box ×10", "명예 보급 상자 ×10"},
        {"Magic Relic Box", "마법 유물 상자"},
        {"Rare Relic Box", "희귀 유물 상자"},
        {"Unique Relic Box", "고유 유물 상자"},
        {"Legendary Relic Box", "전설 유물 상자"},
        {"Set Relic Box", "세트 유물 상자"},
        {"Honor Set Relic Box", "명예 세트 유물 상자"},
        {"Relic Shard Pouch", "유물 파편 주머니"},
        {"Large Relic Shard Pouch", "큰 유물 파편 주머니"},
        {"Crystal Sword Box", "수정 검 상자"},
        {"Crystal Sword Box ×11", "수정 검 상자 ×11"},
        {"Premium Crystal Sword Box", "고급 수정 검 상자"},
        {"Premium Crystal Sword Box ×11", "고급 수정 검 상자 ×11"},
        {"Grand Honor Box", "명예 종합 상자"},
        {"6★ Soulstone Box", "6성 영혼석 상자"},
        {"Random 5★ Ego Box", "랜덤 5성 에고 상자"},
        {"Random 6★ Ego Box", "랜덤 6성 에고 상자"},
        {"5★ Ego Choice Box", "5성 에고 선택 상자"},
        {"6★ Ego Choice Box", "6성 에고 선택 상자"},
        {"Divine 6★ Ego Choice Box", "신성한 6성 에고 선택 상자"},
        {"Divine Random 6★ Ego Box", "신성한 랜덤 6성 에고 상자"},
    };
    // The boxes are made in order of their kind. The draw shop further down takes the first three
    // from the front of this list, so their places matter as well as their keys.
    std::vector<Json> boxes;
    for (int type = 1; type <= 25; ++type) {
        // Ten parallel slots for the item, its chance and its count.
        std::vector<int64_t> chance(10, 0), open(10, 0), count(10, 0);
        // Each list of chances adds up to 1000. Kind 6 reaches down to a fifth grade with 10 in
        // 1000, kind 14 stops at the second, and the rest share one list.
        if (type == 6)
            chance = {500, 300, 150, 40, 10, 0, 0, 0, 0, 0};
        else if (type == 14)
            chance = {900, 100, 0, 0, 0, 0, 0, 0, 0, 0};
        else
            chance = {700, 250, 50, 0, 0, 0, 0, 0, 0, 0};
        open[0] = 8, count[0] = 1;
        // Swaps the keys of kinds 16 and 18 and leaves the others as they are, so no key occurs
        // twice. The name text is still numbered by kind: the box at key 16 has the text 99284018.
        const int key = type == 18 ? 16 : type == 16 ? 18 : type;
        boxes.push_back({{"_key", key},
                         {"_box_name", Text(99284000 + type, boxNames[type - 1].en, boxNames[type - 1].ko)},
                         {"_type", type},
                         {"_condition_lv", type == 14   ? 5
                                           : type == 16 ? 10
                                           : type == 18 ? 3
                                                        : 0},
                         {"_price_type", 3},
                         {"_price", 100 + 10 * type},
                         {"_open_item", IArr(open)},
                         {"_chance", IArr(chance)},
                         {"_count", IArr(count)}});
    }
    Write("_130_Randombox", boxes);
    // Repeats kinds 1 to 3, the honor weapon, relic and supply boxes, as rows of the draw shop.
    // The two tables hold equal rows after each run, so change the box loop rather than either
    // source.
    Write("_129_market_shop_Gatcha", std::vector<Json>(boxes.begin(), boxes.begin() + 3));

    std::vector<Json> gemLab, obsidianLab, labShop;
    const Words research[] = {
        {"Weapon Storage", "무기 보관함"}, {"Making Speed", "제작 속도"}, {"Making Batch", "제작 수량"},
        {"Master Smithing", "고급 제작"},  {"Double Merge", "이중 합성"}, {"Sale Slots", "판매 슬롯"},
    };
    // Six researches, one for each buff from 34 to 39; i counts them from 1 and also sets the
    // order, the name and the account level they open at.
    for (int buff = 34; buff <= 39; ++buff) {
        const int i = buff - 33;
        // Builds a research for either currency. The gem version has a use flag and costs 50 at
        // the start, the obsidian one lacks the flag and costs 1000. The name key comes from the
        // row key, so 114101 and 114201 have separate texts, 99285101 and 99285201, with the same
        // words.
        auto lab = [&](int32_t key, bool withUse) {
            Json row = {{"_key", key},
                        {"_name", Text(99285000 + key % 1000, std::string(research[i - 1].en) + " Lv.{0}/{1}",
                                       std::string(research[i - 1].ko) + " Lv.{0}/{1}")},
                        {"_order", i}};
            // Fields are added one by one from here because the row keeps them in the order of
            // insertion; this places the flag before the descriptions in the gem table. The last
            // research, buff 39, is written but switched off.
            if (withUse) row["_use"] = buff != 39;
            row["_ex"] = Text(99285500, "{0} → {1}", "{0} → {1}");
            row["_ex_max"] = Text(99285501, "{0} (max)", "{0} (최대)");
            row["_price_start"] = withUse ? 50 : 1000;
            row["_price"] = withUse ? 100 : 2000;
            row["_price_ratio"] = withUse ? 20 : 500;
            row["_max_lv"] = 20;
            row["_buy_condition_lv"] = i;
            row["_buff_type"] = buff;
            // Buffs 37 and 38 take three parameters, the second being i + 2: 6 for buff 37 and 7
            // for buff 38. The others take one: 0.05 for buff 35, which is a speed, and 1 for the
            // rest, which count whole things.
            row["_buff_params"] = buff == 37 || buff == 38
                                      ? Arr({0.05, static_cast<double>(i + 2), 0.01, 0, 0})
                                      : Arr({buff == 35 ? 0.05 : 1, 0, 0, 0, 0});
            return row;
        };
        gemLab.push_back(lab(114100 + i, true));
        // The obsidian page describes the board and maker kinds only.
        if (buff <= 36) obsidianLab.push_back(lab(114200 + i, false));
    }
    // Each entry is the product type, the item, the currency kind and the price. For the crate the
    // item is weapon key 102005, the fifth normal weapon; for the two time products it is 600
    // seconds, which the texts below call ten minutes. Change both when changing the time.
    const int shop[][4] = {{1, 102005, 1, 500}, {2, 600, 3, 50}, {3, 600, 5, 20}};
    const struct {
        const char* en;
        const char* ko;
        const char* exEn;
        const char* exKo;
    } labProducts[] = {
        {"Knight Sword Crate", "기사 검 상자", "A crate with a Knight Sword.", "기사 검이 든 상자입니다."},
        {"Auto Merge Time", "자동 합성 시간", "Ten minutes of automatic merging.",
         "10분간 자동으로 합성합니다."},
        {"Quick Making Time", "빠른 제작 시간", "Ten minutes of faster weapon making.",
         "10분간 무기를 빠르게 제작합니다."},
    };
    // The first product is the fixed one of the lab shop. Products, names and descriptions are
    // matched by position, so the two arrays above must keep the same order and length.
    for (int i = 0; i < 3; ++i)
        labShop.push_back({{"_key", 114301 + i},
                           {"_name", Text(99285600 + i, std::string(labProducts[i].en) + " ({0} left)",
                                          std::string(labProducts[i].ko) + " ({0}회 남음)")},
                           {"_chance", 100},
                           {"_is_fix", i == 0 ? 1 : 0},
                           {"_order", i + 1},
                           {"_ex", Text(99285700 + i, labProducts[i].exEn, labProducts[i].exKo)},
                           {"_type", shop[i][0]},
                           {"_item", shop[i][1]},
                           {"_buy_max_count", 3},
                           {"_asset_type", shop[i][2]},
                           {"_price", shop[i][3]},
                           {"_buy_condition_lv", 1}});
    Write("_114_lab_Gem", gemLab);
    Write("_114_lab_Obsidian", obsidianLab);
    Write("_114_lab_Shop", labShop);
}

// ---- progression: accounts, skins, abilities, soul, guilds, the rest ----------------

void Progression() {
    std::vector<Json> account, world, exhibitions, boxes;
    // A level pays one kind of reward, chosen by the remainder of three: level 1 gives 1000
    // obsidian, level 2 gives 20 gems and level 3 the weapon 102001. The weapon moves on every ten
    // levels, so level 30 gives 102004.
    for (int l = 1; l <= 100; ++l) {
        const int kind = l % 3;
        account.push_back({{"_key", l},
                           {"_weapon", kind == 0 ? 102001 + std::min(11, l / 10) : 0},
                           {"_obsidian", kind == 1 ? 1000 * l : 0},
                           {"_gem", kind == 2 ? 10 * l : 0}});
    }
    Write("_113_account_lever", account);
    for (int r = 1; r <= 50; ++r) {
        // Every fourth reward is a pair of weapons for the merge board, of item kinds 12 to 21,
        // which are grades 1 to 10: reward 4 gives grade 1 and reward 48 grade 10. The limit of 9
        // keeps the kind from running past grade 10 into the ego weapons. The other rewards rotate
        // through gems, obsidian and gold.
        const int type = r % 4 == 0 ? 12 + std::min(9, r / 5) : r % 4 == 1 ? 3 : r % 4 == 2 ? 1 : 4;
        world.push_back({{"_key", r},
                         {"_name", Text(99290000 + r, "Cleared {0} stages", "스테이지 {0}개 클리어")},
                         {"_condition_stage", 20 * r},
                         {"_reward_type", type},
                         {"_value", IArr({type >= 12 ? 2 : 100 * r, 0})}});
    }
    Write("_115_worldmap_stage_reward", world);
    const Words exhibitionNames[] = {{"Smiths' Hall", "대장장이의 전당"},
                                     {"Armory of Kings", "왕의 무기고"},
                                     {"Vault of Legends", "전설의 금고"}};
    // Each exhibition offers three neighbouring normal weapons: 102003 to 102005 for the first,
    // 102009 to 102011 for the third. The weapon chances 6000, 3000 and 900 together with the ego
    // chance of 100 make 10000, so raising one means lowering another. The short name uses the
    // text already registered for the full one.
    for (int e = 1; e <= 3; ++e)
        exhibitions.push_back(
            {{"_key", e},
             {"_name", Text(99290100 + e, exhibitionNames[e - 1].en, exhibitionNames[e - 1].ko)},
             {"_name_short", 99290100 + e},
             {"_name_short_", ""},
             {"_open_stage", 50 * e},
             {"_volume", 3 + e},
             {"_weapon", IArr({102000 + e * 3, 102001 + e * 3, 102002 + e * 3, 0, 0})},
             {"_weapon_chance", IArr({6000, 3000, 900, 0, 0})},
             {"_chance_ego", 100}});
    Write("_116_contents_weapon", exhibitions);
    boxes = {{{"_key", 112001},
              {"_table", 112},
              {"_index", 1},
              {"_asset_type", 4},
              {"_min", 0},
              {"_max", 0},
              {"_cooltime", 0}},
             {{"_key", 112002},
              {"_table", 112},
              {"_index", 2},
              {"_asset_type", 1},
              {"_min", 100},
              {"_max", 500},
              {"_cooltime", 300}},
             {{"_key", 112003},
              {"_table", 112},
              {"_index", 3},
              {"_asset_type", 3},
              {"_min", 5},
              {"_max", 5},
              {"_cooltime", 600}}};
    Write("_112_stagebox", boxes);
    // The notice carries its words in the row itself and not through a text key, so it exists in
    // English alone.
    Write("_001_notice",
          {{{"_key", 1}, {"_text", "Welcome to the realm! Check the mail box for a starter gift."}}});

    // Skins of each grade, each with its level table.
    const Words skinNames[] = {
        {"Traveler's Cloak", "여행자의 망토"}, {"Hunter's Garb", "사냥꾼의 옷"},
        {"Festival Coat", "축제 코트"},        {"Moonlit Armor", "달빛 갑옷"},
        {"Ember Mantle", "잿불 망토"},         {"Frost Regalia", "서리 예복"},
        {"Dragonscale Plate", "용비늘 판금"},  {"Starlight Robe", "별빛 로브"},
        {"Crown of Dawn", "새벽의 왕관"},
    };
    std::vector<Json> skins;
    // Three skins to a grade, in the order of the names. The weights fall by 30 per grade in one
    // draw, 100, 70 and 40, and rise by 25 in the other, 50, 75 and 100. Over nine skins that
    // makes the totals 630 and 675 written into every row, so both have to be worked out again
    // when a skin or a weight changes.
    for (int i = 0; i < 9; ++i) {
        const int grade = i / 3 + 1;
        skins.push_back({{"_key", 137001 + i},
                         {"_use", 1},
                         {"_new", 0},
                         {"_star_grade", grade},
                         {"_order", i + 1},
                         {"_name", Text(99291000 + i, skinNames[i].en, skinNames[i].ko)},
                         {"_weight_N", 100 - 30 * (grade - 1)},
                         {"_total_weight_N", 630},
                         {"_weight_L", 50 + 25 * (grade - 1)},
                         {"_total_weight_L", 675},
                         {"_mainopt_type", 6},
                         {"_mainopt_base", 0.02 * grade},
                         {"_mainopt_rate", 0.002 * grade},
                         {"_EXopt1_type", grade >= 2 ? 1 : 0},
                         {"_EXopt1_base", grade >= 2 ? 0.05 : 0.0},
                         {"_EXopt2_type", grade == 3 ? 18 : 0},
                         {"_EXopt2_base", grade == 3 ? 0.03 : 0.0},
                         {"_skin_template_path2", "Objects/Skins/" + std::to_string(137001 + i)},
                         {"_skin_ui_path2", "UIs/Skins/" + std::to_string(137001 + i)},
                         {"_sell_begin", "2026-01-01 00:00:00"},
                         {"_sell_finish", "2030-12-31 23:59:59"},
                         {"_sell_begin_remains", -1},
                         {"_sell_finish_remains", 86400}});
    }
    Write("_137_Skins", skins);
    // One table per grade, with the grade in its name. The level is part of the key, 1370100 to
    // 1370120 for grade 1, and level 0 is a row of its own without a bonus. Costs scale with the
    // grade: level 0 costs 1000 at grade 1 and 3000 at grade 3.
    for (int grade = 1; grade <= 3; ++grade) {
        std::vector<Json> levels;
        for (int l = 0; l <= 20; ++l)
            levels.push_back({{"_key", 1370000 + grade * 100 + l},
                              {"_level", l},
                              {"_exp_max", 10 + 5 * l},
                              {"_hp_bonus", l == 0 ? 0.0 : 0.005 * grade},
                              {"_obsidian_cost", 1000 * grade * (l + 1)}});
        Write("_137_Skins_SkinExp_Grade" + std::to_string(grade), levels);
    }

    // One ability per ability buff, grades in turn.
    const Words abilityNames[] = {
        {"Dash", "돌진"},
        {"Knights' Bond", "기사단의 결속"},
        {"Mages' Bond", "마법사단의 결속"},
        {"Leap", "도약"},
        {"Violent Force", "폭력적인 힘"},
        {"Opening Strike", "선제 공격"},
        {"Double Strike", "이중 타격"},
        {"Sweeping Strike", "광역 타격"},
        {"Mana Flow", "마나 흐름"},
        {"Sacrifice", "희생"},
        {"Last Stand", "최후의 저항"},
        {"Smash", "강타"},
        {"Tank's Return", "탱커의 귀환"},
        {"Knight's Return", "기사의 귀환"},
        {"Mage's Return", "마법사의 귀환"},
        {"Priest's Return", "성직자의 귀환"},
        {"Blast", "폭발"},
        {"Deep Mana", "깊은 마나"},
        {"Mana Refill", "마나 충전"},
        {"Healing Refill", "체력 충전"},
        {"Iron Skin", "강철 피부"},
        {"Armor Breaker", "방어 파괴"},
    };
    // What each one does; "#p<i>" is filled with the level's value, "(F<n>)%" as a percent.
    const Words abilityDescs[] = {
        {"Run speed +#p0(F0)%", "달리기 속도 +#p0(F0)%"},
        {"Knight weapons' attack +#p0(F1)% for each Knight in the party",
         "파티의 기사 한 명마다 기사 무기 공격력 +#p0(F1)%"},
        {"Wizard weapons' attack +#p0(F1)% for each Wizard in the party",
         "파티의 마법사 한 명마다 마법사 무기 공격력 +#p0(F1)%"},
        {"#p0(F1)% chance to leap a stage ahead", "#p0(F1)% 확률로 스테이지 도약"},
        {"After a kill, attack speed +#p1(F0)% for #p0(F1) s",
         "적을 처치하면 #p0(F1)초 동안 공격 속도 +#p1(F0)%"},
        {"Each attack adds #p0(F1)% attack speed, up to #p1 stacks",
         "공격할 때마다 공격 속도 +#p0(F1)%, 최대 #p1회 중첩"},
        {"#p0(F1)% chance to strike twice", "#p0(F1)% 확률로 한 번 더 공격"},
        {"#p0(F1)% chance to also hit #p1 more enemies", "#p0(F1)% 확률로 적 #p1명을 추가로 공격"},
        {"MP regeneration +#p0(F1)%", "MP 회복 +#p0(F1)%"},
        {"When this hero falls, the others are immortal for #p0(F1) s, once a stage",
         "이 영웅이 쓰러지면 다른 영웅이 #p0(F1)초 동안 무적 (스테이지당 1회)"},
        {"Below #p0(F0)% HP or on falling, the party's attack +#p1(F0)%, once",
         "HP #p0(F0)% 미만 또는 쓰러지면 파티 공격력 +#p1(F0)% (1회)"},
        {"The first attack deals #p0(F0)% more damage", "첫 공격 피해 +#p0(F0)%"},
        {"A fallen Tank revives with #p0(F0)% HP, once a stage",
         "쓰러진 탱커가 HP #p0(F0)%로 부활 (스테이지당 1회)"},
        {"A fallen Knight revives with #p0(F0)% HP, once a stage",
         "쓰러진 기사가 HP #p0(F0)%로 부활 (스테이지당 1회)"},
        {"A fallen Wizard revives with #p0(F0)% HP, once a stage",
         "쓰러진 마법사가 HP #p0(F0)%로 부활 (스테이지당 1회)"},
        {"A fallen Cleric revives with #p0(F0)% HP, once a stage",
         "쓰러진 성직자가 HP #p0(F0)%로 부활 (스테이지당 1회)"},
        {"When this hero falls, every enemy loses #p0(F0)% of its HP, once a stage",
         "이 영웅이 쓰러지면 모든 적이 현재 HP의 #p0(F0)%를 잃음 (스테이지당 1회)"},
        {"MP +#p0", "MP +#p0"},
        {"Once, below #p0(F0)% MP, gain #p1 MP", "MP #p0(F0)% 미만이 되면 MP #p1 회복 (1회)"},
        {"Once, below #p0(F0)% HP, recover #p1(F0)% of max HP",
         "HP #p0(F0)% 미만이 되면 최대 HP의 #p1(F0)% 회복 (1회)"},
        {"Defence +#p0(F1)%", "방어력 +#p0(F1)%"},
        {"Damage taken -#p0(F1)%", "받는 피해 -#p0(F1)%"},
    };
    std::vector<Json> abilities, abilityExp;
    for (int buff = 45; buff <= 66; ++buff) {
        // Both word lists are read with this index, so they must list the abilities in buff order
        // and have an entry for each buff from 45 to 66. The 22 abilities get keys 139001 to
        // 139022.
        const int i = buff - 45;
        const int grade = i % 3 + 1;
        abilities.push_back({{"_key", 139001 + i},
                             {"_use", true},
                             {"_new", false},
                             {"_order", i + 1},
                             {"_grade", grade},
                             {"_name", Text(99292000 + i, abilityNames[i].en, abilityNames[i].ko)},
                             {"_ex", Text(99292100 + i, abilityDescs[i].en, abilityDescs[i].ko)},
                             {"_chance_normal", 100 - 30 * (grade - 1)},
                             {"_chance_normal_total", 1540},
                             {"_chance_magic", 50 + 20 * (grade - 1)},
                             {"_chance_magic_total", 1540},
                             {"_icon", "ability_" + std::to_string(buff)},
                             {"_buff", buff},
                             {"_buff_params", Arr({0.1, 1, 0, 0})},
                             {"_params_ratio", Arr({0.01, 0, 0, 0})}});
    }
    // One row serves the three grades side by side, each with columns of its own for experience,
    // bonus and price. Level 0 carries no bonus; the rows from level 1 on hold the same amount
    // each, 0.01 to 0.03 by grade.
    for (int l = 0; l <= 30; ++l)
        abilityExp.push_back({{"_key", l},
                              {"_exp_grade_1", 5 + l},
                              {"_cridmg_bonus_1", l == 0 ? 0.0 : 0.01},
                              {"_price_grade_1", 100 * (l + 1)},
                              {"_exp_grade_2", 8 + 2 * l},
                              {"_cridmg_bonus_2", l == 0 ? 0.0 : 0.02},
                              {"_price_grade_2", 200 * (l + 1)},
                              {"_exp_grade_3", 12 + 3 * l},
                              {"_cridmg_bonus_3", l == 0 ? 0.0 : 0.03},
                              {"_price_grade_3", 400 * (l + 1)}});
    Write("_139_ability", abilities);
    Write("_139_ability_exp", abilityExp);

    // Soul totals grow quadratically and pass 32 bits in the upper levels.
    std::vector<Json> soul;
    // Widening the level first makes the whole product 64-bit. Plain int would overflow from level
    // 328 on, where 328 × 328 × 20000 is 2151680000; level 500 needs 5000000000.
    for (int l = 1; l <= 500; ++l) soul.push_back({{"_key", l}, {"_need_soul", int64_t{l} * l * 20000}});
    Write("_143_NeedSoulForSoulLevel", soul);

    std::vector<Json> guildExp, guildBox;
    // Carries the experience total from one guild level to the next, so the rows join without
    // gaps: level 1 covers 0 to 1000, level 2 goes from 1000 to 3000 and level 3 from 3000 to
    // 6000. It has to advance after the row is made, as the row needs the total before its own
    // level.
    int64_t start = 0;
    for (int l = 1; l <= 30; ++l) {
        const int64_t need = 1000 * l;
        guildExp.push_back({{"_key", l},
                            {"_exp_require", need},
                            {"_exp_total_start", start},
                            {"_exp_total_last", start + need}});
        start += need;
    }
    // The chest climbs as far as the guild does (30 levels).
    for (int l = 1; l <= 30; ++l)
        guildBox.push_back({{"_key", l},
                            {"_exp_require", 500 * l},
                            {"_reward_type", IArr({3, 1, l >= 5 ? 33 : 0, 0, 0})},
                            {"_reward_count", IArr({20 * l, 1000 * l, l >= 5 ? 1 : 0, 0, 0})}});
    Write("_144_guild_Exp", guildExp);
    Write("_144_guild_Box", guildBox);

    std::vector<Json> roulette;
    // Each cell is an item kind and its base amount: gold, obsidian, gems, merge time, an ego
    // ticket and relic stones.
    const int cells[][2] = {{4, 5000}, {1, 300}, {3, 20}, {40, 1800}, {33, 1}, {9, 10}};
    int key = 1;
    // Ten rounds of six cells give keys 1 to 60. The claim number multiplies the amount, so the
    // gold cell holds 5000 in the first round and 50000 in the tenth. The cells of a round must
    // stay together, because the second table takes the first six rows as the first round.
    for (int claim = 0; claim < 10; ++claim)
        for (int c = 0; c < 6; ++c)
            roulette.push_back({{"_key", key++},
                                {"_cell_index", c + 1},
                                {"_claim_count", claim},
                                {"_type", cells[c][0]},
                                {"_item_count", cells[c][1] * (claim + 1)},
                                {"_weight_total", 100}});
    Write("_136_Roulette", roulette);
    Write("_136_Roulette_Data_v1", std::vector<Json>(roulette.begin(), roulette.begin() + 6));

    std::vector<Json> book;
    // The book orders the jobs as Tank, Knight, Wizard, Cleric, unlike kJobEn, so it has names of
    // its own. The Korean names come from kJobKo with entry 1 redirected to 5, the Tank; entries 2
    // to 4 agree in both orders.
    const char* bookEn[] = {"", "Tank", "Knight", "Wizard", "Cleric"};
    for (int j = 1; j <= 4; ++j)
        book.push_back({{"_key", j},
                        {"_text1", Text(99293000 + j, std::string(bookEn[j]) + " weapons collected: {0}",
                                        std::string(kJobKo[j == 1 ? 5 : j]) + " 무기 수집: {0}")},
                        {"_text2", Text(99293010 + j, "Collection bonus {0}%", "수집 보너스 {0}%")},
                        {"_start_condition", 3},
                        {"_condition_ratio", 2},
                        {"_reward", 100},
                        {"_reward_ratio", 50},
                        {"_option", 0.01},
                        {"_option_ratio", 0.005}});
    Write("_131_book", book);
    Write("_132_lotto", {{{"_key", 1}, {"_parameter", IArr({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}},
                         {{"_key", 2}, {"_parameter", IArr({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}}});

    std::vector<Json> koRewards, koShop;
    // Five ranks by best stage, a hundred stages wide and without gaps: 1 to 100, then 101 to 200,
    // up to 500. The reward is item kind 58, the tournament point, ten more for each rank.
    for (int s = 1; s <= 5; ++s)
        koRewards.push_back({{"_key", s},
                             {"_stage", s},
                             {"_stage_best_min", (s - 1) * 100 + 1},
                             {"_stage_best_max", s * 100},
                             {"_reward_id", 58},
                             {"_reward_count", 10 * s}});
    // Goods that the client and the server grant alike on a purchase (no drawn tickets).
    const int koGoods[] = {3, 1, 9, 10, 11, 25, 16};
    // The loop takes its length from the list, so a good is added by adding its item kind there.
    // Names and descriptions are the texts registered in Items, which means each kind must exist
    // in that list.
    for (int i = 0; i < static_cast<int>(std::size(koGoods)); ++i)
        koShop.push_back({{"_key", 142001 + i},
                          {"_order", i + 1},
                          {"_name", 99250000 + koGoods[i]},
                          {"_ex", 99251000 + koGoods[i]},
                          {"_ex_", ""},
                          {"_goods_type", koGoods[i]},
                          {"_goods_count", 1},
                          {"_price", 100}});
    Write("_141_PVP_KnockoutStage_Rewards", koRewards);
    Write("_142_PVP_KnockoutStage_Shop", koShop);
}

// Registers the option texts under fixed keys that no row in this program refers to. The keys sit
// beside the English words and the Korean ones match them by position alone.
void OptionTexts() {
    const std::pair<int32_t, const char*> en[] = {{99102914, "HP +{0}%"},
                                                  {99102915, "Defence +{0}%"},
                                                  {99102916, "Attack speed +{0}%"},
                                                  {99102917, "Soul gain +{0}%"},
                                                  {99102918, "Gold gain +{0}%"},
                                                  {99102919, "Attack +{0}%"},
                                                  {99102920, "Damage +{0}%"},
                                                  {99102921, "Critical damage +{0}%"},
                                                  {99102922, "Move speed +{0}%"},
                                                  {99102923, "Skill damage +{0}%"},
                                                  {99102924, "Boss damage +{0}%"},
                                                  {99102925, "Critical resistance +{0}% (max {1}%)"},
                                                  {99102926, "Damage resistance +{0}% (max {1}%)"},
                                                  {99102927, "Defence ignore +{0}% (max {1}%)"},
                                                  {99102928, "Critical chance +{0}% (max {1}%)"},
                                                  {99102929, "Mana +{0}"},
                                                  {99102930, "Monster damage +{0}%"},
                                                  {99102934, "Soul bonus +{0}%"},
                                                  {99102935, "Gold upgrade cost -{0}% (max {1}%)"},
                                                  {99103129, "Defence +{0}% per level (max {1}%)"},
                                                  {99103130, "HP +{0}% per level (max {1}%)"},
                                                  {99103131, "Attack +{0}% per level (max {1}%)"},
                                                  {99103170, "Cooldown -{0}%"}};
    const char* ko[] = {"체력 +{0}%",
                        "방어력 +{0}%",
                        "공격 속도 +{0}%",
                        "영혼 획득 +{0}%",
                        "골드 획득 +{0}%",
                        "공격력 +{0}%",
                        "피해 +{0}%",
                        "치명타 피해 +{0}%",
                        "이동 속도 +{0}%",
                        "스킬 피해 +{0}%",
                        "보스 피해 +{0}%",
                        "치명타 저항 +{0}% (최대 {1}%)",
                        "피해 저항 +{0}% (최대 {1}%)",
                        "방어 무시 +{0}% (최대 {1}%)",
                        "치명타 확률 +{0}% (최대 {1}%)",
                        "마나 +{0}",
                        "몬스터 피해 +{0}%",
                        "영혼 보너스 +{0}%",
                        "골드 강화 비용 -{0}% (최대 {1}%)",
                        "레벨당 방어력 +{0}% (최대 {1}%)",
                        "레벨당 체력 +{0}% (최대 {1}%)",
                        "레벨당 공격력 +{0}% (최대 {1}%)",
                        "재사용 대기시간 -{0}%"};
    // Counts by the English list and reads the Korean one at the same index. Both have 23 entries;
    // a line added to the first alone would read past the end of the second.
    for (size_t i = 0; i < std::size(en); ++i) Text(en[i].first, en[i].second, ko[i]);
}

// Turns the collected texts into the text table, so it has to run after the last generator that
// calls Text. A text registered later would be missing from the table, while rows could already
// point at its key.
void WriteTexts() {
    std::vector<Json> rows;
    // Numbers the rows from 1000 in key order. A new text therefore moves the index of each
    // generated text with a higher key, while the keys, which other tables use, stay as they are.
    int index = 1000;
    for (const auto& [key, text] : gTexts) {
        Json row = {{"_key", key}, {"_table", 991}, {"_index", index++}, {"_korean", text.second}};
        // Korean has its own column; the other twelve languages are all filled with the English
        // words. A translation typed into a generated row is overwritten by the next run, since
        // the merge replaces the row as a whole.
        for (const char* column :
             {"_english", "_japanese", "_S_Chinese", "_T_Chinese", "_vietnamese", "_thai", "_German",
              "_Russian", "_Italian", "_French", "_Spanish", "_Portuguese"})
            row[column] = text.first;
        rows.push_back(std::move(row));
    }
    Write("_991_text", rows);
}

// ---- hero skeletons -------------------------------------------------------------

// The rows of a table source as they stand now.
Json ReadRows(const std::string& table) {
    // Reads from disk rather than from memory, so the skeleton writers see hand-written rows as
    // well as generated ones. The normal weapons depend on this, as no function here writes their
    // table.
    std::ifstream in(gOut / (table + ".json"));
    // A missing source ends the run with its table name, which is clearer than the parse error an
    // unreadable stream would cause.
    if (!in) throw std::runtime_error("no source " + table);
    return Json::parse(in);
}

// A manifest object, each element of its arrays on a line of its own.
void WriteJson(const fs::path& path, const Json& doc) {
    // Makes the whole chain of folders when needed, so the resource folder may start without a
    // Spines folder.
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    out << "{\n";
    size_t member = 0;
    // Just the outermost arrays are spread over lines. Arrays and objects within an element stay
    // on its line, so a bone or an animation is one line, however much it holds. Unlike Write,
    // this replaces the file and keeps nothing of an earlier one.
    for (const auto& [key, value] : doc.items()) {
        // The key goes through a Json value so that it is quoted and escaped like any other
        // string.
        out << "  " << Json(key).dump() << ": ";
        if (value.is_array()) {
            out << "[\n";
            for (size_t i = 0; i < value.size(); ++i)
                out << "    " << value[i].dump() << (i + 1 < value.size() ? ",\n" : "\n");
            out << "  ]";
        } else {
            out << value.dump();
        }
        // The counter tells when the last member has been reached, since the loop gives no index.
        // The last one must go without a comma.
        out << (++member < doc.size() ? ",\n" : "\n");
    }
    out << "}\n";
    // A file that cannot be opened leaves the stream in a failed state, and the output above does
    // nothing without a word. This check turns that into an error that names the path.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Skeleton units to the millimetre, so the manifests read as written.
double Mm(double v) {
    // Bone positions are products such as 0.3 × 1.15, whose binary result may carry a long tail of
    // digits. Rounding to three places writes 0.345.
    return std::round(v * 1000.0) / 1000.0;
}

Json Events(const std::vector<double>& times) {
    // Starting from an explicit array keeps the result an array even when no times are given.
    Json events = Json::array();
    for (double t : times) events.push_back({{"name", "hit"}, {"time", t}});
    return events;
}

// Leaving out the hit times gives an animation with no events member at all, as for idle or walk.
// The times count from the start of the animation, so they should lie within its duration.
Json Anim(const std::string& name, double duration, const std::vector<double>& hits = {}) {
    Json anim = {{"name", name}, {"duration", duration}};
    if (!hits.empty()) anim["events"] = Events(hits);
    return anim;
}

// How a job looks and swings. Default attacks hit once, so the jobs' damage per
// swing stays what the tables say; the skills hit two or three times.
struct JobArt {
    // Names the folder and begins each skeleton's name, so it is part of the output paths.
    const char* job;
    double height;  // scales the bones' heights
    double attack;
    // One event is written for each entry, so a second entry here would make the default attack
    // hit twice per swing and raise its damage with it.
    std::vector<double> attackHits;
    double skill;
    std::vector<double> skillHits;
};

// Every hit lies before the end of its animation: the Tank's last skill hit comes at 1.2 of 1.4.
// Keep that when shortening one.
const JobArt kJobArt[] = {
    {"Squire", 1.0, 0.8, {0.35}, 1.2, {0.4, 0.8}}, {"Knight", 1.05, 0.8, {0.3}, 1.2, {0.35, 0.65, 0.95}},
    {"Wizard", 1.1, 0.9, {0.5}, 1.3, {0.6, 1.0}},  // the bolt leaves the staff late
    {"Cleric", 1.0, 0.9, {0.45}, 1.2, {0.5, 0.9}}, {"Tank", 1.15, 0.9, {0.4}, 1.4, {0.45, 0.85, 1.2}},
};
// The number of body colours per job. With five jobs this comes to 30 manifests, which differ in
// their name and body attachment alone.
constexpr int kHeroColours = 6;

// Reads the finished tables, so it must run after the generators. It first collects the weapon
// pictures and the animation names that the weapons' skills need, then writes the weapon skeleton,
// and last the bodies of every job with those lists built in.
void HeroSkeletons(const fs::path& resources) {
    // Every weapon's image, and the animations the weapons' attack and active skills play.
    std::vector<std::string> weapons{"empty"};
    std::vector<int64_t> skillKeys;
    for (const char* table : {"_102_normal_weapon", "_103_ego_weapon"})
        for (const auto& row : ReadRows(table)) {
            weapons.push_back(std::to_string(row["_key"].get<int64_t>()));
            // The normal weapons' table is written by hand and may lack one of these columns; a
            // missing column and a 0 both mean no skill. The same skill is collected many times
            // over, which does no harm, as repeats fall away when the names are gathered.
            for (const char* column : {"_att_skill", "_active"})
                if (row.contains(column) && row[column].get<int64_t>() != 0)
                    skillKeys.push_back(row[column].get<int64_t>());
        }
    std::map<int64_t, std::string> animationOf;
    // A skill row without an animation counts as having an empty name, which the loop below passes
    // over.
    for (const auto& row : ReadRows("_106_skill"))
        animationOf[row["_key"].get<int64_t>()] = row.value("_animation", std::string());
    // These two are there from the start, so each body has them even if no weapon asks for them.
    // Any other name in the skill table is added behind them.
    std::vector<std::string> skillAnims{"Attack", "Skill"};
    for (int64_t key : skillKeys) {
        const auto it = animationOf.find(key);
        // A weapon that names a skill without a row stops the run here and gives the missing key.
        // The tables are already written by then.
        if (it == animationOf.end()) throw std::runtime_error("no _106_skill row " + std::to_string(key));
        // Searching the list instead of using a set keeps the names in the order they were first
        // met, so the manifests do not change between runs with the same tables.
        if (!it->second.empty() &&
            std::find(skillAnims.begin(), skillAnims.end(), it->second) == skillAnims.end())
            skillAnims.push_back(it->second);
    }

    // The hand slot lists every weapon too: the window draws an attachment by the
    // skeleton it is shown on, so each body needs the weapon pictures of its own.
    Json handAttachments(weapons);
    WriteJson(resources / "Spines" / "Weapon" / "Weapon.skel.json",
              {{"skeleton", "Weapon"},
               {"bones", Json::array({{{"name", "root"}}, {{"name", "hand"}, {"parent", "root"}}})},
               {"slots", Json::array({{{"name", "hand_front"},
                                       {"bone", "hand"},
                                       {"attachment", "empty"},
                                       {"attachments", handAttachments}}})}});

    for (const auto& art : kJobArt) {
        const double h = art.height;
        // Rounds the position as it builds the entry. Positions are relative to the parent bone,
        // not to the ground.
        auto bone = [](const char* name, const char* parent, double x, double y) {
            return Json{{"name", name}, {"parent", parent}, {"x", Mm(x)}, {"y", Mm(y)}};
        };
        // Parents stand before their children. Heights grow with the job's size while the sideways
        // offsets stay fixed. As shot hangs on body_center, its height above the root is 0.3 +
        // 0.05, or 0.35 of the size, the same as on the monsters.
        const Json bones = Json::array({{{"name", "root"}},
                                        bone("bottom", "root", 0, 0),
                                        bone("body_center", "root", 0, 0.3 * h),
                                        bone("shot", "body_center", 0.2, 0.05 * h),
                                        bone("hand", "body_center", 0.15, -0.02 * h),
                                        bone("hit", "root", 0, 0.25 * h),
                                        bone("forehead", "root", 0.03, 0.5 * h),
                                        bone("head_top", "root", 0, 0.6 * h),
                                        bone("top", "root", 0, 0.7 * h)});
        Json anims =
            Json::array({Anim("idle", 1.0), Anim("walk", 0.8), Anim("down", 0.6), Anim("freeze", 0.5),
                         Anim("skill31", 0.5), Anim("Attack", art.attack, art.attackHits)});
        // "Attack" already has an entry with the timing of the default attack, so it is left out
        // here; adding it again would list the animation twice with different timings. Every other
        // name gets the job's skill timing.
        for (const auto& name : skillAnims)
            if (name != "Attack") anims.push_back(Anim(name, art.skill, art.skillHits));
        for (int n = 1; n <= kHeroColours; ++n) {
            const std::string name = std::string(art.job) + "_" + std::to_string(n);
            const std::string body = "body_" + std::to_string(n);  // the colour is the body's only
            Json slots = Json::array(
                {{{"name", "body"}, {"bone", "body_center"}, {"attachment", body}, {"attachments", {body}}},
                 {{"name", "hand_front"},
                  {"bone", "hand"},
                  {"attachment", "empty"},
                  {"attachments", handAttachments}}});
            // The Knight's second colour goes to Spines/Heros/Knight/Knight_2.skel.json.
            WriteJson(resources / "Spines" / "Heros" / art.job / (name + ".skel.json"),
                      {{"skeleton", name}, {"bones", bones}, {"slots", slots}, {"animations", anims}});
        }
    }
}

// ---- monster skeletons ----------------------------------------------------------

// One skeleton per enemy row: the bones the lane asks for, the animations the monster
// states play, and a hit event on every animation a skill row names. The portal has its
// spawn animation, the maze box its opening; the mine block is one skeleton of its own.
void MonsterSkeletons(const fs::path& resources) {
    // The same table of animation names by skill that the heroes use, read afresh because the two
    // functions share no state.
    std::map<int64_t, std::string> animationOf;
    for (const auto& row : ReadRows("_106_skill"))
        animationOf[row["_key"].get<int64_t>()] = row.value("_animation", std::string());
    // Here every bone hangs directly on the root, so each height is a share of the full size
    // measured from the ground. There is no hand bone, as monsters have no weapon slot.
    auto bones = [](double h) {
        auto bone = [](const char* name, double x, double y) {
            return Json{{"name", name}, {"parent", "root"}, {"x", Mm(x)}, {"y", Mm(y)}};
        };
        return Json::array({{{"name", "root"}},
                            bone("bottom", 0, 0),
                            bone("body_center", 0, 0.3 * h),
                            bone("shot", 0.15, 0.35 * h),
                            bone("hit", 0, 0.25 * h),
                            bone("forehead", 0.03, 0.5 * h),
                            bone("head_top", 0, 0.6 * h),
                            bone("top", 0, 0.7 * h)});
    };
    // Gives each monster one slot with one body picture and names the file after the skeleton. The
    // enemy loop passes the row key as the name, so 104001 becomes 104001.skel.json.
    auto write = [&](const std::string& name, double h, const Json& anims) {
        Json slots = Json::array(
            {{{"name", "body"}, {"bone", "body_center"}, {"attachment", "body"}, {"attachments", {"body"}}}});
        WriteJson(resources / "Spines" / "Monsters" / (name + ".skel.json"),
                  {{"skeleton", name}, {"bones", bones(h)}, {"slots", slots}, {"animations", anims}});
    };
    // Goes through the source as it stands on disk, so an enemy added by hand gets a skeleton too.
    // Its row must have a key and a type, whereas the skill columns may be missing.
    for (const auto& row : ReadRows("_104_enemy")) {
        const int64_t key = row["_key"].get<int64_t>();
        const int type = row["_type"].get<int>();
        Json anims;
        double h = 1.0;
        if (type == 4) {  // the portal: standing, and the burst that sends a wave out
            h = 1.5;
            anims = Json::array({Anim("idle", 1.0), Anim("skill3", 1.0)});
        } else if (type == 3) {  // the maze box: closed, and opening when struck
            h = 0.6;
            anims = Json::array({Anim("idle", 1.0), Anim("down", 0.8)});
        } else {
            const bool boss = type == 2;
            h = boss ? 1.6 : 1.0;
            anims =
                Json::array({Anim("idle", 1.0), Anim("walk", 0.8), Anim("down", 0.6), Anim("freeze", 0.5)});
            // Gathers the animations of both skills without repeats. A generated boss has skills
            // 106201 and 106202, and both play "Attack", so it ends up with one attack animation.
            std::vector<std::string> names;
            for (const char* column : {"_att_skill", "_active"}) {
                const int64_t skill = row.value(column, int64_t{0});
                if (skill == 0) continue;
                const auto it = animationOf.find(skill);
                // As with the weapons, a skill that has no row ends the run instead of leaving a
                // monster without its attack animation.
                if (it == animationOf.end())
                    throw std::runtime_error("no _106_skill row " + std::to_string(skill));
                if (!it->second.empty() && std::find(names.begin(), names.end(), it->second) == names.end())
                    names.push_back(it->second);
            }
            // Bosses strike at 0.45 of an animation that lasts 1.0, ordinary monsters at 0.4 of
            // 0.8.
            for (const auto& name : names)
                anims.push_back(boss ? Anim(name, 1.0, {0.45}) : Anim(name, 0.8, {0.4}));
        }
        write(std::to_string(key), h, anims);
    }
    write("Mine", 0.8, Json::array({Anim("idle", 1.0)}));
}

}  // namespace

// Checks the arguments, runs the generators and then the writers that depend on their results. It
// returns 2 for a wrong number of arguments, 1 for a missing folder or an error on the way, and 0
// when everything was written.
int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: contentgen <data/tables folder> [<resources folder>]\n";
        return 2;
    }
    gOut = argv[1];
    if (!fs::is_directory(gOut)) {
        std::cerr << "contentgen: no folder " << gOut << "\n";
        return 1;
    }
    // Tested before any generator starts, so a mistyped resource folder leaves the tables
    // untouched.
    if (argc == 3 && !fs::is_directory(argv[2])) {
        std::cerr << "contentgen: no folder " << argv[2] << "\n";
        return 1;
    }
    try {
        // These functions share nothing but the output folder and the collected texts, and each
        // writes its own tables. Links between them, such as a relic key in a maze, are plain
        // numbers and need no order.
        Skills();
        Weapons();
        Monsters();
        Items();
        Quests();
        Shops();
        Progression();
        OptionTexts();
        // Must follow every function above, as each of them but this one adds texts to the map it
        // writes.
        WriteTexts();
        // Runs last because both writers read the skill, weapon and enemy tables back from disk.
        // Without a second argument the tables alone are written.
        if (argc == 3) {
            HeroSkeletons(argv[2]);
            MonsterSkeletons(argv[2]);
        }
    } catch (const std::exception& e) {
        // Errors thrown by the JSON library, by a missing title and by the checks in this program
        // all arrive here. Tables written before the error stay on disk, so a failed run can leave
        // some sources new and others old; running again after the cause is gone brings them back
        // in step.
        std::cerr << "contentgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
