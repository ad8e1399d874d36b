/*
 * Checks a transport that answers requests from a script, pinning down when each answer arrives,
 * in what order, and what happens to waiting requests on abort, quit and world reset. A test
 * installs the transport, queues replies or sets a responder, sends requests and then polls.
 * Callbacks write into locals captured by reference, which the test compares between polls. Delays
 * are counted in polls, so each PollHttp call is one step of time. The last fixture leaves the
 * polling to the frame driver.
 */
#include <gtest/gtest.h>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/net/ScriptedHttp.h"
#include "fixtures/CleanWorld.h"

namespace {

using namespace engine::net;

class ScriptedHttpTest : public testing_support::CleanWorld {
protected:
    HttpRequest Post(std::string url) {
        HttpRequest r;
        r.method = HttpMethod::Post;
        r.url = std::move(url);
        return r;
    }
};

TEST_F(ScriptedHttpTest, AnswersOnlyInsidePollAfterTheScriptedDelay) {
    ScriptedHttp& http = InstallScriptedHttp();
    // The delay of 2 is the number of polls that pass without an answer: polls one and two leave
    // `got` empty and the third delivers.
    http.Script(ScriptedReply::Ok("{\"status\":1}", 2)
                    .WithHeader("Set-Cookie", "a=1")
                    .WithHeader("set-cookie", "b=2"));

    std::vector<HttpResponse> got;
    http.Send(Post("http://game/api"), [&](const HttpRequest&, const HttpResponse& r) { got.push_back(r); });
    EXPECT_FALSE(http.IsIdle());
    EXPECT_TRUE(got.empty()) << "no answer outside Poll";

    PollHttp();
    PollHttp();
    EXPECT_TRUE(got.empty()) << "two frames of delay";
    PollHttp();
    // This must stop the test on failure, because the lines below index the first element.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(http.IsIdle());
    EXPECT_TRUE(got[0].IsSuccess());
    EXPECT_TRUE(got[0].hasResponse);
    EXPECT_EQ(got[0].body, "{\"status\":1}");
    // Header lookup ignores case: the two values were scripted under different spellings and are
    // both found under a third, in scripted order.
    EXPECT_EQ(HeaderValues(got[0].headers, "SET-COOKIE"), (std::vector<std::string>{"a=1", "b=2"}));
    // The single-value lookup returns a pointer to the first match, or null when the name is
    // absent, so it is checked before the next line dereferences it.
    ASSERT_NE(FirstHeaderValue(got[0].headers, "SET-COOKIE"), nullptr);
    EXPECT_EQ(*FirstHeaderValue(got[0].headers, "SET-COOKIE"), "a=1");
    EXPECT_EQ(FirstHeaderValue(got[0].headers, "Authorization"), nullptr);
}

TEST_F(ScriptedHttpTest, TellsNoResponseApartFromAnErrorStatus) {
    ScriptedHttp& http = InstallScriptedHttp();
    http.Script(ScriptedReply::Status(503, "busy"));
    http.Script(ScriptedReply::Status(999));
    http.Script(ScriptedReply::Dropped());
    http.Script(ScriptedReply::TimeOut());

    std::vector<HttpResponse> got;
    for (int i = 0; i < 4; ++i)
        http.Send(Post("http://game/api"),
                  [&](const HttpRequest&, const HttpResponse& r) { got.push_back(r); });
    // None of the four replies has a delay, so a single poll delivers them all, in sending order.
    PollHttp();
    ASSERT_EQ(got.size(), 4u);

    // `hasResponse` says that a server answered at all. A 503 is a finished exchange with a
    // response, yet not a success.
    EXPECT_TRUE(got[0].hasResponse);
    EXPECT_TRUE(got[0].IsFinished());
    EXPECT_FALSE(got[0].IsSuccess());
    EXPECT_EQ(got[0].status, 503);
    EXPECT_EQ(got[1].status, 999);
    EXPECT_FALSE(got[1].IsSuccess());

    // Neither of these carries a response, so only `state` tells a dropped connection from a
    // timeout.
    EXPECT_FALSE(got[2].hasResponse);
    EXPECT_EQ(got[2].state, HttpState::Error);
    EXPECT_FALSE(got[3].hasResponse);
    EXPECT_EQ(got[3].state, HttpState::TimedOut);
}

TEST_F(ScriptedHttpTest, UnscriptedRequestsWaitAndRepliesGoInSendingOrder) {
    ScriptedHttp& http = InstallScriptedHttp();
    std::vector<std::string> order;
    http.Send(Post("http://game/first"),
              [&](const HttpRequest& r, const HttpResponse&) { order.push_back(r.url); });
    http.Send(Post("http://game/second"),
              [&](const HttpRequest& r, const HttpResponse&) { order.push_back(r.url); });
    // With nothing scripted, a poll neither answers nor fails the requests; both stay pending.
    PollHttp();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(http.Pending(), 2u);

    // Requests take the scripted replies in sending order; each arrives when its own delay ends.
    http.Script(ScriptedReply::Ok("1", 1));
    http.Script(ScriptedReply::Ok("2"));
    PollHttp();
    // The first request holds reply "1" with a delay of 1 and the second holds "2" with none, so
    // this poll answers only the second, and the next poll the first.
    EXPECT_EQ(order, (std::vector<std::string>{"http://game/second"}));
    PollHttp();
    EXPECT_EQ(order, (std::vector<std::string>{"http://game/second", "http://game/first"}));

    // The responder builds a reply from the request itself once no scripted reply is left.
    // Returning nullopt leaves the request waiting, as an empty script does.
    http.SetResponder([](const HttpRequest& r) -> std::optional<ScriptedReply> {
        if (r.url.ends_with("/never")) return std::nullopt;
        return ScriptedReply::Ok("auto");
    });
    std::string body;
    http.Send(Post("http://game/x"), [&](const HttpRequest&, const HttpResponse& r) { body = r.body; });
    http.Send(Post("http://game/never"), [&](const HttpRequest&, const HttpResponse&) { ADD_FAILURE(); });
    PollHttp();
    EXPECT_EQ(body, "auto");
    // Only "/never" is still waiting, while `Sent` also keeps the answered requests: first,
    // second, x and never make four.
    EXPECT_EQ(http.Pending(), 1u);
    EXPECT_EQ(http.Sent().size(), 4u);
}

TEST_F(ScriptedHttpTest, AbortAllCallsNoCallbackEvenFromInsideAnotherCallback) {
    ScriptedHttp& http = InstallScriptedHttp();
    http.Script(ScriptedReply::Ok("a"));
    http.Script(ScriptedReply::Ok("b"));
    int calls = 0;
    // Both replies are due in the same poll. This callback aborts while that poll is still
    // delivering, so the second request is dropped although its reply was ready, and `calls` stays
    // at 1.
    http.Send(Post("http://game/a"), [&](const HttpRequest&, const HttpResponse&) {
        ++calls;
        Http().AbortAll();
    });
    http.Send(Post("http://game/b"), [&](const HttpRequest&, const HttpResponse&) { ++calls; });
    PollHttp();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(http.IsIdle());

    // A request sent from a callback goes out and is answered at the next poll.
    http.Script(ScriptedReply::Ok("retry"));
    http.Script(ScriptedReply::Ok("again"));
    std::vector<std::string> bodies;
    // The function captures itself by reference in order to send itself again, so it has to
    // outlive both polls.
    std::function<void(const HttpRequest&, const HttpResponse&)> retry = [&](const HttpRequest& r,
                                                                             const HttpResponse& res) {
        bodies.push_back(res.body);
        // The size check limits this to one resend. "again" has no delay, yet it arrives only at
        // the second poll, so a poll does not answer what was sent during it.
        if (bodies.size() == 1) Http().Send(r, retry);
    };
    http.Send(Post("http://game/c"), retry);
    PollHttp();
    EXPECT_EQ(bodies.size(), 1u);
    PollHttp();
    EXPECT_EQ(bodies, (std::vector<std::string>{"retry", "again"}));
}

TEST_F(ScriptedHttpTest, QuitAsksTheHookAndThenDropsEverything) {
    ScriptedHttp& http = InstallScriptedHttp();
    bool allow = false;
    int asked = 0;
    // The hook's return value decides whether quitting goes ahead. It reads `allow` by reference,
    // so the same hook can refuse first and agree later.
    http.SetBeforeQuitHook([&] {
        ++asked;
        return allow;
    });
    http.Send(Post("http://game/a"),
              [&](const HttpRequest&, const HttpResponse&) { ADD_FAILURE() << "aborted at quit"; });

    // A refusal changes nothing: the transport keeps running and the request stays pending.
    EXPECT_FALSE(http.ApplicationQuit());
    EXPECT_FALSE(http.IsShutDown());
    EXPECT_FALSE(http.IsIdle());

    allow = true;
    // Each quit attempt asks the hook again, which makes two calls. Once it agrees, the waiting
    // request is dropped without its callback being run.
    EXPECT_TRUE(http.ApplicationQuit());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(http.IsIdle());
    http.Script(ScriptedReply::Ok("late"));
    // After shut-down a send returns 0, logs a warning and never runs its callback, even with a
    // reply already scripted.
    EXPECT_EQ(
        http.Send(Post("http://game/b"), [](const HttpRequest&, const HttpResponse&) { ADD_FAILURE(); }), 0u);
    PollHttp();
    EXPECT_TRUE(Log().Contains(engine::log::Level::Warning, "after shut-down"));
}

TEST_F(ScriptedHttpTest, WorldResetDropsTheInstalledTransport) {
    ScriptedHttp* first = &InstallScriptedHttp();
    EXPECT_EQ(&Http(), first);
    engine::world::Reset();
    // The old pointer is only compared after the reset, never dereferenced. If another type of
    // transport is now installed, the cast gives null, which also differs from `first`.
    EXPECT_NE(dynamic_cast<ScriptedHttp*>(&Http()), first);
}

}  // namespace

namespace {

class HttpInFrames : public testing_support::CleanWorld {};

TEST_F(HttpInFrames, TheFramePollsTheTransportBeforeComponentsUpdate) {
    using namespace engine::net;
    ScriptedHttp& http = InstallScriptedHttp();
    http.Script(ScriptedReply::Ok("one", 1));
    // Starts at -1, which no frame number matches, so a reply that never arrives fails the final
    // check.
    int frameOfReply = -1;
    int frame = 0;
    HttpRequest r;
    r.url = "http://game/x";
    http.Send(r, [&](const HttpRequest&, const HttpResponse&) { frameOfReply = frame; });
    engine::frame::TestDriver driver;
    // Each frame polls once. The callback reads the loop counter by reference: the delay of 1 uses
    // up frame 0, and the reply lands in frame 1.
    for (frame = 0; frame < 3; ++frame) driver.RunFrame();
    EXPECT_EQ(frameOfReply, 1);
}

}  // namespace
