// The request queue and its transport over the scripted HTTP client.
#include <fstream>

#include "engine/base/Format.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "net/WebClientTestFixture.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"

using engine::net::ScriptedReply;
using testing_support::WebClientTest;
using Json = engine::json::OrderedJson;

namespace {

// Collects reply bodies in the order they are handed over. The handler holds a pointer to the
// recorder, so a Recorder must stay in place for as long as a reply can still reach it.
struct Recorder {
    std::vector<std::string> bodies;
    WebClient::ReplyHandler Handler() {
        return [this](const std::string& body) { bodies.push_back(body); };
    }
};

}  // namespace

// Opens both sealed requests and checks key order as well as values, which works because the JSON
// type keeps insertion order: the caller's b and a stay ahead of version, realtime and cmd.
// Without fields the envelope starts at version.
TEST_F(WebClientTest, EnvelopeFollowsTheFieldsAndCarriesTheShortestFloatText) {
    Frames(5);  // realtime is now a float with no exact double
    // Read before AddRequest, while the request leaves in a later frame, so the check also pins
    // the stamp to the time of queueing.
    const float realtime = static_cast<float>(engine::Time::realtimeSinceStartup());
    Json fields = Json::object();
    fields["b"] = 2;
    fields["a"] = "x";
    client->AddRequest("/with_fields", fields, nullptr, false, false);
    client->AddRequest("/no_fields", std::nullopt, nullptr, false, false);
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    Frames(4);
    ASSERT_EQ(SentCount(), 2u);

    const Json first = Opened(Sent(0));
    std::vector<std::string> keys;
    for (const auto& [k, v] : first.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "version", "realtime", "cmd"}));
    EXPECT_EQ(first["version"], 40);
    EXPECT_EQ(first["cmd"], "/with_fields");
    const std::string text = engine::json::Dump(first);
    // The trailing comma makes the match cover the whole number; without it a longer text with the
    // same leading digits, such as a float widened to double, would pass.
    EXPECT_NE(text.find("\"realtime\":" + engine::text::ToString(realtime) + ","), std::string::npos) << text;

    const Json second = Opened(Sent(1));
    keys.clear();
    for (const auto& [k, v] : second.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "realtime", "cmd"}));
    EXPECT_EQ(second["cmd"], "/no_fields");

    // One form field, posted to the API path, no cache, no session yet.
    const auto& r = Sent(0);
    EXPECT_EQ(r.method, engine::net::HttpMethod::Post);
    EXPECT_EQ(r.url, std::string(kApi) + "/api");
    EXPECT_EQ(r.form.size(), 1u);
    EXPECT_FALSE(r.useCache);
    EXPECT_FALSE(Header(r, "Authorization"));
    EXPECT_FALSE(Header(r, "Cookie"));
}

// Frame by frame: /first leaves in frame 1, its reply with delay 2 is handed over in frame 4,
// /second leaves in frame 5 and is answered in frame 6, and by frame 7 the queue is empty.
TEST_F(WebClientTest, QueueSendsOneAtATimeWithAFrameBetweenReplyAndNextSend) {
    Recorder rec;
    client->AddRequest("/first", std::nullopt, rec.Handler(), false, false);
    client->AddRequest("/second", std::nullopt, rec.Handler(), false, false);
    http->Script(ScriptedReply::Ok(R"({"n":1})", 2));
    http->Script(ScriptedReply::Ok(R"({"n":2})"));
    Frames();  // the first goes out
    ASSERT_EQ(Cmds(), std::vector<std::string>{"/first"});
    Frames(2);
    EXPECT_EQ(SentCount(), 1u) << "the second waits for the first reply";
    Frames();  // the reply is handed over in this frame
    ASSERT_EQ(rec.bodies, std::vector<std::string>{R"({"n":1})"});
    EXPECT_EQ(SentCount(), 1u) << "and one more frame passes";
    Frames();
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/first", "/second"}));
    Frames(2);
    EXPECT_EQ(rec.bodies.size(), 2u);
    EXPECT_TRUE(client->pRequests().empty());
}

// A reply that is in by the late look of the frame is handed over in that frame:
// the queue then moves one request every two frames, in order, one at a time.
TEST_F(WebClientTest, AReplyAlreadyInIsHandedOverInTheFrameItsRequestWentOut) {
    // With late answers a reply can be handed over in the frame of its send, so the timeline
    // becomes: send and reply in 1, pause in 2, send in 3, reply in 4 (delay 1), pause in 5, send
    // and reply in 6.
    http->SetAnswersLate(true);
    Recorder rec;
    for (const char* cmd : {"/first", "/second", "/third"})
        client->AddRequest(cmd, std::nullopt, rec.Handler(), false, false);
    http->Script(ScriptedReply::Ok(R"({"n":1})"));
    http->Script(ScriptedReply::Ok(R"({"n":2})", 1));  // arrives a frame late
    http->Script(ScriptedReply::Ok(R"({"n":3})"));
    Frames();
    EXPECT_EQ(Cmds(), std::vector<std::string>{"/first"});
    EXPECT_EQ(rec.bodies, std::vector<std::string>{R"({"n":1})"});
    Frames();
    EXPECT_EQ(SentCount(), 1u) << "one frame passes after a reply";
    Frames();
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/first", "/second"}));
    EXPECT_EQ(rec.bodies.size(), 1u) << "a late reply waits for the next frame";
    Frames();
    EXPECT_EQ(rec.bodies.size(), 2u);
    EXPECT_EQ(SentCount(), 2u) << "one request in flight";
    Frames(2);
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/first", "/second", "/third"}));
    EXPECT_EQ(rec.bodies, (std::vector<std::string>{R"({"n":1})", R"({"n":2})", R"({"n":3})"}));
    Frames(2);  // the queue lets go of the last one on its next turn
    EXPECT_TRUE(client->pRequests().empty());
}

// A direct post and the queue do not overlap: although /queued is added at once, it stays back
// until the login reply, delayed by 4 frames, has arrived.
TEST_F(WebClientTest, QueuedRequestWaitsBehindADirectPost) {
    client->Post("/login", {{"request", "x"}}, nullptr, true, true);
    client->AddRequest("/queued", std::nullopt, nullptr, false, false);
    http->Script(ScriptedReply::Ok("{}", 4));
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    Frames(4);
    ASSERT_EQ(SentCount(), 1u);
    EXPECT_EQ(Sent(0).url, std::string(kApi) + "/login");
    Frames(3);
    ASSERT_EQ(SentCount(), 2u);
    EXPECT_EQ(Cmd(Sent(1)), "/queued");
}

// A dropped connection, a timeout and an HTTP error all count as failed attempts alike, so this
// mix of four uses up the sends. The handler sees none of them and runs once, on the fifth send.
TEST_F(WebClientTest, FifthAttemptWaitsBehindCheckInternetAndOkResendsWithAFreshCount) {
    Recorder rec;
    client->AddRequest("/flaky", std::nullopt, rec.Handler(), false, false);
    http->Script(ScriptedReply::Dropped());
    http->Script(ScriptedReply::TimeOut());
    http->Script(ScriptedReply::Status(503, "busy"));
    http->Script(ScriptedReply::Dropped());
    Frames(10);
    EXPECT_EQ(SentCount(), 4u) << "the fifth attempt sends nothing";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "check internet.");
    Frames(10);
    EXPECT_EQ(SentCount(), 4u) << "nothing goes out while the box is open";

    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    Press();
    Frames(3);
    EXPECT_EQ(SentCount(), 5u);
    EXPECT_EQ(rec.bodies.size(), 1u);
    EXPECT_EQ(client->pTryCount1(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WebClientTest, ASuccessStartsTheAttemptCountAgain) {
    client->AddRequest("/a", std::nullopt, nullptr, false, false);
    client->AddRequest("/b", std::nullopt, nullptr, false, false);
    // /a takes three drops and a success, 4 sends, then /b takes four drops, 4 more. If the
    // success left the count standing, /b would reach its box sooner and the total would fall
    // short of 8.
    for (int i = 0; i < 3; ++i) http->Script(ScriptedReply::Dropped());
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    for (int i = 0; i < 4; ++i) http->Script(ScriptedReply::Dropped());
    Frames(20);
    EXPECT_EQ(SentCount(), 8u) << "four sends of /b before its box";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Cmd(Sent(7)), "/b");
}

// The body carries status 1, so the HTTP code alone decides. The reset clears the gems, deletes
// the save file and goes to 1_Logo, yet the client and its queue outlive the scene change and
// /next is sent.
TEST_F(WebClientTest, DuplicateLoginResetsTheAccountAndTheQueueGoesOn) {
    const auto save = TempDir() / "save.dat";
    std::ofstream(save) << "saved";
    GameData::Instance().pSaveFilePath(save);
    GameData::Instance().SetGem(500);
    Recorder rec;
    client->AddRequest("/kicked", std::nullopt, rec.Handler(), false, false);
    client->AddRequest("/next", std::nullopt, rec.Handler(), false, false);
    http->Script(ScriptedReply::Status(999, R"({"status":1})"));
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    Frames(6);
    EXPECT_TRUE(GlobalData::Instance()._isOverlapMsg);
    EXPECT_EQ(GameData::Instance().GetGem(), 0);
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_EQ(engine::scene::ActiveSceneName(), "1_Logo");
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/kicked", "/next"}));
    EXPECT_EQ(rec.bodies, std::vector<std::string>{R"({"status":1})"}) << "only /next's handler ran";
}

// The account reset belongs to the queue. On a direct post the same code is retried like another
// failure: 2 sends, one answer, and the direct path's own attempt count back at 0.
TEST_F(WebClientTest, Status999OnADirectPostIsAnOrdinaryFailure) {
    int answered = 0;
    client->Post(
        "/login", {{"request", "x"}}, [&](const std::string&) { ++answered; }, true, true);
    http->Script(ScriptedReply::Status(999));
    http->Script(ScriptedReply::Ok("{}"));
    Frames(4);
    EXPECT_EQ(SentCount(), 2u);
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(GlobalData::Instance()._isOverlapMsg);
    EXPECT_EQ(client->pTryCount2(), 0);
}

TEST_F(WebClientTest, FailingHandlerShowsOneBoxTheQueueMovesOnAndOkResendsEach) {
    std::vector<std::string> seen;
    // Records the body before parsing, so a reply that ParseReply rejects is still counted in
    // seen.
    auto strict = [&](const std::string& body) {
        seen.push_back(body);
        WebClient::ParseReply(body);
    };
    client->AddRequest("/one", std::nullopt, strict, false, false);
    client->AddRequest("/two", std::nullopt, strict, false, false);
    client->AddRequest("/three", std::nullopt, strict, false, false);
    // The first body is not JSON at all and the second is valid JSON but not an object. Both make
    // the handler fail, which is not a transport failure, so the queue does not retry by itself.
    http->Script(ScriptedReply::Ok("<html>maintenance</html>"));
    http->Script(ScriptedReply::Ok("[1,2]"));
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    Frames(10);
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/one", "/two", "/three"}));
    ASSERT_EQ(boxes.size(), 1u) << "the second failure joins the open box";
    EXPECT_EQ(boxes[0].text, Text(99101350));
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "/one"));

    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    // One press resends both failed requests, in their first order and behind everything already
    // sent. Two requests at two frames each fill the 4 frames, and seen grows from 3 to 5.
    Press();
    Frames(4);
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/one", "/two", "/three", "/one", "/two"}));
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WebClientTest, CookieFollowsTheLastSetCookieAndTheTokenGoesVerbatim) {
    for (const char* cmd : {"/a", "/b", "/c", "/d"})
        client->AddRequest(cmd, std::nullopt, nullptr, false, false);
    http->Script(
        ScriptedReply::Ok("{}").WithHeader("Set-Cookie", "s=1; Path=/").WithHeader("Set-Cookie", "t=9"));
    http->Script(ScriptedReply::Ok("{}"));
    http->Script(ScriptedReply::Ok("{}").WithHeader("SET-COOKIE", "s=2; Path=/"));
    http->Script(ScriptedReply::Ok("{}"));
    // Two frames complete /a alone, so the token set next first shows on /b, while Sent(0) shows a
    // request without one.
    Frames(2);
    client->pJwtToken("tok.en");
    Frames(12);
    ASSERT_EQ(SentCount(), 4u);
    EXPECT_FALSE(Header(Sent(0), "Cookie"));
    EXPECT_FALSE(Header(Sent(0), "Authorization")) << "an empty token sends no header";
    EXPECT_EQ(Header(Sent(1), "Cookie"), "s=1; Path=/") << "the first value, attributes and all";
    EXPECT_EQ(Header(Sent(1), "Authorization"), "tok.en");
    EXPECT_EQ(Header(Sent(2), "Cookie"), "s=1; Path=/") << "a reply without a cookie keeps it";
    EXPECT_EQ(Header(Sent(3), "Cookie"), "s=2; Path=/");
}

// The panel is updated inside AddRequest, so no frame runs here. The flags are joined over the
// queue: /quiet gives (false, true), /loud adds (true, false), and the result is (true, true).
TEST_F(WebClientTest, WaitPanelFollowsTheWholeQueue) {
    client->AddRequest("/quiet", std::nullopt, nullptr, false, true);
    EXPECT_EQ(waits.back(), std::make_pair(false, true)) << "a spinner without the panel shows nothing";
    client->AddRequest("/loud", std::nullopt, nullptr, true, false);
    EXPECT_EQ(waits.back(), std::make_pair(true, true));
}

// The wait panel of the day clock's requests, as each endpoint's contract gives it.
TEST_F(WebClientTest, DayClockRequestsShowTheWaitPanelTheirContractsGive) {
    // Each entry holds a label for messages, the call to make and the expected pair of wait flags.
    // GetAttendance appears twice because its first argument changes the flags.
    const std::vector<std::tuple<const char*, std::function<void()>, std::pair<bool, bool>>> cases = {
        {"/get_ranking_reward", [&] { client->GetRankingReward(nullptr); }, {true, true}},
        {"/event_seven_get", [&] { client->GetEventSeven(nullptr); }, {true, true}},
        {"/get_attendance", [&] { client->GetAttendance(false, nullptr); }, {true, true}},
        {"/get_attendance first", [&] { client->GetAttendance(true, nullptr); }, {false, false}},
        {"/get_mail", [&] { client->GetMail(nullptr); }, {false, false}},
        {"/sync_info_2", [&] { client->SyncInfo2(); }, {false, false}},
    };
    for (const auto& [name, call, panel] : cases) {
        call();
        ASSERT_FALSE(waits.empty()) << name;
        EXPECT_EQ(waits.back(), panel) << name;
        http->Script(ScriptedReply::Ok(R"({"status":-1})"));
        // Three frames send the request, refuse it and empty the queue; otherwise its flags would
        // be joined into those of the next case.
        Frames(3);
        boxes.clear();
    }
}

TEST_F(WebClientTest, QuitDropsWhatIsInFlightAndStillSendsTheQuitReport) {
    GameData::Instance().SetPlayerID(7);
    int handled = 0;
    client->AddRequest(
        "/slow", std::nullopt, [&](const std::string&) { ++handled; }, false, false);
    client->AddRequest(
        "/later", std::nullopt, [&](const std::string&) { ++handled; }, false, false);
    // Replies are paired in send order: the delay of 5 belongs to /slow and the delay of 2 to the
    // quit report, which goes out ahead of /later.
    http->Script(ScriptedReply::Ok(R"({"status":1})", 5));
    http->Script(ScriptedReply::Ok(R"({"status":1})", 2));
    Frames();
    ASSERT_EQ(SentCount(), 1u);

    EXPECT_FALSE(engine::Application::RequestQuit()) << "the quit waits for the report";
    // The report is out before another frame runs, so it bypasses the queue, and its envelope has
    // version and cmd but no realtime.
    ASSERT_EQ(SentCount(), 2u);
    EXPECT_EQ(Sent(1).url, std::string(kApi) + "/api");
    const Json report = Opened(Sent(1));
    EXPECT_EQ(engine::json::Dump(report), R"({"version":40,"cmd":"/update_last_login_time"})");
    Frames(8);
    engine::Application::Tick();
    EXPECT_TRUE(engine::Application::IsQuitting());
    Frames(10);
    EXPECT_EQ(handled, 0) << "no handler runs after the quit";
    EXPECT_EQ(SentCount(), 2u) << "and nothing more is sent";
}

TEST_F(WebClientTest, QuitWithoutAPlayerSendsNoReport) {
    EXPECT_TRUE(engine::Application::RequestQuit());
    EXPECT_EQ(SentCount(), 0u);
}

// Leaves a retry box, a direct post and a channel request outstanding, destroys the client and
// then lets each of them finish. None may call back, send or open a box: the total stays at 4 + 2
// = 6.
TEST_F(WebClientTest, ADestroyedClientDropsWhatIsStillOutstanding) {
    int handled = 0;
    auto count = [&](const std::string&) { ++handled; };
    client->pChannelUrl("http://channel.test");
    client->AddRequest("/flaky", std::nullopt, count, false, false);
    for (int i = 0; i < 4; ++i) http->Script(ScriptedReply::Dropped());
    Frames(10);
    ASSERT_EQ(boxes.size(), 1u) << "a retry box is open";

    // One of each path in flight, answered after the client is gone.
    client->Post("/direct", {{"request", "x"}}, count, false, false);
    client->StartCMSService("/servers", {}, count);
    http->Script(ScriptedReply::Ok(R"({"status":1})", 3));
    http->Script(ScriptedReply::Status(500, "", 3));
    Frames();
    ASSERT_EQ(http->Pending(), 2u);
    engine::DestroyImmediate(client->gameObject());
    client = nullptr;
    ASSERT_EQ(WebClient::Instance(), nullptr);

    Frames(6);
    EXPECT_EQ(http->Pending(), 0u);
    // A successful reply stands ready, so a resend from the orphaned box would show up in both
    // handled and the send count.
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    Press();
    Frames(3);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(SentCount(), 6u) << "neither a reply nor the box sends again";
    EXPECT_TRUE(boxes.empty()) << "the failed channel reply opens no box";
}

// The time used is the sync time minus the remaining time, sent as a negative amount: 500 - 470
// gives -30.0 and 80 - 67.5 gives -12.5. Which boosts were used picks the command: both, merge
// only, make only, or no request at all.
TEST_F(WebClientTest, BoostReportPostsTheTimeUsedSinceTheLastReportOnce) {
    struct Case {
        double mergeUsed, makeUsed;
        const char* sent;  // the sealed request, or nullptr for none
    };
    const Case cases[] = {
        {30, 12.5,
         R"({"version":40,"cmd":"/add_auto_merge_and_make_time","add_marge_time":-30.0,"add_make_time":-12.5})"},
        {0.25, 0, R"({"version":40,"cmd":"/add_auto_merge_time","add_time":-0.25})"},
        {0, 7, R"({"version":40,"cmd":"/add_make_speed_up_time","add_time":-7.0})"},
        {0, 0, nullptr},
    };
    AbilityData& boosts = GameData::Instance().pAbilityData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent ? c.sent : "nothing used");
        boosts.SetAutoMergeSyncTime(500);
        boosts.SetAutoMergeRemainTime(500 - c.mergeUsed);
        boosts.SetMakeSpeed2XSyncTime(80);
        boosts.SetMakeSpeed2XRemainTime(80 - c.makeUsed);
        const size_t before = SentCount();
        boosts.SyncAutoMergeAndMakeTime();
        boosts.SyncAutoMergeAndMakeTime();
        // The first report is still unanswered here and the sync time has not moved, so the second
        // call is held back by the pending report rather than by a zero difference.
        ASSERT_EQ(SentCount() - before, c.sent ? 1u : 0u) << "the second call finds nothing new";
        if (!c.sent) continue;
        EXPECT_EQ(Sent(before).url, std::string(kApi) + "/api");
        EXPECT_EQ(engine::json::Dump(Opened(Sent(before))), c.sent);
        // The sync times move once the server took the report.
        EXPECT_EQ(boosts.GetAutoMergeSyncTime(), 500);
        // Scripted after the send: the report is posted at once, and the transport pairs it with
        // this reply once frames run.
        http->Script(ScriptedReply::Ok(R"({"status":1})"));
        Frames(4);
        EXPECT_EQ(boosts.GetAutoMergeSyncTime(), boosts.GetAutoMergeRemainTime());
        EXPECT_EQ(boosts.GetMakeSpeed2XSyncTime(), boosts.GetMakeSpeed2XRemainTime());
    }
    // A refused report leaves the sync time, so the next report carries the time again.
    boosts.SetAutoMergeRemainTime(490);
    // The last case left both boosts with nothing used, merge sync 500 and remaining 500, so 490
    // means 10 used. After the refusal the same -10.0 goes out again, since sync is still 500.
    const size_t before = SentCount();
    boosts.SyncAutoMergeAndMakeTime();
    http->Script(ScriptedReply::Ok(R"({"status":5})"));
    Frames(4);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : 5"});
    EXPECT_EQ(boosts.GetAutoMergeSyncTime(), 500);
    boosts.SyncAutoMergeAndMakeTime();
    ASSERT_EQ(SentCount() - before, 2u);
    EXPECT_EQ(engine::json::Dump(Opened(Sent(before + 1))),
              R"({"version":40,"cmd":"/add_auto_merge_time","add_time":-10.0})");
}

TEST_F(WebClientTest, QuitReportsTheBoostTimeBeforeTheLastLoginTime) {
    GameData::Instance().SetPlayerID(7);
    GameData::Instance().pAbilityData().SetAutoMergeSyncTime(60);
    EXPECT_FALSE(engine::Application::RequestQuit());
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/add_auto_merge_time", "/update_last_login_time"}));
}
