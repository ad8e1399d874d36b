/*
 * Pins down the easing curves by value: exact ends, known points in between, and names that
 * convert both ways. One test walks a list of curves, one a table of samples, and the last checks
 * that some curves leave the range 0 to 1 on their way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

using namespace engine::tween;

// Written out by hand, so a new curve gets its end and name checks only once it is added here.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InSine,      Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad,   Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,   Ease::OutQuart,    Ease::InOutQuart, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo, Ease::InBack,      Ease::OutBack,    Ease::InOutBack,  Ease::InBounce,
    Ease::OutBounce, Ease::InOutBounce, Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndKnowsItsName) {
    for (Ease e : kAll) {
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        // Time outside 0 to 1 is clamped, even for curves that overshoot inside it.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
    EXPECT_FALSE(EaseFromName("OutQuint").has_value());
    // Lookup is case-sensitive: "OutQuad" is known, "outquad" is not.
    EXPECT_FALSE(EaseFromName("outquad").has_value());
}

TEST(EaseTest, MidpointsFollowTheirCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375.
    // OutBounce first touches 1 at t = 1/2.75, and InBounce mirrors it, giving 0 at 1 - 1/2.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

// The samples are mirrored pairs, 0.3 with 0.7 and 0.1 with 0.9, since an In curve is its Out
// curve turned round.
TEST(EaseTest, BackAndElasticOvershoot) {
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_LT(Evaluate(Ease::InElastic, 0.9f), 0.0f);
}

}  // namespace
