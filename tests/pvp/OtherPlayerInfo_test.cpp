// Other players' line-ups built from their records: the order of the build (soul repair,
// soul level only, equip order, passives, relics and their sets, skins), the refusals of
// a malformed record and the power shown for it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Status.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "pvp/OtherPlayerInfo.h"
#include "relics/RelicManager.h"
#include "relics/WeaponAbilityInfo.h"
#include "tables/_101_global_value.h"
#include "tables/_120_relic.h"
#include "tables/_123_relic_set_option.h"
#include "tables/_143_NeedSoulForSoulLevel.h"
#include "weapons/WeaponFixture.h"
#include "weapons/model/WeaponBuffs.h"

namespace {

using Json = nlohmann::json;
using Table_Enums::EOptionType;
using Table_Enums::ERelicSetType;
using weapon_test::kKnightBlade1;
using weapon_test::kTankShield1;
using weapon_test::kWizardStaff1;

// The soul paid is looked up for the level, so an entry made here agrees with the table and the
// soul repair leaves it as it is. A level above 0 needs a table row, since the row found is
// dereferenced directly; level 0 skips the lookup and pays 0. The gold level has no such partner
// value.
Json Weapon(int32_t key, int64_t id, int32_t equip, int32_t soul = 0, int32_t gold = 0) {
    const int64_t need = soul > 0 ? _143_NeedSoulForSoulLevel::GetItem(soul)->_need_soul : 0;
    return {{"weapon_key", key},      {"id", id},
            {"reinforce", 0},         {"gold_level", gold},
            {"soul_level", soul},     {"consumed_soul", need},
            {"skill_level", 1},       {"equip_index", equip},
            {"is_locked", false},     {"ability_data_key_1", 0},
            {"ability_data_key_2", 0}};
}

// Grade 1 and no reinforcement throughout, so two relics of the same key differ in nothing but
// their id, and a stat difference between two builds comes from the key or from the number of
// pieces.
Json Relic(int64_t id, int32_t key) {
    return {{"data_key", key}, {"id", id}, {"option_grade", 1}, {"reinforce", 0}, {"is_broken", false}};
}

// Abilities and skins are empty arrays rather than absent. "skin_formation" is left out
// altogether, and a record builds without it. The collection levels are the same in each record
// made here, so they raise both sides of a comparison alike.
Json Record(Json weapons, Json relics = Json::array()) {
    return {{"player_info", {{"player_name", "Rival"}, {"player_level", 42}}},
            {"collection_reward",
             {{"level_knight", 2}, {"level_wizard", 1}, {"level_cleric", 0}, {"level_tank", 3}}},
            {"weapons", std::move(weapons)},
            {"abilities", Json::array()},
            {"relics", std::move(relics)},
            {"skins", Json::array()}};
}

// Building goes through ReplyReader, so a malformed record comes out of this call as
// WebClient::ReplyError. The start index is what the first weapon's equip index becomes, as the
// builds with 6 show.
OtherPlayerInfo Build(const Json& record, int32_t start = 0) {
    return OtherPlayerInfo(ReplyReader::Of(record, "player"), ECampType::PVPEnemy, start);
}

// The defaulted equality is what lets one EXPECT_EQ compare a weapon's three values, or a whole
// vector of them, between two builds.
struct Stats {
    int64_t att, def, hp;
    bool operator==(const Stats&) const = default;
};
Stats Of(const WeaponInfo_Ego& w) {
    return {w.pStatus().pAtt_Cal(), w.pStatus().pDef_Cal(), w.pStatus().pHpMax_Cal()};
}
// Entries follow the order of pWeapons(), so index i is the weapon's place in the finished
// line-up, not its position in the record or its equip index.
std::vector<Stats> Of(const OtherPlayerInfo& p) {
    std::vector<Stats> out;
    for (const auto& w : p.pWeapons()) out.push_back(Of(*w));
    return out;
}

// An independent count of the team's power from the three stats and their weights in the global
// table, to hold against GetTeamAttPower().
int64_t PowerByFormula(const OtherPlayerInfo& p) {
    const double w1 = _101_global_value::Value2(101030), w2 = _101_global_value::Value2(101031),
                 w3 = _101_global_value::Value2(101032);
    int64_t total = 0;
    for (const auto& w : p.pWeapons()) {
        const Status& s = w->pStatus();
        // Truncation happens for each weapon before the sum. Two weapons worth 10.6 each give 10 +
        // 10 = 20, whereas truncating the sum of 21.2 would give 21.
        total += engine::num::TruncToInt64(static_cast<double>(s.pAtt_Cal()) * w1 +
                                           static_cast<double>(s.pDef_Cal()) * w2 +
                                           static_cast<double>(s.pHpMax_Cal()) * w3);
    }
    return total;
}

// Adds relic and set rows with keys of the test's own to the tables WeaponWorld sets up, so the
// expectations about slots and sets rest on known values.
class Snapshot : public weapon_test::WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        // Relic kinds of the test's own: an Hp piece of a slot, with or without a set.
        auto relicRow = [](int32_t key, int32_t slot, ERelicSetType set) {
            // The row starts as a copy of an existing relic, so a field not overwritten below
            // keeps a value the build can work with. The copy is by value, which leaves row 120001
            // itself unchanged.
            _120_relic::Values row = *_120_relic::GetItem(120001);
            row._key = key;
            row._slot = slot;
            row._type = set;
            row._option = EOptionType::Hp;
            row._option_base = 0.5f;
            row._option_add = 0;
            row._option_rate = 0;
            // ASSERT_TRUE returns from the function it stands in, which is why this lambda has to
            // return void.
            ASSERT_TRUE(_120_relic::Add(row).ok());
        };
        // The last digit of these keys is the slot: 129000 is the slot-0 piece and 129006 the
        // slot-6 piece, none of them in a set.
        for (int32_t slot = 0; slot <= 6; ++slot) relicRow(129000 + slot, slot, ERelicSetType::None);
        // The set pieces carry the same Hp option as 129006 and 129002, their plain twins in slots
        // 6 and 2. A difference between a twin and its set piece is therefore the work of the set.
        relicRow(129106, 6, ERelicSetType::Cloud_Set);
        relicRow(129202, 2, ERelicSetType::BlueKnight_Set);
        // BlueKnight_Set: two rows, Att then Def.
        for (int32_t i = 0; i < 2; ++i) {
            // Value-initialised, so the fields not named below are zero and add nothing of their
            // own.
            _123_relic_set_option::Values row{};
            row._key = 129901 + i;
            row._type = ERelicSetType::BlueKnight_Set;
            row._ex = 99263006;
            // The first row raises attack and the second defence, so a test can tell from the
            // stats which of the two rows is in force.
            row._option = i == 0 ? EOptionType::Att : EOptionType::Ac;
            row._option_params = {0.25f, 0, 0, 0, 0};
            ASSERT_TRUE(_123_relic_set_option::Add(row).ok());
        }
        // Last, so that whatever it reads from the tables already includes the rows added above.
        RelicManager::Initialize();
    }
    // Equip indexes 0, 1 and 2 in record order, so a weapon's position here is also its place in
    // the finished line-up.
    static Json Three() {
        return Json::array(
            {Weapon(kKnightBlade1, 11, 0), Weapon(kWizardStaff1, 12, 1), Weapon(kTankShield1, 13, 2)});
    }
};

TEST_F(Snapshot, TheRecordsEdgeCasesBuildAsTheRulesSay) {
    // Empty "weapons": the default weapon at the start index, with slot 0 and slot 6 relics.
    {
        // Starting at 6 instead of 0 makes the numbering visible: a default weapon left at index 0
        // would fail the check below.
        const auto bare = Build(Record(Json::array()), 6);
        ASSERT_EQ(bare.pWeapons().size(), 1u);
        EXPECT_EQ(bare.pWeapons()[0]->GetKey(), OtherPlayerInfo::kDefaultWeaponKey);
        EXPECT_EQ(bare.pWeapons()[0]->pEquipIndex(), 6);
        EXPECT_EQ(bare.pWeapons()[0]->pBuffs().pBuffs().size(), 0u) << "no passives";
        const auto slot0 = Build(Record(Json::array(), Json::array({Relic(1, 129000)})), 6);
        const auto slot6 = Build(Record(Json::array(), Json::array({Relic(1, 129006)})), 6);
        const auto slot1 = Build(Record(Json::array(), Json::array({Relic(1, 129001)})), 6);
        EXPECT_GT(Of(*slot0.pWeapons()[0]).hp, Of(*bare.pWeapons()[0]).hp);
        // The slot-0 relic reaches the weapon numbered 6, so relic slots are matched with the
        // place in the line-up and not with the shifted index. Slot 6 gives the same stats because
        // both relics carry the same Hp option and this team has a single weapon.
        EXPECT_EQ(Of(*slot6.pWeapons()[0]), Of(*slot0.pWeapons()[0]));
        EXPECT_EQ(Of(*slot1.pWeapons()[0]), Of(*bare.pWeapons()[0])) << "slot 1 holds no weapon";
        EXPECT_EQ(bare.GetTeamAttPower(), PowerByFormula(bare));
    }
    // Equip indexes 4, 0, 2, 9, 1: ordered by index and numbered from the start index; a
    // slot-5 relic reaches no weapon.
    {
        Json weapons = Json::array();
        // The id is 100 plus the equip index, so the sorted ids show the order directly. The gap
        // between 4 and 9 closes in the numbering: the weapon with equip index 9 stands in fifth
        // place and becomes 6 + 4 = 10.
        for (int32_t equip : {4, 0, 2, 9, 1}) weapons.push_back(Weapon(kKnightBlade1, 100 + equip, equip));
        const auto p = Build(Record(weapons), 6);
        std::vector<int64_t> ids;
        std::vector<int32_t> indexes;
        for (const auto& w : p.pWeapons()) {
            ids.push_back(w->GetServerID());
            indexes.push_back(w->pEquipIndex());
        }
        EXPECT_EQ(ids, (std::vector<int64_t>{100, 101, 102, 104, 109}));
        EXPECT_EQ(indexes, (std::vector<int32_t>{6, 7, 8, 9, 10}));
        // Five weapons fill places 0 to 4, so place 5 is empty and its relic changes no stat.
        EXPECT_EQ(Of(Build(Record(weapons, Json::array({Relic(1, 129005)})), 6)), Of(p));
        EXPECT_EQ(p.GetTeamAttPower(), PowerByFormula(p));
    }
    // A slot-6 relic raises every weapon, and its set's first row does too.
    {
        const auto bare = Build(Record(Three()));
        const auto plain = Build(Record(Three(), Json::array({Relic(1, 129006)})));
        const auto set = Build(Record(Three(), Json::array({Relic(1, 129106)})));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_GT(Of(plain)[i].hp, Of(bare)[i].hp) << i;
            // Equal Hp shows that the set piece's own option counts just as the plain one's does;
            // the attack gained in the next check is the set's alone. One piece is enough for the
            // set's first row.
            EXPECT_EQ(Of(set)[i].hp, Of(plain)[i].hp) << i;
            EXPECT_GT(Of(set)[i].att, Of(plain)[i].att)
                << "Cloud set row 0 is an attack option, weapon " << i;
        }
        EXPECT_EQ(set.GetTeamAttPower(), PowerByFormula(set));
    }
    // Three pieces of a two-row set in slot 2: rows 0 and 1, the third piece only its own option.
    {
        const Json two = Json::array({Relic(1, 129202), Relic(2, 129202)});
        Json three = two;
        three.push_back(Relic(3, 129202));
        Json twoAndPlain = two;
        twoAndPlain.push_back(Relic(3, 129002));
        const auto byTwo = Build(Record(Three(), two));
        const auto byThree = Build(Record(Three(), three));
        // Two plain pieces in the same slot give the same Hp as the two set pieces, so the attack
        // and defence found above this build come from rows 0 and 1.
        const auto plain = Build(Record(Three(), Json::array({Relic(1, 129002), Relic(2, 129002)})));
        EXPECT_GT(Of(byTwo)[2].att, Of(plain)[2].att);
        EXPECT_GT(Of(byTwo)[2].def, Of(plain)[2].def);
        // A third set piece equals two set pieces and a plain one: its Hp option counts, and there
        // is no third row for it to open.
        EXPECT_EQ(Of(byThree), Of(Build(Record(Three(), twoAndPlain))));
        EXPECT_EQ(Of(byThree)[0], Of(Build(Record(Three())))[0]) << "slot 0 untouched";
    }
    // Gold level 500 with soul level 10 is built at soul level 10.
    {
        const auto gold = Build(Record(Json::array({Weapon(kKnightBlade1, 1, 0, 10, 500)})));
        const auto soulOnly = Build(Record(Json::array({Weapon(kKnightBlade1, 1, 0, 10, 0)})));
        const auto none = Build(Record(Json::array({Weapon(kKnightBlade1, 1, 0, 0, 0)})));
        EXPECT_EQ(Of(gold), Of(soulOnly));
        // Guards the equality above, which would also hold if neither the gold nor the soul level
        // had reached the weapon.
        EXPECT_NE(Of(gold), Of(none));
    }
    // Without "player_info": no name and level 1; with it, its name and level.
    {
        Json record = Record(Three());
        EXPECT_EQ(Build(record).pLevel(), 42);
        EXPECT_EQ(Build(record).pName(), "Rival");
        record.erase("player_info");
        EXPECT_EQ(Build(record).pLevel(), 1);
        EXPECT_EQ(Build(record).pName(), "");
        record["player_info"] = 7;  // of another kind: counts as absent
        EXPECT_EQ(Build(record).pLevel(), 1);
        EXPECT_FALSE(Build(record).pKnockoutStageMyRank()->rank);
    }
}

// RepairSoul takes the level and the soul paid by reference and changes both together. A
// difference within a tenth of the table's cost is kept, too much soul is cut to the cost, and too
// little lowers the level.
TEST_F(Snapshot, SoulRepairMakesLevelAndSoulAgreeWithTheTable) {
    // Dereferences the row, so it may be asked only for levels the table holds; 550, the first
    // halving of 1100, is not one of them.
    auto need = [](int32_t l) { return _143_NeedSoulForSoulLevel::GetItem(l)->_need_soul; };
    // A level above the table whose halving has no row: that halving pays for nothing.
    _143_NeedSoulForSoulLevel::Values far{1100, need(500) * 10};
    ASSERT_TRUE(_143_NeedSoulForSoulLevel::Add(far).ok());
    struct Case {
        const char* what;
        int32_t level;
        int64_t consumed;
        int32_t wantLevel;
        int64_t wantConsumed;
    };
    const int64_t n50 = need(50);
    // Integer division, as the edge cases need. With a cost of 1005 the tenth would be 100: a
    // payment of 905 stays, one of 1106 is cut to 1005.
    const int64_t t50 = n50 / 10;
    // Level 300 halves to 150, whose cost lies one below the soul paid, so it becomes level 150
    // and the odd point is dropped. Level 1100 halves to 550, which has no row, and then to 275,
    // which the soul covers. With 5 soul no halving is covered, and both values end at 0.
    for (const Case& c : {
             Case{"within a tenth", 50, n50 - t50, 50, n50 - t50},
             Case{"over by more than a tenth", 50, n50 + t50 + 1, 50, n50},
             Case{"short below level 101", 50, 100, 0, 0},
             Case{"short above 101: the halving it paid for", 300, need(150) + 1, 150, need(150)},
             Case{"short of every halving", 300, 5, 0, 0},
             Case{"a level without a row", 700, 5, 0, 0},
             Case{"level 0 is never repaired", 0, 12345, 0, 12345},
             Case{"a halving without a row goes on", 1100, need(275) + 1, 275, need(275)},
         }) {
        // Working copies, because the repair writes through its arguments while the case itself is
        // const.
        int32_t level = c.level;
        int64_t consumed = c.consumed;
        OtherPlayerInfo::RepairSoul(level, consumed);
        EXPECT_EQ(level, c.wantLevel) << c.what;
        EXPECT_EQ(consumed, c.wantConsumed) << c.what;
    }
    // The repaired entry is what the weapon is built from.
    Json weapon = Weapon(kKnightBlade1, 1, 0, 300);
    // Replaces the full cost that the helper filled in for level 300, which leaves the entry short
    // and in need of repair.
    weapon["consumed_soul"] = need(150) + 1;
    const auto p = Build(Record(Json::array({weapon})));
    EXPECT_EQ(p.pWeapons()[0]->GetLevelSoul(), 150);
    EXPECT_EQ(p.GetTotalSoul(), need(150));
}

TEST_F(Snapshot, SkinsAbilitiesAndTheSixSlots) {
    Json record = Record(Three());
    // "skin_id" names the owned skin and "item_id" its table row. The formation refers to the
    // first, while the built line-up holds rows found by the second, hence 70 below and 137001 in
    // the check.
    record["skins"] = Json::array({{{"skin_id", 70}, {"item_id", 137001}, {"skin_level", 3}},
                                   {{"skin_id", 71}, {"item_id", 137002}, {"skin_level", 1}}});
    // Slot 1 and slot 4 name skin 70; slot 3 names a skin the record does not hold.
    record["skin_formation"] = {{"id", 1},
                                {"slot1_skin_id", 70},
                                {"slot2_skin_id", 0},
                                {"slot3_skin_id", 99},
                                {"slot4_skin_id", 70},
                                {"slot5_skin_id", 0},
                                {"slot6_skin_id", 0}};
    const auto dressed = Build(record);
    ASSERT_EQ(dressed.pEquipedSkins().size(), 6u);
    ASSERT_NE(dressed.pEquipedSkins()[0], nullptr);
    EXPECT_EQ(dressed.pEquipedSkins()[0]->_key, 137001);
    // Formation slot n is index n - 1. Index 3 is empty although slot 4 names skin 70, because
    // slot 1 already wears it.
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(dressed.pEquipedSkins()[i], nullptr) << i;
    const auto undressed = Build(Record(Three()));
    EXPECT_GT(Of(dressed)[0].att, Of(undressed)[0].att) << "the skin's attack option";
    EXPECT_EQ(Of(dressed)[2].att, Of(undressed)[2].att) << "slot 3's unknown skin adds nothing";

    // Abilities: a key the record owns sits on the weapon; an unknown row is skipped.
    record["abilities"] = Json::array(
        {{{"data_key", 139001}, {"level", 2}, {"exp", 5}}, {{"data_key", 1}, {"level", 1}, {"exp", 0}}});
    // The weapon holds just the ability's key; its level, 2, comes from the matching entry in
    // "abilities".
    record["weapons"][0]["ability_data_key_1"] = 139001;
    record["weapons"][0]["ability_data_key_2"] = 1;
    // A missing ability key means no ability, unlike a missing "weapon_key", which refuses the
    // record.
    record["weapons"][1].erase("ability_data_key_1");
    const auto skilled = Build(record);
    ASSERT_NE(skilled.pWeapons()[0]->GetAbility(0), nullptr);
    EXPECT_EQ(skilled.pWeapons()[0]->GetAbility(0)->GetLevel(), 2);
    EXPECT_EQ(skilled.pWeapons()[0]->GetAbility(1), nullptr);
    EXPECT_EQ(skilled.pWeapons()[1]->GetAbility(0), nullptr);

    // More than six weapons: the six lowest equip indexes stay.
    Json many = Json::array();
    // Index 7 stands first on purpose. Cutting to six before sorting would keep it and end the
    // line-up with id 107; sorting first leaves indexes 0 to 5 and ends with 105.
    for (int32_t equip : {7, 0, 1, 2, 3, 4, 5, 6}) many.push_back(Weapon(kKnightBlade1, 100 + equip, equip));
    const auto six = Build(Record(many));
    ASSERT_EQ(six.pWeapons().size(), 6u);
    EXPECT_EQ(six.pWeapons().back()->GetServerID(), 105);
}

TEST_F(Snapshot, AMalformedRecordIsRefusedWhole) {
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    for (const Case& c : {
             Case{"no weapons", [](Json& r) { r.erase("weapons"); }},
             Case{"no collection", [](Json& r) { r.erase("collection_reward"); }},
             Case{"relics not an array", [](Json& r) { r["relics"] = "x"; }},
             Case{"skins not an array", [](Json& r) { r["skins"] = Json::object(); }},
             Case{"an ability entry not an object", [](Json& r) { r["abilities"] = Json::array({3}); }},
             Case{"a weapon without its key", [](Json& r) { r["weapons"][0].erase("weapon_key"); }},
             Case{"a level of the wrong kind", [](Json& r) { r["player_info"]["player_level"] = "x"; }},
         }) {
        // A fresh record for each case, since the spoiling function edits it in place and a second
        // defect would hide which one was refused.
        Json record = Record(Three());
        c.spoil(record);
        EXPECT_THROW(Build(record), WebClient::ReplyError) << c.what;
    }
    // The enemy needs its standing too.
    Json record = Record(Three());
    // The same record builds as a plain line-up, so the refusal here is down to the absent
    // "pvp_info" alone.
    EXPECT_THROW(PVPEnemyInfo(ReplyReader::Of(record, "enemy")), WebClient::ReplyError);
    record["pvp_info"] = {{"rating", 1200}, {"win", 3}, {"lose", 2}, {"rank", 9}};
    const PVPEnemyInfo enemy(ReplyReader::Of(record, "enemy"));
    EXPECT_EQ(enemy.pRating(), 1200);
    EXPECT_EQ(enemy.pRank(), 9);
    EXPECT_EQ(enemy.pCampType(), ECampType::PVPEnemy);
    const InfinityPartnerInfo partner(ReplyReader::Of(record, "partner"));
    // No start index is passed: a partner's weapons are numbered from 6 by the type itself.
    EXPECT_EQ(partner.pWeapons()[0]->pEquipIndex(), 6);
    EXPECT_EQ(OtherPlayerInfo().GetTeamAttPower(), 0);
}

}  // namespace

namespace {

// Older tables without the default weapon's row: an error line and an empty line-up.
TEST_F(Snapshot, WithoutTheDefaultRowAnEmptyRecordHasNoLineUp) {
    // A table of other rows only: a key it lacks is never loaded again.
    const _103_ego_weapon::Values knight = *_103_ego_weapon::GetItem(kKnightBlade1);
    // The knight's row was copied by value beforehand, so it outlives the clearing and can be put
    // back as the table's one row.
    _103_ego_weapon::Clear();
    ASSERT_TRUE(_103_ego_weapon::Add(knight).ok());
    // The capture has to exist before the build, because the error line is written while the
    // line-up is being constructed.
    engine::log::Capture log;
    const auto p = Build(Record(Json::array()));
    EXPECT_TRUE(p.pWeapons().empty());
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "103007"));
    EXPECT_EQ(p.GetTeamAttPower(), 0);
}

}  // namespace
