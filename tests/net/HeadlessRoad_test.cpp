// The server road with no screen form installed: its boxes are answered as their
// button would be, so failing servers never leave a headless run waiting.
#include <algorithm>
#include <string>
#include <vector>

#include "net/RoadUI.h"
#include "net/WebClientTestFixture.h"

using engine::net::ScriptedReply;

namespace {

class HeadlessRoadTest : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        // Runs after the base SetUp so that nothing set up there can put a form back. With none
        // installed, the tests follow the boxes through the log.
        RoadUI::Install(nullptr);
    }

    // Counts warnings over the whole log, so the result is a running total and callers compare two
    // readings to find new boxes.
    size_t BoxesLogged(std::string_view text) {
        size_t n = 0;
        for (const auto& e : Log().Entries())
            if (e.level == engine::log::Level::Warning &&
                e.message.find("message box") != std::string::npos &&
                e.message.find(text) != std::string::npos)
                ++n;
        return n;
    }

    // Runs frames, checking after each that at most one request is in flight, and
    // returns the number of sends between consecutive boxes of `text`.
    std::vector<size_t> RunWatching(int frames, std::string_view text) {
        std::vector<size_t> sendsPerBox;
        size_t boxes = BoxesLogged(text);
        // The first entry returned is therefore counted from this call, not from an earlier box.
        size_t sendsAtLastBox = SentCount();
        for (int i = 0; i < frames; ++i) {
            Frames();
            EXPECT_LE(http->Pending(), 1u) << "frame " << i;
            // The sends are read after the frame has run, so one made in the same frame as a box
            // counts towards the entry that box closes.
            if (const size_t now = BoxesLogged(text); now != boxes) {
                EXPECT_EQ(now, boxes + 1) << "two boxes in one frame";
                boxes = now;
                sendsPerBox.push_back(SentCount() - sendsAtLastBox);
                sendsAtLastBox = SentCount();
            }
        }
        return sendsPerBox;
    }
};

TEST_F(HeadlessRoadTest, AServerThatKeepsFailingIsRetriedBehindAnsweredBoxesInOrder) {
    std::vector<std::string> handled;
    client->AddRequest(
        "/first", std::nullopt, [&](const std::string&) { handled.push_back("/first"); }, true, false);
    client->AddRequest(
        "/second", std::nullopt, [&](const std::string&) { handled.push_back("/second"); }, true, false);
    // The responder holds this by reference, so clearing it later turns the same server healthy in
    // mid-run.
    bool failing = true;
    http->SetResponder([&](const engine::net::HttpRequest&) {
        return failing ? ScriptedReply::Dropped() : ScriptedReply::Ok(R"({"status":1})");
    });

    const std::vector<size_t> sendsPerBox = RunWatching(60, WebClient::kCheckInternet);
    ASSERT_GE(sendsPerBox.size(), 3u) << "each box is answered and the retries go on";
    // This covers the first entry too, since nothing is sent before the watching starts.
    for (size_t sends : sendsPerBox) EXPECT_EQ(sends, 4u) << "four sends between boxes, never a spin";
    for (const auto& cmd : Cmds()) ASSERT_EQ(cmd, "/first") << "nothing overtakes the failing request";
    EXPECT_TRUE(handled.empty());

    failing = false;
    // The returned counts are dropped, but the check for one request in flight still runs on every
    // frame of the recovery.
    RunWatching(20, WebClient::kCheckInternet);
    EXPECT_EQ(handled, (std::vector<std::string>{"/first", "/second"}));
    EXPECT_TRUE(client->pRequests().empty());
    EXPECT_EQ(client->pTryCount1(), 0);
}

TEST_F(HeadlessRoadTest, FailedHandlersAreResentOneAtATimeBehindOneBox) {
    std::vector<std::string> seen;
    // One budget shared by all three handlers: whichever runs next spends a failure, whatever its
    // request.
    int failuresLeft = 4;
    auto handler = [&](const char* name) {
        // The name is copied because the parameter is gone once the outer lambda returns, while
        // the list and the budget outlive every call.
        return [&, name](const std::string&) {
            // Recorded before the throw, so failed calls count as well: 4 failures and 3 successes
            // give the 7 entries expected below.
            seen.push_back(name);
            if (failuresLeft > 0) {
                --failuresLeft;
                throw WebClient::ReplyError("unusable");
            }
        };
    };
    for (const char* name : {"/one", "/two", "/three"})
        client->AddRequest(name, std::nullopt, handler(name), false, false);
    http->SetResponder(
        [](const engine::net::HttpRequest&) { return ScriptedReply::Ok(R"({"status":1})", 1); });

    const std::vector<size_t> sendsPerBox = RunWatching(60, Text(WebClient::kTextHandlerFailed));
    EXPECT_FALSE(sendsPerBox.empty());
    EXPECT_EQ(failuresLeft, 0);
    // Each request's handler ends by succeeding once; the queue kept its order.
    for (const char* name : {"/one", "/two", "/three"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
    EXPECT_EQ(seen.size(), 7u) << "three successes after four failures";
    EXPECT_EQ(Cmds().front(), "/one");
    EXPECT_TRUE(client->pRequests().empty());
}

}  // namespace
