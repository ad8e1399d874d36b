/*
 * Feeds scripted weapon replies through the web client and checks what the game's weapon data
 * holds afterwards: filled slots, the sorted board, positions, colours and buffs. Reply and Ego
 * build the JSON, Download sends it and waits for the callback, and the tests then read the shared
 * GameData instance. Because that state is global, NewRun resets it to imitate a restart.
 * Positions and hero colours also pass through a save file, which must be loaded before the
 * download so that the arriving weapons can take their stored values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "battle/Status.h"
#include "engine/base/World.h"
#include "engine/data/Bson.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/SavedBoard.h"
#include "net/WebClientTestFixture.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/_101_global_value.h"
#include "tables/_111_passive_skill.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"
#include "weapons/model/WeaponManager.h"

namespace {

using engine::net::ScriptedReply;
namespace bson = engine::bson;

GameData& Game() {
    return GameData::Instance();
}
WeaponData& Weapons() {
    return GameData::Instance().pWeaponData();
}

// "/get_weapon" as the server sends it: counts by normal index, ego records, slot table.
std::string Reply(const std::string& counts, const std::string& egos, const std::string& equip = "") {
    // Every key is written out, with 0 for those the caller leaves out, so a test names only the
    // counts it cares about.
    std::string normal;
    const char* keys[] = {"weapon_0", "weapon_1", "weapon_2", "weapon_3", "weapon_4",       "weapon_5",
                          "weapon_6", "weapon_7", "weapon_8", "weapon_9", "weapon_9_shine", "weapon_9_god"};
    for (const char* k : keys) {
        // The closing quote and colon belong to the search text, so looking for weapon_9 cannot
        // stop at weapon_9_shine or weapon_9_god.
        const std::string key = std::string("\"") + k + "\":";
        const size_t at = counts.find(key);
        // Copies the text between the colon and the next comma or brace. With
        // "weapon_3":2,"weapon_9_god":1 the first key starts at 0 and is 11 long, the comma is at
        // 12, and one character, 2, is taken. The last value has no terminator: the search gives
        // npos, the length becomes huge, and substr cuts it at the end of the string, giving 1.
        normal += (normal.empty() ? "" : ",") + key +
                  (at == std::string::npos
                       ? "0"
                       : counts.substr(at + key.size(),
                                       counts.find_first_of(",}", at + key.size()) - at - key.size()));
    }
    std::string slots;
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        const std::string mine = "\"is_equip_" + n + "\"";
        // A slot counts as given once its is_equip entry is present, so a caller must supply the
        // equip code along with it; no default is added for that slot.
        if (equip.find(mine) != std::string::npos) continue;
        slots += (slots.empty() ? "" : ",") + mine + ":false,\"equip_" + n + "\":0";
    }
    // The comma is added only when defaults follow, which keeps the JSON valid even if the caller
    // describes all six slots.
    if (!equip.empty()) slots = equip + (slots.empty() ? "" : "," + slots);
    return R"({"normal_weapons":{)" + normal + R"(},"ego_weapons":{"array":[)" + egos +
           R"(]},"weapon_equip":{)" + slots + "}}";
}

// Builds one ego record; an equipIndex of -1 means the board. The consumed soul of 30000000000
// does not fit in 32 bits, so a narrower field anywhere on the way would show in the tests.
std::string Ego(int key, int64_t id, int equipIndex, int gold = 0, int soul = 0, int ability1 = 0) {
    return R"({"weapon_key":)" + std::to_string(key) + R"(,"id":)" + std::to_string(id) +
           R"(,"reinforce":0,"gold_level":)" + std::to_string(gold) + R"(,"soul_level":)" +
           std::to_string(soul) + R"(,"consumed_soul":30000000000,"skill_level":1,"equip_index":)" +
           std::to_string(equipIndex) + R"(,"is_locked":true,"ability_data_key_1":)" +
           std::to_string(ability1) + R"(,"ability_data_key_2":0})";
}

class WeaponModelDownload : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        // A fatal failure inside a called function only leaves that function, so this wrapper is
        // needed to stop SetUp when the tables do not load.
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        // A fixed area of 600 by 400 around the origin, set before any weapon is placed, gives the
        // position checks known borders.
        GlobalDefines::_mergeArea = engine::Rect::MinMax(-300, -200, 300, 200);
        NewRun();
    }
    // The state of a fresh start: the account initialised, the slots the player download opened.
    void NewRun() {
        // The game data is reset first, and the locks are opened last so that the reset cannot
        // undo them. Only slots 0 to 3 are opened; tests about slot 5 set its lock themselves.
        Game().Init(true);
        WeaponManager::Initialize();
        for (size_t i = 0; i < 4; ++i) Weapons().pIsEquipLocks()[i] = false;
    }
    // Returns the value given to the callback, or an empty optional if it has not run within ten
    // frames. An empty result equals neither true nor false, so a client that never answers fails
    // both kinds of expectation.
    std::optional<bool> Download(const std::string& body) {
        http->Script(ScriptedReply::Ok(body));
        std::optional<bool> ok;
        client->GetWeapons([&](bool b) { ok = b; });
        for (int i = 0; i < 10 && !ok; ++i) Frames(1);
        return ok;
    }
    // The borders count as inside, because a clamped point lies exactly on them.
    static bool Inside(engine::Vec2 p) {
        const auto& a = GlobalDefines::_mergeArea;
        return p.x >= a.xMin() && p.x <= a.xMax() && p.y >= a.yMin() && p.y <= a.yMax();
    }
    // Two normal weapons of index 3, one weapon_9_god, one ego in slot 0 and one ego on the board:
    // four weapons on the board and one equipped.
    static std::string SeededAccount() {
        return Reply(R"("weapon_3":2,"weapon_9_god":1)",
                     Ego(103101, 11, 0, 30, 30) + "," + Ego(103150, 12, -1));
    }
};

TEST_F(WeaponModelDownload, ASeededAccountFillsItsSlotAndTheSortedBoardAndItsStatsRefresh) {
    ASSERT_EQ(Download(SeededAccount()), true);
    auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(Weapons().GetEquip(0)->pWeapon());
    ASSERT_TRUE(ego);
    EXPECT_EQ(ego->GetServerID(), 11);
    EXPECT_EQ(ego->pEquipIndex(), 0);
    EXPECT_EQ(ego->GetConsumedSoul(), 30000000000);
    EXPECT_TRUE(ego->pIsLocked());
    // An equipped weapon takes the colour held for its slot.
    EXPECT_EQ(ego->pHeroColor(), Weapons().pEquipHeroColor()[0]);
    const auto& board = Weapons().pWeapons();
    ASSERT_EQ(board.size(), 4u);
    EXPECT_EQ(board[0]->GetKey(), 103150) << "sorted: the super-ego weapon first";
    // A normal weapon's key is 102001 plus its index in the reply, so weapon_3 gives 102004 and
    // weapon_9_god, at index 11, gives 102012.
    EXPECT_EQ(board[1]->GetKey(), 102004);
    EXPECT_EQ(board[3]->GetKey(), 102012);
    for (const auto& w : board) EXPECT_TRUE(Inside(w->pPos())) << w->GetKey();
    // These two share a key, and without stored points they must still not land on the same spot.
    EXPECT_NE(board[1]->pPos(), board[2]->pPos());

    WeaponManager::RefreshAll(true);
    EXPECT_EQ(ego->pBuffs().pBuffs().size(), 4u) << "passives 0 and 1 from gold and from soul";
    // The second refresh must bring the count down from 4 to 2, so the buff list has to be rebuilt
    // on each call and not added to.
    WeaponManager::RefreshAll(false);
    EXPECT_EQ(ego->pBuffs().pBuffs().size(), 2u);
    const Status& s = Weapons().GetEquip(0)->pStatus();
    const auto factor = [](int32_t key) {
        return static_cast<double>(_101_global_value::GetItem(key)->_value2);
    };
    // The three products are summed as doubles and cut to an integer once. Cutting each product
    // separately could give a smaller total.
    const auto expected = static_cast<int64_t>(static_cast<double>(s.pAtt_Cal()) * factor(101030) +
                                               static_cast<double>(s.pDef_Cal()) * factor(101031) +
                                               static_cast<double>(s.pHpMax_Cal()) * factor(101032));
    // Guards the next check, which would also pass if both sides were 0.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(WeaponManager::GetTeamAttPower(), expected);
}

TEST_F(WeaponModelDownload, TheWeaponFileKeepsPositionsAndHeroColoursForTheNextRun) {
    ASSERT_EQ(Download(SeededAccount()), true);
    auto& board = Weapons().pWeapons();
    // The x values 0, 10, 20 and 30 are all different, since the comparison below sorts by x, and
    // all points lie inside the merge area, so loading does not clamp them.
    for (size_t i = 0; i < board.size(); ++i) board[i]->pPos({10.0f * i, -5.0f * i});
    Weapons().GetEquip(0)->pWeapon()->pHeroColor(4);
    Weapons().SaveWeapons();

    std::ifstream in(Weapons().pSaveFilePath(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto doc = bson::Read(bytes);
    ASSERT_TRUE(doc) << doc.error();
    const auto* pos = doc->Find("pos");
    ASSERT_TRUE(pos && pos->If<bson::Document>());
    // Points are grouped under the weapon key written as text, so the two weapons of key 102004
    // share one array.
    const auto* fours = pos->If<bson::Document>()->Find("102004");
    ASSERT_TRUE(fours && fours->If<bson::Array>());
    EXPECT_EQ(fours->If<bson::Array>()->size(), 2u) << "one point per weapon of the key, in board order";
    const auto* colors = doc->Find("hero_colors");
    ASSERT_TRUE(colors && colors->If<bson::Array>());
    ASSERT_EQ(colors->If<bson::Array>()->size(), 6u);
    EXPECT_EQ((*colors->If<bson::Array>())[0], bson::Value(int32_t{4}));
    EXPECT_EQ((*colors->If<bson::Array>())[1], bson::Value(int32_t{0})) << "an empty slot";

    // Copied out before NewRun, because board refers to the live data that the reset clears.
    std::vector<std::pair<int32_t, engine::Vec2>> before;
    for (const auto& w : board) before.emplace_back(w->GetKey(), w->pPos());
    NewRun();
    // Loading comes before the download: the stored points and colours must be waiting when the
    // weapons are created.
    Weapons().LoadWeapons();
    ASSERT_EQ(Download(SeededAccount()), true);
    std::vector<std::pair<int32_t, engine::Vec2>> after;
    for (const auto& w : Weapons().pWeapons()) after.emplace_back(w->GetKey(), w->pPos());
    // Sorting both lists by x compares pairs of key and point, whatever order the board has after
    // the reload.
    std::sort(before.begin(), before.end(), [](auto& a, auto& b) { return a.second.x < b.second.x; });
    std::sort(after.begin(), after.end(), [](auto& a, auto& b) { return a.second.x < b.second.x; });
    EXPECT_EQ(after, before);
    EXPECT_EQ(Weapons().GetEquip(0)->pWeapon()->pHeroColor(), 4);
}

TEST_F(WeaponModelDownload, StoredPointsAreClampedIntoTheAreaAndSpareWeaponsGetRandomOnes) {
    // Two stored points for three weapons: the first lies outside the area, the second inside, and
    // the third weapon has none.
    bson::Document doc = testing_support::SavedBoardAt("102004", {{-500.0, 99999.0}, {10.0, 20.0}});
    bson::Array colors;
    for (int32_t c : {5, 9}) colors.emplace_back(c);  // short, and 9 is no colour
    doc.Set("hero_colors", std::move(colors));
    auto bytes = bson::Write(doc);
    ASSERT_TRUE(bytes);
    // A copy taken before loading, needed to tell the slots the file changed from those it left
    // alone. Slot 1 has the unusable 9, and slots 2 to 5 have no entry.
    const std::vector<int32_t> drawn = Weapons().pEquipHeroColor();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadWeapons reads it.
    std::ofstream(Weapons().pSaveFilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    Weapons().LoadWeapons();
    EXPECT_EQ(Weapons().pEquipHeroColor()[0], 5);
    for (size_t i = 1; i < 6; ++i)
        EXPECT_EQ(Weapons().pEquipHeroColor()[i], drawn[i]) << "gaps keep the drawn colour";

    ASSERT_EQ(Download(Reply(R"("weapon_3":3)", "")), true);
    const auto& board = Weapons().pWeapons();
    ASSERT_EQ(board.size(), 3u);
    // Points are handed out in stored order, and each axis is clamped by itself: -500 becomes -300
    // and 99999 becomes 200.
    EXPECT_EQ(board[0]->pPos(), (engine::Vec2{-300, 200}));
    EXPECT_EQ(board[1]->pPos(), (engine::Vec2{10, 20}));
    EXPECT_TRUE(Inside(board[2]->pPos()));
}

TEST_F(WeaponModelDownload, ABrokenWeaponFileIsIgnoredWhole) {
    const std::vector<int32_t> drawn = Weapons().pEquipHeroColor();
    bson::Document doc;
    doc.Set("pos", bson::Document{});
    // The file is valid BSON, but holds text where a list of points belongs. The colours beside it
    // are well formed, so taking them would reveal a file that was only partly rejected.
    doc["pos"].If<bson::Document>()->Set("102004", "not points");
    bson::Array colors;
    for (int32_t c : {1, 1, 1, 1, 1, 1}) colors.emplace_back(c);
    doc.Set("hero_colors", std::move(colors));
    auto bytes = bson::Write(doc);
    ASSERT_TRUE(bytes);
    std::ofstream(Weapons().pSaveFilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    Weapons().LoadWeapons();
    EXPECT_FALSE(Weapons().pWeaponPositions().has_value());
    EXPECT_EQ(Weapons().pEquipHeroColor(), drawn) << "nothing of a bad file is taken";

    // This time the bytes themselves cannot be parsed, which covers the failure before any field
    // is looked at.
    std::ofstream(Weapons().pSaveFilePath(), std::ios::binary) << "not bson at all";
    Weapons().LoadWeapons();
    EXPECT_FALSE(Weapons().pWeaponPositions().has_value());
    EXPECT_TRUE(Log().Contains("WeaponData::LoadWeapons"));
}

TEST_F(WeaponModelDownload, AReplyThatDoesNotCheckOutIsRefusedWholeAndTheRetryDuplicatesNothing) {
    Weapons().pIsEquipLocks()[5] = true;
    struct Case {
        const char* name;
        std::string body;
    };
    // Several bodies pair the bad part with good data, such as two weapon_0 beside an equip_index
    // past the last slot, 5, so a partial import would leave weapons behind. The count 2000000000
    // still fits in a 32-bit integer, so it has to be refused for its size and not by the number
    // parser.
    const Case cases[] = {
        {"not JSON", "<html>busy</html>"},
        {"a status", R"({"status":-7})"},
        {"equip_index 7", Reply(R"("weapon_0":2)", Ego(103101, 1, 7))},
        {"an id twice", Reply("", Ego(103101, 1, -1) + "," + Ego(103102, 1, -1))},
        {"a negative count", Reply(R"("weapon_2":-1)", "")},
        {"more weapons than any board", Reply(R"("weapon_2":2000000000)", "")},
        {"no slot table",
         R"({"normal_weapons":{"weapon_0":1,"weapon_1":0,"weapon_2":0,"weapon_3":0,"weapon_4":0,"weapon_5":0,)"
         R"("weapon_6":0,"weapon_7":0,"weapon_8":0,"weapon_9":0,"weapon_9_shine":0,"weapon_9_god":0},)"
         R"("ego_weapons":{"array":[]}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Download(c.body), false);
        // There is no reset between cases, so anything one refused reply left behind would also
        // show up in the next.
        EXPECT_TRUE(Weapons().pWeapons().empty());
        for (const auto& slot : Weapons().pEquips()) EXPECT_FALSE(slot.pWeapon());
        EXPECT_TRUE(boxes.empty()) << "the title shows its own message and asks again";
    }
    // After all the refusals a good reply must give the same four board weapons as on a fresh
    // start.
    ASSERT_EQ(Download(SeededAccount()), true);
    EXPECT_EQ(Weapons().pWeapons().size(), 4u);
    EXPECT_TRUE(Weapons().GetEquip(0)->pWeapon());
}

TEST_F(WeaponModelDownload, ASlotClaimedTwiceOrLockedKeepsItsFirstClaimAndTheRestIsSkipped) {
    Weapons().pIsEquipLocks()[5] = true;
    struct Case {
        const char* name;
        std::string body;
        std::vector<int32_t> slotKeys;  // slots 0, 1 and 5; 0 for empty
        size_t board;
        const char* logged;
    };
    // Unlike malformed replies, these conflicts are accepted and logged as errors. Ego weapons are
    // placed before the slot table is applied, so the ego wins slot 1. An ego that is turned away
    // goes to the board, while a normal weapon is skipped and leaves the board count unchanged.
    const Case cases[] = {
        {"two egos in slot 0",
         Reply("", Ego(103101, 1, 0) + "," + Ego(103102, 2, 0)),
         {103101, 0, 0},
         1,
         "slot 0 already holds a weapon; ego weapon 2 goes on the board"},
        {"an ego and a normal weapon in slot 1",
         Reply("", Ego(103101, 1, 1), R"("is_equip_1":true,"equip_1":-20)"),
         {0, 103101, 0},
         0,
         "slot 1 already holds a weapon; its normal weapon skipped"},
        {"an ego in the locked slot",
         Reply("", Ego(103101, 1, 5)),
         {0, 0, 0},
         1,
         "slot 5 is locked; ego weapon 1 goes on the board"},
        {"a normal weapon in the locked slot",
         Reply("", "", R"("is_equip_5":true,"equip_5":-20)"),
         {0, 0, 0},
         0,
         "slot 5 is locked; its normal weapon skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewRun();
        // Set after the reset, so slot 5 is locked whatever state Init leaves it in.
        Weapons().pIsEquipLocks()[5] = true;
        // Cleared for each case, so a message from an earlier one cannot satisfy the log check.
        Log().Clear();
        ASSERT_EQ(Download(c.body), true);
        const int32_t slots[] = {0, 1, 5};
        for (size_t i = 0; i < 3; ++i) {
            const auto& w = Weapons().GetEquip(slots[i])->pWeapon();
            EXPECT_EQ(w ? w->GetKey() : 0, c.slotKeys[i]) << "slot " << slots[i];
        }
        EXPECT_EQ(Weapons().pWeapons().size(), c.board);
        // An ego turned away arrived with index 0 or 5, and this must be rewritten to -1 once it
        // is on the board.
        for (const auto& w : Weapons().pWeapons()) EXPECT_EQ(w->pEquipIndex(), -1);
        EXPECT_TRUE(Weapons().pIsEquipLocks()[5]) << "no lock is lifted";
        EXPECT_TRUE(Log().Contains(engine::log::Level::Error, c.logged));
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(WeaponModelDownload, SlotTablesAbilitiesAndUnknownKeys) {
    // The player's abilities must be in place before the download, because each ego record refers
    // to them by key. Only 139001 exists, at level 2; 139999 in the reply has no match.
    Game().pWeaponAbilityData().Init(WeaponAbilityData::Record{{139001, 2, 0}});
    ASSERT_EQ(
        Download(Reply(
            "", Ego(103101, 1, 0, 0, 0, 139001) + "," + Ego(103102, 2, -1, 0, 0, 139999) + "," + Ego(1, 3, 1),
            R"("is_equip_1":true,"equip_1":-17,"is_equip_2":true,"equip_2":3,)"
            R"("is_equip_3":true,"equip_3":2147483647,"is_equip_4":false,"equip_4":-20)")),
        true);
    auto slotEgo = std::dynamic_pointer_cast<WeaponInfo_Ego>(Weapons().GetEquip(0)->pWeapon());
    ASSERT_TRUE(slotEgo);
    ASSERT_TRUE(slotEgo->GetAbility(0));
    EXPECT_EQ(slotEgo->GetAbility(0)->_level, 2);
    auto board = std::dynamic_pointer_cast<WeaponInfo_Ego>(Weapons().pWeapons().at(0));
    ASSERT_TRUE(board);
    EXPECT_EQ(board->GetAbility(0), nullptr) << "an ability the player lacks leaves the slot empty";
    // The dropped record also asked for slot 1. Since it is gone before the slot table is applied,
    // the normal weapon with code -17 can take that slot.
    EXPECT_EQ(Weapons().pWeapons().size(), 1u) << "the record of an unknown key is dropped";
    ASSERT_TRUE(Weapons().GetEquip(1)->pWeapon()) << "-17 is normal index 3";
    EXPECT_EQ(Weapons().GetEquip(1)->pWeapon()->GetKey(), 102004);
    EXPECT_EQ(Weapons().GetEquip(1)->pWeapon()->pEquipIndex(), 1);
    EXPECT_FALSE(Weapons().GetEquip(2)->pWeapon()) << "a code off the ladder leaves the slot empty";
    // At 2147483647 a 32-bit addition of any positive offset would overflow, so this value tests
    // the range check at its extreme.
    EXPECT_FALSE(Weapons().GetEquip(3)->pWeapon()) << "the largest code is off the ladder too";
    EXPECT_FALSE(Weapons().GetEquip(4)->pWeapon()) << "a slot marked empty ignores its code";
}

TEST_F(WeaponModelDownload, ANewAccountCanMakeWeaponsAtOnce) {
    // Both values are emptied first, so finding them full afterwards can only be the download's
    // doing.
    Weapons().SetNormalCreateCur(0);
    Weapons().SetNormalTimeCur(0);
    ASSERT_EQ(Download(Reply("", "")), true);
    EXPECT_EQ(Weapons().GetNormalCreateCur(), Weapons().GetNormalCreateMax());
    EXPECT_DOUBLE_EQ(Weapons().GetNormalTimeCur(), Weapons().GetNormalTimeMax());
    Weapons().SetNormalCreateCur(0);
    NewRun();
    // Emptied again after the reset, so that a refill made by NewRun cannot be mistaken for one
    // made by the download.
    Weapons().SetNormalCreateCur(0);
    ASSERT_EQ(Download(Reply(R"("weapon_0":1)", "")), true);
    EXPECT_EQ(Weapons().GetNormalCreateCur(), 0) << "a player with weapons keeps the maker as it was";
}

}  // namespace
