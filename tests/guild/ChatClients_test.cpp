// The world and guild chat clients of a headless client A against the devserver's chat
// rooms, with B and C speaking through RoomClient: what A shows of their lines, private
// lines and notices, what A sends, the block list, the keep-alive budget on real time,
// recent lines once per run, and the guild room following A's guild.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Scene_Logo.h"
#include "core/EType.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomProtocol.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "guild/BlockedUserInChat.h"
#include "guild/ChatClient.h"
#include "guild/ChatClientA.h"
#include "guild/GuildData.h"
#include "guild/ScrollMsgLog.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"

namespace {

using testing_support::ChatPeer;

// What the chat clients broadcast.
class ChatHeard : public ObserverSystem::Listener {
public:
    ChatHeard() {
        ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnChatMessage);
        ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnChatScrollMessage);
    }
    ~ChatHeard() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        if (const auto* line = msg.As<ObserverSystem::Msg::OnChatMessage>())
            lines.push_back(*line->_chat_log);
        if (const auto* notice = msg.As<ObserverSystem::Msg::OnChatScrollMessage>())
            notices.push_back(*notice->_log);
    }
    std::vector<ChatLog> lines;
    std::vector<ScrollMsgLog> notices;
};

class ChatClients : public chat_test::ClientATest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpClientA("chatc-", "An"));
        listener = std::make_unique<ChatHeard>();  // after the clean world's reset of the bus
    }
    void TearDown() override {
        listener.reset();
        ClientATest::TearDown();
    }
    void SetGuild(std::int64_t id) {
        GuildData::PlayerRecord r;
        r.guild_id = static_cast<int32_t>(id);
        GameData::Instance().pGuildData().InIt_Player(r);
    }
    bool WorldJoined() {
        return PollUntil({}, [&] { return world->IsJoinRoom(); });
    }
    // The unscaled seconds until `done`, running frames of `step` (no real wait between).
    double RunFramesUntil(const std::function<bool()>& done, double most, float step = 0.1f) {
        const double start = engine::Time::unscaledTime();
        while (engine::Time::unscaledTime() - start < most) {
            driver.RunFrame(step);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (done()) return engine::Time::unscaledTime() - start;
        }
        return -1;
    }
    std::vector<ChatLog> LinesWith(const std::string& text) const {
        std::vector<ChatLog> out;
        for (const auto& l : listener->lines)
            if (l.msg.find(text) != std::string::npos) out.push_back(l);
        return out;
    }

    std::unique_ptr<ChatHeard> listener;
};

TEST_F(ChatClients, WorldLinesPrivateLinesAndTheBlockList) {
    world->Connect();
    ASSERT_TRUE(WorldJoined());
    EXPECT_EQ(ChatClient::RoomName(), "1_English_app");
    Account& b = As("B", "Bo" + suffix);
    ChatPeer pb;
    pb.Join(server->WsUrl(), b.token, World("1_English_app"));
    Account& c = As("C", "Cy" + suffix);
    ChatPeer pc;
    pc.Join(server->WsUrl(), c.token, World("1_English_app"));
    ASSERT_TRUE(PollUntil({&pb, &pc}, [&] { return pb.joined && pc.joined; }));

    // The chat server lists the world room with the three of them (members of an earlier
    // test may still be on their way out).
    std::optional<std::vector<engine::net::RoomListing>> listed;
    ASSERT_TRUE(world->GetAvailableRooms("chat_room", [&](const auto& rooms) { listed = rooms; }));
    ASSERT_TRUE(PollUntil({&pb, &pc}, [&] { return listed.has_value(); }));
    const auto english = std::find_if(listed->begin(), listed->end(),
                                      [](const auto& r) { return r.channel == "1_English_app"; });
    ASSERT_NE(english, listed->end());
    EXPECT_GE(english->clients, 3);

    pb.room->Send(ChatPeer::Line("hello An" + suffix));
    ASSERT_TRUE(PollUntil({&pb, &pc}, [&] { return !LinesWith("hello").empty(); }));
    const ChatLog line = LinesWith("hello")[0];
    EXPECT_EQ(line.player_name, "Bo" + suffix) << "the server's name, not the claimed one";
    EXPECT_EQ(line.msg, "[Lv." + line.player_level + "] Bo" + suffix + ": hello An" + suffix);
    EXPECT_EQ(line.client_id, pb.client->ConnectionId());
    EXPECT_EQ(line.chat_type, ChatType::Normal);

    ASSERT_TRUE(world->PlayerEvent_Chat("mine"));
    ASSERT_TRUE(PollUntil({&pb, &pc}, [&] { return !LinesWith("mine").empty() && !pb.OfCmd(1).empty(); }));
    Settle({&pb, &pc});
    EXPECT_EQ(LinesWith("mine").size(), 1u) << "A's own line comes back once";

    ASSERT_TRUE(world->PlayerEvent_PrivateChat(pb.client->ConnectionId(), "psst"));
    ASSERT_TRUE(world->PlayerEvent_PrivateChat("conn-nobody", "psst"));
    ASSERT_TRUE(
        PollUntil({&pb, &pc}, [&] { return !pb.OfCmd(6).empty() && !LinesWith("Not connected").empty(); }));
    Settle({&pb, &pc});
    EXPECT_TRUE(pc.OfCmd(6).empty());
    EXPECT_TRUE(LinesWith("Not connected")[0].is_error_msg);

    // Blocked: B's next line is dropped, C's still shows.
    GameData::Instance().pBlockedUserInChat().AddBlockedUser("Bo" + suffix);
    pb.room->Send(ChatPeer::Line("after block"));
    pc.room->Send(ChatPeer::Line("from c"));
    ASSERT_TRUE(PollUntil({&pb, &pc}, [&] { return !LinesWith("from c").empty(); }));
    Settle({&pb, &pc});
    EXPECT_TRUE(LinesWith("after block").empty());
}

TEST_F(ChatClients, TickersNeedAnOwnedStarSixWeaponAndAreSentOnlyInKorean) {
    world->Connect();
    ASSERT_TRUE(WorldJoined());
    EXPECT_FALSE(ChatClient::PlayerEvent_ScrollMessage(103106)) << "English sends no ticker";
    Account& b = As("B", "Bo" + suffix);
    ChatPeer pb;
    pb.Join(server->WsUrl(), b.token, World("1_English_app"));
    ASSERT_TRUE(PollUntil({&pb}, [&] { return pb.joined; }));
    MustControl("grant_ego_weapon", {{"key", "103106"}});
    for (int key : {103206, 103106}) pb.room->Send(ChatPeer::Notice(key));
    ASSERT_TRUE(PollUntil({&pb}, [&] { return !listener->notices.empty(); }));
    Settle({&pb});
    ASSERT_EQ(listener->notices.size(), 1u);
    EXPECT_EQ(listener->notices[0].key, 103106);
    EXPECT_EQ(listener->notices[0].player_name, "Bo" + suffix);
    EXPECT_NE(listener->notices[0].msg.find("[Lv."), std::string::npos) << listener->notices[0].msg;

    // In Korean A's own ticker goes out (A owns no such weapon: the server drops it).
    TableManager::SetLanguage(ELanguage::Korean);
    EXPECT_TRUE(ChatClient::PlayerEvent_ScrollMessage(103106));
}

TEST_F(ChatClients, TheBudgetRunsOnRealTimeAndAReconnectAsksForNoRecentLines) {
    // Recent lines wait for the first join.
    Account& b = As("B", "Bo" + suffix);
    ChatPeer pb;
    pb.Join(server->WsUrl(), b.token, World("1_English_app"));
    ASSERT_TRUE(PollUntil({&pb}, [&] { return pb.joined; }));
    pb.room->Send(ChatPeer::Line("before A " + suffix));
    ASSERT_TRUE(PollUntil({&pb}, [&] { return !pb.OfCmd(1).empty(); }));
    world->Connect();
    ASSERT_TRUE(WorldJoined());
    ASSERT_TRUE(PollUntil({&pb}, [&] { return !LinesWith("before A " + suffix).empty(); }));
    EXPECT_FALSE(world->pGetOldChat());

    // A pause of the game time keeps A joined: keep-alives go on in real time.
    engine::Time::SetTimeScale(0);
    const std::string cid = world->GetClientId();
    EXPECT_LT(RunFramesUntil([&] { return !world->IsJoinRoom(); }, 90), 0) << "left during the pause";
    EXPECT_EQ(world->GetClientId(), cid);
    engine::Time::SetTimeScale(1);

    // Without keep-alive answers the client reconnects 21 s (seven ticks) after its first
    // keep-alive, which goes out within a second of the join.
    ASSERT_EQ(PostControl({{"action", "chat_faults"}, {"value", "1"}}).status, 200);
    world->Disconnect();
    world->Connect();
    ASSERT_GE(RunFramesUntil([&] { return world->IsJoinRoom(); }, 10), 0);
    const std::string rejoined = world->GetClientId();
    const double gone = RunFramesUntil([&] { return world->GetClientId() != rejoined; }, 40);
    ASSERT_EQ(PostControl({{"action", "chat_faults"}, {"value", "0"}}).status, 200);
    EXPECT_GE(gone, 20.9);
    EXPECT_LE(gone, 22.1);
    ASSERT_TRUE(WorldJoined());
    EXPECT_NE(world->GetClientId(), cid);
    Settle({&pb});
    EXPECT_EQ(LinesWith("before A " + suffix).size(), 1u) << "the recent lines came again";
}

TEST_F(ChatClients, TheGuildRoomFollowsTheGuild) {
    guild->Connect();
    PollUntil({}, [&] { return guild->IsConnected(); });
    guild->JoinRoom();
    EXPECT_FALSE(guild->IsJoinRoom()) << "no room without a guild";

    Account& b = As("B", "Bo" + suffix);
    const Json made = Api(Json{{"cmd", "/guild_create"}, {"join_type", 3}, {"guild_name", "Ow" + suffix}});
    ASSERT_EQ(made.value("status", 0), 1) << made.dump();
    const auto first =
        Api(Json{{"cmd", "/guild_get_player"}})["player_guild"]["guild_id"].get<std::int64_t>();
    ChatPeer pb;
    pb.Join(server->WsUrl(), b.token, GuildRoom(first));
    As("A");
    ASSERT_EQ(Api(Json{{"cmd", "/guild_join_request"}, {"guild_id", first}}).value("status", 0), 1);
    SetGuild(first);
    guild->JoinRoom();
    ASSERT_TRUE(PollUntil({&pb}, [&] { return guild->IsJoinRoom() && pb.joined; }));
    EXPECT_EQ(GuildChatClient::RoomName(), "1_" + std::to_string(first) + "_guild_app");
    Account& c = As("C", "Cy" + suffix);
    ChatPeer pc;
    pc.Join(server->WsUrl(), c.token, GuildRoom(first));
    ASSERT_TRUE(PollUntil({&pc}, [&] { return !pc.errors.empty(); }));
    EXPECT_EQ(pc.errors, std::vector<int>{engine::net::rooms::kNotPermitted});

    ASSERT_TRUE(guild->PlayerEvent_Chat("to the guild"));
    ASSERT_TRUE(PollUntil({&pb}, [&] { return !LinesWith("to the guild").empty(); }));
    EXPECT_EQ(LinesWith("to the guild")[0].chat_type, ChatType::Guild);

    // Kicked: the server ends A's guild room.
    As("B");
    ASSERT_EQ(Api(Json{{"cmd", "/guild_kick_member"}, {"target_id", accounts["A"].id}}).value("status", 0),
              1);
    ASSERT_TRUE(PollUntil({&pb}, [&] { return !guild->IsJoinRoom(); }));

    // C's guild: A joins it, and the room change joins its room once the old one is left.
    As("C");
    ASSERT_EQ(Api(Json{{"cmd", "/guild_create"}, {"join_type", 3}, {"guild_name", "Ox" + suffix}})
                  .value("status", 0),
              1);
    const auto second =
        Api(Json{{"cmd", "/guild_get_player"}})["player_guild"]["guild_id"].get<std::int64_t>();
    As("A");
    ASSERT_EQ(Api(Json{{"cmd", "/guild_join_request"}, {"guild_id", second}}).value("status", 0), 1);
    SetGuild(second);
    guild->ChangeRoom();
    ASSERT_TRUE(PollUntil({}, [&] { return guild->IsJoinRoom(); }));
    // A change while joined leaves first and joins again on the leave's completion.
    guild->ChangeRoom();
    EXPECT_TRUE(guild->IsJoinRoom()) << "the leave is not complete yet";
    ASSERT_TRUE(PollUntil({}, [&] { return !guild->IsJoinRoom(); }));
    ASSERT_TRUE(PollUntil({}, [&] { return guild->IsJoinRoom(); }));
}

}  // namespace
