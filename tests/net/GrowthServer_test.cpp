// The devserver's weapon growth endpoints spoken raw, as a forged client would: every
// rule it must check, each refusal leaving the account as it was, and what a success
// takes and gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fixtures/DevServerApi.h"

namespace {

using Json = nlohmann::ordered_json;

class GrowthServer : public testing_support::DevServerApiTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDevice("growth-")); }

    std::int64_t Grant(const std::string& key, engine::net::FormFields more = {}) {
        more.insert(more.begin(), {"key", key});
        auto [status, body] = Control("grant_ego_weapon", std::move(more));
        EXPECT_EQ(status, 200) << body.dump();
        return body.value("id", std::int64_t{0});
    }
    void SetCurrency(const std::string& name, std::int64_t value) {
        MustControl("set_currency", {{"currency", name}, {"value", std::to_string(value)}});
    }
    Json Held() { return Control("account_state").second; }
    Json Call(const std::string& cmd, Json fields) {
        fields["cmd"] = cmd;
        return Api(fields);
    }
    static Json EgoOf(const Json& held, std::int64_t id) {
        for (const auto& e : held["ego_weapons"]["array"])
            if (e["id"] == id) return e;
        return nullptr;
    }
    static std::int64_t Asset(const Json& held, const char* name) {
        return held["asset"][name].get<std::int64_t>();
    }

    struct Case {
        const char* what;
        const char* cmd;
        Json fields;
        int status;
    };
    void ExpectRefusedUnchanged(const std::vector<Case>& cases) {
        const Json before = Held();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const Json reply = Call(c.cmd, c.fields);
            EXPECT_EQ(reply.value("status", 0), c.status) << reply.dump();
            EXPECT_TRUE(reply.contains("error")) << reply.dump();
            EXPECT_EQ(Held(), before);
        }
    }
};

TEST_F(GrowthServer, ForgedReinforceRequestsAreRefusedWithTheAccountUnchanged) {
    SetCurrency("weapon_stone_1", 1000);
    SetCurrency("obsidian", 1000);
    const std::int64_t target = Grant("103201", {{"reinforce", "8"}});
    const std::int64_t m1 = Grant("103202"), m2 = Grant("103203"), m3 = Grant("103401");
    const std::int64_t locked = Grant("103204", {{"locked", "1"}});
    MustControl("set_weapon_slots", {{"lock_1", "0"}});
    const std::int64_t equipped = Grant("103301", {{"slot", "1"}});
    const std::int64_t superTarget = Grant("103150", {{"reinforce", "5"}});
    const std::int64_t superMaterial = Grant("103250");
    const auto reinforce = [](std::int64_t id, Json materials) {
        return Json{{"ego_id", id}, {"materials", std::move(materials)}};
    };
    ExpectRefusedUnchanged({
        {"the target as its own material", "/weapon_reinforce", reinforce(target, {target, m1}), -4},
        {"a locked material", "/weapon_reinforce", reinforce(target, {m1, locked}), -4},
        {"an equipped material", "/weapon_reinforce", reinforce(target, {m1, equipped}), -4},
        {"a material named twice", "/weapon_reinforce", reinforce(target, {m1, m1}), -1},
        {"a material not owned", "/weapon_reinforce", reinforce(target, {m1, 999}), -3},
        {"a display weapon's id", "/weapon_reinforce", reinforce(target, {0, m1}), -3},
        {"no materials", "/weapon_reinforce", reinforce(target, Json::array()), -1},
        {"materials that are no list", "/weapon_reinforce", reinforce(target, 5), -1},
        {"a material id that is no number", "/weapon_reinforce", reinforce(target, {"2"}), -1},
        {"a target not owned", "/weapon_reinforce", reinforce(999, {m1, m2}), -3},
        {"no target", "/weapon_reinforce", Json{{"materials", {m1}}}, -1},
        {"past 10 from below", "/weapon_reinforce", reinforce(target, {m1, m2, m3}), -4},
        {"a super-ego material for an ego weapon", "/weapon_reinforce",
         reinforce(target, {m1, superMaterial}), -4},
        {"a super-ego weapon below 10 gaining nothing", "/weapon_reinforce",
         reinforce(superTarget, {m1, m2, m3}), -4},
    });

    // 8 -> 10 costs 101352 + 101353 stones and 101342 + 101343 obsidian: 190 each.
    SetCurrency("weapon_stone_1", 189);
    ExpectRefusedUnchanged(
        {{"one weapon stone short", "/weapon_reinforce", reinforce(target, {m1, m2}), -6}});
    SetCurrency("weapon_stone_1", 1000);
    SetCurrency("obsidian", 189);
    ExpectRefusedUnchanged({{"one obsidian short", "/weapon_reinforce", reinforce(target, {m1, m2}), -6}});
    SetCurrency("obsidian", 1000);

    ASSERT_EQ(Call("/weapon_reinforce", reinforce(target, {m1, m2})).value("status", 0), 1);
    const Json after = Held();
    EXPECT_EQ(EgoOf(after, target)["reinforce"], 10);
    EXPECT_EQ(EgoOf(after, m1), nullptr);
    EXPECT_EQ(EgoOf(after, m2), nullptr);
    EXPECT_NE(EgoOf(after, m3), nullptr);
    EXPECT_EQ(Asset(after, "weapon_stone_1"), 810);
    EXPECT_EQ(Asset(after, "obsidian"), 810);
    // A resend names materials that are gone.
    EXPECT_EQ(Call("/weapon_reinforce", reinforce(target, {m1, m2})).value("status", 0), -3);
}

TEST_F(GrowthServer, ARecallTakesItsGemsFreeOnesFirstAndGivesTheConsumedSoulBack) {
    MustControl("set_stage", {{"cur", "100"}, {"best", "100"}});  // the cap is 110
    SetCurrency("soul", 0);
    SetCurrency("gem", 150);
    SetCurrency("gem_cash", 100);
    const std::int64_t at100 = Grant("103201", {{"soul_level", "100"}});
    const std::int64_t at101 = Grant("103202", {{"soul_level", "101"}});
    const std::int64_t none = Grant("103203");
    ExpectRefusedUnchanged({
        {"no soul level", "/recall_soul", Json{{"ego_id", none}}, -4},
        {"a weapon not owned", "/recall_soul", Json{{"ego_id", 999}}, -3},
        {"no weapon named", "/recall_soul", Json::object(), -1},
    });

    // Above soul level 100 the price is 101084's 200 gems.
    ASSERT_EQ(Call("/recall_soul", {{"ego_id", at101}}).value("status", 0), 1);
    Json held = Held();
    EXPECT_EQ(Asset(held, "gem"), 0);
    EXPECT_EQ(Asset(held, "gem_cash"), 50);
    EXPECT_EQ(Asset(held, "soul"), 204'020'000);
    EXPECT_EQ(EgoOf(held, at101)["soul_level"], 0);
    EXPECT_EQ(EgoOf(held, at101)["consumed_soul"], 0);

    // At 100 itself it is 101431's 100 gems, which 50 do not pay.
    ExpectRefusedUnchanged({{"too few gems", "/recall_soul", Json{{"ego_id", at100}}, -6}});
    SetCurrency("gem", 50);
    ASSERT_EQ(Call("/recall_soul", {{"ego_id", at100}}).value("status", 0), 1);
    held = Held();
    EXPECT_EQ(Asset(held, "gem") + Asset(held, "gem_cash"), 0);
    EXPECT_EQ(Asset(held, "soul"), 204'020'000 + 200'000'000);
}

TEST_F(GrowthServer, ATransferIsCheckedPaidByItsBlocksAndMovesTheLevel) {
    for (const char* c : {"gem", "obsidian", "weapon_stone_1", "weapon_stone_2"}) SetCurrency(c, 1000);
    SetCurrency("gem_cash", 0);
    const std::int64_t source =
        Grant("103301", {{"reinforce", "12"}, {"ability_1", "139002"}, {"ability_2", "139003"}});
    const std::int64_t target = Grant("103302", {{"reinforce", "5"}});
    const std::int64_t superSource = Grant("103150", {{"reinforce", "10"}});
    const std::int64_t superTarget = Grant("103250");
    const auto transfer = [](std::int64_t from, std::int64_t to) {
        return Json{{"weapon_id", from}, {"target_id", to}};
    };
    ExpectRefusedUnchanged({
        {"onto itself", "/weapon_reinforce_transition", transfer(source, source), -1},
        {"onto another type", "/weapon_reinforce_transition", transfer(source, superTarget), -4},
        {"onto a weapon not below", "/weapon_reinforce_transition", transfer(target, source), -4},
        {"onto a weapon not owned", "/weapon_reinforce_transition", transfer(source, 999), -3},
        {"no target", "/weapon_reinforce_transition", Json{{"weapon_id", source}}, -1},
    });
    // Ego 12 -> 5: V(base + 12) - V(base + 5) = 70 of each.
    SetCurrency("weapon_stone_2", 69);
    ExpectRefusedUnchanged(
        {{"one stone 2 short", "/weapon_reinforce_transition", transfer(source, target), -6}});
    SetCurrency("weapon_stone_2", 1000);

    ASSERT_EQ(Call("/weapon_reinforce_transition", transfer(source, target)).value("status", 0), 1);
    Json held = Held();
    for (const char* c : {"gem", "obsidian", "weapon_stone_1", "weapon_stone_2"})
        EXPECT_EQ(Asset(held, c), 930) << c;
    EXPECT_EQ(EgoOf(held, target)["reinforce"], 12);
    EXPECT_EQ(EgoOf(held, source)["reinforce"], 0);
    EXPECT_EQ(EgoOf(held, source)["ability_data_key_1"], 139002);
    EXPECT_EQ(EgoOf(held, source)["ability_data_key_2"], 0);

    // A super-ego source onto level 0 also subtracts its block's level-0 value: 10 -> 0
    // costs 300 - 200 gems, as an ego source's 10 -> 0 does.
    ASSERT_EQ(Call("/weapon_reinforce_transition", transfer(superSource, superTarget)).value("status", 0), 1);
    held = Held();
    for (const char* c : {"gem", "obsidian", "weapon_stone_1", "weapon_stone_2"})
        EXPECT_EQ(Asset(held, c), 830) << c;
    EXPECT_EQ(EgoOf(held, superTarget)["reinforce"], 10);
}

}  // namespace
