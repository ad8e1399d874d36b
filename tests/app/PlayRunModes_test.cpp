// The play run with the modes between its stage seconds, headless against the devserver
// over HTTP: league matches, mine runs with the window's video, maze stages and co-op
// runs beside a matched partner, each entered and left through the screens' buttons, and
// both sides compared on the mode currencies, tickets and records after each and at every
// checkpoint. The second run fails each mode's report once and stays away over the end of
// a day and a week. scripts/soak runs them for PLAYRUN_MINUTES of game time.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "fixtures/PlayRunModes.h"

namespace {

using namespace testing_support;

class PlayRunModesTest : public PlayRunModes {
protected:
    void PlayAndReport(const PlayRunOptions& options) {
        const auto started = std::chrono::steady_clock::now();
        ASSERT_NO_FATAL_FAILURE(BeginModes(options));
        ASSERT_NO_FATAL_FAILURE(PlayWithModes());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "[ play run ] " << options.gameSeconds / 60 << " game minutes with the modes, seed "
                  << options.seed << (options.faults ? ", with faults" : "") << ", " << wall
                  << " s wall: " << tally.Describe() << "\n[ play run ] modes used: " << modes.Describe()
                  << "; mode checks " << modeChecks << "\n";
        // Every mode played at least once, each ending in agreement.
        for (int32_t m = 0; m < static_cast<int32_t>(EMode::Count); ++m)
            EXPECT_GE(modes.used[Name(static_cast<EMode>(m))], 1) << Name(static_cast<EMode>(m));
        EXPECT_GE(modes.used["rewarded videos"], 1);
        for (const char* also :
             {"league matches won", "knockout rounds won", "co-op runs with a friend", "relic stone videos",
              "co-op ticket videos", "mine ticket videos", "maze ticket videos"})
            EXPECT_GE(modes.used[also], 1) << also;
        EXPECT_GE(tally.rebirths, 1);
        EXPECT_GE(tally.timesAway, 1);
    }
};

TEST_F(PlayRunModesTest, EveryModePlayedBetweenStagesAgreesWithTheServerAfterEachRun) {
    PlayAndReport(PlayRunOptions::FromEnvironment(3, 13, false));
    EXPECT_TRUE(modeBoxes.empty()) << testing::PrintToString(modeBoxes);
}

TEST_F(PlayRunModesTest, ModeReportsFailingOnceAndADayAndWeekEndingAwayLoseNothingAndPayOnce) {
    PlayAndReport(PlayRunOptions::FromEnvironment(3, 29, true));
    EXPECT_GE(tally.titles, 2) << "the login elsewhere brings the title back";
    EXPECT_EQ(FaultsServed(), tally.faults)
        << "every injected fault met a request: injected " << testing::PrintToString(injected) << ", served "
        << testing::PrintToString(served);
}

}  // namespace
