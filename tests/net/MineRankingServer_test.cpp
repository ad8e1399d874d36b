// The devserver's mine ranking reads other players' accounts: it lists what they keep and
// leaves their records as the store wrote them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/DevServer.h"
#include "fixtures/DevServerApi.h"
#include "tools/devserver/StateDb.h"

namespace {

using Json = nlohmann::ordered_json;

// The fixture writes its own state document and only then starts a server on it, so both players
// already exist in the store when the server opens.
class MineRankingServerTest : public testing_support::DevServerApiTest {
protected:
    // Two players who dug more today than any bot: one with a weapon record (its best stage past its
    // current one) and a guild, one with neither.
    void SetUp() override {
        // CleanWorld's SetUp is called by name, so a SetUp of DevServerApiTest itself does not
        // run; the server is started below, after the seeding.
        CleanWorld::SetUp();
        const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
        // A day number: seconds shifted by the day clock's offset, then whole days. With offset 0,
        // 1700000000 gives 19675; an offset of 10000 would carry it over the boundary to 19676.
        // Leaving the offset out could file the damage under another day.
        const std::int64_t today = (now + testing_support::DevServer::DayClockOffset()) / 86400;
        const nlohmann::json withRecords = {
            {"playerId", 1001},
            {"deviceId", "mine-digger"},
            {"name", "Digger"},
            {"agreedTerms", true},
            {"stage", 12},
            {"features",
             {{"mine", {{"day", today}, {"damage_day", 9000000}, {"damage_best", 12000000}}},
              {"weapon", {{"stage", {{"best", 40}}}}},
              {"guild", {{"guild_name", "Owls"}}}}}};
        // No "damage_best", weapon or guild keys here: the ranking has to fill these in or leave
        // them out, which the Delver row below checks.
        const nlohmann::json bare = {
            {"playerId", 1002}, {"deviceId", "mine-delver"},
            {"name", "Delver"}, {"agreedTerms", true},
            {"stage", 7},       {"features", {{"mine", {{"day", today}, {"damage_day", 8000000}}}}}};
        // The ids must agree across the document: each device maps to its account's playerId, and
        // the next id, 1003, lies past both.
        const nlohmann::json accounts = {{"accounts", nlohmann::json::array({withRecords, bare})},
                                         {"devices", {{"mine-digger", 1001}, {"mine-delver", 1002}}},
                                         {"superseded", nlohmann::json::object()},
                                         {"transfer_codes", nlohmann::json::object()},
                                         {"next_player_id", 1003}};
        ASSERT_TRUE(devserver::ReplaceStateDocument(
            State(), {{"format", 1}, {"accounts", accounts}, {"sessions", nlohmann::json::object()}}));
        std::vector<std::string> args = testing_support::DevServer::MidDayArgs();
        args.insert(args.end(), {"--state", State().string()});
        ASSERT_TRUE(own.Start(args)) << own.Error();
        at = &own;
        // A device that is not among the seeded ones, so the player who asks is neither of the two
        // looked up in the ranking.
        device = "mine-reader";
        ASSERT_NO_FATAL_FAILURE(Login());
    }

    // One path for the seeding, the server's --state argument and the reads in Stored, so all
    // three work on the same document.
    std::filesystem::path State() const { return TempDir() / "devserver.db"; }

    // Touches the account (its terms wait again, which the second time changes nothing), so
    // the store writes its record if it differs, and returns the record as stored.
    std::string Stored(const std::string& who) {
        const auto [status, body] = PostControlFor("terms_pending", who);
        EXPECT_EQ(status, 200) << body;
        const auto doc = devserver::ReadStateDocument(State());
        if (!doc) return "unreadable: " + doc.error();
        // An account without a "deviceId" reads as "" and is passed over.
        for (const auto& a : (*doc)["accounts"]["accounts"])
            if (a.value("deviceId", "") == who) return a.dump();
        return "no account " + who;
    }
    std::pair<int, std::string> PostControlFor(const std::string& action, const std::string& who) {
        const engine::net::HttpResponse r = PostControl({{"action", action}, {"device_id", who}});
        return {r.status, r.body};
    }

    testing_support::DevServer own;
};

TEST_F(MineRankingServerTest, TheRankingListsOtherPlayersAndLeavesTheirRecordsAsStored) {
    // The first touch turns the seeded agreed terms back to waiting, so the baseline is taken
    // after that change. The same touch at the end then adds no difference of its own.
    const std::string digger = Stored("mine-digger"), delver = Stored("mine-delver");

    const Json reply = Api({{"cmd", "/get_mine_ranking"}});
    ASSERT_EQ(reply.value("status", 0), 1) << reply.dump();
    struct Expected {
        const char* name;
        std::int64_t damageDay, damageBest, stageBest;
        const char* guild;  // none when empty
    };
    // Digger's 40 is the weapon record's best, not the current stage 12. Delver has no such
    // record, so the current stage 7 stands in, and the missing best damage reads as 0.
    for (const Expected& e :
         {Expected{"Digger", 9000000, 12000000, 40, "Owls"}, Expected{"Delver", 8000000, 0, 7, ""}}) {
        SCOPED_TRACE(e.name);
        const Json* row = nullptr;
        // Rows are found by name, so neither their position nor other players in the list matter.
        for (const auto& r : reply["rankInfos"])
            if (r.value("player_name", "") == e.name) row = &r;
        ASSERT_NE(row, nullptr) << reply.dump();
        EXPECT_EQ((*row)["damage_day"], e.damageDay);
        EXPECT_EQ((*row)["damage_best"], e.damageBest);
        EXPECT_EQ((*row)["stage_best"], e.stageBest);
        // Tests the first character: for "" it is the terminator, and then the key itself must be
        // absent, not merely empty.
        if (*e.guild)
            EXPECT_EQ(row->value("guild_name", ""), e.guild);
        else
            EXPECT_FALSE(row->contains("guild_name"));
    }

    // Whatever the ranking request had changed in either record would show here as a different
    // dump.
    EXPECT_EQ(Stored("mine-digger"), digger);
    EXPECT_EQ(Stored("mine-delver"), delver);
}

}  // namespace
