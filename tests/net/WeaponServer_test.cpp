// The devserver's weapon model over real HTTP: what "/get_weapon" and "/get_player"
// send for it, the control actions that shape it, and their refusals, which leave the
// account as it was.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/Crypto.h"
#include "engine/net/Http.h"
#include "engine/net/HttpClient.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/DevServer.h"
#include "fixtures/DevServerApi.h"
#include "tools/devserver/StateDb.h"

namespace {

using namespace engine::net;
using Json = nlohmann::ordered_json;

class WeaponServerTest : public testing_support::DevServerApiTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDevice("weapon-")); }

    // What the account holds of the weapon model in both downloads.
    Json Held() {
        const Json player = Player();
        Json held = Weapons();
        for (const char* key :
             {"weapon_slot", "collection_ego", "collection_reward", "asset", "stage", "sync_info"})
            held[key] = player.value(key, Json());
        for (const char* key : {"auto_merge_time", "make_speed_up_time", "remain_auto_gold_lv_up_time",
                                "remain_auto_tresure_get_time", "remain_game_speed_up_time"})
            held[key] = player["player_etc"].value(key, Json());
        testing_support::DropClockFields(held);
        return held;
    }

    static const Json* EgoWithId(const Json& weapons, std::int64_t id) {
        for (const auto& e : weapons["ego_weapons"]["array"])
            if (e["id"] == id) return &e;
        return nullptr;
    }
};

TEST_F(WeaponServerTest, ANewAccountHasTheStartingWeaponsInBothDownloads) {
    const Json w = Weapons();
    ASSERT_TRUE(w.is_object()) << w.dump();
    EXPECT_FALSE(w.contains("status")) << "the client reads any status as a failure";
    const Json normal = {{"weapon_0", 2}, {"weapon_1", 1}, {"weapon_2", 0},       {"weapon_3", 0},
                         {"weapon_4", 0}, {"weapon_5", 0}, {"weapon_6", 0},       {"weapon_7", 0},
                         {"weapon_8", 0}, {"weapon_9", 0}, {"weapon_9_shine", 0}, {"weapon_9_god", 0}};
    EXPECT_EQ(w["normal_weapons"], normal);
    const Json ego = {{"weapon_key", 103101},   {"id", 1},
                      {"reinforce", 0},         {"gold_level", 1},
                      {"soul_level", 0},        {"consumed_soul", 0},
                      {"skill_level", 1},       {"equip_index", 0},
                      {"is_locked", false},     {"ability_data_key_1", 139001},
                      {"ability_data_key_2", 0}};
    EXPECT_EQ(w["ego_weapons"]["array"], Json::array({ego}));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w["weapon_equip"]["is_equip_" + std::to_string(i)], false) << i;
        EXPECT_TRUE(w["weapon_equip"].contains("equip_" + std::to_string(i))) << i;
    }

    const Json p = Player();
    ASSERT_EQ(p.value("status", 0), 1) << p.dump();
    // Slots 1 to 5 start locked.
    EXPECT_EQ(p["weapon_slot"], (Json{{"weapon_slot_1", false},
                                      {"weapon_slot_2", false},
                                      {"weapon_slot_3", false},
                                      {"weapon_slot_4", false},
                                      {"weapon_slot_5", false}}));
    EXPECT_EQ(p["collection_ego"], Json::parse(R"([{"data_key":103101}])"));
    EXPECT_EQ(p["collection_reward"],
              (Json{{"level_knight", 0}, {"level_wizard", 0}, {"level_cleric", 0}, {"level_tank", 0}}));
    EXPECT_EQ(p["asset"].size(), 26u);
    EXPECT_EQ(p["asset"]["gem"], 1000);
    EXPECT_EQ(p["asset"]["obsidian"], 10);
    EXPECT_EQ(p["asset"]["relic_piece_set_honor"], 0);
    EXPECT_EQ(p["stage"]["stage_current"], 1);
    EXPECT_EQ(p["stage"]["stage_best"], 1);
    EXPECT_EQ(p["stage"]["stage_accum"], 1);
    // The maker has run since the first login, a moment ago.
    Json maker = p["sync_info"];
    EXPECT_LE(maker["passed_sync_time"].get<std::int64_t>(), 1);
    maker.erase("passed_sync_time");
    EXPECT_EQ(maker, (Json{{"nor_weapon_create_cur", 2}, {"nor_weapon_time_cur", 5.0}}));
    EXPECT_EQ(p["player_etc"]["auto_merge_time"], 120.0);
    EXPECT_EQ(p["player_etc"]["remain_game_speed_up_time"], 0);
    EXPECT_EQ(p["tb_global_data"], Json::parse(R"([{"id":101002,"value1":11}])"));
}

TEST_F(WeaponServerTest, GrantedWeaponsArriveOnTheBoardAndInSlots) {
    MustControl("grant_normal_weapon", {{"index", "3"}, {"count", "2"}});
    MustControl("grant_normal_weapon", {{"index", "11"}});
    // A normal weapon in a slot travels as its index - 20.
    MustControl("set_weapon_slots", {{"lock_1", "0"}});
    MustControl("grant_normal_weapon", {{"index", "3"}, {"slot", "1"}});
    auto [status, board] = Control("grant_ego_weapon", {{"key", "103201"},
                                                        {"gold_level", "5"},
                                                        {"soul_level", "3"},
                                                        {"reinforce", "12"},
                                                        {"skill_level", "4"},
                                                        {"ability_1", "139002"},
                                                        {"ability_2", "139003"},
                                                        {"locked", "1"}});
    ASSERT_EQ(status, 200) << board.dump();
    MustControl("set_weapon_slots", {{"lock_2", "0"}});
    auto [status2, slotted] = Control("grant_ego_weapon", {{"key", "103301"}, {"slot", "2"}});
    ASSERT_EQ(status2, 200) << slotted.dump();
    ASSERT_NE(board["id"], slotted["id"]);

    const Json w = Weapons();
    EXPECT_EQ(w["normal_weapons"]["weapon_3"], 2);
    EXPECT_EQ(w["normal_weapons"]["weapon_9_god"], 1);
    EXPECT_EQ(w["weapon_equip"]["is_equip_1"], true);
    EXPECT_EQ(w["weapon_equip"]["equip_1"], -17);
    const Json* b = EgoWithId(w, board["id"]);
    ASSERT_NE(b, nullptr) << w.dump();
    EXPECT_EQ((*b)["weapon_key"], 103201);
    EXPECT_EQ((*b)["equip_index"], -1);
    EXPECT_EQ((*b)["gold_level"], 5);
    EXPECT_EQ((*b)["soul_level"], 3);
    EXPECT_EQ((*b)["consumed_soul"], 180000) << "the soul table's total for soul level 3";
    EXPECT_EQ((*b)["reinforce"], 12);
    EXPECT_EQ((*b)["skill_level"], 4);
    EXPECT_EQ((*b)["is_locked"], true);
    EXPECT_EQ((*b)["ability_data_key_1"], 139002);
    EXPECT_EQ((*b)["ability_data_key_2"], 139003);
    const Json* s = EgoWithId(w, slotted["id"]);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ((*s)["equip_index"], 2);

    const Json p = Player();
    EXPECT_EQ(p["weapon_slot"]["weapon_slot_2"], true);
    EXPECT_EQ(p["collection_ego"],
              Json::parse(R"([{"data_key":103101},{"data_key":103201},{"data_key":103301}])"));

    // Cleared weapons leave the collection, and their ids are never handed out again.
    MustControl("clear_weapons");
    const Json empty = Weapons();
    EXPECT_TRUE(empty["ego_weapons"]["array"].empty());
    for (const auto& [key, count] : empty["normal_weapons"].items()) EXPECT_EQ(count, 0) << key;
    EXPECT_EQ(empty["weapon_equip"]["is_equip_1"], false);
    EXPECT_EQ(Player()["collection_ego"].size(), 3u);
    auto [status3, again] = Control("grant_ego_weapon", {{"key", "103201"}});
    ASSERT_EQ(status3, 200);
    EXPECT_GT(again["id"].get<std::int64_t>(), slotted["id"].get<std::int64_t>());
}

TEST_F(WeaponServerTest, CurrenciesStageMakerAndBoostsAreSetAndTheStageFollowsSync) {
    MustControl("set_currency", {{"currency", "obsidian"}, {"value", "500"}});
    MustControl("set_currency", {{"currency", "gem"}, {"value", "42"}});
    MustControl("set_currency", {{"currency", "weapon_stone_2"}, {"value", "9223372036854775807"}});
    MustControl("set_stage", {{"cur", "15"}, {"best", "30"}, {"accum", "120"}});
    MustControl("set_weapon_maker", {{"stock", "7"}, {"timer", "1.5"}});
    MustControl("set_boosts", {{"auto_merge_time", "0"}, {"remain_game_speed_up_time", "90"}});

    Json p = Player();
    EXPECT_EQ(p["asset"]["obsidian"], 500);
    EXPECT_EQ(p["asset"]["gem"], 42);
    EXPECT_EQ(p["asset"]["weapon_stone_2"], INT64_MAX);
    EXPECT_EQ(p["stage"]["stage_current"], 15);
    EXPECT_EQ(p["stage"]["stage_best"], 30);
    EXPECT_EQ(p["stage"]["stage_accum"], 120);
    EXPECT_EQ(p["sync_info"]["nor_weapon_create_cur"], 7);
    EXPECT_EQ(p["sync_info"]["nor_weapon_time_cur"], 1.5);
    EXPECT_EQ(p["player_etc"]["auto_merge_time"], 0.0);
    EXPECT_EQ(p["player_etc"]["make_speed_up_time"], 60.0);
    EXPECT_EQ(p["player_etc"]["remain_game_speed_up_time"], 90);

    // The gem the account pays with elsewhere is the one set: a rename costs 300.
    EXPECT_EQ(Api(Json{{"cmd", "/change_player_name"}, {"player_name", "Weapon01"}}).value("status", 0),
              -100017004);

    // Stages played later move the current and the accumulated stage alike; the
    // server's clock gives the clears the time they take.
    MustControl("weapon_clock", {{"advance", "10"}});
    const Json batch = testing_support::SyncBatch(1, {{"add_stage", 20}});
    ASSERT_EQ(Api(Json{{"cmd", "/sync_infos"}, {"infos", Json::array({batch})}}).value("status", 0), 1);
    p = Player();
    EXPECT_EQ(p["stage"]["stage_current"], 35);
    EXPECT_EQ(p["stage"]["stage_best"], 35);
    EXPECT_EQ(p["stage"]["stage_accum"], 140);

    // The best stage sets the level cap: account level 35 / 10 + 1 = 4, times 10.
    auto [ok, body] =
        Control("grant_ego_weapon", {{"key", "103101"}, {"gold_level", "40"}, {"soul_level", "40"}});
    EXPECT_EQ(ok, 200) << body.dump();
    auto [over, why] = Control("grant_ego_weapon", {{"key", "103101"}, {"gold_level", "41"}});
    EXPECT_EQ(over, 400);
}

TEST_F(WeaponServerTest, BadControlsAreRefusedWithTheirReasonAndChangeNothing) {
    MustControl("grant_normal_weapon", {{"index", "2"}, {"count", "8"}});  // 11 on the board now
    MustControl("set_weapon_slots", {{"lock_1", "0"}});
    MustControl("grant_normal_weapon", {{"index", "4"}, {"slot", "1"}});
    const Json before = Held();
    ASSERT_TRUE(before.contains("normal_weapons")) << before.dump();

    struct Case {
        const char* action;
        FormFields fields;
        const char* reason;  // a part of the error text
    };
    const Case cases[] = {
        {"grant_normal_weapon", {{"index", "12"}}, "index must be 0 to 11"},
        {"grant_normal_weapon", {{"index", "-1"}}, "index must be 0 to 11"},
        {"grant_normal_weapon", {{"index", "x"}}, "\"index\" must be a whole number"},
        {"grant_normal_weapon", {}, "needs \"index\""},
        {"grant_normal_weapon", {{"index", "0"}}, "the board already holds 11 normal"},
        {"grant_normal_weapon", {{"index", "11"}, {"count", "12"}}, "god weapons"},
        {"grant_normal_weapon", {{"index", "11"}, {"count", "0"}}, "count must be"},
        {"grant_normal_weapon", {{"index", "0"}, {"slot", "0"}}, "slot 0 holds a weapon"},
        {"grant_normal_weapon", {{"index", "0"}, {"slot", "1"}}, "slot 1 holds a weapon"},
        {"grant_normal_weapon", {{"index", "0"}, {"slot", "3"}}, "slot 3 is locked"},
        {"grant_normal_weapon", {{"index", "0"}, {"slot", "6"}}, "slot must be 0 to 5"},
        {"grant_ego_weapon", {{"key", "103999"}}, "no ego weapon 103999"},
        {"grant_ego_weapon", {{"key", "102001"}}, "no ego weapon 102001"},
        {"grant_ego_weapon", {}, "needs \"key\""},
        {"grant_ego_weapon", {{"key", "103201"}, {"reinforce", "21"}}, "reinforce must be 0 to 20"},
        {"grant_ego_weapon", {{"key", "103201"}, {"skill_level", "-1"}}, "skill_level must be 0 to 20"},
        {"grant_ego_weapon", {{"key", "103201"}, {"gold_level", "11"}}, "must be 0 to 10"},
        {"grant_ego_weapon", {{"key", "103201"}, {"soul_level", "99999999999"}}, "\"soul_level\""},
        {"grant_ego_weapon", {{"key", "103201"}, {"ability_1", "139999"}}, "no ability 139999"},
        {"grant_ego_weapon",
         {{"key", "103201"}, {"ability_1", "139002"}, {"ability_2", "139002"}},
         "the same"},
        {"grant_ego_weapon", {{"key", "103201"}, {"slot", "4"}}, "slot 4 is locked"},
        {"grant_ego_weapon", {{"key", "103201"}, {"slot", "1"}}, "slot 1 holds a weapon"},
        {"grant_ego_weapon", {{"key", "103201"}, {"locked", "yes"}}, "\"locked\" must be 0 or 1"},
        {"set_currency", {{"currency", "diamond"}, {"value", "5"}}, "no currency \"diamond\""},
        {"set_currency", {{"currency", "gem"}, {"value", "-1"}}, "below 0"},
        {"set_currency", {{"currency", "gem"}}, "needs \"currency\" and \"value\""},
        {"set_stage", {{"cur", "0"}}, "stages must be"},
        {"set_stage", {{"cur", "5"}, {"best", "4"}}, "best stage cannot be below"},
        {"set_stage", {{"best", "50"}, {"accum", "49"}}, "accumulated stage cannot be below"},
        {"set_stage", {}, "needs \"cur\""},
        {"set_weapon_slots", {{"lock_0", "1"}}, "slot 0 is always open"},
        {"set_weapon_slots", {{"lock_1", "1"}}, "slot 1 holds a weapon"},
        {"set_weapon_slots", {{"lock_2", "0"}, {"lock_3", "2"}}, "\"lock_3\" must be 0 or 1"},
        {"set_weapon_slots", {}, "needs lock_1 to lock_5"},
        {"set_weapon_maker", {{"stock", "21"}}, "stock must be 0 to 20"},
        {"set_weapon_maker", {{"stock", "3"}, {"timer", "-1"}}, "timer must be"},
        {"set_weapon_maker", {{"timer", "soon"}}, "\"timer\" must be a number"},
        {"set_boosts", {{"make_speed_up_time", "-5"}}, "make_speed_up_time must be"},
        {"set_boosts",
         {{"auto_merge_time", "1"}, {"make_speed_up_time", "1e300"}},
         "make_speed_up_time must be"},
        {"set_boosts", {{"auto_merge", "1"}}, "needs one of the boost times"},
    };
    for (const Case& c : cases) {
        auto [status, body] = Control(c.action, c.fields);
        EXPECT_EQ(status, 400) << c.action << " " << c.reason << ": " << body.dump();
        EXPECT_NE(body.value("error", "").find(c.reason), std::string::npos)
            << c.action << ": " << body.dump();
    }
    EXPECT_EQ(Held(), before);

    // An account the form does not name is refused too.
    const HttpResponse r = PostControl({{"action", "set_stage"}, {"cur", "3"}, {"player_id", "999999"}});
    EXPECT_EQ(r.status, 400) << r.body;
}

TEST_F(WeaponServerTest, AWeaponGroupIsEquippedOnceAndSlotsOpenAndCloseAroundIt) {
    MustControl("set_weapon_slots", {{"lock_1", "0"}, {"lock_2", "0"}, {"lock_5", "0"}});
    // 103102 shares its group with the starting weapon in slot 0; 103103 does not.
    auto [same, why] = Control("grant_ego_weapon", {{"key", "103102"}, {"slot", "1"}});
    EXPECT_EQ(same, 400);
    EXPECT_NE(why.value("error", "").find("group 21 is in slot 0"), std::string::npos) << why.dump();
    MustControl("grant_ego_weapon", {{"key", "103102"}});  // on the board it may lie
    MustControl("grant_ego_weapon", {{"key", "103103"}, {"slot", "5"}});
    MustControl("set_weapon_slots", {{"lock_1", "1"}, {"lock_2", "1"}});
    const Json slots = Player()["weapon_slot"];
    EXPECT_EQ(slots, (Json{{"weapon_slot_1", false},
                           {"weapon_slot_2", false},
                           {"weapon_slot_3", false},
                           {"weapon_slot_4", false},
                           {"weapon_slot_5", true}}));
    auto [locked, body] = Control("set_weapon_slots", {{"lock_5", "1"}});
    EXPECT_EQ(locked, 400) << body.dump();
}

TEST_F(WeaponServerTest, WeaponsOutliveARestartAndRecordsOfTheEarlierFormStillRead) {
    const std::string file = (TempDir() / "state.db").string();
    {
        testing_support::DevServer first;
        ASSERT_TRUE(first.Start({"--state", file})) << first.Error();
        at = &first;
        ASSERT_NO_FATAL_FAILURE(Login());
        MustControl("grant_normal_weapon", {{"index", "5"}});
        MustControl("grant_ego_weapon", {{"key", "103401"}, {"reinforce", "3"}});
        MustControl("set_currency", {{"currency", "quartz"}, {"value", "77"}});
        MustControl("set_stage", {{"cur", "4"}, {"best", "9"}, {"accum", "30"}});
        const Json held = Held();
        first.Stop();

        testing_support::DevServer second;
        ASSERT_TRUE(second.Start({"--state", file})) << second.Error();
        at = &second;
        ASSERT_NO_FATAL_FAILURE(Login());
        EXPECT_EQ(Held(), held);
    }

    // The record as "/get_weapon" kept it before: counts, ego records and slot codes only,
    // in a state file of the earlier form, which a server imports in its database's place.
    auto stored = devserver::ReadStateDocument(file);
    ASSERT_TRUE(stored) << stored.error();
    Json state = *stored;
    bool found = false;
    for (auto& account : state["accounts"]["accounts"])
        if (account["deviceId"] == device) {
            Json slots = Json::array();
            for (int i = 0; i < 6; ++i) slots.push_back({{"is_equip", i == 1}, {"equip", i == 1 ? -15 : 0}});
            account["features"]["weapon"] = {{"normal", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
                                             {"ego", Json::array({{{"weapon_key", 103201},
                                                                   {"id", 9},
                                                                   {"reinforce", 2},
                                                                   {"gold_level", 1},
                                                                   {"soul_level", 0},
                                                                   {"consumed_soul", 0},
                                                                   {"skill_level", 1},
                                                                   {"equip_index", -1},
                                                                   {"is_locked", false},
                                                                   {"ability_data_key_1", 0},
                                                                   {"ability_data_key_2", 0}}})},
                                             {"equip", slots}};
            found = true;
        }
    ASSERT_TRUE(found);
    const std::string earlier = (TempDir() / "earlier.json").string();
    std::ofstream(earlier) << state.dump();
    testing_support::DevServer third;
    ASSERT_TRUE(third.Start({"--state", earlier})) << third.Error();
    at = &third;
    ASSERT_NO_FATAL_FAILURE(Login());
    const Json w = Weapons();
    EXPECT_EQ(w["normal_weapons"]["weapon_3"], 1);
    EXPECT_EQ(w["weapon_equip"]["is_equip_1"], true);
    EXPECT_EQ(w["weapon_equip"]["equip_1"], -15);
    ASSERT_EQ(w["ego_weapons"]["array"].size(), 1u);
    EXPECT_EQ(w["ego_weapons"]["array"][0]["id"], 9);
    const Json p = Player();
    EXPECT_EQ(p["collection_ego"], Json::parse(R"([{"data_key":103201}])"));
    EXPECT_EQ(p["asset"]["obsidian"], 10);
    auto [status, next] = Control("grant_ego_weapon", {{"key", "103201"}});
    ASSERT_EQ(status, 200) << next.dump();
    EXPECT_EQ(next["id"], 10) << "after the highest id the record holds";
}

TEST(WeaponServerSeed, ASeedThatIsNoNumberStopsTheStart) {
    for (const char* seed : {"x", "-1", "18446744073709551616", ""}) {
        testing_support::DevServer s;
        EXPECT_FALSE(s.Start({"--seed", seed}, std::chrono::seconds(3))) << seed;
    }
    testing_support::DevServer largest;
    EXPECT_TRUE(largest.Start({"--seed", "18446744073709551615"})) << largest.Error();
}

}  // namespace
