#include <vector>

#include "core/TimeScaler.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/CleanWorld.h"

namespace {

using Owner = TimeScaler::EPauseOwnerType;
using engine::Time;

// Frames of 0.1 s, an exact step for counting real time.
constexpr float kDt = 0.1f;

class TimeScalerTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        ts = engine::SceneObject::Create("time")->AddComponent<TimeScaler>();
        driver.RunFrame(kDt);  // so a routine's first step has a frame time to count
    }
    // Runs one frame and returns the scale the routines left.
    float Frame() {
        driver.RunFrame(kDt);
        return Time::timeScale();
    }
    TimeScaler* ts = nullptr;
    engine::frame::TestDriver driver;
};

TEST_F(TimeScalerTest, SwitchesNotCountsDecideWhenTheDefaultComesBack) {
    EXPECT_EQ(TimeScaler::Instance(), ts);
    ts->pDefaultTimeScale(1.5f);
    EXPECT_EQ(Time::timeScale(), 1.0f);  // a new default alone changes nothing

    ts->Pause(Owner::BossKill);
    ts->Pause(Owner::MazeExit);
    ts->Resume(Owner::BossKill);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ts->Resume(Owner::MazeExit);
    EXPECT_EQ(Time::timeScale(), 1.5f);

    ts->Pause(Owner::Rebirth);
    ts->Pause(Owner::Rebirth);
    ts->Resume(Owner::Rebirth);
    EXPECT_EQ(Time::timeScale(), 1.5f);

    // An owner that never paused gets no entry, yet its resume restores the default.
    Time::SetTimeScale(0.3f);
    ts->Resume(Owner::AskRebirth);
    EXPECT_EQ(Time::timeScale(), 1.5f);
    EXPECT_FALSE(ts->HasEntry(Owner::AskRebirth));
    EXPECT_FALSE(ts->GetIsPause(Owner::AskRebirth));
    EXPECT_TRUE(ts->HasEntry(Owner::Rebirth));  // kept, switched off
    EXPECT_FALSE(ts->GetIsPause(Owner::Rebirth));
}

TEST_F(TimeScalerTest, SetAtDefaultWritesTheScaleEvenWhileAnOwnerPauses) {
    ts->pDefaultTimeScale(2.0f);
    ts->Pause(Owner::AskInfinityExit);
    ts->Set_AtDefalut();
    EXPECT_EQ(Time::timeScale(), 2.0f);
    EXPECT_TRUE(ts->GetIsPause(Owner::AskInfinityExit));
    Time::SetTimeScale(0.0f);
    ts->Resume(Owner::AskInfinityExit);
    EXPECT_EQ(Time::timeScale(), 2.0f);
}

TEST_F(TimeScalerTest, SlowMotionRisesInAStraightLineOverRealTime) {
    // A boss death: 0.1 at once, back to the default over 3 s of real time. The hold of 0 ends
    // in the first step, so the first scale is already a little above 0.1.
    ts->Set_ForDuration_Slowly(0.1f, 0.0f, 3.0f);
    EXPECT_NEAR(Time::timeScale(), 0.1f + 0.9f * (0.1f / 3.0f), 1e-5);

    double real = kDt;
    int frames = 0;
    while (Time::timeScale() != 1.0f && frames < 100) {
        const float scale = Frame();
        real += kDt;
        ++frames;
        if (real < 2.95) {
            EXPECT_NEAR(scale, 0.1 + 0.9 * real / 3.0, 1e-4) << "at " << real;
        }
    }
    EXPECT_GE(real, 3.0 - 1e-4);
    EXPECT_LE(real, 3.1 + 1e-4);
    EXPECT_EQ(Frame(), 1.0f);  // and it stays there: the routine has ended
}

TEST_F(TimeScalerTest, APauseDuringTheReturnFreezesItsClock) {
    ts->Set_ForDuration_Slowly(0.1f, 0.0f, 3.0f);
    for (int i = 0; i < 14; ++i) Frame();  // 1.5 s into the return
    const float before = Time::timeScale();

    ts->Pause(Owner::BossKill);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Frame(), 0.0f);
    ts->Resume(Owner::BossKill);
    EXPECT_EQ(Time::timeScale(), 1.0f);  // the default, for at most one frame
    const float after = Frame();
    EXPECT_NEAR(after, before + 0.9f * (kDt / 3.0f), 1e-4);  // carries on where it stopped

    int frames = 0;
    while (Time::timeScale() != 1.0f && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 14, 1);  // the 1.5 s left, 2 s later than without the pause
}

TEST_F(TimeScalerTest, ASecondSlowMotionReplacesTheFirst) {
    ts->Set_ForDuration_Slowly(0.1f, 0.0f, 3.0f);
    for (int i = 0; i < 5; ++i) Frame();
    ts->Set_ForDuration_Slowly(0.5f, 1.0f, 1.0f);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    // Hold 1 s (the first step counted 0.1 s), then a return of 1 s: about 19 more frames.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Frame(), 0.5f) << i;
    int frames = 8;
    while (Time::timeScale() != 1.0f && frames < 100) {
        EXPECT_GT(Frame(), 0.5f - 1e-6f);
        ++frames;
    }
    EXPECT_NEAR(frames, 19, 1);
}

TEST_F(TimeScalerTest, SlowMotionStartedDuringAPauseKeepsItsStartScaleUntilThePauseEnds) {
    ts->Pause(Owner::MineExit);
    ts->Set_ForDuration_Slowly(0.1f, 0.0f, 1.0f);
    EXPECT_EQ(Time::timeScale(), 0.1f);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Frame(), 0.1f);
    ts->Resume(Owner::MineExit);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NEAR(Frame(), 0.1f + 0.9f * 0.1f, 1e-4);  // the hold ends, the return begins
}

TEST_F(TimeScalerTest, SetForDurationReturnsToTheDefaultOnceTheDurationIsPassed) {
    ts->pDefaultTimeScale(1.25f);
    ts->Set_ForDuration(0.0f, 0.45f);  // counted 0.1 s already
    std::vector<float> scales;
    for (int i = 0; i < 5; ++i) scales.push_back(Frame());
    EXPECT_EQ(scales, (std::vector<float>{0.0f, 0.0f, 0.0f, 1.25f, 1.25f}));
}

}  // namespace
