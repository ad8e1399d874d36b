// The guild requests over the scripted transport: which refusals pass on quietly and
// which show a box, the join's two successes, the detail without its guild, the create
// charging the gems once, the fields sent, and a success reply that lacks its key.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fixtures/BuiltTableFiles.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "net/WebClientTestFixture.h"
#include "state/GameData.h"

namespace {

using engine::net::ScriptedReply;

GuildData& Guild() {
    return GameData::Instance().pGuildData();
}

// Each request gets one queued reply, and the tests compare the status handed to the callback, the
// boxes shown and the guild state left behind.
class GuildRequests : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        GameData::Instance().Init(true);
        GameData::Instance().SetPlayerID(41);
        GameData::Instance().SetPlayerName("Ari");
        // A price that is not zero is needed for the gem checks to mean anything: with 0, a
        // refused and an accepted creation would leave the same total.
        GuildManager::GuildMakePrice = 500;
    }
    void TearDown() override {
        // The price is static, so it is put back for the tests that run after this one.
        GuildManager::GuildMakePrice = 0;
        WebClientTest::TearDown();
    }
    // The player's guild with one other member (52) and one applicant (60) loaded.
    void Joined() {
        // The creation puts the player (41) in as master and first member, so the member added
        // below sits at index 1, which the kick and hand-over cases use.
        Guild().Func_CreateGuild(EGuildJoinType::NeedPermission, "Moss", 9);
        auto member = std::make_shared<GuildMemberInfo>();
        member->_basicInfo->_id = 52;
        Guild().pPlayerGuild()->_guildmembers.push_back(member);
        auto applicant = std::make_shared<ApplyMemberInfo>();
        applicant->_basicInfo->_id = 60;
        Guild().pPlayerGuild()->_applymembers.push_back(applicant);
    }
    // Queues the reply, sends, and returns what the callback got; empty means it was not called.
    // The callback holds a reference to a local, so use this only where the answer comes within
    // the four frames.
    std::optional<int32_t> Act(const std::string& reply,
                               const std::function<void(WebClient::GuildAction)>& send) {
        http->Script(ScriptedReply::Ok(reply));
        std::optional<int32_t> status;
        send([&](int32_t s) { status = s; });
        Frames(4);
        return status;
    }
    // The same for reads, whose callback reports only success or failure. An empty result is
    // therefore different from false.
    std::optional<bool> Read(const std::string& reply,
                             const std::function<void(WebClient::GuildRead)>& send) {
        http->Script(ScriptedReply::Ok(reply));
        std::optional<bool> ok;
        send([&](bool r) { ok = r; });
        Frames(4);
        return ok;
    }
    static std::string Status(int32_t s) { return R"({"status":)" + std::to_string(s) + "}"; }
};

TEST_F(GuildRequests, RefusalsTheControllerHandlesPassOnQuietlyAndOthersShowTheirBox) {
    Joined();
    auto& g = *Guild().pPlayerGuild();
    using Send = std::function<void(WebClient::GuildAction)>;
    // The cases below keep pointers to these named functions, so they must stay in scope for the
    // whole loop.
    const Send kick = [&](auto cb) { client->Guild_KickMember(g._guildmembers[1], cb); };
    const Send deny = [&](auto cb) { client->Guild_JoinReqeustMember_Deny(g._applymembers[0], cb); };
    const Send create = [&](auto cb) { client->Guild_Create(EGuildJoinType::Auto, "Fern", cb); };
    const Send attend = [&](auto cb) { client->Guild_Attend(cb); };
    const Send master = [&](auto cb) { client->Guild_ChangeMaster(g._guildmembers[1], cb); };
    struct Case {
        const char* what;
        const Send* send;
        int32_t status;
        // Empty means the refusal reaches the callback with no box; otherwise the exact text of
        // the single box.
        std::optional<std::string> box;
    };
    // The codes are -(123000000 + 1000 * request + reason): -123016003 is request 16, reason 3.
    // Neighbouring reasons are listed on purpose, since 3 and 5 of a kick are quiet while 4 shows
    // a box.
    const Case cases[] = {
        {"kick, target gone", &kick, -123016003, std::nullopt},
        {"kick, no permission", &kick, -123016005, std::nullopt},
        {"kick, other", &kick, -123016004, "ERROR CODE : -123016004"},
        {"deny, applicant gone", &deny, -123023004, std::nullopt},
        {"deny, 3", &deny, -123023003, "ERROR CODE : -123023003"},
        {"deny, 6", &deny, -123023006, "ERROR CODE : -123023006"},
        {"create, in a guild", &create, -123008002, std::nullopt},
        {"create, character", &create, -123008997, Text(99101355)},
        {"create, length", &create, -123008996, Text(99101356)},
        {"create, in use", &create, -123008995, Text(99101357)},
        {"create, filter", &create, -123008001, Text(99101358)},
        {"attend, twice", &attend, -123020002, std::nullopt},
        {"attend, unknown", &attend, -5, "ERROR CODE : -5"},
        {"hand over, not the sub-master", &master, -123025005, std::nullopt},
    };
    // Twice the price, so an unchanged total comes from the refusal and not from a lack of gems.
    GameData::Instance().SetGem(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes pile up across cases; without this the count of one would fail from the second box
        // on.
        boxes.clear();
        EXPECT_EQ(Act(Status(c.status), *c.send), c.status);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, *c.box);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    EXPECT_EQ(g._guildmembers.size(), 2u);
    EXPECT_EQ(g._applymembers.size(), 1u);
    EXPECT_EQ(g._masterplayerid, 41);
    EXPECT_EQ(GameData::Instance().GetGem(), 1000) << "a refused creation costs nothing";
}

TEST_F(GuildRequests, AJoinAnsweredOneJoinsAtOnceAndTwoFilesTheApplication) {
    auto open = std::make_shared<GuildInfo>();
    open->_id = 5;
    auto asking = std::make_shared<GuildInfo>();
    asking->_id = 6;
    // Answer 2 only files the application: the guild's id joins the list of requests, and the
    // player's own guild is not set.
    EXPECT_EQ(Act(Status(2), [&](auto cb) { client->Guild_JoinReqeust(asking, cb); }), 2);
    EXPECT_EQ(Guild().pJoin_RequestGuildIds(), std::vector<int32_t>{6});
    EXPECT_TRUE(asking->GetIfApply());
    EXPECT_EQ(Act(Status(1), [&](auto cb) { client->Guild_JoinReqeustCancel(asking, cb); }), 1);
    EXPECT_TRUE(Guild().pJoin_RequestGuildIds().empty());
    EXPECT_EQ(Act(Status(1), [&](auto cb) { client->Guild_JoinReqeust(open, cb); }), 1);
    // The very object passed to the request becomes the player's guild, not a copy of it.
    EXPECT_EQ(Guild().pPlayerGuild(), open);
    EXPECT_EQ(Guild().pPlayerGuildId(), 5);
    EXPECT_TRUE(boxes.empty());
    // Index 2 is the third request sent, after the application and its cancelling.
    const auto sent = Opened(Sent(2));
    EXPECT_EQ(sent["guild_id"], 5);
}

TEST_F(GuildRequests, TheDetailWithoutItsGuildReportsFalseQuietly) {
    auto g = std::make_shared<GuildInfo>();
    g->_id = 8;
    // A success with no guild in it is an ordinary answer here, unlike the leave below, where a
    // missing key brings the retry box.
    EXPECT_EQ(Read(Status(1), [&](auto cb) { client->Guild_GetDetail(g, cb); }), false);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Read(R"({"status":1,"guild":{"name":"Oak","join_type":2,"member_count":4,"master_player_id":3,
                       "sub_master_player_id":7,"notice":"hi","box_level":2}})",
                   [&](auto cb) { client->Guild_GetDetail(g, cb); }),
              true);
    EXPECT_EQ(g->_id, 8) << "the id stays";
    EXPECT_EQ(g->_name, "Oak");
    EXPECT_EQ(g->_joinType, EGuildJoinType::NeedPermission);
    EXPECT_EQ(g->_submasterplayerid, 7);
    EXPECT_EQ(g->_box_lv, 2);
    // The reply has no such field, and its absence reads as empty text rather than failing the
    // whole read.
    EXPECT_EQ(g->_introduce, "");
    EXPECT_EQ(Read(Status(-7), [&](auto cb) { client->Guild_GetDetail(g, cb); }), false);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -7"});
    // A refused read leaves the fields of the last good one in place.
    EXPECT_EQ(g->_name, "Oak");
}

TEST_F(GuildRequests, ACreationChargesTheGemsOnceAndMakesTheGuild) {
    GameData::Instance().SetGem(800);
    EXPECT_EQ(Act(R"({"status":1,"guildID":31})",
                  [&](auto cb) { client->Guild_Create(EGuildJoinType::NeedPermission, "Fern", cb); }),
              1);
    // 800 - 500 = 300; a second charge would show as -200 or as a refusal.
    EXPECT_EQ(GameData::Instance().GetGem(), 300);
    ASSERT_TRUE(Guild().pPlayerGuild());
    // The reply carries only the id. The name comes from the arguments of the request.
    EXPECT_EQ(Guild().pPlayerGuild()->_id, 31);
    EXPECT_EQ(Guild().pPlayerGuild()->_name, "Fern");
    const auto sent = Opened(Sent(0));
    EXPECT_EQ(sent["join_type"], 2);
    EXPECT_EQ(sent["guild_name"], "Fern");
    EXPECT_EQ(sent["cmd"], "/guild_create");
}

TEST_F(GuildRequests, TheSelectListSendsTheApplicationsThenZeros) {
    EXPECT_EQ(Read(R"({"status":1,"guilds":[{"id":12},{"id":14}]})",
                   [&](auto cb) { client->Guild_GetSelectList(12, 14, 0, 0, 0, cb); }),
              true);
    const auto sent = Opened(Sent(0));
    EXPECT_EQ(sent["guild_id_1"], 12);
    EXPECT_EQ(sent["guild_id_2"], 14);
    // Empty slots are sent as 0, not left out, so the request has all five fields whatever the
    // number of applications.
    for (const char* slot : {"guild_id_3", "guild_id_4", "guild_id_5"}) EXPECT_EQ(sent[slot], 0) << slot;
    EXPECT_EQ(Guild().pJoin_RequestGuildLists().size(), 2u);
}

TEST_F(GuildRequests, ALeaveTakesTheServersOwnExp) {
    Joined();
    Guild()._guildExp = 40;
    EXPECT_EQ(Act(R"({"status":1,"player_guild_exp":25})", [&](auto cb) { client->Guild_Leave(cb); }), 1);
    // The reply's 25 replaces the 40 held; the client does no subtraction of its own.
    EXPECT_EQ(Guild().pGuildExp(), 25);
    EXPECT_EQ(Guild().pPlayerGuildId(), 0);
}

TEST_F(GuildRequests, ASuccessWithoutItsKeyBringsTheRetryBoxAndTheRetryCallsBack) {
    Joined();
    http->Script(ScriptedReply::Ok(Status(1)));  // no "player_guild_exp"
    std::optional<int32_t> status;
    // Sent by hand and not through Act, because the callback runs only after the button press. Act
    // would have returned by then, and its local status would be gone.
    client->Guild_Leave([&](int32_t s) { status = s; });
    Frames(4);
    EXPECT_FALSE(status);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Text(99101350));
    EXPECT_EQ(Guild().pPlayerGuildId(), 9) << "nothing applied";
    // Must be queued before the press, which sends the request again.
    http->Script(ScriptedReply::Ok(R"({"status":1,"player_guild_exp":3})"));
    Press();
    Frames(4);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Guild().pPlayerGuildId(), 0);
}

}  // namespace
