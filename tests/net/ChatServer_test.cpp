// The devserver's chat rooms over real WebSocket rooms with logged-in accounts: who may
// join which room, what the server stamps on a line instead of the sender's claims, the
// length, curse, rate and private-line rules, the ticker's ownership check, recent lines,
// the keep-alive reply and the guild room following the guild.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/net/RoomProtocol.h"
#include "engine/net/WebSocketPeer.h"
#include "fixtures/ChatPeers.h"

namespace {

using namespace std::chrono_literals;

using Peer = testing_support::ChatPeer;

// Peers talk to the server over their own sockets, while As picks the account that later Api and
// MustControl calls act for. A test must therefore switch back with As before it changes something
// for an earlier account.
class ChatServer : public testing_support::ChatPeersTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDevice("chat-")); }
    static Json Line(const std::string& m) { return Peer::Line(m); }
};

TEST_F(ChatServer, WorldJoinsAreTheAccountsOwnAndBlockedAccountsStayOut) {
    As("A");
    struct Case {
        Json options;
        bool admitted;
    };
    // Takes valid options and changes the channel alone, so that they contradict each other.
    Json mismatched = World("1_English_app");
    mismatched["channel"] = "1_Korean_app";
    // Admitted are the account's own world with its language or with "None". Another world, an
    // unknown language, contradictory options and the room of a guild the account is not in are
    // refused.
    const Case cases[] = {
        {World("1_English_app"), true},  {World("1_None_app"), true}, {World("2_English_app"), false},
        {World("1_Klingon_app"), false}, {mismatched, false},         {GuildRoom(5), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.dump());
        // A fresh peer per case, so that `joined` and `errors` belong to that case alone.
        Peer p;
        p.Join(server->WsUrl(), token, c.options);
        // Waits for either outcome, so that a refusal ends the wait as quickly as an admission
        // does.
        ASSERT_TRUE(PollUntil({&p}, [&] { return p.joined || !p.errors.empty(); }));
        EXPECT_EQ(p.joined, c.admitted);
        if (!c.admitted) {
            EXPECT_EQ(p.errors, std::vector<int>{engine::net::rooms::kNotPermitted});
        }
    }
    // The same token entered this very room in the first case, so the block is what keeps it out
    // now.
    MustControl("account_blocked");
    Peer blocked;
    blocked.Join(server->WsUrl(), token, World("1_English_app"));
    ASSERT_TRUE(PollUntil({&blocked}, [&] { return !blocked.errors.empty(); }));
    EXPECT_FALSE(blocked.joined);
}

TEST_F(ChatServer, LinesAreStampedFilteredNumberedAndRateLimited) {
    Account& a = As("A", "Anna");
    Peer pa;
    pa.Join(server->WsUrl(), a.token, World("1_English_app"));
    Account& b = As("B", "Bert");
    Peer pb;
    pb.Join(server->WsUrl(), b.token, World("1_English_app"));
    ASSERT_TRUE(PollUntil({&pa, &pb}, [&] { return pa.joined && pb.joined; }));

    pb.room->Send(Line("hello you dammit"));
    ASSERT_TRUE(PollUntil({&pa, &pb}, [&] { return pa.OfCmd(1).size() == 1 && pb.OfCmd(1).size() == 1; }));
    const auto line = pa.OfCmd(1)[0];
    EXPECT_EQ(line["pn"], "Bert");
    EXPECT_EQ(line["cid"], pb.client->ConnectionId());
    EXPECT_NE(line["pl"], 999);
    // The six letters of the filtered word become six asterisks, so the line keeps its length.
    EXPECT_EQ(line["m"], "hello you ******");
    // Later numbers are checked relative to this one, so the test does not depend on where the
    // room's numbering stands.
    const std::int64_t first = line["req"].get<std::int64_t>();

    pb.room->Send(Line(std::string(101, 'x')));  // over 100 units: dropped
    // The greeting and n0 to n3 are the five lines allowed, and n4 is the sixth. The overlong line
    // uses up neither a place in that limit nor a number, otherwise n3 would be missing or the
    // numbers would have a gap.
    for (int i = 0; i < 5; ++i) pb.room->Send(Line("n" + std::to_string(i)));
    ASSERT_TRUE(PollUntil({&pa, &pb}, [&] { return pa.OfCmd(1).size() == 5; }));
    // The poll stops at the fifth line. Settling gives an unwanted sixth time to arrive before the
    // lines are counted.
    Settle({&pa, &pb});
    const auto lines = pa.OfCmd(1);
    ASSERT_EQ(lines.size(), 5u) << "the sixth line in 10 s is not delivered";
    EXPECT_EQ(lines[4]["m"], "n3");
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["req"], first + static_cast<std::int64_t>(i));

    // A later joiner asking for recent lines gets them once, in order, numbered.
    Account& c = As("C", "Cleo");
    Peer pc;
    // The extra argument 1 asks for recent lines, which come as one message with cmd 4.
    pc.Join(server->WsUrl(), c.token, World("1_English_app", 1));
    ASSERT_TRUE(PollUntil({&pc}, [&] { return !pc.OfCmd(4).empty(); }));
    const auto old = pc.OfCmd(4)[0]["chats"];
    // A minimum rather than an exact count, so lines already in the room do no harm; the newest
    // one has to be n3.
    ASSERT_GE(old.size(), 5u);
    EXPECT_EQ(old.back()["m"], "n3");
}

TEST_F(ChatServer, PrivateLinesReachOnlyTheirTargetAndTickersNeedAnOwnedStarSixWeapon) {
    Account& a = As("A", "Dora");
    Peer pa;
    pa.Join(server->WsUrl(), a.token, World("1_English_app"));
    Account& b = As("B", "Emil");
    Peer pb;
    pb.Join(server->WsUrl(), b.token, World("1_English_app"));
    Account& c = As("C", "Finn");
    Peer pc;
    pc.Join(server->WsUrl(), c.token, World("1_English_app"));
    ASSERT_TRUE(PollUntil({&pa, &pb, &pc}, [&] { return pa.joined && pb.joined && pc.joined; }));

    // An ordinary line becomes a private one through cmd 6 and the connection id of its target in
    // "tid".
    Json dm = Line("psst");
    dm["cmd"] = 6;
    dm["tid"] = pb.client->ConnectionId();
    pa.room->Send(dm);
    dm["tid"] = "conn-nobody";
    pa.room->Send(dm);
    // The line to "conn-nobody" is answered to its sender with cmd 10000. Waiting for that answer
    // and for the delivery covers both sends.
    ASSERT_TRUE(PollUntil({&pa, &pb, &pc}, [&] { return !pb.OfCmd(6).empty() && !pa.OfCmd(10000).empty(); }));
    Settle({&pa, &pb, &pc});
    EXPECT_EQ(pb.OfCmd(6)[0]["pn"], "Dora");
    EXPECT_TRUE(pc.OfCmd(6).empty());
    // The sender gets no copy of a private line.
    EXPECT_TRUE(pa.OfCmd(6).empty());

    // Bert owns a star-6 weapon of one key only.
    As("B");
    MustControl("grant_ego_weapon", {{"key", "103106"}});
    // The owned key is sent last on the same connection, so once its ticker arrives the two others
    // have already been dealt with. Just one of the three may come through.
    for (int key : {103206, 103105, 103106}) pb.room->Send(Peer::Notice(key));
    ASSERT_TRUE(PollUntil({&pa, &pb, &pc}, [&] { return !pa.OfCmd(5).empty(); }));
    Settle({&pa, &pb, &pc});
    ASSERT_EQ(pa.OfCmd(5).size(), 1u);
    EXPECT_EQ(pa.OfCmd(5)[0]["key"], 103106);

    // Keep-alives are answered, unless the faults say otherwise; a leave names its own cid.
    pa.room->Send(Json{{"cmd", 3}});
    ASSERT_TRUE(PollUntil({&pa}, [&] { return !pa.OfCmd(3).empty(); }));
    // The reply names the time the server grants a silent member; the clock test below shortens it
    // and sees 1 here instead.
    EXPECT_EQ(pa.OfCmd(3)[0]["t"], 60);
    // With this fault switched on keep-alives go unanswered, so the count below stays at one. It
    // is switched off again before the test goes on.
    ASSERT_EQ(PostControl({{"action", "chat_faults"}, {"value", "1"}}).status, 200);
    pa.room->Send(Json{{"cmd", 3}});
    Settle({&pa});
    EXPECT_EQ(pa.OfCmd(3).size(), 1u);
    ASSERT_EQ(PostControl({{"action", "chat_faults"}, {"value", "0"}}).status, 200);
    // Naming another member's connection id must end neither membership. No event marks an ignored
    // message, so the test settles instead of polling.
    pa.room->Send(Json{{"cmd", 2}, {"cid", pb.client->ConnectionId()}});
    Settle({&pa});
    EXPECT_TRUE(pa.leaves.empty());
    pa.room->Send(Json{{"cmd", 2}, {"cid", pa.client->ConnectionId()}});
    ASSERT_TRUE(PollUntil({&pa}, [&] { return !pa.leaves.empty(); }));
    // Leaving at one's own request closes with kNormal, while a removal by the server gives
    // kRemovedByServer.
    EXPECT_EQ(pa.leaves[0], engine::net::rooms::kNormal);
}

TEST_F(ChatServer, TheGuildRoomFollowsTheGuild) {
    Account& b = As("B", "Gus");
    const Json made = Api(Json{{"cmd", "/guild_create"}, {"join_type", 3}, {"guild_name", "Owls"}});
    ASSERT_EQ(made.value("status", 0), 1) << made.dump();
    const std::int64_t guild =
        Api(Json{{"cmd", "/guild_get_player"}})["player_guild"]["guild_id"].get<std::int64_t>();
    Account& a = As("A", "Hana");
    ASSERT_EQ(Api(Json{{"cmd", "/guild_join_request"}, {"guild_id", guild}}).value("status", 0), 1);
    // This account joins no guild and serves as the outsider. The references from earlier As calls
    // are still used below, so adding an account must not move the existing ones.
    Account& c = As("C", "Ivo");

    Peer pa, pb, pc;
    pa.Join(server->WsUrl(), a.token, GuildRoom(guild));
    pb.Join(server->WsUrl(), b.token, GuildRoom(guild));
    pc.Join(server->WsUrl(), c.token, GuildRoom(guild));
    ASSERT_TRUE(PollUntil({&pa, &pb, &pc}, [&] { return pa.joined && pb.joined && !pc.errors.empty(); }));
    EXPECT_EQ(pc.errors, std::vector<int>{engine::net::rooms::kNotPermitted});
    Peer wrong;
    // The account is a member of the real guild, but the claimed guild_id no longer matches the
    // rest of the options, so the join is refused.
    Json claim = GuildRoom(guild);
    claim["guild_id"] = guild + 1;
    wrong.Join(server->WsUrl(), a.token, claim);
    ASSERT_TRUE(PollUntil({&wrong}, [&] { return !wrong.errors.empty(); }));

    // The kick has to come from the guild's founder, and the account in use is still the last one
    // logged in.
    As("B");
    ASSERT_EQ(Api(Json{{"cmd", "/guild_kick_member"}, {"target_id", a.id}}).value("status", 0), 1);
    ASSERT_TRUE(PollUntil({&pa, &pb}, [&] { return !pa.leaves.empty(); }));
    EXPECT_EQ(pa.leaves, std::vector<int>{engine::net::rooms::kRemovedByServer});
    // The kick removes its target alone; the founder stays in the room until leaving the guild
    // below.
    EXPECT_TRUE(pb.leaves.empty());
    ASSERT_EQ(Api(Json{{"cmd", "/guild_leave"}}).value("status", 0), 1);
    ASSERT_TRUE(PollUntil({&pb}, [&] { return !pb.leaves.empty(); }));
    EXPECT_EQ(pb.leaves, std::vector<int>{engine::net::rooms::kRemovedByServer});
}

TEST_F(ChatServer, AFrameAboveFourKilobytesClosesTheConnection) {
    // A bare socket instead of a Peer, so that the test can write a frame of any size itself.
    auto ws = engine::net::ConnectWebSocket("127.0.0.1", server->Port(), "/", 5s);
    ASSERT_TRUE(ws) << ws.error();
    // Takes the welcome frame off the socket, so that the next Read can show the closing and not
    // this message.
    ASSERT_TRUE((*ws)->Read());  // welcome
    nlohmann::ordered_json big = {
        {"t", "msg"}, {"room_id", "room-1"}, {"data", {{"m", std::string(5000, 'x')}}}};
    // Writing succeeds on this side; the refusal shows in the Read that follows. No room was
    // joined, so the size is judged without a membership.
    ASSERT_TRUE((*ws)->Write(engine::net::rooms::EncodeFrame(big)));
    EXPECT_FALSE((*ws)->Read()) << "the connection stays open";
}

TEST_F(ChatServer, SilentMembersAreRemovedOnTheServersOwnClock) {
    // Zero, 3601 and a word are refused with 400, while 1 is accepted right after.
    for (const char* bad : {"0", "3601", "soon"})
        EXPECT_EQ(PostControl({{"action", "chat_grant"}, {"value", bad}}).status, 400) << bad;
    ASSERT_EQ(PostControl({{"action", "chat_grant"}, {"value", "1"}}).status, 200);
    // The destructor puts the grant back to 60 however the test ends, including an ASSERT that
    // returns early. Other tests on the same server expect 60.
    struct Restore {
        std::function<void()> back;
        ~Restore() { back(); }
    } restore{[this] { PostControl({{"action", "chat_grant"}, {"value", "60"}}); }};

    Account& a = As("A", "Jana");
    Peer pa;
    pa.Join(server->WsUrl(), a.token, World("1_English_app"));
    ASSERT_TRUE(PollUntil({&pa}, [&] { return pa.joined; }));
    pa.room->Send(Json{{"cmd", 3}});
    ASSERT_TRUE(PollUntil({&pa}, [&] { return !pa.OfCmd(3).empty(); }));
    // Shows that the shortened grant reached this member before the silence begins.
    EXPECT_EQ(pa.OfCmd(3)[0]["t"], 1);
    // Nothing more is sent: only the server's clock can end the membership.
    ASSERT_TRUE(PollUntil(
        {&pa}, [&] { return !pa.leaves.empty(); }, 20s));
    EXPECT_EQ(pa.leaves, std::vector<int>{engine::net::rooms::kRemovedByServer});
    EXPECT_TRUE(pa.client->IsOpen()) << "the member leaves the room, not the connection";
}

// Two servers run one after the other on the same state file. The number of the first one's line
// is kept in `before` and must be exceeded by the second one's.
TEST_F(ChatServer, LineNumbersGoOnAcrossARestart) {
    const std::string file = (TempDir() / "chat.db").string();
    std::int64_t before = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        testing_support::DevServer own;
        ASSERT_TRUE(own.Start({"--state", file})) << own.Error();
        // Points the fixture's calls at this server instead of the shared one.
        at = &own;
        // Accounts logged in elsewhere mean nothing to this server, so As has to start afresh in
        // each run.
        accounts.clear();
        Account& a = As("A", run == 0 ? "Kara" : "");
        Peer pa;
        pa.Join(own.WsUrl(), a.token, World("1_English_app"));
        ASSERT_TRUE(PollUntil({&pa}, [&] { return pa.joined; }));
        pa.room->Send(Line("line " + std::to_string(run)));
        ASSERT_TRUE(PollUntil({&pa}, [&] { return !pa.OfCmd(1).empty(); }));
        const std::int64_t req = pa.OfCmd(1)[0]["req"].get<std::int64_t>();
        if (run == 1) {
            EXPECT_GT(req, before) << "a restarted server numbers on, so clients keep the lines";
        }
        before = req;
        // The client goes first, so that the server stops without a peer still connected to it.
        pa.client.reset();
        own.Stop();
        // `own` ends with this round of the loop, so the fixture must not keep its address.
        at = nullptr;
    }
}

}  // namespace
