/*
 * Checks how a glow limits the values it is given and what it records as frames end: setters are
 * read straight back, while the drawn factor and the lit-frame count are checked after the driver
 * has run frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/UIGlow.h"

namespace {

class UiGlow : public ui_test::UiTest {
protected:
    engine::frame::TestDriver driver;
};

TEST_F(UiGlow, TheFactorStaysBetweenNoneAndFull) {
    auto* o = MakeImage(MakeCanvas("Canvas"), "Anvil");
    auto* glow = o->AddComponent<engine::UIGlow>();
    struct Case {
        float in, out;
    };
    // Input out of range is pulled to the nearer end, so 3 and infinity give 1 and -0.2 gives 0.
    // NaN has no nearer end and counts as 0.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{3.0f, 1.0f}, Case{-0.2f, 0.0f},
                          Case{std::numeric_limits<float>::infinity(), 1.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        SCOPED_TRACE(c.in);
        glow->SetFactor(c.in);
        EXPECT_EQ(glow->factor(), c.out);
    }
    glow->SetSpread(-4);
    EXPECT_EQ(glow->spread(), 0);
}

TEST_F(UiGlow, EachFrameRecordsWhatWasShown) {
    auto* o = MakeImage(MakeCanvas("Canvas"), "Anvil");
    auto* glow = o->AddComponent<engine::UIGlow>();
    glow->SetFactor(1);
    EXPECT_EQ(glow->drawnFactor(), 0) << "nothing is drawn before a frame ends";
    driver.RunFrames(2);
    EXPECT_EQ(glow->drawnFactor(), 1);
    EXPECT_EQ(glow->litFrames(), 2);

    o->SetActive(false);
    driver.RunFrame();
    EXPECT_EQ(glow->drawnFactor(), 0) << "a hidden object shows no glow";
    o->SetActive(true);
    glow->SetEnabled(false);
    driver.RunFrame();
    EXPECT_EQ(glow->drawnFactor(), 0);
    glow->SetEnabled(true);
    glow->SetFactor(0.25f);
    driver.RunFrame();
    EXPECT_EQ(glow->drawnFactor(), 0.25f);
    // Two lit frames at the start, none while hidden or disabled, one at 0.25: 2 + 0 + 0 + 1 = 3.
    EXPECT_EQ(glow->litFrames(), 3);

    engine::DestroyImmediate(o);
    driver.RunFrame();  // a destroyed glow leaves the record
}

}  // namespace
