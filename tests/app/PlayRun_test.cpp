// The whole game played headless against the devserver over HTTP by a seeded player:
// a new account through the title, making, merging, equipping, gold levels, stages,
// a rebirth and time away, and after each checkpoint the economy: weapon growth, the
// collection, relics, abilities, skins, the laboratory, the mailbox, the boosts, the
// shop's tabs (exchange boxes, store purchases, packages, functional levels) and the
// roulette. Client and server are compared at every checkpoint: currencies, weapons,
// relics, abilities, skins, the laboratory, the missions, purchases and the mailbox. The second run has the
// server fail now and then (a 5xx, dropped requests, one login elsewhere) and must end in
// the same agreement. Short here; scripts/soak runs them for PLAYRUN_MINUTES of game time,
// with every boost on under PLAYRUN_BOOSTS=1.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "fixtures/PlayRun.h"

namespace {

using namespace testing_support;

class PlayRunTest : public PlayRun {
protected:
    void PlayAndReport(const PlayRunOptions& options) {
        const auto started = std::chrono::steady_clock::now();
        ASSERT_NO_FATAL_FAILURE(Begin(options));
        ASSERT_NO_FATAL_FAILURE(PlayAll());
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "[ play run ] " << options.gameSeconds / 60 << " game minutes, seed " << options.seed
                  << (options.faults ? ", with faults" : "") << ", " << wall
                  << " s wall: " << tally.Describe() << "; live heap grew at most " << heapPeakGrowth / 1024
                  << " KiB\n";
        // What every run must have done for its checks to mean something.
        EXPECT_GT(tally.makes, 0);
        EXPECT_GT(tally.merges, 0);
        EXPECT_GT(tally.stagesCleared, 0);
        EXPECT_GE(tally.rebirths, 1);
        EXPECT_GE(tally.timesAway, 1);
        EXPECT_GE(tally.checkpoints, 3);
        // The rounds after the checkpoints have had their turns, and their retries for what
        // was put off, by the twentieth.
        if (tally.checkpoints >= 20) {
            for (const std::string& feature : EconomyFeatures(!options.maxBoosts && !options.lostAnswers)) {
                EXPECT_GE(tally.features[feature], 1) << feature << " was never used";
            }
        }
    }
};

TEST_F(PlayRunTest, AFreshAccountPlayedForMinutesAgreesWithTheServerAtEveryCheckpoint) {
    PlayAndReport(PlayRunOptions::FromEnvironment(3, 11, false));
}

TEST_F(PlayRunTest, WithTheServerFailingNowAndThenNothingIsLostOrAppliedTwice) {
    PlayAndReport(PlayRunOptions::FromEnvironment(3, 23, true));
    EXPECT_GE(tally.titles, 2) << "the login elsewhere brings the title back";
    EXPECT_GE(tally.faults, 4);
    EXPECT_EQ(FaultsServed(), tally.faults)
        << "every injected fault met a request: injected " << testing::PrintToString(injected) << ", served "
        << testing::PrintToString(served);
}

// Every boost at its most, the stage jumps as long as they can be: the server's bounds
// refuse none of it, and the skipped stages' gold and soul reach it.
TEST_F(PlayRunTest, EveryBoostAtItsMostIsNeverRefused) {
    PlayRunOptions options = PlayRunOptions::FromEnvironment(3, 37, false);
    options.maxBoosts = true;
    PlayAndReport(options);
    EXPECT_GT(tally.jumps, 0);
}

// The server serves the rebirth (and a merge of two 8s) and its answer is lost: the
// client sends the very same request again and must get that answer, not a refusal of a
// second one, so both sides move on once.
TEST_F(PlayRunTest, AOneShotRequestWhoseAnswerIsLostIsAppliedOnceOnBothSides) {
    PlayRunOptions options = PlayRunOptions::FromEnvironment(30, 31, true);
    options.lostAnswers = true;
    PlayAndReport(options);
}

}  // namespace
