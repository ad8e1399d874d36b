/*
 * Checks how normal and ego weapons come into being, by generation, by local merge and by merges
 * the server decides, and what those paths leave on the board, in the quartz balance and in the
 * change codes kept for sync. The fixtures bring the shared game state to known limits, then a
 * test calls the manager and reads the effects back through small helpers. Local paths return
 * their result at once. Server paths need the reply scripted before the call and frames run after
 * it, until the callback fills an optional. Forced draws and chances of 0 or 1 take the luck out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "engine/base/Random.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/WeaponClient.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "quests/MissionData.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_140_hard_mission.h"

namespace {

using Table_Enums::EQuestType;
using namespace weapon_test;
using engine::net::ScriptedReply;

// An empty list can mean two things here: no sync info exists yet, or one exists without codes.
// Tests that expect no report accept either.
std::vector<int32_t> Codes() {
    SyncInfo* info = Game().pSyncData().GetLastSyncInfo();
    return info ? info->_norWeaponChanges : std::vector<int32_t>{};
}

// Finds the progress through the first table row of the type. The answer -1 covers both a type
// without a row and a row the player has no item for, so a negative value means there is no
// mission to count on.
int32_t HardMission(EQuestType type) {
    for (const auto* row : _140_hard_mission::_list())
        if (row->_type == type) {
            const auto& items = Game().pMissionData().pDicHardItem();
            const auto it = items.find(row->_key);
            return it == items.end() ? -1 : it->second->_progress;
        }
    return -1;
}

// A key without a row gives -1, so a missing price shows up as a failed comparison and not as a
// null access.
int64_t GlobalValue(int32_t key) {
    const auto* row = _101_global_value::GetItem(key);
    return row ? row->_value1 : -1;
}

// Compares pointers, not keys: two weapons of the same index are still told apart, which is what
// the tests on surviving materials need.
size_t OnBoard(const std::shared_ptr<WeaponInfo>& w) {
    return static_cast<size_t>(std::count(Weapons().pWeapons().begin(), Weapons().pWeapons().end(), w));
}

// The board maximum of 40 lies well above the stock of 20, so a test that spends the whole stock
// never meets the board limit. The overcount is static and would carry over from an earlier test,
// so it starts at 0 here.
class WeaponMakeGenerate : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        Weapons().SetHaveMax(40);
        Weapons().SetNormalCreateMax(20);
        Weapons().SetNormalCreateCur(20);
        engine::random::Seed(20);
        WeaponManager::pRequestOvercount() = 0;
    }
};

TEST_F(WeaponMakeGenerate, AFreshStockOfTwentyMakesTwentyBasicWeaponsAndReportsEach) {
    // With the chances all at 0 no upgrade roll can succeed, which pins the results to index 0
    // whatever the seed draws.
    Weapons().pNormalChances().assign(7, 0.0f);
    for (int n = 0; n < 20; ++n) {
        auto w = WeaponManager::GenerateNormal();
        ASSERT_NE(w, nullptr) << n;
        EXPECT_EQ(w->GetIndex(), 0);
        EXPECT_TRUE(GlobalDefines::_mergeArea.Contains(w->pPos()));
    }
    EXPECT_EQ(Weapons().pWeapons().size(), 20u);
    EXPECT_EQ(Weapons().GetNormalCreateCur(), 0);
    // A weapon made at index 0 reports code 0, so twenty makes leave twenty zeros, one per weapon
    // and not one per batch.
    EXPECT_EQ(Codes(), std::vector<int32_t>(20, 0));

    EXPECT_EQ(WeaponManager::GenerateNormal(), nullptr) << "the stock is spent";
    EXPECT_EQ(Codes().size(), 20u) << "a make that made nothing reports nothing";
    EXPECT_EQ(WeaponManager::pRequestOvercount(), 0);
}

TEST_F(WeaponMakeGenerate, TheHighestSuccessfulRollSetsTheLevelAndItsCode) {
    Weapons().pNormalChances() = {0.0f, 0.5f, 0.5f, 0.5f, 0.5f};
    // Rolls run from the highest level down and stop at the first success. Two forced draws are
    // therefore enough: 999999 misses the 0.5 chance of level 4, 0 hits that of level 3, and
    // levels 2 and 1 are not rolled.
    engine::random::ForceInts({999999, 0});  // level 4 fails, level 3 succeeds
    auto w = WeaponManager::GenerateNormal();
    ASSERT_NE(w, nullptr);
    // Keys start at 102001 for index 0, so level 3 is 102004. The reported code is the level
    // itself.
    EXPECT_EQ(w->GetKey(), 102004);
    EXPECT_EQ(Codes(), std::vector<int32_t>{3});
    EXPECT_EQ(Weapons().GetNormalCreateCur(), 19);
}

TEST_F(WeaponMakeGenerate, AFullBoardRefusesEvenWithoutStockAndKeepsEverything) {
    Weapons().SetHaveMax(2);
    Normal(0);
    Normal(0);
    // The third round has no stock either. It still raises the overcount, while an empty stock on
    // a board with room left it at 0 in the first test, and that difference proves the order of
    // the two checks.
    for (int32_t stock : {20, 20, 0}) {
        Weapons().SetNormalCreateCur(stock);
        EXPECT_EQ(WeaponManager::GenerateNormal(), nullptr);
        EXPECT_EQ(Weapons().GetNormalCreateCur(), stock);
    }
    EXPECT_EQ(WeaponManager::pRequestOvercount(), 3) << "the board is tested before the stock";
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Weapons().pWeapons().size(), 2u);
}

// A server id of -1 still yields a usable weapon on the board but leaves the collection alone. A
// row whose category is None counts as no weapon at all, just like a key without a row, and
// neither may touch the board or the collection.
TEST_F(WeaponMakeGenerate, EgoWeaponsJoinTheCollectionOnlyWithAServerIdAndGhostRowsMakeNothing) {
    auto known = WeaponManager::CreateEgo(kKnightBlade1, 5);
    ASSERT_NE(known, nullptr);
    EXPECT_TRUE(Weapons().pDicCollection().contains(kKnightBlade1));
    auto unsent = WeaponManager::CreateEgo(kWizardStaff1, -1);
    ASSERT_NE(unsent, nullptr);
    EXPECT_FALSE(Weapons().pDicCollection().contains(kWizardStaff1));
    EXPECT_EQ(Weapons().pWeapons().size(), 2u);

    // The ghost copies a real row and changes only key and category, so the None category is the
    // one thing that can make the creation fail.
    _103_ego_weapon::Values ghost = *_103_ego_weapon::GetItem(kTankShield1);
    ghost._key = 103999;
    ghost._categori = Table_Enums::EWeaponType::None;
    ASSERT_TRUE(_103_ego_weapon::Add(ghost));
    EXPECT_EQ(WeaponManager::CreateEgo(103999, 9), nullptr);
    EXPECT_EQ(WeaponManager::CreateEgo(1, 9), nullptr) << "no row";
    EXPECT_EQ(Weapons().pWeapons().size(), 2u);
    EXPECT_FALSE(Weapons().pDicCollection().contains(103999));
}

class WeaponMakeMerge : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        // A hard mission the merges advance, whatever the bundled content holds.
        _140_hard_mission::Values row{};
        // The row is filled before the check but added only when no usable Compose mission was
        // found, so an existing one is not doubled. Its condition of 100 leaves plenty of room for
        // the eight merges below.
        row._key = 140999;
        row._type = EQuestType::Compose;
        row._condition = 100;
        if (HardMission(EQuestType::Compose) < 0) {
            ASSERT_TRUE(_140_hard_mission::Add(row).ok());
        }
    }
};

// Walks indices 0 to 7, the rungs merged without the server. Board and sync data are emptied each
// round so that the lists compared hold this merge alone, while quartz and mission progress run on
// and are compared by difference.
TEST_F(WeaponMakeMerge, EachLocalRungMakesTheNextWeaponPaysQuartzAndReports) {
    Weapons().pDoubleMergeChances().assign(8, 0.0f);
    Game().SetStageBest(50);  // hard missions count from this best stage
    for (int32_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        Weapons().pWeapons().clear();
        Game().pSyncData().Init(&Game());
        auto a = Normal(i);
        auto b = Normal(i);
        // Only the first material is moved, because the result has to appear at that one's place.
        a->pPos({12, -7});
        const int64_t quartz = Game().GetQuartz();
        const int32_t compose = HardMission(EQuestType::Compose);
        auto [w, isDouble] = WeaponManager::MergeNormal(a, b);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(isDouble);
        EXPECT_EQ(w->GetIndex(), i + 1);
        EXPECT_EQ(w->pPos(), (engine::Vec2{12, -7}));
        EXPECT_EQ(Weapons().pWeapons(), (std::vector<std::shared_ptr<WeaponInfo>>{w}));
        // A merge reports two codes: 10 plus the index of the materials, then 20 plus the index of
        // the result. Two weapons of index 0 give 10 and 21, two of index 7 give 17 and 28.
        EXPECT_EQ(Codes(), (std::vector<int32_t>{10 + i, 21 + i}));
        EXPECT_EQ(Game().GetQuartz() - quartz, GlobalValue(101046 + i));
        EXPECT_EQ(HardMission(EQuestType::Compose), compose + 1);
    }
}

// Two weapons of index 7 become index 9, key 102010. The codes follow the same rule as a plain
// merge, 10 + 7 and 20 + 9, so the skipped index 8 has no code. Quartz is different: the rows for
// index 7 and for index 8 are both paid.
TEST_F(WeaponMakeMerge, ADoubleMergeSkipsARungAndPaysBothSteps) {
    Weapons().pDoubleMergeChances().assign(8, 1.0f);
    auto [w, isDouble] = WeaponManager::MergeNormal(Normal(7), Normal(7));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(isDouble);
    EXPECT_EQ(w->GetKey(), 102010);
    EXPECT_EQ(Codes(), (std::vector<int32_t>{17, 29}));
    EXPECT_EQ(Game().GetQuartz(), GlobalValue(101053) + GlobalValue(101054));
}

TEST_F(WeaponMakeMerge, PairsTheBoardCannotMergeLocallyAreRefusedUntouched) {
    Weapons().pDoubleMergeChances().assign(8, 0.0f);
    auto n8a = Normal(8), n8b = Normal(8), one = Normal(2), other = Normal(3);
    // Has the same index as its partner, so its absence from the board is the only reason left to
    // refuse the pair.
    auto offBoard = std::make_shared<WeaponInfo_Normal>(2);
    struct Case {
        const char* name;
        std::shared_ptr<WeaponInfo> a, b;
    };
    const Case cases[] = {
        {"index 8 is the server's", n8a, n8b},       {"a weapon with itself", one, one},
        {"a material off the board", one, offBoard}, {"different keys", one, other},
        {"a missing material", one, nullptr},
    };
    for (const Case& c : cases) {
        auto [w, isDouble] = WeaponManager::MergeNormal(c.a, c.b);
        EXPECT_EQ(w, nullptr) << c.name;
    }
    // Four, since the weapon made off the board must not have been added by the attempt either.
    EXPECT_EQ(Weapons().pWeapons().size(), 4u);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Game().GetQuartz(), 0);
}

// The three guild values differ, so the points credited tell which kind of merge was recognised.
// They are static and outlive the test, hence the reset in the teardown.
class WeaponMakeServerMerge : public testing_support::WeaponClientTest {
protected:
    void SetUp() override {
        WeaponClientTest::SetUp();
        GuildManager::Guild_CrystalSwordExp = 3;
        GuildManager::Guild_LuckyCrystalSwordExp = 5;
        GuildManager::Guild_GodCrystalSwordExp = 8;
        // Merge points go to a loaded guild, within the day's limit.
        GuildManager::Guild_OnedayLimitExp = 100;
        Game().pGuildData()._playerGuildId = 4;
        Game().pGuildData().Set_PlayerGuildOnlyID();
    }
    void TearDown() override {
        GuildManager::Guild_CrystalSwordExp = GuildManager::Guild_LuckyCrystalSwordExp =
            GuildManager::Guild_GodCrystalSwordExp = GuildManager::Guild_OnedayLimitExp = 0;
        WebClientTest::TearDown();
    }
    // Hides the helper of the same name in the weapon namespace: this fixture has another base and
    // puts its weapons on the board itself.
    static std::shared_ptr<WeaponInfo_Normal> Normal(int32_t index) {
        auto w = std::make_shared<WeaponInfo_Normal>(index);
        Weapons().pWeapons().push_back(w);
        return w;
    }
    // Runs at most 20 frames and stops as soon as the callback has stored something. If it never
    // does, the optional stays empty and the caller's assertion fails, so a lost reply cannot hang
    // the test. Wrapping the result in an optional also separates "no callback yet" from "callback
    // with a null weapon".
    template <class T>
    void Await(std::optional<T>& result) {
        for (int i = 0; i < 20 && !result; ++i) Frames(1);
    }
};

// The server's answer decides the index: two weapons of index 8 come back as 10, key 102011. The
// quartz follows the materials and not the jump, so only the row for index 8 is paid, unlike a
// local double merge.
TEST_F(WeaponMakeServerMerge, TheLastNormalRungTakesTheServersIndexAndItsQuartz) {
    auto a = Normal(8), b = Normal(8);
    a->pPos({40, 5});
    http->Script(ScriptedReply::Ok(R"({"status":1,"nor_weapon_index":10})"));
    std::optional<std::shared_ptr<WeaponInfo>> got;
    WeaponManager::MergeLastNor(a, b, [&](std::shared_ptr<WeaponInfo> w) { got = w; });
    Await(got);
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->GetKey(), 102011);
    EXPECT_EQ((*got)->pPos(), (engine::Vec2{40, 5}));
    EXPECT_EQ(Weapons().pWeapons().size(), 1u);
    EXPECT_EQ(Game().GetQuartz(), GlobalValue(101054));
    EXPECT_EQ(Cmds(), std::vector<std::string>{"/merge_last_nor_weapon"});
    EXPECT_TRUE(Codes().empty()) << "the server counts its own merges";
}

// The callback must come even when the merge fails, with a null weapon, or the caller would wait
// forever. A reply with status 1 but no index counts as a failure like a refusal or unreadable
// text.
TEST_F(WeaponMakeServerMerge, ALastNormalReplyThatIsRefusedOrIncompleteLeavesBothWeapons) {
    for (const char* body : {R"({"status":0})", R"({"status":1})", "not json"}) {
        SCOPED_TRACE(body);
        Weapons().pWeapons().clear();
        auto a = Normal(8), b = Normal(8);
        http->Script(ScriptedReply::Ok(body));
        std::optional<std::shared_ptr<WeaponInfo>> got;
        WeaponManager::MergeLastNor(a, b, [&](std::shared_ptr<WeaponInfo> w) { got = w; });
        Await(got);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, nullptr);
        EXPECT_EQ(OnBoard(a) + OnBoard(b), 2u);
        EXPECT_EQ(Game().GetQuartz(), 0);
    }
}

// The reply carries no status, only the key and the id, and that is enough for success. The guild
// gets 8 points, the god value set by the fixture, and the id from the reply becomes the weapon's
// server id.
TEST_F(WeaponMakeServerMerge, AGodEgoMergeAddsTheWeaponAGodStoneAndTheGuildPoints) {
    auto a = Normal(11), b = Normal(11);
    http->Script(ScriptedReply::Ok(R"({"ego_weapon_key":103101,"ego_id":77})"));
    struct Result {
        std::shared_ptr<WeaponInfo> w;
        bool first;
        int32_t godstone;
    };
    std::optional<Result> got;
    WeaponManager::MergeEgo(a, b, [&](std::shared_ptr<WeaponInfo> w, bool first, int32_t g) {
        got = Result{w, first, g};
    });
    Await(got);
    ASSERT_TRUE(got && got->w);
    EXPECT_EQ(got->w->GetKey(), kKnightBlade1);
    EXPECT_EQ(std::static_pointer_cast<WeaponInfo_Ego>(got->w)->GetServerID(), 77);
    EXPECT_TRUE(got->first);
    EXPECT_EQ(got->godstone, 1);
    EXPECT_EQ(Game().GetGodStone(), 1);
    EXPECT_EQ(Game().GetQuartz(), GlobalValue(101055));
    EXPECT_EQ(Game().pGuildData().pGuildExp(), 8);
    EXPECT_TRUE(Weapons().pDicCollection().contains(kKnightBlade1));
    EXPECT_EQ(Weapons().pWeapons(), (std::vector<std::shared_ptr<WeaponInfo>>{got->w}));
    ASSERT_EQ(SentCount(), 1u);
    // The request names the index of the materials, which the server needs to choose the result.
    EXPECT_EQ(Opened(Sent(0))["nor_weapon_index"], 11);
}

TEST_F(WeaponMakeServerMerge, AFailedEgoMergeUnlocksBothWeaponsAndCreditsNothing) {
    struct Case {
        const char* body;
        std::optional<int32_t> text;  // the box's string, else the error-code box
    };
    // The last reply names a weapon but gives no id, and must be treated as a failure: nothing may
    // be created from half an answer.
    const Case cases[] = {
        {R"({"status":-1})", 99101362},
        {R"({"status":-2})", 99101363},
        {R"({"status":4})", std::nullopt},
        {R"({"ego_weapon_key":103101})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        boxes.clear();
        Weapons().pWeapons().clear();
        auto a = Normal(9), b = Normal(9);
        http->Script(ScriptedReply::Ok(c.body));
        std::optional<std::shared_ptr<WeaponInfo>> got;
        WeaponManager::MergeEgo(a, b, [&](std::shared_ptr<WeaponInfo> w, bool, int32_t) { got = w; });
        Await(got);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, nullptr);
        EXPECT_EQ(OnBoard(a) + OnBoard(b), 2u);
        EXPECT_EQ(Game().pGuildData().pGuildExp(), 0);
        EXPECT_EQ(Game().GetQuartz(), 0);
        // Only the two statuses with a text of their own have their box compared. Clearing the
        // boxes at the start of the round is what makes the count of one meaningful.
        if (c.text) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, Text(*c.text));
        }
    }
}

TEST_F(WeaponMakeServerMerge, ABoostTimeReplyThatIsNotJsonReportsFailure) {
    http->Script(ScriptedReply::Ok("<html>busy</html>"));
    std::optional<bool> ok;
    client->AddAutoMergeTime(
        3.5f, [&](bool b) { ok = b; }, false);
    Await(ok);
    // Comparing the optional itself covers two things, since an empty one is not equal to false:
    // the callback ran, and it reported failure.
    EXPECT_EQ(ok, false);
}

}  // namespace
