// The devserver's collection reward spoken raw, as a forged client would: every field and
// count it checks, each refusal leaving the account as it was, and what a claim gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fixtures/DevServerApi.h"

namespace {

using Json = nlohmann::ordered_json;

class CollectionServer : public testing_support::DevServerApiTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDevice("collection-")); }

    void Grant(const std::string& key) {
        auto [status, body] = Control("grant_ego_weapon", {{"key", key}});
        ASSERT_EQ(status, 200) << body.dump();
    }
    Json Held() { return HeldState(); }
    Json Claim(Json job) {
        Json request{{"cmd", "/take_collection_reward"}};
        if (!job.is_null()) request["job_type"] = std::move(job);
        return Api(request);
    }
    std::int64_t Gems() { return Held()["asset"]["gem"].get<std::int64_t>(); }
    Json Levels() { return Api(Json{{"cmd", "/get_player"}})["collection_reward"]; }
};

TEST_F(CollectionServer, ClaimsNeedTheJobsOwnedCountAndPayTheBookRowOfThatJob) {
    MustControl("set_currency", {{"currency", "gem"}, {"value", "0"}});
    // Knight holds only the new account's 103101 (3 needed); Tank gets three, of which one
    // goes again, still counted as owned once.
    for (const char* key : {"103401", "103402", "103403"}) ASSERT_NO_FATAL_FAILURE(Grant(key));
    MustControl("clear_weapons");
    struct Case {
        const char* what;
        Json job;
        std::int64_t status;
    };
    const Json before = Held();
    for (const Case& c : {Case{"no job", nullptr, -1}, Case{"a job as text", "2", -1}, Case{"None", 0, -1},
                          Case{"Squire", 1, -1}, Case{"past Tank", 6, -1}, Case{"Knight short of 3", 2, -4},
                          Case{"Wizard with none", 3, -4}}) {
        SCOPED_TRACE(c.what);
        const Json reply = Claim(c.job);
        EXPECT_EQ(reply.value("status", 0), c.status) << reply.dump();
        EXPECT_EQ(Held(), before);
    }
    // Tank: 100 gems, level 1; the next needs 5.
    EXPECT_EQ(Claim(5), (Json{{"status", 1}}));
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(Levels()["level_tank"], 1);
    EXPECT_EQ(Levels()["level_knight"], 0);
    EXPECT_EQ(Claim(5).value("status", 0), -4);
    EXPECT_EQ(Gems(), 100);
    // Two more Tank keys: the second claim pays 100 + 50.
    for (const char* key : {"103404", "103405"}) ASSERT_NO_FATAL_FAILURE(Grant(key));
    EXPECT_EQ(Claim(5).value("status", 0), 1);
    EXPECT_EQ(Gems(), 250);
    EXPECT_EQ(Levels()["level_tank"], 2);
}

}  // namespace

namespace {

// Emptying the collection is opt-in: road tests use it so the next ego is a first one.
TEST_F(CollectionServer, ClearingWeaponsKeepsTheCollectionUnlessAsked) {
    const auto collection = [&] { return Api(Json{{"cmd", "/get_player"}})["collection_ego"]; };
    ASSERT_NO_FATAL_FAILURE(Grant("103401"));
    const Json kept = collection();
    ASSERT_FALSE(kept.empty());
    MustControl("clear_weapons");
    EXPECT_EQ(collection(), kept);
    EXPECT_EQ(Control("clear_weapons", {{"collection", "2"}}).first, 400);
    EXPECT_EQ(collection(), kept);
    MustControl("clear_weapons", {{"collection", "1"}});
    EXPECT_TRUE(collection().empty());
}

// Emptying only the board keeps the weapons in slots, the ego weapons and the collection.
TEST_F(CollectionServer, ClearingTheBoardTakesOnlyItsNormalWeapons) {
    ASSERT_NO_FATAL_FAILURE(Grant("103401"));
    MustControl("grant_normal_weapon", {{"index", "3"}, {"count", "4"}});
    const Json before = Api(Json{{"cmd", "/get_weapon"}});
    const Json collection = Api(Json{{"cmd", "/get_player"}})["collection_ego"];
    for (const char* bad : {"2", "yes"})
        EXPECT_EQ(Control("clear_weapons", {{"board", bad}}).first, 400) << bad;
    EXPECT_EQ(Control("clear_weapons", {{"board", "1"}, {"collection", "1"}}).first, 400);
    EXPECT_EQ(Api(Json{{"cmd", "/get_weapon"}}), before);
    MustControl("clear_weapons", {{"board", "1"}});
    const Json after = Api(Json{{"cmd", "/get_weapon"}});
    ASSERT_EQ(before["normal_weapons"].size(), after["normal_weapons"].size());
    EXPECT_NE(before["normal_weapons"], after["normal_weapons"]);
    for (const auto& [index, count] : after["normal_weapons"].items()) EXPECT_EQ(count, 0) << index;
    EXPECT_EQ(after["ego_weapons"], before["ego_weapons"]);
    EXPECT_EQ(after["weapon_equip"], before["weapon_equip"]);
    EXPECT_EQ(Api(Json{{"cmd", "/get_player"}})["collection_ego"], collection);
}

}  // namespace
