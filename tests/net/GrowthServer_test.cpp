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
    Json Held() { return HeldState(); }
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

TEST_F(GrowthServer, ForgedEvolutionsAreRefusedAndOneMakesTheRowsSuperEgoWeapon) {
    MustControl("set_stage", {{"cur", "100"}, {"best", "100"}});
    SetCurrency("weapon_stone_1", 150);
    SetCurrency("obsidian", 150);
    const std::int64_t m1 = Grant("103105", {{"reinforce", "20"},
                                             {"gold_level", "7"},
                                             {"soul_level", "3"},
                                             {"skill_level", "4"},
                                             {"ability_1", "139002"}});
    const std::int64_t m2 = Grant("103105", {{"reinforce", "20"}});
    const std::int64_t locked = Grant("103105", {{"reinforce", "20"}, {"locked", "1"}});
    const std::int64_t at19 = Grant("103105", {{"reinforce", "19"}});
    const std::int64_t otherKey = Grant("103104", {{"reinforce", "20"}});
    MustControl("set_weapon_slots", {{"lock_1", "0"}});
    const std::int64_t equipped = Grant("103105", {{"reinforce", "20"}, {"slot", "1"}});
    const std::int64_t super_1 = Grant("103151", {{"reinforce", "20"}});
    const std::int64_t super_2 = Grant("103151", {{"reinforce", "20"}});
    const auto evolve = [](std::int64_t a, std::int64_t b) {
        return Json{{"material_1", a}, {"material_2", b}};
    };
    ExpectRefusedUnchanged({
        {"a weapon with itself", "/weapon_evolution", evolve(m1, m1), -1},
        {"a locked second material", "/weapon_evolution", evolve(m1, locked), -4},
        {"an equipped second material", "/weapon_evolution", evolve(m1, equipped), -4},
        {"a second material at 19", "/weapon_evolution", evolve(m1, at19), -4},
        {"a first material at 19", "/weapon_evolution", evolve(at19, m2), -4},
        {"two keys", "/weapon_evolution", evolve(m1, otherKey), -4},
        {"two super-ego weapons", "/weapon_evolution", evolve(super_1, super_2), -4},
        {"a material not owned", "/weapon_evolution", evolve(m1, 999), -3},
        {"no second material", "/weapon_evolution", Json{{"material_1", m1}}, -1},
    });
    // Global values 101375 and 101374: 100 weapon stones 1 and 100 obsidian.
    SetCurrency("weapon_stone_1", 99);
    ExpectRefusedUnchanged({{"one weapon stone short", "/weapon_evolution", evolve(m1, m2), -6}});
    SetCurrency("weapon_stone_1", 150);
    SetCurrency("obsidian", 99);
    ExpectRefusedUnchanged({{"one obsidian short", "/weapon_evolution", evolve(m1, m2), -6}});
    SetCurrency("obsidian", 150);

    // The first material may be equipped.
    const Json reply = Call("/weapon_evolution", evolve(equipped, m2));
    ASSERT_EQ(reply.value("status", 0), 1) << reply.dump();
    const Json& ego = reply["ego"];
    EXPECT_EQ(ego["weapon_key"], 103155);
    EXPECT_GT(ego["id"].get<std::int64_t>(), super_2);
    EXPECT_EQ(ego["reinforce"], 0);
    EXPECT_EQ(ego["equip_index"], -1);
    Json held = Held();
    EXPECT_EQ(EgoOf(held, ego["id"].get<std::int64_t>()), ego) << "the reply is the stored record";
    EXPECT_EQ(EgoOf(held, equipped), nullptr);
    EXPECT_EQ(EgoOf(held, m2), nullptr);
    EXPECT_EQ(Asset(held, "weapon_stone_1"), 50);
    EXPECT_EQ(Asset(held, "obsidian"), 50);
    // The first evolution earns the special attendance reward the client then offers.
    EXPECT_EQ(held["attendance"].value("special_count", 0), 1) << held["attendance"].dump();
    EXPECT_EQ(Call("/take_attendance_special", Json::object()).value("status", 0), 1);

    // A resend names materials that are gone.
    EXPECT_EQ(Call("/weapon_evolution", evolve(equipped, m2)).value("status", 0), -3);

    // The new weapon keeps the first material's levels, consumed soul and abilities.
    SetCurrency("weapon_stone_1", 150);
    SetCurrency("obsidian", 150);
    const std::int64_t m3 = Grant("103105", {{"reinforce", "20"}});
    const Json kept = Call("/weapon_evolution", evolve(m1, m3));
    ASSERT_EQ(kept.value("status", 0), 1) << kept.dump();
    const Json stored = EgoOf(Held(), kept["ego"]["id"].get<std::int64_t>());
    EXPECT_EQ(kept["ego"]["gold_level"], 7);
    EXPECT_EQ(kept["ego"]["soul_level"], 3);
    EXPECT_GT(kept["ego"]["consumed_soul"].get<std::int64_t>(), 0);
    EXPECT_EQ(kept["ego"]["skill_level"], 4);
    EXPECT_EQ(kept["ability_data_key_1"], 139002);
    EXPECT_EQ(kept["ability_data_key_2"], 0);
    EXPECT_EQ(stored, kept["ego"]);
    const Json days = Held()["attendance"];
    EXPECT_EQ(days.value("special_count", 0), 1) << "only the first evolution counts";
    EXPECT_EQ(days.value("special_reward", 0), 1);
}

TEST_F(GrowthServer, ASkillReinforceTakesEgoWeaponsOfTheGroupAndItsStepPrices) {
    SetCurrency("obsidian", 1000);
    const std::int64_t target = Grant("103201", {{"skill_level", "9"}});
    const std::int64_t m1 = Grant("103202"), m2 = Grant("103201"), m3 = Grant("103202");
    const std::int64_t otherGroup = Grant("103203");
    const std::int64_t locked = Grant("103202", {{"locked", "1"}});
    const std::int64_t superOfGroup = Grant("103251");  // a super-ego weapon of group 31
    MustControl("set_weapon_slots", {{"lock_1", "0"}});
    const std::int64_t equipped = Grant("103202", {{"slot", "1"}});
    const auto reinforce = [](std::int64_t id, Json materials) {
        return Json{{"ego_id", id}, {"materials", std::move(materials)}};
    };
    const char* cmd = "/weapon_skill_reinforce";
    ExpectRefusedUnchanged({
        {"past 10 from below", cmd, reinforce(target, {m1, m2}), -4},
        {"another group", cmd, reinforce(target, {otherGroup}), -4},
        {"a super-ego material", cmd, reinforce(target, {superOfGroup}), -4},
        {"a locked material", cmd, reinforce(target, {locked}), -4},
        {"an equipped material", cmd, reinforce(target, {equipped}), -4},
        {"the weapon itself", cmd, reinforce(target, {target}), -4},
        {"a material twice", cmd, reinforce(target, {m1, m1}), -1},
        {"a material not owned", cmd, reinforce(target, {999}), -3},
        {"no materials", cmd, reinforce(target, Json::array()), -1},
        {"a weapon not owned", cmd, reinforce(999, {m1}), -3},
    });
    // 9 -> 10 costs global value 101600, 100.
    SetCurrency("obsidian", 99);
    ExpectRefusedUnchanged({{"one obsidian short", cmd, reinforce(target, {m1}), -6}});
    SetCurrency("obsidian", 1000);
    ASSERT_EQ(Call(cmd, reinforce(target, {m1})).value("status", 0), 1);
    Json held = Held();
    EXPECT_EQ(EgoOf(held, target)["skill_level"], 10);
    EXPECT_EQ(EgoOf(held, m1), nullptr);
    EXPECT_EQ(Asset(held, "obsidian"), 900);
    // From 10 one material gains nothing; two give one level for 101601, 110.
    ExpectRefusedUnchanged({{"one material from 10", cmd, reinforce(target, {m2}), -4}});
    ASSERT_EQ(Call(cmd, reinforce(target, {m2, m3})).value("status", 0), 1);
    held = Held();
    EXPECT_EQ(EgoOf(held, target)["skill_level"], 11);
    EXPECT_EQ(Asset(held, "obsidian"), 790);
    // A super-ego weapon takes ego weapons of its own group.
    const std::int64_t m4 = Grant("103202");
    ASSERT_EQ(Call(cmd, reinforce(superOfGroup, {m4})).value("status", 0), 1);
    EXPECT_EQ(EgoOf(Held(), superOfGroup)["skill_level"], 1);
}

TEST_F(GrowthServer, ADisassemblyDrawsOneRewardPerWeaponAndCreditsItAll) {
    const std::int64_t e1 = Grant("103105"), e2 = Grant("103205"), e3 = Grant("103305");
    const std::int64_t six = Grant("103150");  // a six-star super-ego weapon
    const std::int64_t locked = Grant("103101", {{"locked", "1"}});
    const auto take = [](Json ids, Json keys) {
        return Json{{"weaponIDs", std::move(ids)}, {"weaponDataKeys", std::move(keys)}};
    };
    const char* cmd = "/weapon_disassemble";
    ExpectRefusedUnchanged({
        {"lists of two lengths", cmd, take({e1, e2}, {103105}), -1},
        {"empty lists", cmd, take(Json::array(), Json::array()), -1},
        {"a wrong key", cmd, take({e1}, {103205}), -1},
        {"a weapon twice", cmd, take({e1, e1}, {103105, 103105}), -1},
        {"a weapon not owned", cmd, take({e1, 999}, {103105, 103105}), -3},
        {"the equipped weapon", cmd, take({e1, 1}, {103105, 103101}), -4},
        {"a locked weapon", cmd, take({e1, locked}, {103105, 103101}), -4},
        {"no lists", cmd, Json{{"weaponIDs", {e1}}}, -1},
    });
    const Json before = Held();
    const Json reply = Call(cmd, take({e1, e2, e3, six}, {103105, 103205, 103305, 103150}));
    ASSERT_EQ(reply.value("status", 0), 1) << reply.dump();
    ASSERT_EQ(reply["rewards"].size(), 4u);
    std::int64_t stone_1 = 0, stone_2 = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Json& r = reply["rewards"][i];
        const std::int64_t drawn =
            i < 3 ? r["stone_1"].get<std::int64_t>() : r["stone_2"].get<std::int64_t>();
        EXPECT_EQ(i < 3 ? r["stone_2"] : r["stone_1"], 0);
        // Global values 101684 and 101686: 1 to 3, each its own third of the range.
        EXPECT_GE(drawn, 1);
        EXPECT_LE(drawn, 3);
        EXPECT_EQ(r["luckyType"], drawn);
        (i < 3 ? stone_1 : stone_2) += drawn;
    }
    EXPECT_EQ(reply["add_soul_stone_5star"], 3);
    EXPECT_EQ(reply["add_soul_stone_6star"], 2);
    const Json after = Held();
    EXPECT_EQ(Asset(after, "weapon_stone_1"), Asset(before, "weapon_stone_1") + stone_1);
    EXPECT_EQ(Asset(after, "weapon_stone_2"), Asset(before, "weapon_stone_2") + stone_2);
    EXPECT_EQ(Asset(after, "soul_stone_5star"), Asset(before, "soul_stone_5star") + 3);
    EXPECT_EQ(Asset(after, "soul_stone_6star"), Asset(before, "soul_stone_6star") + 2);
    for (std::int64_t id : {e1, e2, e3, six}) EXPECT_EQ(EgoOf(after, id), nullptr) << id;
    EXPECT_NE(EgoOf(after, locked), nullptr);
    // A resend names weapons that are gone.
    EXPECT_EQ(Call(cmd, take({e1}, {103105})).value("status", 0), -3);
}

}  // namespace
