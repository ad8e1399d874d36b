/*
 * Checks rotation conversions, hex colour parsing, scalar helpers and rectangle tests at their
 * edge values. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/base/Math.h"

namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vec3;

TEST(Math, EulerAnglesSurviveAQuaternionRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0},   {0, 0, 90},   {0, 0, 270},  {30, 0, 0},
                          {0, 180, 0}, {10, 20, 30}, {80, 300, 45}};
    for (const Vec3& e : cases) {
        const Vec3 back = Quaternion::Euler(e).eulerAngles();
        // Compares rotations rather than angles, because different Euler triples can describe the
        // same rotation.
        const Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(back);
        // Same rotation (q and -q are equal rotations), angles in [0, 360).
        const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
    EXPECT_NEAR(Quaternion::Euler(0, 0, -90).eulerAngles().z, 270, 1e-3f);
    // Turns about z compose by adding.
    EXPECT_NEAR((Quaternion::Euler(0, 0, 100) * Quaternion::Euler(0, 0, 200)).eulerAngles().z, 300, 1e-3f);
    const Vec3 turned = Quaternion::Euler(0, 0, 90) * Vec3{1, 0, 0};
    EXPECT_NEAR(turned.x, 0, 1e-6f);
    EXPECT_NEAR(turned.y, 1, 1e-6f);
}

TEST(Math, ColorFromHex) {
    EXPECT_EQ(Color::FromHex("#FF8000"), Color::FromBytes(255, 128, 0));
    EXPECT_EQ(Color::FromHex("ff800080"), Color::FromBytes(255, 128, 0, 128));
    // "FF 000" has six characters, so a length check alone would let its space through.
    for (const char* bad : {"", "#", "#FFF", "#GG0000", "#FF00000", "FF 000"})
        EXPECT_FALSE(Color::FromHex(bad)) << bad;
}

TEST(Math, ScalarHelpersAtTheirEdges) {
    using namespace engine::math;
    EXPECT_FLOAT_EQ(Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(LerpUnclamped(0, 10, 1.5f), 15);
    // An empty range yields 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(InverseLerp(3, 3, 5), 0);
    EXPECT_FLOAT_EQ(Repeat(-1, 3), 2);
    // 4 climbs to 3, then comes back by 1, giving 2.
    EXPECT_FLOAT_EQ(PingPong(4, 3), 2);
    EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
    // A full step would reach 12, so the result stops at the target.
    EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
    const engine::Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({0, 0}));
    // The right edge is exclusive, unlike the origin corner above.
    EXPECT_FALSE(r.Contains({10, 2}));
    EXPECT_TRUE(r.Overlaps(engine::Rect(9, 4, 5, 5)));
    // Sharing only the edge x = 10 does not count as overlap.
    EXPECT_FALSE(r.Overlaps(engine::Rect(10, 0, 5, 5)));
}

}  // namespace
