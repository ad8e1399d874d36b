// Local push notices scheduled and cancelled through the devserver over real HTTP.
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Time.h"
#include "engine/data/Json.h"
#include "engine/net/Http.h"
#include "engine/platform/Preferences.h"
#include "fixtures/DevServerRoad.h"
#include "net/WebClient.h"
#include "state/GameOption.h"
#include "state/GlobalData.h"

namespace {

using engine::json::Json;

// Schedules notices through the client and compares what the devserver recorded with what the
// client keeps in GameOption::_dic_noti and in the saved preferences. Schedule sends a notice and
// waits for the client to go idle; Pushes and Ops then read the server's side, and StoredId the
// client's. The client holds one notice per key: a new one is created first, and the old one is
// cancelled afterwards if it is still to come. The push user id and the notice map are global
// state, which tests change directly to set up their cases.
class LocalPushTest : public testing_support::DevServerRoadTest {
protected:
    // The first account a fresh devserver makes.
    static constexpr const char* kPlayerId = "1001";

    void SetUp() override {
        DevServerRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LogIn());
        GlobalData::Instance()._push_user_id = "push-user-7";
    }

    // POST /__control; the reply body, or none.
    std::optional<Json> Control(engine::net::FormFields form) {
        std::optional<engine::net::HttpResponse> reply;
        engine::net::Http().Send(server.ControlRequest(std::move(form)),
                                 [&](const auto&, const engine::net::HttpResponse& res) { reply = res; });
        // The order matters: the reply is looked at only once the wait has succeeded, so an empty
        // optional is never dereferenced.
        if (!RunUntil([&] { return reply.has_value(); }) || reply->status != 200) return std::nullopt;
        auto json = engine::json::Parse(reply->body);
        if (!json) return std::nullopt;
        return *json;
    }

    // The account's push record on the devserver.
    Json Pushes() {
        auto body = Control({{"action", "push_list"}, {"player_id", kPlayerId}});
        EXPECT_TRUE(body.has_value());
        return body ? (*body)["push"] : Json::object();
    }
    // The log as "op id" lines.
    std::vector<std::string> Ops() {
        // Lines come oldest first, so a comparison with Ops checks the order of the operations as
        // well as their number.
        std::vector<std::string> ops;
        const Json pushes = Pushes();
        for (const auto& e : pushes["log"])
            ops.push_back(e["op"].get<std::string>() + " " + e["id"].get<std::string>());
        return ops;
    }

    // Schedules and waits until the reply and whatever it queued are done.
    void Schedule(ELocalPushKey key, const std::string& message, int32_t delay) {
        // No callback is passed here, so the end is recognised by an empty queue with no task
        // running. A refused notice ends the same way; callers have to check the outcome
        // themselves.
        client->LocalPush_Create(key, message, delay);
        ASSERT_TRUE(RunUntil([&] { return client->pRequests().empty() && client->IsAllTaskDone(); }));
    }

    std::string StoredId(ELocalPushKey key) {
        // Uses find because operator[] would insert an empty notice for a missing key, changing
        // the very map the tests count and save. No notice gives an empty id.
        auto it = GameOption::_dic_noti.find(key);
        return it == GameOption::_dic_noti.end() ? std::string() : it->second.id;
    }
};

TEST_F(LocalPushTest, ASecondMazeNoticeWithinTheDelayCancelsTheFirst) {
    // Pins the clock to the present so that due times can be compared exactly; from here it moves
    // only through Advance.
    engine::time::SetNow(engine::time::NowUnix());
    ASSERT_NO_FATAL_FAILURE(Schedule(ELocalPushKey::Maze, "Maze tickets are full.", 600));
    const std::string first = StoredId(ELocalPushKey::Maze);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(GameOption::_dic_noti[ELocalPushKey::Maze].send_after,
              engine::time::ToUtc(engine::time::NowUnix() + 600));
    EXPECT_TRUE(engine::Preferences::HasKey("Maze")) << "kept with the options";

    engine::time::Advance(60);
    // After 60 s the first notice still has 540 of its 600 s to go, so it is pending and has to be
    // withdrawn.
    ASSERT_NO_FATAL_FAILURE(Schedule(ELocalPushKey::Maze, "Maze tickets are full!", 1200));
    const std::string second = StoredId(ELocalPushKey::Maze);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    // The old notice is deleted only after the new one has its id, so a failed create cannot leave
    // the player with none.
    EXPECT_EQ(Ops(), (std::vector<std::string>{"create " + first, "create " + second, "delete " + first}));

    const Json pushes = Pushes();
    ASSERT_EQ(pushes["scheduled"].size(), 1u);
    const Json& pending = pushes["scheduled"][0];
    EXPECT_EQ(pending["id"], second);
    EXPECT_EQ(pending["push_user_id"], "push-user-7");
    EXPECT_EQ(pending["message"], "Maze tickets are full!");
    const LocalPushMessage& stored = GameOption::_dic_noti[ELocalPushKey::Maze];
    EXPECT_EQ(pending["reserve_date"], engine::time::ToDateTimeText(stored.send_after));
    EXPECT_EQ(stored.send_after, engine::time::ToUtc(engine::time::NowUnix() + 1200));
    // The seconds left, with their fraction: the clock stood still, so at most one second short.
    EXPECT_GT(pending["ttl"].get<double>(), 1199.0);
    EXPECT_LE(pending["ttl"].get<double>(), 1200.0);
    EXPECT_EQ(stored.recipients, "1");

    // What was saved reads back the same on the next start.
    GameOption::_dic_noti.clear();
    GameOption::Load();
    EXPECT_EQ(StoredId(ELocalPushKey::Maze), second);
}

TEST_F(LocalPushTest, ADeliveredNoticeIsReplacedWithoutACancel) {
    engine::time::SetNow(engine::time::NowUnix());
    ASSERT_NO_FATAL_FAILURE(Schedule(ELocalPushKey::Maze, "Maze tickets are full.", 60));
    const std::string first = StoredId(ELocalPushKey::Maze);
    ASSERT_FALSE(first.empty());

    // 61 s is one second past the due time of 60 s, so there is nothing left to withdraw and the
    // log shows no delete.
    engine::time::Advance(61);  // delivered by now
    ASSERT_NO_FATAL_FAILURE(Schedule(ELocalPushKey::Maze, "Maze tickets are full.", 60));
    const std::string second = StoredId(ELocalPushKey::Maze);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"create " + first, "create " + second}));
    EXPECT_EQ(GameOption::_dic_noti.size(), 1u);
}

TEST_F(LocalPushTest, AReplyWithoutAnIdChangesNothingAndSavesNothing) {
    ASSERT_NO_FATAL_FAILURE(Schedule(ELocalPushKey::Mine, "Mine tickets are full.", 900));
    // A copy, not a reference: the map entry could be overwritten by the calls below, and the
    // comparison would then prove nothing.
    const LocalPushMessage before = GameOption::_dic_noti[ELocalPushKey::Mine];
    ASSERT_FALSE(before.id.empty());
    // Not saved yet: any save of the options would write it.
    GameOption::_dic_noti[ELocalPushKey::Weapon_Honor] = {"unsaved", "1", {2030, 1, 1, 0, 0, 0}};

    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // The cases run in this order on shared state: the first clears the push user id and the
    // second has to put it back, so that only the unreadable reply is left to cause the failure.
    const Case cases[] = {
        // The push service schedules nothing for a device it has no subscription of.
        {"no recipients", [&] { GlobalData::Instance()._push_user_id.clear(); }},
        {"not JSON",
         [&] {
             GlobalData::Instance()._push_user_id = "push-user-7";
             ASSERT_TRUE(Control(
                 {{"action", "fail"}, {"key", "/noti_create"}, {"mode", "non_json"}, {"count", "1"}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Message and delay both differ from the pending notice (300 s against 900 s), so a wrong
        // replacement would show in the comparison.
        ASSERT_NO_FATAL_FAILURE(Schedule(ELocalPushKey::Mine, "Mine tickets are full!", 300));
        EXPECT_EQ(GameOption::_dic_noti[ELocalPushKey::Mine], before) << "the pending notice stays";
        EXPECT_FALSE(engine::Preferences::HasKey("Weapon_Honor")) << "the options were saved";
        EXPECT_TRUE(roadUI.boxes.empty()) << "nothing to retry";
    }
    const Json pushes = Pushes();
    ASSERT_EQ(pushes["scheduled"].size(), 1u);
    EXPECT_EQ(pushes["scheduled"][0]["id"], before.id) << "no cancel was sent";
}

TEST_F(LocalPushTest, AnEmptyPushUserIdIsStillSent) {
    GlobalData::Instance()._push_user_id.clear();
    ASSERT_NO_FATAL_FAILURE(Schedule(ELocalPushKey::Weapon_Honor, "A free box is ready.", 3600));
    const Json pushes = Pushes();
    // The "refused" entry proves the request reached the server; a client that dropped it on the
    // empty id would leave the log empty.
    const Json& log = pushes["log"];
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["op"], "refused");
    EXPECT_EQ(log[0]["push_user_id"], "");
}

TEST_F(LocalPushTest, TheDevserverRefusesMalformedNotices) {
    // The accepted form of a notice. Each case below changes one field of it, so a refusal can be
    // put down to that field.
    const Json good = {{"push_user_id", "push-user-7"},
                       {"message", "Ready."},
                       {"reserve_date", "2030-01-02 03:04:05"},
                       {"ttl", "59.25"}};
    struct Case {
        const char* field;
        Json value;  // null: the field is left out
    };
    // The time to live must be text holding a plain number: "59.25" passes, while the number
    // 59.25, a unit suffix and "nan" do not. The date needs both its parts, separated by a space,
    // and a month that exists.
    const Case cases[] = {
        {"push_user_id", 7},
        {"push_user_id", std::string(257, 'u')},
        {"message", ""},
        {"message", std::string(1025, 'x')},  // a push is kept at 1 KB
        {"message", nullptr},
        {"reserve_date", "2030-13-02 03:04:05"},
        {"reserve_date", "2030-01-02"},
        {"reserve_date", "2030-01-02T03:04:05Z"},
        {"ttl", "soon"},
        {"ttl", "59.25s"},
        {"ttl", "nan"},
        {"ttl", 59.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        Json fields = good;
        // Null stands for a missing field, which is a different case from the empty message above.
        if (c.value.is_null())
            fields.erase(c.field);
        else
            fields[c.field] = c.value;
        std::optional<std::string> reply;
        // Sent as a raw request because LocalPush_Create fills in the fields itself and could not
        // produce these. The trip through dump and parse turns the test's Json into the client's
        // type.
        client->AddRequest(
            "/noti_create", WebClient::Json::parse(fields.dump()),
            [&](const std::string& body) { reply = body; }, false, false);
        ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
        auto body = engine::json::Parse(*reply);
        ASSERT_TRUE(body.ok()) << *reply;
        EXPECT_EQ((*body)["status"], -2);
        EXPECT_FALSE(body->contains("id"));
    }
    // Malformed notices leave no trace at all, unlike a notice with an empty push user id, which
    // is logged as "refused".
    EXPECT_TRUE(Pushes()["log"].empty()) << "nothing was scheduled";

    // The well-formed one is taken.
    std::optional<std::string> reply;
    // The counterpart to the cases: the unchanged fields go the same way and add one log line, so
    // the refusals were not caused by the route.
    client->AddRequest(
        "/noti_create", WebClient::Json::parse(good.dump()), [&](const std::string& body) { reply = body; },
        false, false);
    ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(Ops().size(), 1u);
}

TEST_F(LocalPushTest, AnAccountKeepsAFewPendingPushesAndARecentLog) {
    // A peer that schedules without end: the record holds the newest few only.
    const auto create = [&](const std::string& date, int n) {
        const Json fields = {{"push_user_id", "push-user-7"},
                             {"message", "Ready " + std::to_string(n)},
                             {"reserve_date", date},
                             {"ttl", "60"}};
        std::optional<std::string> reply;
        client->AddRequest(
            "/noti_create", WebClient::Json::parse(fields.dump()),
            [&](const std::string& body) { reply = body; }, false, false);
        ASSERT_TRUE(RunUntil([&] { return reply.has_value(); }));
    };
    ASSERT_NO_FATAL_FAILURE(create("2001-01-01 00:00:00", 0));  // delivered long ago
    for (int n = 1; n <= 100; ++n) ASSERT_NO_FATAL_FAILURE(create("2030-01-02 03:04:05", n));
    const Json pushes = Pushes();
    // Eight are kept out of the hundred still to come, the newest ones: 93 to 100, oldest first.
    // The notice dated 2001 is not among them.
    ASSERT_EQ(pushes["scheduled"].size(), 8u);
    EXPECT_EQ(pushes["scheduled"].back()["message"], "Ready 100");
    EXPECT_EQ(pushes["scheduled"].front()["message"], "Ready 93");
    // The log has its own, larger limit: 101 notices were created and 64 entries remain, with the
    // latest at the end.
    ASSERT_EQ(pushes["log"].size(), 64u);
    EXPECT_EQ(pushes["log"].back()["op"], "create");
}

}  // namespace
