// The room client against the devserver's rooms on 127.0.0.1.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>

#include "SuiteServer.h"
#include "engine/net/HttpClient.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomProtocol.h"
#include "engine/net/WebSocketPeer.h"
#include "fixtures/DevServer.h"

namespace {

using namespace engine::net;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Runs several room clients against the suite's devserver. The tests get their session tokens
// through the control interface and move all clients forward by polling them on the test's own
// thread.
class RoomClientTest : public net_test::SuiteServerTest {
protected:
    static Json ControlJson(FormFields form) {
        return Json::parse(Control(std::move(form)).body, nullptr, false);
    }

    // Has the server issue a session for the player directly, without a login. Any failure gives
    // an empty token.
    static std::string Token(int playerId) {
        Json reply = ControlJson({{"action", "issue_session"}, {"player_id", std::to_string(playerId)}});
        return reply.is_object() ? reply.value("token", "") : "";
    }

    // Polls the clients until `done` holds (at most five seconds).
    static bool PollUntil(std::vector<RoomClient*> clients, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            // The clients take turns, because an exchange between two members moves on only if
            // both are polled. A null entry is skipped.
            for (RoomClient* c : clients)
                if (c) c->Poll();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // The channel decides which room of a name is joined: equal channels meet, different ones do
    // not. It is sent as the room name too.
    static Json Options(const char* channel) {
        Json o = Json::object();
        o["version"] = 40;
        o["room_name"] = channel;
        o["channel"] = channel;
        o["pid"] = 7;
        return o;
    }
};

// Records what the handlers of one room report, in order of arrival, so a test can check exact
// lists and notice a call that came twice.
struct Seen {
    std::vector<Json> messages;
    std::vector<int> leaves;
    std::vector<int> errors;
    bool joined = false;

    // The handlers keep a pointer to this object, so it must stay in place for as long as the room
    // may call them. Of an error only the code is kept.
    void Watch(Room& room) {
        room.onJoin = [this] { joined = true; };
        room.onMessage = [this](const Json& m) { messages.push_back(m); };
        room.onLeave = [this](int code) { leaves.push_back(code); };
        room.onError = [this](int code, const std::string&) { errors.push_back(code); };
    }
};

TEST_F(RoomClientTest, JoinsExchangesMapsAndSeesTheServerClose) {
    RoomClientSettings settings;
    settings.sessionToken = Token(7);
    ASSERT_FALSE(settings.sessionToken.empty());
    RoomClient a(server->WsUrl(), settings);
    RoomClient b(server->WsUrl(), settings);

    // A asks to join before it is even connecting: the join waits for the open.
    Seen seenA, seenB;
    auto roomA = a.Join("plain_room", Options("3_English_app"));
    seenA.Watch(*roomA);
    bool openedA = false;
    a.onOpen = [&] { openedA = true; };
    a.Connect();
    b.Connect();
    // Here b is merely connected. It joins afterwards, on an open connection, so both ways of
    // joining are covered.
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return seenA.joined && b.IsOpen(); }));
    EXPECT_TRUE(openedA);
    auto roomB = b.Join("plain_room", Options("3_English_app"));
    seenB.Watch(*roomB);
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return seenB.joined; }));

    // Each connection has its own id, while both members see the same id for the room they share.
    EXPECT_FALSE(a.ConnectionId().empty());
    EXPECT_NE(a.ConnectionId(), b.ConnectionId());
    EXPECT_EQ(roomA->Id(), roomB->Id());

    Json line = Json::object();
    line["cmd"] = 1;
    line["cid"] = a.ConnectionId();
    // This is 2^53 + 1, the first whole number a double cannot hold. Passed through a double it
    // would arrive as 9007199254740992.
    line["pid"] = 9007199254740993LL;
    line["m"] = "hello";
    ASSERT_TRUE(roomA->Send(line));
    // A room sends a message to all its members, the sender included, so both sides wait for one
    // copy.
    ASSERT_TRUE(
        PollUntil({&a, &b}, [&] { return seenA.messages.size() == 1 && seenB.messages.size() == 1; }));
    EXPECT_EQ(seenB.messages[0], line);
    EXPECT_EQ(seenB.messages[0].begin().key(), "cmd") << "members keep their order";
    EXPECT_EQ(seenB.messages[0]["pid"].get<std::int64_t>(), 9007199254740993LL);

    Json back = Json::object();
    back["cmd"] = 3;
    // Answers in the other direction. It becomes a's second message, as the first was the copy of
    // its own line.
    ASSERT_TRUE(roomB->Send(back));
    EXPECT_FALSE(roomB->Send(Json::array({1, 2}))) << "only maps go to rooms";
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return seenA.messages.size() == 2; }));
    EXPECT_EQ(seenA.messages[1], back);

    // Another channel of the same room name is another room.
    RoomClient c(server->WsUrl(), settings);
    Seen seenC;
    auto roomC = c.Join("plain_room", Options("3_Korean_app"));
    seenC.Watch(*roomC);
    c.Connect();
    ASSERT_TRUE(PollUntil({&c}, [&] { return seenC.joined; }));
    EXPECT_NE(roomC->Id(), roomA->Id());

    std::vector<std::pair<int, std::string>> closedA;
    // Set only now, so the list holds just the close that follows.
    a.onClose = [&](int code, const std::string& reason) { closedA.emplace_back(code, reason); };
    Json closed = ControlJson(
        {{"action", "close_rooms"}, {"code", "4000"}, {"reason", "maintenance"}, {"room", "plain_room"}});
    // The count is of members, not rooms: a and b share one room and c is alone in the other,
    // which makes three.
    EXPECT_EQ(closed.value("closed", 0), 3);
    ASSERT_TRUE(
        PollUntil({&a, &b, &c}, [&] { return !closedA.empty() && b.State() == RoomClientState::Closed; }));
    EXPECT_EQ(closedA[0], (std::pair<int, std::string>{4000, "maintenance"}));
    // One close reaches the caller twice over, through the connection's onClose and through
    // onLeave of the room, with the same code. After it the room refuses to send and the
    // connection's id is gone.
    EXPECT_EQ(seenA.leaves, std::vector<int>{4000});
    EXPECT_FALSE(roomA->IsJoined());
    EXPECT_FALSE(roomA->Send(line));
    EXPECT_TRUE(a.ConnectionId().empty());

    // The caller drives the reconnect.
    a.Connect();
    ASSERT_TRUE(PollUntil({&a}, [&] { return a.IsOpen(); }));
    EXPECT_FALSE(a.ConnectionId().empty());
}

TEST_F(RoomClientTest, JoinWithoutAValidTokenIsRefused) {
    RoomClientSettings settings;
    settings.sessionToken = "forged";
    RoomClient a(server->WsUrl(), settings);
    a.Connect();
    // The connection opens even with a forged token, since the token is judged when a room is
    // joined.
    ASSERT_TRUE(PollUntil({&a}, [&] { return a.IsOpen(); }));
    Seen seen;
    auto room = a.Join("plain_room", Options("x"));
    seen.Watch(*room);
    ASSERT_TRUE(PollUntil({&a}, [&] { return !seen.errors.empty(); }));
    EXPECT_EQ(seen.errors, std::vector<int>{rooms::kBadToken});
    EXPECT_FALSE(room->IsJoined());
    EXPECT_TRUE(a.IsOpen()) << "a refused join leaves the connection open";

    // A new token applies to later joins on the connection that is already open, so no reconnect
    // is needed.
    a.SetSessionToken(Token(8));
    Seen again;
    auto second = a.Join("plain_room", Options("x"));
    again.Watch(*second);
    ASSERT_TRUE(PollUntil({&a}, [&] { return again.joined; }));
}

TEST_F(RoomClientTest, TheRoomsOfANameAreListedWithTheirMembers) {
    RoomClientSettings settings;
    settings.sessionToken = Token(11);
    RoomClient a(server->WsUrl(), settings), b(server->WsUrl(), settings);
    // Asked before Connect, the call returns false and must not run its callback, now or later.
    EXPECT_FALSE(
        a.GetAvailableRooms("list_room", [](const auto&) { ADD_FAILURE() << "asked while closed"; }));
    a.Connect();
    b.Connect();
    Seen x1, x2, y;
    // One connection can be in several rooms at once: a joins channels x and y, b only x. That
    // gives two members in x and one in y.
    auto ax = a.Join("list_room", Options("x")), ay = a.Join("list_room", Options("y"));
    auto bx = b.Join("list_room", Options("x"));
    x1.Watch(*ax), y.Watch(*ay), x2.Watch(*bx);
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return x1.joined && y.joined && x2.joined; }));

    struct Case {
        RoomClient* asker;
        std::string name;
        std::vector<RoomListing> expected;
    };
    // The room is asked about from either member. A name nobody uses is answered with an empty
    // list, not with an error.
    const Case cases[] = {
        {&b, "list_room", {{ax->Id(), "x", 2}, {ay->Id(), "y", 1}}},
        {&a, "no_such_room", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The optional tells an empty answer from no answer yet, which the case without rooms
        // needs.
        std::optional<std::vector<RoomListing>> got;
        ASSERT_TRUE(c.asker->GetAvailableRooms(c.name, [&](const auto& rooms) { got = rooms; }));
        ASSERT_TRUE(PollUntil({&a, &b}, [&] { return got.has_value(); }));
        auto listed = *got;
        // The order of the listing is not relied on, so it is sorted by channel before it is
        // compared.
        std::sort(listed.begin(), listed.end(), [](auto& l, auto& r) { return l.channel < r.channel; });
        EXPECT_EQ(listed, c.expected);
    }

    // A forged token sees nothing, and a list the close overtakes is answered with none.
    RoomClientSettings forged;
    forged.sessionToken = "forged";
    RoomClient f(server->WsUrl(), forged);
    f.Connect();
    ASSERT_TRUE(PollUntil({&f}, [&] { return f.IsOpen(); }));
    std::optional<std::vector<RoomListing>> refused;
    // The question is accepted and sent, so the result is true; only the answer, which is empty,
    // shows that the token was refused.
    ASSERT_TRUE(f.GetAvailableRooms("list_room", [&](const auto& rooms) { refused = rooms; }));
    ASSERT_TRUE(PollUntil({&f}, [&] { return refused.has_value(); }));
    EXPECT_TRUE(refused->empty());
    EXPECT_TRUE(f.IsOpen());
    std::optional<std::vector<RoomListing>> overtaken;
    ASSERT_TRUE(a.GetAvailableRooms("list_room", [&](const auto& rooms) { overtaken = rooms; }));
    // Closed before another Poll, so the answer cannot have been delivered yet. The callback must
    // run all the same, or a caller waiting for it would be left without an end.
    a.Close();
    ASSERT_TRUE(PollUntil({&a}, [&] { return a.State() == RoomClientState::Closed; }));
    ASSERT_TRUE(overtaken.has_value());
}

TEST_F(RoomClientTest, LeaveStopsDeliveryAndCloseReportsItsCode) {
    RoomClientSettings settings;
    settings.sessionToken = Token(1);
    RoomClient a(server->WsUrl(), settings);
    RoomClient b(server->WsUrl(), settings);
    Seen seenA, seenB;
    auto roomA = a.Join("guild_room", Options("g"));
    auto roomB = b.Join("guild_room", Options("g"));
    seenA.Watch(*roomA);
    seenB.Watch(*roomB);
    a.Connect();
    b.Connect();
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return seenA.joined && seenB.joined; }));

    // Leaving a room is confirmed through onLeave with the normal code, after which the room takes
    // no more messages.
    roomA->Leave();
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return !seenA.leaves.empty(); }));
    EXPECT_EQ(seenA.leaves, std::vector<int>{rooms::kNormal});
    EXPECT_FALSE(roomA->Send(Json::object()));

    Json ping = Json::object();
    ping["cmd"] = 3;
    ASSERT_TRUE(roomB->Send(ping));
    // Once b has its own copy, the server has dealt with the message. The short wait and the extra
    // Poll then give a copy wrongly sent to a the time to arrive.
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return seenB.messages.size() == 1; }));
    std::this_thread::sleep_for(50ms);
    a.Poll();
    EXPECT_TRUE(seenA.messages.empty()) << "a member that left receives nothing";

    std::optional<int> code;
    b.onClose = [&](int c, const std::string&) { code = c; };
    // Close only starts the closing: the state is Closing until polling brings the end. The chosen
    // code then reaches both onClose and the onLeave of the room.
    b.Close(4100, "bye");
    EXPECT_EQ(b.State(), RoomClientState::Closing);
    ASSERT_TRUE(PollUntil({&b}, [&] { return code.has_value(); }));
    EXPECT_EQ(*code, 4100);
    EXPECT_EQ(seenB.leaves, std::vector<int>{4100});
}

TEST_F(RoomClientTest, DroppedMessagesAreNeverDelivered) {
    RoomClientSettings settings;
    settings.sessionToken = Token(2);
    RoomClient a(server->WsUrl(), settings);
    RoomClient b(server->WsUrl(), settings);
    Seen seenA, seenB;
    auto roomA = a.Join("drop_room", Json::object());
    auto roomB = b.Join("drop_room", Json::object());
    seenA.Watch(*roomA);
    seenB.Watch(*roomB);
    a.Connect();
    b.Connect();
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return seenA.joined && seenB.joined; }));

    // Three messages numbered 0 to 2; the later message 3 can be told apart from them by its
    // number.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(roomA->Send(Json{{"n", i}}));
    // A's own copies show the server has sent them to both; B does not poll meanwhile.
    ASSERT_TRUE(PollUntil({&a}, [&] { return seenA.messages.size() == 3; }));
    // Leaves time for b's copies to come in on its connection, so there is something waiting when
    // it drops them.
    std::this_thread::sleep_for(200ms);
    // Has to come before the Poll below, which would otherwise deliver the waiting messages.
    b.DropPendingMessages();
    b.Poll();
    EXPECT_TRUE(seenB.messages.empty());
    // Only what was waiting is dropped: b is still in the room, and the next message it sees is
    // number 3.
    ASSERT_TRUE(roomA->Send(Json{{"n", 3}}));
    ASSERT_TRUE(PollUntil({&a, &b}, [&] { return seenB.messages.size() == 1; }));
    EXPECT_EQ(seenB.messages[0]["n"], 3);
}

TEST_F(RoomClientTest, FailedConnectsReportErrorAndCloseAndMayDestroyTheClient) {
    testing_support::DevServer gone;
    ASSERT_TRUE(gone.Start());
    // Taken while the server runs; once it has stopped, nothing listens there and the connect
    // fails.
    const std::string url = gone.WsUrl();
    gone.Stop();

    // Held by pointer so that the close handler can destroy the client while the test keeps the
    // room.
    auto client = std::make_unique<RoomClient>(url);
    std::vector<std::string> errors;
    std::optional<int> closedWith;
    Seen seen;
    auto room = client->Join("chat_room", Json::object());
    seen.Watch(*room);
    client->onError = [&](const std::string& e) { errors.push_back(e); };
    // As a caller that forgets its connection when it closes.
    client->onClose = [&](int code, const std::string&) {
        // The code is stored before the client goes, as the handler itself is a member of the
        // client it destroys.
        closedWith = code;
        client.reset();
    };
    client->Connect();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The pointer is checked before each Poll, because the handler may have emptied it during the
    // last one. Poll must therefore not use the client after that handler has returned.
    while (client && std::chrono::steady_clock::now() < deadline) {
        client->Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(client);
    EXPECT_EQ(closedWith, rooms::kConnectionLost);
    ASSERT_EQ(errors.size(), 1u);
    // The join that was waiting for the connection is reported as failed through the room's own
    // onError.
    EXPECT_EQ(seen.errors, std::vector<int>{rooms::kConnectionLost});
    // The room outlives its client: sending then returns false and does nothing more.
    EXPECT_FALSE(room->Send(Json::object()));

    // The first address has a scheme that is not ws, the second has no host. No server is
    // involved, so a single Poll is enough to bring both reports, in the same form as a lost
    // connection.
    for (const char* bad : {"http://127.0.0.1:1/", "ws://:80/"}) {
        RoomClient c(bad);
        std::optional<int> code;
        std::string error;
        c.onClose = [&](int value, const std::string&) { code = value; };
        c.onError = [&](const std::string& e) { error = e; };
        c.Connect();
        c.Poll();
        EXPECT_EQ(code, rooms::kConnectionLost) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(RoomClientTest, ServerAnswersMalformedFramesWithRoomErrorsAndStaysUp) {
    // A bare WebSocket is used because RoomClient would not send such frames.
    auto ws = ConnectWebSocket("127.0.0.1", static_cast<std::uint16_t>(server->Port()), "/", 5s);
    ASSERT_TRUE(ws.ok()) << ws.error();
    // Reads one frame and decodes it. A failed read is noted as a test failure, and both a failed
    // read and an undecodable frame give an empty Json.
    auto next = [&] {
        auto bytes = (*ws)->Read();
        EXPECT_TRUE(bytes.ok()) << bytes.error();
        if (!bytes.ok()) return Json();
        auto frame = rooms::DecodeFrame(*bytes);
        return frame ? *frame : Json();
    };
    // An ASSERT in here leaves only the lambda, not the test.
    auto send = [&](const std::string& bytes) { ASSERT_TRUE((*ws)->Write(bytes).ok()); };
    // The welcome comes unasked, so it has to be read first; otherwise each reply below would be
    // matched with the wrong frame.
    ASSERT_EQ(next().value("t", ""), rooms::kWelcome);

    struct Case {
        std::string bytes;
        int code;
    };
    // The first four cases cannot be understood as a request: undecodable bytes, an array, an
    // unknown type, a join without all its members. A well-formed request for a room that is not
    // there gets a code of its own, and so does a leave whose room id is a number.
    const Case cases[] = {
        {"\xc1 not msgpack", rooms::kBadFrame},
        {rooms::EncodeFrame(Json::array({1, 2})), rooms::kBadFrame},
        {rooms::EncodeFrame(Json{{"t", "dance"}}), rooms::kBadFrame},
        {rooms::EncodeFrame(Json{{"t", "join"}, {"room", "x"}}), rooms::kBadFrame},
        {rooms::EncodeFrame(Json{{"t", "msg"}, {"room_id", "room-999"}, {"data", Json::object()}}),
         rooms::kNoSuchRoom},
        {rooms::EncodeFrame(Json{{"t", "leave"}, {"room_id", 5}}), rooms::kNoSuchRoom},
        // Arrays nested 4,000 deep (inside the frame size limit): refused by the guarded
        // reader, never recursed into.
        {std::string(4000, '\x91') + "\xc0", rooms::kBadFrame},
    };
    // Each frame gets exactly one error back, and all of them travel on the same connection, so
    // none of the errors closes it.
    for (const auto& c : cases) {
        send(c.bytes);
        Json reply = next();
        EXPECT_EQ(reply.value("t", ""), rooms::kRoomError) << reply.dump();
        EXPECT_EQ(reply.value("code", 0), c.code) << reply.dump();
    }

    // After all those errors a complete join still works on this connection. Its room id serves
    // the two messages below.
    send(rooms::EncodeFrame(
        Json{{"t", "join"}, {"rid", 1u}, {"room", "raw"}, {"token", Token(3)}, {"options", Json::object()}}));
    Json joined = next();
    ASSERT_EQ(joined.value("t", ""), rooms::kJoined) << joined.dump();
    // The frame itself is valid here and only its data is not a map, hence a code other than that
    // of a bad frame.
    send(rooms::EncodeFrame(Json{{"t", "msg"}, {"room_id", joined["room_id"]}, {"data", "text"}}));
    EXPECT_EQ(next().value("code", 0), rooms::kNotAMap);
    send(
        rooms::EncodeFrame(Json{{"t", "msg"}, {"room_id", joined["room_id"]}, {"data", Json{{"ok", true}}}}));
    Json echoed = next();
    EXPECT_EQ(echoed.value("t", ""), rooms::kMessage);
    EXPECT_EQ(echoed["data"], (Json{{"ok", true}}));
}

TEST_F(RoomClientTest, AMemberThatStopsReadingIsClosedAndTheOthersGoOn) {
    using engine::net::WsConnection;
    // Connects, takes the welcome and joins the room "slow". On failure the connection is null and
    // the Json holds the reason, which the caller's ASSERT prints.
    auto connect = [&](int player) -> std::pair<std::unique_ptr<WsConnection>, Json> {
        auto ws = ConnectWebSocket("127.0.0.1", static_cast<std::uint16_t>(server->Port()), "/", 20s);
        if (!ws.ok()) return {nullptr, Json{{"error", ws.error()}}};
        auto conn = std::move(*ws);
        // The welcome is read and thrown away, so that the next read gives the answer to the join.
        if (!conn->Read().ok()) return {nullptr, Json{{"error", "no welcome"}}};
        if (!conn->Write(rooms::EncodeFrame(Json{{"t", "join"},
                                                 {"rid", 1u},
                                                 {"room", "slow"},
                                                 {"token", Token(player)},
                                                 {"options", Json::object()}}))
                 .ok())
            return {nullptr, Json{{"error", "join not sent"}}};
        auto reply = conn->Read();
        if (!reply.ok()) return {nullptr, Json{{"error", reply.error()}}};
        auto frame = rooms::DecodeFrame(*reply);
        return {std::move(conn), frame ? *frame : Json()};
    };
    // Joined before `busy`, so all of busy's messages are meant for it too. From here on it is not
    // read again until the sending is over.
    auto [slow, slowJoined] = connect(5);
    ASSERT_NE(slow, nullptr) << slowJoined.dump();
    ASSERT_EQ(slowJoined.value("t", ""), rooms::kJoined);
    auto [busy, joined] = connect(6);
    ASSERT_NE(busy, nullptr) << joined.dump();
    ASSERT_EQ(joined.value("t", ""), rooms::kJoined) << joined.dump();

    // `slow` never reads while `busy` talks (and reads its own copies) far past the bound.
    constexpr int kMessages = 3000;
    // Encoded once and sent unchanged each time. With about 2000 bytes of padding, 3000 messages
    // come to some 6 MB that would have to wait for `slow`.
    const std::string frame = rooms::EncodeFrame(
        Json{{"t", "msg"}, {"room_id", joined["room_id"]}, {"data", Json{{"pad", std::string(2000, 'x')}}}});
    int echoed = 0;
    // One write, one read: `busy` takes its own copy before it sends the next, so it does not fall
    // behind itself. That all copies arrive shows that the stalled member does not hold up the
    // other.
    for (int i = 0; i < kMessages; ++i) {
        ASSERT_TRUE(busy->Write(frame).ok());
        auto bytes = busy->Read();
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        auto got = rooms::DecodeFrame(*bytes);
        if (got && got->value("t", "") == rooms::kMessage) ++echoed;
    }
    EXPECT_EQ(echoed, kMessages);

    // What reached `slow` before it was cut off ends well short of everything.
    int received = 0;
    bool closed = false;
    // Frames that were already on their way are read first, and then a read fails. The bound on
    // `received` ends the loop even if the connection were to deliver everything.
    while (!closed && received <= kMessages) {
        if (slow->Read().ok())
            ++received;
        else
            closed = true;
    }
    EXPECT_TRUE(closed) << "still open after " << received << " frames";
    EXPECT_LT(received, kMessages);
    // Any control request would do: what matters is that the server still answers after cutting
    // off a member.
    auto stillServing = Control({{"action", "clear_faults"}});
    EXPECT_TRUE(stillServing.IsSuccess());
}

}  // namespace
