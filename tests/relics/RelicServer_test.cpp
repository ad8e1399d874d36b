// The devserver's relic commands spoken raw: every forged or impossible request and grant
// is refused with the account left as it was, and what is granted and equipped comes back
// the same to a later session.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/DevServerApi.h"

namespace {

using Json = nlohmann::ordered_json;

class RelicServer : public testing_support::DevServerApiTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDevice("relic-")); }

    std::int64_t Grant(engine::net::FormFields fields) {
        auto [status, body] = Control("grant_relic", std::move(fields));
        EXPECT_EQ(status, 200) << body.dump();
        return body.value("id", std::int64_t{0});
    }
    // What the server keeps of the account's relics, as account_state shows it.
    Json Held() {
        auto [status, body] = Control("account_state");
        EXPECT_EQ(status, 200);
        return body["relic"];
    }
    Json Call(const std::string& cmd, Json fields) {
        fields["cmd"] = cmd;
        return Api(fields);
    }
};

TEST_F(RelicServer, ForgedEquipAndUnequipRequestsAreRefusedWithTheAccountUnchanged) {
    // The new account's relic 1 (120001) is equipped.
    const std::int64_t broken = Grant({{"data_key", "120011"}, {"broken", "1"}});
    const std::int64_t sameKind = Grant({{"data_key", "120001"}});
    const std::int64_t loose = Grant({{"data_key", "120002"}});
    const Json before = Held();
    ASSERT_EQ(before["relics"].size(), 4u);
    struct Case {
        const char* what;
        const char* cmd;
        Json fields;
        int status;
    } cases[] = {
        {"equip: no relic_id", "/equip_relic", Json::object(), -1},
        {"equip: relic_id as text", "/equip_relic", {{"relic_id", "2"}}, -1},
        {"equip: not owned", "/equip_relic", {{"relic_id", 999}}, -2},
        {"equip: broken", "/equip_relic", {{"relic_id", broken}}, -3},
        {"equip: already equipped", "/equip_relic", {{"relic_id", 1}}, -4},
        {"equip: a kind already equipped", "/equip_relic", {{"relic_id", sameKind}}, -5},
        {"unequip: not equipped", "/unequip_relic", {{"relic_id", loose}}, -7},
        {"unequip: not owned", "/unequip_relic", {{"relic_id", 999}}, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json reply = Call(c.cmd, c.fields);
        EXPECT_EQ(reply.value("status", 0), c.status) << reply.dump();
        EXPECT_TRUE(reply.contains("error"));
        EXPECT_EQ(Held(), before);
    }
}

TEST_F(RelicServer, TheSlotMaximumBoundsEquippingAndALaterSessionSeesTheSameRelics) {
    const Json start = Held();
    const std::int64_t slots = start["relic_slot_max"].get<std::int64_t>();
    ASSERT_GE(slots, 2);
    // Distinct kinds up to the maximum, then one more.
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 0; i < slots; ++i)
        ids.push_back(Grant({{"data_key", std::to_string(120002 + i)}, {"options", "122001,122002"}}));
    for (std::int64_t i = 0; i + 1 < slots; ++i)
        ASSERT_EQ(Call("/equip_relic", {{"relic_id", ids[static_cast<size_t>(i)]}}).value("status", 0), 1);
    const Json full = Held();
    const Json refused = Call("/equip_relic", {{"relic_id", ids.back()}});
    EXPECT_EQ(refused.value("status", 0), -6) << refused.dump();
    EXPECT_EQ(Held(), full);

    ASSERT_EQ(Call("/unequip_relic", {{"relic_id", 1}}).value("status", 0), 1);
    ASSERT_EQ(Call("/equip_relic", {{"relic_id", ids.back()}}).value("status", 0), 1);
    const Json relics = Call("/get_relics", Json::object());
    ASSERT_NO_FATAL_FAILURE(Login());
    EXPECT_EQ(Call("/get_relics", Json::object()), relics);
    EXPECT_EQ(relics["relics"], Held()["relics"]);
    const Json granted = relics["relics"].back();
    EXPECT_EQ(granted["option_0"], 122001);
    EXPECT_EQ(granted["option_1"], 122002);
    EXPECT_EQ(granted["option_2"], 0);
    EXPECT_EQ(Player()["collection_relic"], Held()["collection_relic"]);
}

TEST_F(RelicServer, GrantsOfUnknownOrImpossibleRelicsAreRefusedWithTheAccountUnchanged) {
    const Json before = Held();
    const engine::net::FormFields cases[] = {
        {},
        {{"data_key", "1"}},
        {{"data_key", "120001x"}},
        {{"data_key", "120001"}, {"options", "122001,5"}},
        {{"data_key", "120001"}, {"options", "122001,,122002"}},
        {{"data_key", "120001"}, {"options", "122001,122001,122001,122001,122001,122001,122001"}},
        {{"data_key", "120001"}, {"reinforce", "11"}},
        {{"data_key", "120001"}, {"option_grade", "7"}},
        {{"data_key", "120001"}, {"broken", "2"}},
        {{"data_key", "120001"}, {"broken", "1"}, {"equipped", "1"}},
    };
    for (const auto& fields : cases) {
        auto [status, body] = Control("grant_relic", fields);
        EXPECT_EQ(status, 400) << body.dump();
        EXPECT_EQ(Held(), before);
    }
    // A grant adds its kind to the book once.
    Grant({{"data_key", "120047"}, {"reinforce", "10"}, {"option_grade", "5"}});
    Grant({{"data_key", "120047"}});
    const Json after = Held();
    EXPECT_EQ(after["relics"].size(), before["relics"].size() + 2);
    EXPECT_EQ(after["collection_relic"].size(), before["collection_relic"].size() + 1);
    EXPECT_EQ(after["relics"][after["relics"].size() - 2]["reinforce"], 10);
}

}  // namespace
