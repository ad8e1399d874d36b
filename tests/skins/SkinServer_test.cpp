// The devserver's skin commands spoken raw: forged and impossible requests are refused with
// the account unchanged; placing, levelling up and drawing change exactly what they say,
// and "/get_player" and "/get_tables" send what the server keeps.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/DevServerApi.h"

namespace {

using Json = nlohmann::ordered_json;

// Talks to the server without a game client: Control() arranges and inspects the account, while
// Api() sends a request as a player would. Checks on the account can therefore use the server's
// own state and not just what a reply claims.
class SkinServer : public testing_support::DevServerApiTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDevice("skin-")); }

    // Returns the id the account got for the skin, which the requests take, and not the table key
    // passed in. The status is checked with EXPECT because a fatal assertion cannot be used in a
    // function that returns a value; a reply without an id gives 0.
    std::int64_t Grant(const std::string& key, int level = 0, int exp = 0) {
        auto [status, body] = Control(
            "grant_skin", {{"key", key}, {"level", std::to_string(level)}, {"exp", std::to_string(exp)}});
        EXPECT_EQ(status, 200) << body.dump();
        return body.value("id", std::int64_t{0});
    }
    // The skins and the currencies, as account_state shows them.
    Json Held() {
        // Keeps just the parts a skin request could touch, so two snapshots can be compared whole
        // without unrelated account fields getting in the way.
        auto [status, body] = Control("account_state");
        EXPECT_EQ(status, 200);
        return Json{{"skin", body["skin"]}, {"asset", body["asset"]}};
    }
    // The fields are taken by value, so adding the command leaves the caller's object as it was.
    Json Call(const std::string& cmd, Json fields = Json::object()) {
        fields["cmd"] = cmd;
        return Api(fields);
    }
    void SetCurrency(const std::string& name, std::int64_t value) {
        MustControl("set_currency", {{"currency", name}, {"value", std::to_string(value)}});
    }
    // A field that is missing reads as -1, which cannot be mistaken for 0, the mark of an empty
    // slot.
    static std::vector<std::int64_t> Slots(const Json& formation) {
        std::vector<std::int64_t> ids;
        for (int i = 1; i <= 6; ++i)
            ids.push_back(formation.value("slot" + std::to_string(i) + "_skin_id", -1));
        return ids;
    }
};

TEST_F(SkinServer, ForgedRequestsAreRefusedWithTheAccountUnchanged) {
    const std::int64_t low = Grant("137001", 0, 9);     // level 0 needs 10 exp
    const std::int64_t top = Grant("137002", 20, 500);  // at global value 1011052
    const std::int64_t base = Grant("1", 0, 500);       // no draw, but a grade-1 row
    MustControl("set_skin_tickets", {{"tickets", "0"}});
    // One gem short of the 100 a draw costs. gem_cash is set as well, so the result does not
    // depend on what a new account starts with.
    SetCurrency("gem", 99);
    SetCurrency("gem_cash", 0);
    // One short of the 1000 a level-up costs. With 500 exp, the base skin lacks nothing else and
    // gets -10. The other two are short of obsidian too but answer -4 and -3, so exp and the cap
    // decide before the price does.
    SetCurrency("obsidian", 999);
    const Json before = Held();
    struct Case {
        const char* what;
        const char* cmd;
        Json fields;
        // In these cases -1 means a malformed or contradictory request, -2 a skin not owned, -3
        // the level cap, -4 too little exp and -10 too little currency or no ticket.
        int status;
    } cases[] = {
        {"formation: slot 0", "/skin_set_to_skin_formation", {{"skin_id", low}, {"slot_no", 0}}, -1},
        {"formation: slot 7", "/skin_set_to_skin_formation", {{"skin_id", low}, {"slot_no", 7}}, -1},
        {"formation: id as text", "/skin_set_to_skin_formation", {{"skin_id", "1"}, {"slot_no", 1}}, -1},
        {"formation: not owned", "/skin_set_to_skin_formation", {{"skin_id", 999}, {"slot_no", 1}}, -2},
        {"levelup: not owned", "/skin_levelup", {{"skin_id", 999}}, -2},
        {"levelup: too little exp", "/skin_levelup", {{"skin_id", low}}, -4},
        {"levelup: at the cap", "/skin_levelup", {{"skin_id", top}}, -3},
        {"levelup: too little obsidian", "/skin_levelup", {{"skin_id", base}}, -10},
        {"gotcha: both", "/skin_gotcha", {{"is_free", 1}, {"use_gem", 1}}, -1},
        {"gotcha: neither", "/skin_gotcha", {{"is_free", 0}, {"use_gem", 0}}, -1},
        {"gotcha: no ticket", "/skin_gotcha", {{"is_free", 1}, {"use_gem", 0}}, -10},
        {"gotcha: 99 gems", "/skin_gotcha", {{"is_free", 0}, {"use_gem", 1}}, -10},
    };
    // The cases share one account, and comparing after each one names the request that changed
    // something.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json reply = Call(c.cmd, c.fields);
        EXPECT_EQ(reply.value("status", 0), c.status) << reply.dump();
        EXPECT_TRUE(reply.contains("error"));
        EXPECT_EQ(Held(), before);
    }
}

TEST_F(SkinServer, PlacingMovesASkinAndLevellingUpAndDrawingPayAndGrow) {
    // Two more exp than level 0 needs, so the level-up must leave 12 - 10 = 2 and not reset the
    // exp to 0.
    const std::int64_t a = Grant("137001", 0, 12);
    const std::int64_t b = Grant("137004");
    // A skin moved up leaves its old slot.
    ASSERT_EQ(Call("/skin_set_to_skin_formation", {{"skin_id", a}, {"slot_no", 3}})["status"], 1);
    ASSERT_EQ(Call("/skin_set_to_skin_formation", {{"skin_id", b}, {"slot_no", 2}})["status"], 1);
    // Slot 3 must empty as the skin moves to slot 1, while the other skin stays in slot 2.
    Json placed = Call("/skin_set_to_skin_formation", {{"skin_id", a}, {"slot_no", 1}});
    EXPECT_EQ(Slots(placed["formation"]), (std::vector<std::int64_t>{a, b, 0, 0, 0, 0}));
    // Skin id 0 is a valid request here and clears the slot.
    placed = Call("/skin_set_to_skin_formation", {{"skin_id", 0}, {"slot_no", 2}});
    EXPECT_EQ(Slots(placed["formation"]), (std::vector<std::int64_t>{a, 0, 0, 0, 0, 0}));

    // Level 0 of grade 1: 10 exp and 1000 obsidian.
    SetCurrency("obsidian", 1500);
    const Json up = Call("/skin_levelup", {{"skin_id", a}});
    ASSERT_EQ(up.value("status", 0), 1) << up.dump();
    EXPECT_EQ(up["skin"]["skin_level"], 1);
    EXPECT_EQ(up["skin"]["skin_exp"], 2);
    EXPECT_EQ(Held()["asset"]["obsidian"], 500);

    // The excellent draw takes 100 gems; the normal one a ticket, and says how many are left.
    MustControl("set_skin_tickets", {{"tickets", "2"}});
    SetCurrency("gem", 100);
    SetCurrency("gem_cash", 0);
    const Json gem = Call("/skin_gotcha", {{"is_free", 0}, {"use_gem", 1}});
    ASSERT_EQ(gem.value("status", 0), 1) << gem.dump();
    ASSERT_EQ(gem["skins"].size(), 1u);
    EXPECT_EQ(Held()["asset"]["gem"], 0);
    const Json ticket = Call("/skin_gotcha", {{"is_free", 1}, {"use_gem", 0}});
    ASSERT_EQ(ticket.value("status", 0), 1) << ticket.dump();
    EXPECT_EQ(ticket["skin_info"]["free_skin_ticket"], 1);
    EXPECT_EQ(ticket["skins"][0].value("earned", 0), 1);

    // The download sends what the server keeps.
    const Json player = Player();
    const Json kept = Held()["skin"];
    EXPECT_EQ(player["myskins"], kept["myskins"]);
    EXPECT_EQ(player["skin_info"], kept["skin_info"]);
    // The slot survives the level-up and both draws; a drawn skin is not placed by itself.
    EXPECT_EQ(Slots(player["myskinformation"]), (std::vector<std::int64_t>{a, 0, 0, 0, 0, 0}));
}

TEST_F(SkinServer, TheTablesSendEveryRowsSaleStateAndWeights) {
    const Json reply = Call("/get_tables");
    ASSERT_EQ(reply.value("status", 0), 1);
    const Json& skins = reply["tables"]["skins"];
    const Json& ratios = reply["tables"]["skins_ratio"];
    ASSERT_EQ(skins.size(), 14u);
    ASSERT_EQ(ratios.size(), 14u);
    // The base looks are not in use; 137001 is on sale at 100 of 630 and 50 of 675.
    EXPECT_EQ(skins[0]["id"], 1);
    EXPECT_EQ(skins[0]["is_use"], 0);
    // Rows are checked by position, so a row added before this one shifts the index here and in
    // the ratios.
    EXPECT_EQ(skins[5]["id"], 137001);
    EXPECT_EQ(skins[5]["is_use"], 1);
    // Both values count from now: a negative start means the sale has begun, a positive finish
    // that it has not ended.
    EXPECT_LT(skins[5]["sell_begin_remains"].get<int>(), 0);
    EXPECT_GT(skins[5]["sell_finish_remains"].get<int>(), 0);
    // These weights give the odds the skin tab lists: 100 / 630 is 15.87% for the normal draw and
    // 50 / 675 is 7.41% for the excellent one.
    EXPECT_EQ(ratios[5], (Json{{"id", 137001},
                               {"weight_N", 100},
                               {"total_weight_N", 630},
                               {"weight_L", 50},
                               {"total_weight_L", 675}}));
}

}  // namespace
