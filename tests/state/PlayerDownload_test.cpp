// The player download: its order and rules on a fixed reply, refusal of malformed
// replies before any change, and the whole path over real HTTP from the devserver.
#include "state/PlayerDownload.h"

#include <limits>

#include "engine/scene/Scene.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/DevServerRoad.h"
#include "fixtures/PlayerReplies.h"
#include "modes/infinity/InfinityData.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "quests/MissionData.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "tables/DBGlobalValues.h"
#include "tables/_101_global_value.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_114_lab_Gem.h"
#include "tables/_128_shop_Functionality.h"
#include "tables/_129_market_shop_Package_iOS.h"
#include "tables/_139_ability.h"
#include "tutorial/TutorialData.h"
#include "weapons/model/WeaponData.h"

using Json = engine::json::Json;

namespace {

using testing_support::MinimalReply;

// What the completion callback reported. All flags start false, so a callback that did not run
// (called false) can be told from one that reported failure (called true, success false).
struct Outcome {
    bool called = false, success = false, blocked = false;
};

}  // namespace

// Gives each case a clean world and a freshly initialised game. Init comes before the maker
// limits, and a case that calls Init again and depends on the limits has to set them again.
class PlayerDownloadTest : public testing_support::CleanWorld {
protected:
    GameData& game() { return GameData::Instance(); }
    void SetUp() override {
        CleanWorld::SetUp();
        game().Init(true);
        // The maker limits the cases below are worked out with.
        game().pWeaponData().SetNormalCreateMax(5);
        game().pWeaponData().SetNormalTimeMax(30);
    }
    // Sends the reply through its text form, so parsing is part of what is tested. The callback
    // writes to a local by reference, which works because it runs before PlayerDownload::Apply
    // returns. A refused reply throws out of this helper, and then no Outcome comes back.
    Outcome Apply(const Json& reply) {
        Outcome o;
        PlayerDownload::Apply(reply.dump(), [&](bool s, bool b) { o = {true, s, b}; });
        return o;
    }
};

// One reply carries many rules at once: sums, clamps, flags, duplicates and maker catch-up. Each
// odd value set here has its matching expectation further down.
TEST_F(PlayerDownloadTest, AppliesTheRecordByItsRules) {
    Json r = MinimalReply();
    // Flags may come as numbers, as here, or as JSON booleans, as in weapon_slot_1 below.
    r["player"]["blocked"] = 1;
    r["asset"]["gem"] = 100;
    // Bought and earned gems arrive apart and are held as one total: 100 + 50 = 150.
    r["asset"]["gem_cash"] = 50;
    r["asset"]["god_shard"] = 4;
    // A negative remaining time is stored as 0, while the positive 30 on the next line is kept as
    // it is.
    r["pension"]["remain_pakage_18"] = -5;
    r["pension"]["remain_pakage_70"] = 30;
    // True in the reply means the slot is open, the reverse of the lock flags it ends up in. Index
    // 1 therefore becomes false, and slots 2 to 5, not named here, stay locked.
    r["weapon_slot"]["weapon_slot_1"] = true;
    r["player_etc"]["remain_day_time"] = 601;
    r["stage"]["stage_current"] = 7;
    // Too big for 32 bits on purpose: the accumulated stage count is 64 bits wide. The same number
    // in stage_current is refused in the malformed cases below.
    r["stage"]["stage_accum"] = int64_t{1} << 40;
    // A repeated collection key is tolerated: one entry is kept and the repeat is logged. Repeated
    // ids in tb_db_global are treated more strictly and refuse the whole reply.
    r["collection_ego"] = Json::array({{{"data_key", 5}}, {{"data_key", 5}}});
    // Catch-up adds the time passed to the time on the clock: 10 + 65 = 75 s, which at 30 s a
    // weapon is two weapons and 15 s over. 3 + 2 reaches the limit of 5.
    r["sync_info"] = {{"nor_weapon_create_cur", 3}, {"nor_weapon_time_cur", 10.0}, {"passed_sync_time", 65}};
    r["tb_db_global"] = Json::array({{{"id", 12}, {"value_1", 1}}});
    // Set ahead of the downloaded current stage, so that the download has to bring it back from 20
    // to 7.
    game().pTresureBoxStage(20);

    const Outcome o = Apply(r);
    ASSERT_TRUE(o.called);
    EXPECT_TRUE(o.success);
    EXPECT_TRUE(o.blocked);
    // The id and the name are not set in this test; they come from MinimalReply.
    EXPECT_EQ(game().GetPlayerID(), 77);
    EXPECT_EQ(game().GetPlayerName(), "Kay");
    EXPECT_EQ(game().GetGem(), 150);
    EXPECT_EQ(game().GetGodStone(), 4);
    EXPECT_DOUBLE_EQ(game().pPension_pakage18(), 0);
    EXPECT_DOUBLE_EQ(game().pPension_pakage70(), 30);
    const auto& locks = game().pWeaponData().pIsEquipLocks();
    EXPECT_EQ(std::vector<bool>(locks.begin(), locks.end()),
              (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_TRUE(game().pIsAskTakenRankingReward());
    EXPECT_TRUE(game().pIsRecvTakenRankingReward());
    EXPECT_FALSE(game().pIsForceRefreshGuild());
    // The rest of the day plus a minute: 601 + 60 = 661.
    EXPECT_DOUBLE_EQ(game().GetADRewardRemainTime_InfinityKey(), 661);
    EXPECT_EQ(game().GetStageAccum(), int64_t{1} << 40);
    EXPECT_EQ(game().pTresureBoxStage(), 7);
    EXPECT_EQ(game().pWeaponData().pDicCollection().size(), 1u);
    EXPECT_TRUE(Log().Contains("collection overlaped, key = 5"));
    // No save was loaded: the server's maker state, caught up: 75 s makes two, stock full.
    EXPECT_EQ(game().pWeaponData().GetNormalCreateCur(), 5);
    // The 15 s left over are not shown: with the stock full, the clock stands at the whole
    // interval of 30.
    EXPECT_DOUBLE_EQ(game().pWeaponData().GetNormalTimeCur(), 30);
    EXPECT_EQ(DBGlobalValues::GetValue(12), 1);
    // Absent: the new-user event counts as finished.
    EXPECT_TRUE(game().pEventNewUser()._isDone);
}

// Both limits are exclusive. The two ranking flags need more than 600 s left in the day and the
// guild flag more than 3700 s, so each limit is tried at its value and one above.
TEST_F(PlayerDownloadTest, DayFlagThresholdsAndOneWeaponMade) {
    struct Case {
        int day;
        bool ranking, guild;
    };
    for (const Case& c :
         {Case{600, false, false}, Case{601, true, false}, Case{3700, true, false}, Case{3701, true, true}}) {
        Json r = MinimalReply();
        r["player_etc"]["remain_day_time"] = c.day;
        // Exactly one interval has passed, so one weapon is made and the clock is back at 0. The
        // game is not initialised between the cases: the result stays 1 because the server's state
        // replaces the earlier one and is not added to it.
        r["sync_info"] = {{"nor_weapon_create_cur", 0}, {"nor_weapon_time_cur", 0}, {"passed_sync_time", 30}};
        ASSERT_TRUE(Apply(r).success);
        EXPECT_EQ(game().pIsAskTakenRankingReward(), c.ranking) << c.day;
        EXPECT_EQ(game().pIsRecvTakenRankingReward(), c.ranking) << c.day;
        EXPECT_EQ(game().pIsForceRefreshGuild(), c.guild) << c.day;
        EXPECT_EQ(game().pWeaponData().GetNormalCreateCur(), 1);
        EXPECT_DOUBLE_EQ(game().pWeaponData().GetNormalTimeCur(), 0);
    }
}

// A well-formed reply with another status is not an exception: the callback runs and reports
// failure. That differs from a malformed reply, which throws and leaves the callback uncalled.
TEST_F(PlayerDownloadTest, StatusOtherThanOneChangesNothing) {
    game().SetGem(9);
    Json r = MinimalReply();
    r["status"] = 0;
    const Outcome o = Apply(r);
    EXPECT_TRUE(o.called);
    EXPECT_FALSE(o.success);
    EXPECT_FALSE(o.blocked);
    EXPECT_EQ(game().GetGem(), 9);
    // -1 is the id of a game that has taken no download.
    EXPECT_EQ(game().GetPlayerID(), -1);
}

// Each case spoils one thing in an otherwise good reply. The reply must be refused as a whole,
// with no part of the game state touched, whichever part holds the fault.
TEST_F(PlayerDownloadTest, MalformedRepliesAreRefusedBeforeAnyChange) {
    const std::vector<std::pair<std::string, std::function<void(Json&)>>> cases = {
        {"missing object", [](Json& r) { r.erase("sync_info"); }},
        {"missing list", [](Json& r) { r.erase("exhibition_slot"); }},
        {"object as list", [](Json& r) { r["asset"] = Json::array(); }},
        {"list as object", [](Json& r) { r["ability"] = Json::object(); }},
        {"item not an object", [](Json& r) { r["inapp"] = Json::array({1}); }},
        {"text where a number is", [](Json& r) { r["asset"]["gold"] = "lots"; }},
        {"int out of range", [](Json& r) { r["stage"]["stage_current"] = int64_t{1} << 40; }},
        {"repeated switch",
         [](Json& r) {
             // Unlike a repeated collection key, a repeated switch id is an error and not a logged
             // skip.
             r["tb_db_global"] = Json::array({{{"id", 3}}, {{"id", 3}}});
         }},
        {"bad late value",
         [](Json& r) {
             // The fault sits in a part of its own, away from the gems and the day time that the
             // reply also carries. If parts were applied as they were read, those could already
             // have changed when this value is met.
             r["exhibition_slot"] = Json::array({{{"remain", "soon"}}});
         }},
        {"bad date",
         [](Json& r) {
             r["tb_event"] = Json::array({{{"begin", "yesterday"}}});
         }},
        {"infinity day as a number", [](Json& r) { r["infinity"]["cur_day"] = 20260101; }},
        {"tutorial step out of range", [](Json& r) { r["player_tutorial"]["main"] = int64_t{1} << 40; }},
        {"mission not an object", [](Json& r) { r["missions"] = Json::array({1}); }},
        {"lock flag as text",
         [](Json& r) {
             r["contents_lock"] = Json::array({{{"contents_id", 1}, {"is_lock", "yes"}}});
         }},
        {"lab shop item as text",
         [](Json& r) {
             r["lab_shop_item"] = {{"remain_time", 5}, {"item_0", "x"}};
         }},
        {"ability level as text",
         [](Json& r) {
             // Text holding digits is still text: "4" is not converted to a level.
             r["ability"] = Json::array({{{"data_key", 1}, {"level", "4"}}});
         }},
        {"relic key out of range",
         [](Json& r) {
             // A whole number, but beyond 32 bits; it is refused and not cut down to its lower
             // bits.
             r["collection_relic"] = Json::array({{{"data_key", int64_t{1} << 33}}});
         }},
        {"boost timer as text", [](Json& r) { r["player_etc"]["auto_merge_time"] = "1"; }},
        {"formation without the skin",
         [](Json& r) {
             // The formation names skin 4 while the case adds no such skin to myskins. A skin that
             // is merely used twice is handled differently: see the formation test below.
             r["myskinformation"] = {{"slot1_skin_id", 4}};
         }},
    };
    for (const auto& [name, spoil] : cases) {
        // The state is reset for each case and then given marker values in several data objects.
        // The markers differ from what the reply carries, so even a partly applied reply would
        // show.
        game().Init(true);
        game().SetGem(9);
        game().pRemainTimeOfToday(123);
        game().pTutorialData()._step_Main = 3;
        game().pInfinityData()._ticket = 2;
        game().pAbilityData().SetAutoMergeRemainTime(8);
        Json r = MinimalReply();
        // These good values must go in before the fault. They replace the whole asset and
        // player_etc objects, so set afterwards they would wipe out faults such as the text in
        // gold or in auto_merge_time.
        r["asset"] = {{"gem", 500}};
        r["player_etc"] = {{"remain_day_time", 5000}};
        spoil(r);
        Outcome o;
        // Called directly and not through the helper, since the outcome is still needed after the
        // exception: called must have stayed false.
        EXPECT_THROW(PlayerDownload::Apply(r.dump(),
                                           [&](bool s, bool b) {
                                               o = {true, s, b};
                                           }),
                     WebClient::ReplyError)
            << name;
        EXPECT_FALSE(o.called) << name;
        EXPECT_EQ(game().GetGem(), 9) << name;
        EXPECT_EQ(game().GetPlayerID(), -1) << name;
        EXPECT_DOUBLE_EQ(game().pRemainTimeOfToday(), 123) << name;
        EXPECT_EQ(game().pTutorialData()._step_Main, 3) << name;
        EXPECT_EQ(game().pInfinityData()._ticket, 2) << name;
        EXPECT_DOUBLE_EQ(game().pAbilityData().GetAutoMergeRemainTime(), 8) << name;
        // Check gives the same verdict as Apply, but as a return value and without throwing.
        EXPECT_FALSE(PlayerDownload::Check(r)) << name;
    }
    // The control: the reply passes when nothing is spoiled, so the refusals above are due to the
    // faults and not to MinimalReply.
    EXPECT_TRUE(PlayerDownload::Check(MinimalReply()));
}

TEST_F(PlayerDownloadTest, SkinsFormationAndOptionalRecords) {
    Json r = MinimalReply();
    // A field the client does not know is ignored. The second skin has no skin_level and so counts
    // as level 0.
    r["myskins"] = Json::array({{{"skin_id", 1}, {"item_id", 137001}, {"skin_level", 2}, {"unknown", 5}},
                                {{"skin_id", 2}, {"item_id", 137002}}});
    // Skin 1 is put in two slots. The first keeps it, and the later one is emptied: its id becomes
    // 0 and its main option has no parameters.
    r["myskinformation"] = {{"slot1_skin_id", 1}, {"slot3_skin_id", 1}, {"slot4_skin_id", 2}};
    r["tb_shop_promotion"] = Json::array({{{"product_id", "promo"}, {"remain_time", 50}}});
    r["is_event_newuser_done"] = false;
    r["knockoutstagerank"] = {{"rank", 3}, {"player_name", "Kay"}};
    ASSERT_TRUE(Apply(r).success);
    EXPECT_EQ(game()._skin_formation.slot3_skin_id, 0);
    // The main option grows by level: 137001 at level 2, 137002 at level 0.
    const auto main = [&](size_t slot) { return game()._skinOptions[slot].pOptions()[0]; };
    ASSERT_EQ(main(0).pParams().size(), 3u);
    // Base plus level times step: 0.02 + 2 x 0.002 = 0.024. The level 0 skin further down has the
    // base alone.
    EXPECT_FLOAT_EQ(main(0).pParams()[0], 0.02f + 2.0f * 0.002f);
    EXPECT_TRUE(main(2).pParams().empty());
    ASSERT_EQ(main(3).pParams().size(), 3u);
    EXPECT_FLOAT_EQ(main(3).pParams()[0], 0.02f);
    ASSERT_EQ(game()._shopPromotions.size(), 1u);
    EXPECT_FALSE(game().pEventNewUser()._isDone);
    EXPECT_EQ(game()._knockout_stage_my_rank.rank, 3);

    // Absent promotions keep the list.
    ASSERT_TRUE(Apply(MinimalReply()).success);
    EXPECT_EQ(game()._shopPromotions.size(), 1u);
}

TEST_F(PlayerDownloadTest, FeaturePartsReachTheirDataAndTheInfinityDayIsText) {
    Json r = MinimalReply();
    r["player_tutorial"] = {{"main", -1}, {"relic", 4}};
    // The two ticket counts are added: 2 + 1 = 3.
    r["infinity"] = {{"ticket", 2}, {"ticket_extra", 1}, {"is_chance_up", 1}, {"cur_day", "2026-01-01"}};
    r["player_etc"] = {
        {"remain_day_time", 1000}, {"auto_merge_time", 12.5}, {"remain_game_speed_up_time", -3}};
    // The items are read in order up to the first key 0. item_2 ends the list, so item_3 is left
    // out although its key is 7.
    r["lab_shop_item"] = {{"remain_time", 30}, {"item_0", 9}, {"item_0_remain", 2},
                          {"item_1", 4},       {"item_2", 0}, {"item_3", 7}};
    r["missions"] = Json::array({{{"mission_id", 5}, {"is_complete", true}}});
    r["mission_graduation"] = {{"is_done", 1}};
    ASSERT_TRUE(Apply(r).success);
    EXPECT_EQ(game().pTutorialData()._step_Main, -1);
    EXPECT_EQ(game().pTutorialData()._step_Relic, 4);
    EXPECT_EQ(game().pTutorialData()._step_Ego, 0) << "absent inside a present object";
    const auto& inf = game().pInfinityData();
    EXPECT_EQ(inf._ticket, 3);
    // Sent as the number 1 and read as true.
    EXPECT_TRUE(inf._isChanceUp);
    EXPECT_EQ(inf._strInitedDate, "2026-01-01");
    // On a day not seen before, the next refresh is due a minute after the server's day ends: 1000
    // + 60 = 1060.
    EXPECT_DOUBLE_EQ(inf._syncInfoTime, 1060) << "a new server day";
    const auto& boosts = game().pAbilityData();
    EXPECT_DOUBLE_EQ(boosts.GetAutoMergeRemainTime(), 12.5);
    EXPECT_DOUBLE_EQ(boosts.GetAutoMergeSyncTime(), 12.5);
    // Sent as -3; boost timers do not go below 0.
    EXPECT_DOUBLE_EQ(boosts.GetGameSpeedUpRemainTime(), 0);
    ASSERT_EQ(boosts.pLabShop_Products().size(), 2u) << "up to the first key 0";
    // Neither key has a row, so both sort as one order and keep the server's order.
    EXPECT_EQ(boosts.pLabShop_Products()[0]._key, 9);
    EXPECT_EQ(boosts.pLabShop_Products()[0]._remainCount, 2);
    EXPECT_EQ(boosts.pLabShop_Products()[1]._key, 4);
    EXPECT_DOUBLE_EQ(boosts.pLabShopRemainTime(), 30);
    EXPECT_TRUE(game().pMissionData().GetIsComplete(5));
    EXPECT_TRUE(game().pMissionData().pIsGraduation());

    // The same server day again: the refresh is tried in 300 s.
    ASSERT_TRUE(Apply(r).success);
    EXPECT_DOUBLE_EQ(game().pInfinityData()._syncInfoTime, 300);
}

// The counterpart of the first test: once a save is loaded, its maker state is kept and the
// sync_info of the reply does not replace it.
TEST_F(PlayerDownloadTest, ASavedMakerStateWinsOverTheServers) {
    game().InitFilePath();
    game().Load();
    game().SetPlayerID(1);
    // Written to the save file below. One weapon and 4 s differ from the server's 4 and 20, so the
    // result shows which side won.
    game().pWeaponData().SetNormalCreateCur(1);
    game().pWeaponData().SetNormalTimeCur(4);
    ASSERT_TRUE(game().Save());
    // Clears the state in memory, so that the values checked at the end can only have come back
    // through Load. The maker limits are then set again as in SetUp.
    game().Init(true);
    game().pWeaponData().SetNormalCreateMax(5);
    game().pWeaponData().SetNormalTimeMax(30);
    game().Load();
    ASSERT_TRUE(game().pIsLoaded());
    Json r = MinimalReply();
    // No time has passed, so catch-up cannot blur the comparison of the two states.
    r["sync_info"] = {{"nor_weapon_create_cur", 4}, {"nor_weapon_time_cur", 20}, {"passed_sync_time", 0}};
    ASSERT_TRUE(Apply(r).success);
    EXPECT_EQ(game().pWeaponData().GetNormalCreateCur(), 1);
    EXPECT_DOUBLE_EQ(game().pWeaponData().GetNormalTimeCur(), 4);
}

// The reply may patch rows of four tables. Each list pairs a known id with an unknown one; the
// unknown one is skipped and the download still succeeds.
TEST_F(PlayerDownloadTest, TableRowOverridesPatchKnownRowsAndSkipTheRest) {
    _103_ego_weapon::Values ego{};
    ego._key = 103101;
    // The bundled row when the table loads on demand, else this one.
    if (!_103_ego_weapon::GetItem(ego._key)) {
        ASSERT_TRUE(_103_ego_weapon::Add(ego));
    }
    // Zero-filled, so if this row is the one added, the ability starts out not in use, and the
    // reply has to switch it on.
    _139_ability::Values ability{};
    ability._key = 139001;
    if (!_139_ability::GetItem(ability._key)) {
        ASSERT_TRUE(_139_ability::Add(ability));
    }
    _129_market_shop_Package_iOS::Values pack{};
    pack._key = 5;
    if (!_129_market_shop_Package_iOS::GetItem(pack._key)) {
        ASSERT_TRUE(_129_market_shop_Package_iOS::Add(pack));
    }
    _101_global_value::Values global{};
    global._key = 101002;
    if (!_101_global_value::GetItem(global._key)) {
        ASSERT_TRUE(_101_global_value::Add(global));
    }

    Json r = MinimalReply();
    r["tb_data_weapon_ego"] =
        Json::array({{{"id", 103101}, {"use", true}, {"new", 1}}, {{"id", 1}, {"use", true}}});
    r["tb_data_ability"] = Json::array(
        {{{"id", 139001}, {"use", true}, {"chance_normal", 7}, {"chance_magic_total", 9}}, {{"id", 2}}});
    r["tb_data_shop_package_ios"] = Json::array({{{"id", 5}, {"name", 99100}, {"order", 3}}, {{"id", 6}}});
    r["tb_global_data"] = Json::array({{{"id", 101002}, {"value1", 42}}, {{"id", 9}, {"value1", 1}}});
    // The level can only land if the row override comes first: an ability whose row is not in use
    // is not in the list that takes the owned levels.
    r["ability"] = Json::array({{{"data_key", 139001}, {"level", 4}, {"exp", 2}}});
    ASSERT_TRUE(Apply(r).success);
    EXPECT_TRUE(_103_ego_weapon::GetItem(103101)->_use);
    EXPECT_TRUE(_103_ego_weapon::GetItem(103101)->_new);
    EXPECT_TRUE(_139_ability::GetItem(139001)->_use);
    EXPECT_EQ(_139_ability::GetItem(139001)->_chance_normal, 7);
    EXPECT_EQ(_139_ability::GetItem(139001)->_chance_magic_total, 9);
    EXPECT_EQ(_129_market_shop_Package_iOS::GetItem(5)->_name, 99100);
    EXPECT_EQ(_129_market_shop_Package_iOS::GetItem(5)->_order, 3);
    EXPECT_EQ(_101_global_value::GetItem(101002)->_value1, 42);
    // The ability list is rebuilt from the rows now in use, then takes the owned levels.
    ASSERT_NE(game().pWeaponAbilityData().GetAbility(139001), nullptr);
    EXPECT_EQ(game().pWeaponAbilityData().GetAbility(139001)->GetLevel(), 4);
}

// ---------------------------------------------------------------- over real HTTP

class PlayerDownloadIntegrationTest : public testing_support::DevServerRoadTest {};

// Runs login, naming and download against the devserver, in that order because the later requests
// need the account. The table rows are prepared first, so that the overrides in the reply have
// something to change.
TEST_F(PlayerDownloadIntegrationTest, FillsAFreshAccountFromTheDevserver) {
    _101_global_value::Values row{};
    row._key = 101002;
    // Starts one below the server's value, so that the 11 expected at the end proves the override
    // arrived.
    row._value1 = 10;
    ASSERT_TRUE(_101_global_value::Add(row));
    // The bundled ego weapons, with the one the server switches on switched off first.
    testing_support::LoadBuiltTable<_103_ego_weapon_Loader>();
    // The pointer is kept over the whole download and read again at the end, so the override has
    // to patch the row in place.
    auto* ego = _103_ego_weapon::GetItem(103101, false);
    ASSERT_NE(ego, nullptr);
    ego->_use = false;
    ego->_new = false;

    ASSERT_NO_FATAL_FAILURE(LogIn());
    // Empty until the callback has run. RunUntil drives the client until it holds a value, success
    // or failure; whether the name was taken is seen from the downloaded name below.
    std::optional<bool> named;
    client->SetPlayerName("Hero02", [&](bool ok, const std::string&) { named = ok; });
    ASSERT_TRUE(RunUntil([&] { return named.has_value(); }));

    GameData& game = GameData::Instance();
    // Initialised after naming and before the download, so that the values checked below are those
    // the download brings.
    game.Init(true);
    // The maker limits the expectations below are worked out with.
    game.pWeaponData().SetNormalCreateMax(5);
    game.pWeaponData().SetNormalTimeMax(30);
    std::optional<std::pair<bool, bool>> done;
    WebClient::Instance()->GetPlayer([&](bool ok, bool blocked) { done.emplace(ok, blocked); });
    ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
    EXPECT_TRUE(done->first);
    EXPECT_FALSE(done->second);

    EXPECT_GT(game.GetPlayerID(), 0);
    EXPECT_EQ(game.GetPlayerName(), "Hero02");
    EXPECT_EQ(game.GetObsidian(), 10);
    EXPECT_EQ(game.GetStageCur(), 1);
    EXPECT_GT(game.pRemainTimeOfToday(), 0);
    // A day has 86400 s, so the time left in it cannot be more.
    EXPECT_LE(game.pRemainTimeOfToday(), 86400);
    EXPECT_GT(game.pRemainTimeOfWeek(), 0);
    EXPECT_DOUBLE_EQ(game.pAbilityData().GetAutoMergeRemainTime(), 120);
    EXPECT_DOUBLE_EQ(game.pAbilityData().GetAutoMergeSyncTime(), 120);
    // Starts at 1 because slot 0 is not one of the locked ones.
    for (size_t slot = 1; slot < 6; ++slot)
        EXPECT_TRUE(game.pWeaponData().pIsEquipLocks()[slot])
            << "a new account starts with slot " << slot << " locked";
    EXPECT_EQ(game.GetADRewardRemainCount_InfinityKey(), 5) << "global value 1010955: none watched";
    // Every track of the tutorial still to play.
    const TutorialData& tutorial = game.pTutorialData();
    for (int32_t step : {tutorial._step_Main, tutorial._step_Ego, tutorial._step_Exhibition,
                         tutorial._step_Mine, tutorial._step_Maze, tutorial._step_Relic})
        EXPECT_EQ(step, 0);
    EXPECT_EQ(game.pWeaponData().pDicCollection().count(103101), 1u);
    EXPECT_EQ(game.pWeaponData().GetNormalCreateCur(), 2);
    // The server's maker clock runs while the account is made and downloaded: a slow run
    // (the sanitizer) can see one second more.
    EXPECT_NEAR(game.pWeaponData().GetNormalTimeCur(), 5, 1.0);
    EXPECT_EQ(game._events.size(), 1u);
    EXPECT_EQ(game._events[0]._begin, (engine::time::DateTime{2026, 1, 1, 0, 0, 0}));
    EXPECT_EQ(DBGlobalValues::GetValue(12), 1);
    // Table overrides.
    EXPECT_EQ(_101_global_value::GetItem(101002)->_value1, 11);
    EXPECT_EQ(game.pWeaponData().GetHaveMax(), 11) << "the board maximum read at start-up takes it";
    EXPECT_TRUE(ego->_use);
    EXPECT_TRUE(ego->_new);
}

// A level count from the server costs at most the row's maximum level, whatever it claims;
// a key the tables do not know gets no level.
TEST_F(PlayerDownloadTest, LevelCountsStopAtTheTablesMaximum) {
    // Only the key and the highest level matter here; the other fields stay zero.
    _128_shop_Functionality::Values shop{};
    shop._key = 3;
    shop._max_lv = 50;
    ASSERT_TRUE(_128_shop_Functionality::Add(shop));
    _114_lab_Gem::Values gem{};
    gem._key = 8;
    gem._max_lv = 20;
    ASSERT_TRUE(_114_lab_Gem::Add(gem));
    // SetUp ran Init before these two rows existed, so it is run again with them in the tables.
    game().Init(true);

    // The largest value the reply's integer check lets through, so only the maximum in the table
    // row can hold the level back.
    constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();
    Json r = MinimalReply();
    // Key 3 comes twice, each time with the huge level, and must still end at 50. Key 99 has no
    // row and must leave no entry at all.
    r["shop_functionality_level"] = Json::array({{{"data_table_id", 3}, {"current_level", kHuge}},
                                                 {{"data_table_id", 3}, {"current_level", kHuge}},
                                                 {{"data_table_id", 99}, {"current_level", 4}}});
    // A normal level followed by a huge one for the same key: the result stops at the row's
    // maximum of 20.
    r["lab_level_gem"] = Json::array(
        {{{"data_table_id", 8}, {"current_level", 7}}, {{"data_table_id", 8}, {"current_level", kHuge}}});
    ASSERT_TRUE(Apply(r).success);
    const auto& boosts = game().pAbilityData();
    EXPECT_EQ(boosts.pShopItemLevels().at(3), 50);
    // count is used because at would throw for a key that is not there.
    EXPECT_EQ(boosts.pShopItemLevels().count(99), 0u);
    EXPECT_EQ(boosts.pLabLevels_Gem().at(8), 20);
    EXPECT_TRUE(Log().Contains("shop_functionality_level 3: level 2147483647 refused at 50"));
}
