// The devserver's relic commands spoken raw: every forged or impossible request and grant
// is refused with the account left as it was, and what is granted and equipped comes back
// the same to a later session.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/DevServerApi.h"

namespace {

using Json = nlohmann::ordered_json;

// The helpers use two channels: Control sets up and reads the account from outside the game, while
// Call sends the game's own commands. A refusal test takes a snapshot, sends the bad request and
// compares a fresh snapshot with the first.
class RelicServer : public testing_support::DevServerApiTest {
protected:
    // A fatal failure in here makes gtest skip the test body, so no test runs against a device
    // that was not set up.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDevice("relic-")); }

    // Takes the fields as form text and returns the new relic's id. It uses EXPECT because ASSERT
    // cannot be used in a function that returns a value; after a failed grant the test goes on
    // with id 0 if the reply carries none.
    std::int64_t Grant(engine::net::FormFields fields) {
        auto [status, body] = Control("grant_relic", std::move(fields));
        EXPECT_EQ(status, 200) << body.dump();
        return body.value("id", std::int64_t{0});
    }
    // What the server keeps of the account's relics, as account_state shows it.
    Json Held() {
        auto [status, body] = Control("account_state");
        EXPECT_EQ(status, 200);
        // Returned by value, so a snapshot kept by a test does not change when the account does.
        return body["relic"];
    }
    // The fields come in by value, so adding cmd never alters the caller's table entry. An empty
    // request is passed as Json::object().
    Json Call(const std::string& cmd, Json fields) {
        fields["cmd"] = cmd;
        return Api(fields);
    }
    // The currency side of the same account_state reply. Held() does not include it, so tests
    // about costs compare both.
    Json Asset() {
        auto [status, body] = Control("account_state");
        EXPECT_EQ(status, 200);
        return body["asset"];
    }
    // Returns void so that ASSERT can be used. A fatal failure leaves only this helper: the
    // calling test is marked failed but carries on.
    void SetCurrency(const std::string& name, std::int64_t value) {
        auto [status, body] = Control("set_currency", {{"currency", name}, {"value", std::to_string(value)}});
        ASSERT_EQ(status, 200) << body.dump();
    }
};

TEST_F(RelicServer, ForgedEquipAndUnequipRequestsAreRefusedWithTheAccountUnchanged) {
    // The new account's relic 1 (120001) is equipped.
    const std::int64_t broken = Grant({{"data_key", "120011"}, {"broken", "1"}});
    // Shares its data_key with the equipped relic 1 but has an id of its own, which separates the
    // "this relic" refusal from the "this kind" one.
    const std::int64_t sameKind = Grant({{"data_key", "120001"}});
    // A kind that is neither equipped nor broken, so unequipping it can fail only because it is
    // not worn.
    const std::int64_t loose = Grant({{"data_key", "120002"}});
    const Json before = Held();
    // The starting relic plus the three grants. This also pins that a new account begins with
    // exactly one relic.
    ASSERT_EQ(before["relics"].size(), 4u);
    // Each reason has its own negative status. Relic 1 also matches an equipped kind, its own, so
    // its -4 shows that the check on the relic itself answers before the -5 check on kinds.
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
        // The default of 0 equals none of the expected codes, so a reply without a status fails
        // here.
        EXPECT_EQ(reply.value("status", 0), c.status) << reply.dump();
        EXPECT_TRUE(reply.contains("error"));
        // The snapshot is taken once, before the loop, so a change let through by one case also
        // fails the cases after it.
        EXPECT_EQ(Held(), before);
    }
}

TEST_F(RelicServer, TheSlotMaximumBoundsEquippingAndALaterSessionSeesTheSameRelics) {
    const Json start = Held();
    const std::int64_t slots = start["relic_slot_max"].get<std::int64_t>();
    // Relic 1 already fills one slot, so at least one more is needed for the equip loop below to
    // do anything.
    ASSERT_GE(slots, 2);
    // Distinct kinds up to the maximum, then one more.
    std::vector<std::int64_t> ids;
    // Keys start at 120002 to avoid the equipped kind 120001, which would be refused as a
    // duplicate kind. With 3 slots the grants are 120002, 120003 and 120004.
    for (std::int64_t i = 0; i < slots; ++i)
        ids.push_back(Grant({{"data_key", std::to_string(120002 + i)}, {"options", "122001,122002"}}));
    // Equips all but the last grant. With 3 slots that is ids[0] and ids[1], which together with
    // relic 1 fill every slot.
    for (std::int64_t i = 0; i + 1 < slots; ++i)
        ASSERT_EQ(Call("/equip_relic", {{"relic_id", ids[static_cast<size_t>(i)]}}).value("status", 0), 1);
    const Json full = Held();
    const Json refused = Call("/equip_relic", {{"relic_id", ids.back()}});
    EXPECT_EQ(refused.value("status", 0), -6) << refused.dump();
    EXPECT_EQ(Held(), full);

    // Freeing one slot lets the relic that was just refused go in, so the -6 was about room and
    // not about the relic.
    ASSERT_EQ(Call("/unequip_relic", {{"relic_id", 1}}).value("status", 0), 1);
    ASSERT_EQ(Call("/equip_relic", {{"relic_id", ids.back()}}).value("status", 0), 1);
    // This reply is taken before the new login and compared whole with the one after it, so
    // equipped state and options must survive the session change.
    const Json relics = Call("/get_relics", Json::object());
    ASSERT_NO_FATAL_FAILURE(Login());
    EXPECT_EQ(Call("/get_relics", Json::object()), relics);
    EXPECT_EQ(relics["relics"], Held()["relics"]);
    // New relics are appended, so the last entry is the last one granted.
    const Json granted = relics["relics"].back();
    EXPECT_EQ(granted["option_0"], 122001);
    EXPECT_EQ(granted["option_1"], 122002);
    // Two options were granted, so the third field reads 0 for empty.
    EXPECT_EQ(granted["option_2"], 0);
    EXPECT_EQ(Player()["collection_relic"], Held()["collection_relic"]);
}

TEST_F(RelicServer, GrantsOfUnknownOrImpossibleRelicsAreRefusedWithTheAccountUnchanged) {
    const Json before = Held();
    // In order: no key, an unknown key, trailing text after a number, an option id that is not
    // accepted, an empty item between commas, seven options, then values just past a limit.
    // Reinforce 10 and option grade 6 are accepted elsewhere in these tests, so 11 and 7 are the
    // first values outside. The last case pairs two flags that are valid alone but not together.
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
        // A refused control command shows in the HTTP status, unlike the game commands, whose
        // refusal is a status field in the reply body.
        EXPECT_EQ(status, 400) << body.dump();
        EXPECT_EQ(Held(), before);
    }
    // A grant adds its kind to the book once.
    Grant({{"data_key", "120047"}, {"reinforce", "10"}, {"option_grade", "5"}});
    // The second grant of the same kind adds a relic but no book entry, hence plus 2 relics and
    // plus 1 in the collection below.
    Grant({{"data_key", "120047"}});
    const Json after = Held();
    EXPECT_EQ(after["relics"].size(), before["relics"].size() + 2);
    EXPECT_EQ(after["collection_relic"].size(), before["collection_relic"].size() + 1);
    // The entry before the last is the first of the two grants, the one made with reinforce 10.
    EXPECT_EQ(after["relics"][after["relics"].size() - 2]["reinforce"], 10);
}

TEST_F(RelicServer, ForgedImprovementRequestsAreRefusedWithTheAccountUnchanged) {
    // Plenty of each currency, so no refusal in the first table can come from being unable to pay.
    for (const char* name : {"obsidian", "relic_stone", "gem", "relic_point"}) SetCurrency(name, 100000);
    const std::int64_t broken = Grant({{"data_key", "120011"}, {"broken", "1"}});
    const std::int64_t top = Grant({{"data_key", "120002"}, {"reinforce", "10"}});
    const std::int64_t three =
        Grant({{"data_key", "120041"}, {"option_grade", "5"}, {"options", "122041,122042,122043"}});
    // Five options, so that four locks still leave one free to change. The refusal is then about
    // the number of locks and not about having nothing left to roll.
    const std::int64_t five = Grant(
        {{"data_key", "120042"}, {"option_grade", "5"}, {"options", "122041,122042,122043,122044,122045"}});
    const std::int64_t set = Grant({{"data_key", "120101"}, {"option_grade", "6"}, {"options", "122041"}});
    const std::int64_t bare = Grant({{"data_key", "120003"}});
    // Status -1 marks a malformed request, such as a lock of 2 or a repeated id, while -11 marks a
    // well-formed option change that the relic does not allow. With three options the valid locks
    // are lock_0 to lock_2, so lock_3 is one past the end. In the bulk case with 999, the other
    // relic is owned and must still be there afterwards: one bad id refuses the whole list.
    struct Case {
        const char* what;
        const char* cmd;
        Json fields;
        int status;
    } cases[] = {
        {"reinforce: broken", "/relic_reinforce", {{"relic_id", broken}}, -3},
        {"reinforce: at the top", "/relic_reinforce", {{"relic_id", top}}, -9},
        {"reinforce: not owned", "/relic_reinforce", {{"relic_id", 999}}, -2},
        {"reinforce: no relic_id", "/relic_reinforce", Json::object(), -1},
        {"repair: a whole relic", "/repair_relic", {{"relic_id", 1}, {"use_gem", 1}}, -8},
        {"repair: no use_gem", "/repair_relic", {{"relic_id", broken}}, -1},
        {"repair: use_gem 2", "/repair_relic", {{"relic_id", broken}, {"use_gem", 2}}, -1},
        {"change: every random option locked",
         "/change_relic_option",
         {{"relic_id", three}, {"use_gem", 0}, {"lock_0", 1}, {"lock_1", 1}, {"lock_2", 1}},
         -11},
        {"change: four locks",
         "/change_relic_option",
         {{"relic_id", five}, {"use_gem", 0}, {"lock_0", 1}, {"lock_1", 1}, {"lock_2", 1}, {"lock_3", 1}},
         -11},
        {"change: a lock past the options",
         "/change_relic_option",
         {{"relic_id", three}, {"use_gem", 0}, {"lock_3", 1}},
         -11},
        {"change: a lock of 2",
         "/change_relic_option",
         {{"relic_id", three}, {"use_gem", 0}, {"lock_0", 2}},
         -1},
        {"change: a set relic", "/change_relic_option", {{"relic_id", set}, {"use_gem", 0}}, -11},
        {"change: no random option", "/change_relic_option", {{"relic_id", bare}, {"use_gem", 1}}, -11},
        {"break-down: not owned", "/disassemble_relic", {{"relic_id", 999}}, -2},
        {"bulk: a repeated id", "/disassemble_relics", {{"relic_ids", {three, bare, three}}}, -1},
        {"bulk: none", "/disassemble_relics", {{"relic_ids", Json::array()}}, -1},
        {"bulk: one not owned", "/disassemble_relics", {{"relic_ids", {bare, 999}}}, -2},
        {"bulk: ids as text", "/disassemble_relics", {{"relic_ids", {"1"}}}, -1},
    };
    // Taken after all grants and currency changes, or the setup itself would count as a
    // difference.
    const Json before = Held();
    const Json wallet = Asset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json reply = Call(c.cmd, c.fields);
        EXPECT_EQ(reply.value("status", 0), c.status) << reply.dump();
        EXPECT_TRUE(reply.contains("error"));
        EXPECT_EQ(Held(), before);
        EXPECT_EQ(Asset(), wallet);
    }

    // Too little to pay, and no slot left to buy.
    for (const char* name : {"obsidian", "gem", "relic_point"}) SetCurrency(name, 0);
    // Raises the maximum to where no further slot can be bought. It must come before the snapshot,
    // since relic_slot_max is part of what Held() returns.
    auto [status, body] = Control("set_relic_slot_max", {{"slot_max", "6"}});
    ASSERT_EQ(status, 200) << body.dump();
    const Json poor = Asset();
    const Json full = Held();
    // These requests are well formed and aimed at relics that qualify, so the cost is what stops
    // them. The slot purchase still answers -12 and not -10, although the wallet was just emptied.
    const struct {
        const char* cmd;
        Json fields;
        int status;
    } unpaid[] = {
        {"/relic_reinforce", {{"relic_id", 1}}, -10},
        {"/repair_relic", {{"relic_id", broken}, {"use_gem", 1}}, -10},
        {"/repair_relic", {{"relic_id", broken}, {"use_gem", 0}}, -10},
        {"/change_relic_option", {{"relic_id", three}, {"use_gem", 0}}, -10},
        {"/add_relic_max", Json::object(), -12},
    };
    for (const auto& c : unpaid) {
        SCOPED_TRACE(c.cmd);
        const Json reply = Call(c.cmd, c.fields);
        EXPECT_EQ(reply.value("status", 0), c.status) << reply.dump();
        EXPECT_EQ(Held(), full);
        EXPECT_EQ(Asset(), poor);
    }
}

TEST_F(RelicServer, ABreakDownGivesRelicPointsByGradeAndPiecesByOptionGradeOrHonor) {
    // The option grade picks the piece for most rows, but 120201 has option grade 3 and still
    // yields the honor piece and 150 points, so there the relic's own row decides.
    const struct {
        const char* key;
        const char* grade;
        const char* pieces;  // none for a Normal relic
        std::int64_t points;
    } cases[] = {
        {"120001", "1", nullptr, 20},
        {"120011", "2", "relic_piece_magic", 30},
        {"120041", "5", "relic_piece_legend", 150},
        {"120101", "6", "relic_piece_set", 150},
        {"120201", "3", "relic_piece_set_honor", 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::int64_t id = Grant({{"data_key", c.key}, {"option_grade", c.grade}});
        // Read again for each case, because the points and pieces of earlier break-downs stay in
        // the wallet.
        const Json before = Asset();
        const Json reply = Call("/disassemble_relic", {{"relic_id", id}});
        ASSERT_EQ(reply.value("status", 0), 1) << reply.dump();
        // Not const: once the expected gains are checked they are set back to the old values, and
        // the whole wallet is compared to catch any other change.
        Json after = Asset();
        EXPECT_EQ(after["relic_point"], before["relic_point"].get<std::int64_t>() + c.points);
        if (c.pieces) {
            EXPECT_EQ(after[c.pieces], before[c.pieces].get<std::int64_t>() + 1);
            after[c.pieces] = before[c.pieces];
        }
        after["relic_point"] = before["relic_point"];
        EXPECT_EQ(after, before) << "nothing else";
        const Json held = Held();  // kept: a loop over a part of a temporary reads freed memory
        for (const auto& r : held["relics"]) EXPECT_NE(r["id"], id);
    }
    // Every kind stays in the book.
    EXPECT_EQ(Player()["collection_relic"].size(), 5u);
}

}  // namespace
