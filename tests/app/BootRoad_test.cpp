// The road of a returning player from the first frame to the game scene's first tick:
// it is logged once, with the share of the title's timed waits.
#include <gtest/gtest.h>

#include <string>

#include "app/BootClock.h"
#include "engine/frame/Time.h"
#include "engine/media/Clips.h"
#include "engine/media/VideoAddress.h"
#include "engine/resources/Resources.h"
#include "fixtures/TitleRoad.h"

namespace {

using namespace testing_support;

class BootRoadTitle : public TitleRoad {};

// A packaged logo's length, from the video file the title plays.
double VideoLength(const char* file) {
    const auto path = engine::media::VideoPathOf(LogoManager::AssetAddress(file));
    const auto clip = path ? engine::resources::Load<engine::VideoClip>(*path) : nullptr;
    return clip ? clip->length() : 0.0;
}

size_t RoadLines(const engine::log::Capture& log) {
    size_t lines = 0;
    for (const auto& entry : log.Entries())
        lines += entry.message.find("first ticking frame") != std::string::npos;
    return lines;
}

}  // namespace

TEST_F(BootRoadTitle, AReturningPlayersRoadIsLoggedOnceWithTheTitlesTimedWaits) {
    ASSERT_NO_FATAL_FAILURE(Fresh("returning", 1));
    ASSERT_NO_FATAL_FAILURE(ReturningDevice({}));
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    const double videos = VideoLength(LogoManager::kGoogleFile) + VideoLength(LogoManager::kStudioFile);
    ASSERT_GT(videos, 1.0);

    // Nobody taps: the logos play to their ends.
    ASSERT_TRUE(Run([] { return BootClock::First().has_value(); }, false, 30))
        << ETitleStepName(Scene_Logo::pStep());
    EXPECT_EQ(engine::scene::ActiveSceneName(), "2_Game");
    const BootClock::FirstTick tick = *BootClock::First();
    EXPECT_EQ(tick.frame, engine::Time::frameCount());
    // The frame driver's real time moves by its delta: a sixtieth of a second a frame.
    EXPECT_NEAR(tick.seconds, static_cast<double>(tick.frame) / 60.0, 1e-3);

    // The logos, the pauses with the bar full and the music leading in, the fade; and
    // the bar's own pace for at most a whole bar once the initialization is done.
    const double fixed =
        videos + Scene_Logo::kBarFullSeconds + Scene_Logo::kMusicLeadSeconds + Scene_Logo::kFadeOutSeconds;
    EXPECT_GE(tick.waitSeconds, fixed - 1e-6);
    EXPECT_LE(tick.waitSeconds, fixed + 1.0 / Scene_Logo::kBarRisePerSecond);
    EXPECT_LT(tick.waitSeconds, tick.seconds);

    const std::string line = "first ticking frame " + std::to_string(tick.frame) + ", ";
    EXPECT_TRUE(Log().Contains(engine::log::Level::Plain, line)) << line;
    EXPECT_TRUE(Log().Contains("ms of it the title's timed waits"));
    Idle(0.2);
    EXPECT_EQ(RoadLines(Log()), 1u) << "later ticks say nothing";
}

// A road that meets an error answer can tell which request and why: the server's log names
// the reason, and the road's list of refusals carries it.
TEST_F(BootRoadTitle, AnErrorAnswerIsListedWithItsReason) {
    struct Case {
        const char* path;
        engine::net::FormFields form;
        const char* line;
    };
    const Case cases[] = {
        {"/sync_infos", {{"x", "1"}}, "/sync_infos -> 400: the form has no \"request\" field"},
        {"/nothing_here", {{"x", "1"}}, "/nothing_here -> 404: nothing is served at /nothing_here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<int> status;
        engine::net::HttpRequest request;
        request.method = engine::net::HttpMethod::Post;
        request.url = server.BaseUrl() + c.path;
        request.form = c.form;
        engine::net::Http().Send(
            std::move(request),
            [&status](const auto&, const engine::net::HttpResponse& res) { status = res.status; });
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!status && Clock::now() < deadline) {
            driver.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(status.has_value());
        EXPECT_GE(*status, 400);
        EXPECT_NE(ServerRefusals().find(c.line), std::string::npos) << ServerRefusals();
    }
}
