// The stage clear panel, its jump gauge and the stage jump banner, timed on real time
// through the frame driver while the game itself stands still.
#include <gtest/gtest.h>

#include <string>

#include "StageFixture.h"
#include "engine/frame/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/UICom_StageClear_Jumping.h"
#include "stage/UIPanel_StageClear.h"
#include "stage/UIPanel_StageJump.h"
#include "ui/TemplateParts.h"

namespace {

using stage_test::StageLoopWorld;
using EEffect = UICom_StageClear_Jumping::EEffectType;

class StageLoopPanels : public StageLoopWorld {
protected:
    // The Rebirth pause is taken here and no test in this fixture releases it, so scaled time
    // stands still from the first frame to the last.
    void SetUp() override {
        StageLoopWorld::SetUp();
        // Real time only: a paused game must not hold the announcements.
        timeScaler->Pause(TimeScaler::EPauseOwnerType::Rebirth);
        Game().SetStageCur(12);
    }
    // Init runs on each call, also when the panel is already up, and the tests lean on that to
    // restart its timing. The null check is an EXPECT because gtest's ASSERT macros can't be used
    // in a function that returns a value.
    UIPanel_StageClear* ShowClear(int32_t clearTime, bool jump = false, int32_t step = 0,
                                  EEffect effect = EEffect::Normal) {
        auto* panel = dynamic_cast<UIPanel_StageClear*>(ui->ShowPanel(EUIPanelType::StageClear));
        EXPECT_NE(panel, nullptr);
        if (panel) panel->Init(clearTime, jump, step, effect);
        return panel;
    }
    // Looks the panel up afresh on each call and dereferences the result unchecked, so ShowClear
    // has to come first.
    UICom_StageClear_Jumping* Gauge() {
        return dynamic_cast<UIPanel_StageClear*>(ui->FindPanel(EUIPanelType::StageClear))->_jumping.Get();
    }
    engine::SceneObject* Marble(int i) { return Gauge()->_imgMarbles[static_cast<size_t>(i)]->gameObject(); }
    // The marbles that are up, as a string of 0 and 1.
    std::string Lit() {
        // Marble 0 is the leftmost character, so "11110000" means marbles 0 to 3 are up.
        // activeSelf reads the marble's own flag and ignores whether its parents are active.
        std::string s;
        for (int i = 0; i < UICom_StageClear_Jumping::kMarbleCount; ++i)
            s += Marble(i)->activeSelf() ? '1' : '0';
        return s;
    }
    // Runs until `seconds` of real time have passed since `start`.
    void RunUntil(double start, double seconds) {
        while (engine::Time::realtimeSinceStartup() - start < seconds) RunFrames(1);
    }
};

TEST_F(StageLoopPanels, TheClearPanelShowsTheStageAndTimeAndHidesAfterTwoRealSeconds) {
    struct Case {
        int32_t seconds;
        const char* shown;
    };
    // Minutes wrap at the hour: 3700 s is 61 min 40 s, and 61 % 60 leaves "01 : 40". 75 s is
    // simply 1 min 15 s.
    const Case cases[] = {
        {0, "Clear time 00 : 00"}, {75, "Clear time 01 : 15"}, {3700, "Clear time 01 : 40"}};
    for (const Case& c : cases) {
        auto* panel = ShowClear(c.seconds);
        EXPECT_EQ(panel->_textTitle->text(), "STAGE 12");
        EXPECT_EQ(panel->_textClearTime->text(), c.shown);
    }
    const double start = engine::Time::realtimeSinceStartup();
    RunUntil(start, 1.5);
    ShowClear(10);  // a new clear starts the two seconds over
    const double again = engine::Time::realtimeSinceStartup();
    // This point lies about 3.45 s after the first start, so a countdown that had not started over
    // would have hidden the panel long before. 1.95 and 2.05 bracket the two seconds, with room
    // for the last frame to overshoot.
    RunUntil(again, 1.95);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::StageClear));
    RunUntil(again, 2.05);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::StageClear));
    // The scale is still 0, so the hiding above can only have been driven by real time.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(StageLoopPanels, TheGaugeLightsTheClearedMarblesAndPopsTheStepsMarble) {
    ShowClear(30, true, 3, EEffect::Normal);
    const double start = engine::Time::realtimeSinceStartup();
    EXPECT_TRUE(Gauge()->gameObject()->activeSelf());
    RunUntil(start, 0.25);
    EXPECT_EQ(Lit(), "00000000") << "nothing before 0.3 s";
    RunUntil(start, 0.32);
    EXPECT_EQ(Lit(), "11110000");
    // Marbles 0 to 2 were cleared earlier and appear at full size at once. Only the marble of step
    // 3 grows, and it is caught midway at 0.32 s and finished by 0.45 s.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Marble(i)->localScale().x, 1.0f) << i;
    EXPECT_LT(Marble(3)->localScale().x, 1.0f) << "marble 3 bounces in";
    EXPECT_TRUE(Gauge()->IsShinePlaying(3));
    RunUntil(start, 0.45);
    EXPECT_FLOAT_EQ(Marble(3)->localScale().x, 1.0f);
    EXPECT_FALSE(Gauge()->_imgActive->gameObject()->activeSelf());
}

TEST_F(StageLoopPanels, TheEighthStepShowsTheRollsOutcomeAtHalfASecond) {
    using template_parts::LoadSprite;
    // Success: every marble, then the burst growing to three times its size.
    ShowClear(30, true, 7, EEffect::Success);
    double start = engine::Time::realtimeSinceStartup();
    RunUntil(start, 0.35);
    // Steps count from 0, so step 7 is the eighth and last marble. The marbles light at the usual
    // 0.3 s, while the outcome waits until 0.5 s, which is why the burst is still off here.
    EXPECT_EQ(Lit(), "11111111");
    EXPECT_FALSE(Gauge()->IsShinePlaying(7));
    EXPECT_FALSE(Gauge()->_imgActive->gameObject()->activeSelf());
    RunUntil(start, 0.52);
    // Kept for the failure half below, where the same burst object is checked again after the next
    // show.
    engine::SceneObject* burst = Gauge()->_imgActive->gameObject();
    EXPECT_TRUE(burst->activeSelf());
    // At 0.52 s the burst is up but still growing; by 0.75 s it has reached its final size.
    EXPECT_LT(burst->localScale().x, 3.0f);
    RunUntil(start, 0.75);
    EXPECT_FLOAT_EQ(burst->localScale().x, 3.0f);
    EXPECT_EQ(Gauge()->_imgMagicSquare->sprite(), Gauge()->_sprSquare_NormalState);

    // Failure: the square and every marble turn to the failed look.
    ShowClear(30, true, 7, EEffect::Failed);
    start = engine::Time::realtimeSinceStartup();
    // No frame has run since ShowClear, so the reset has to happen inside the show itself and not
    // on a later update.
    EXPECT_FALSE(burst->activeSelf()) << "a new show resets the burst";
    RunUntil(start, 0.45);
    EXPECT_EQ(Gauge()->_imgMagicSquare->sprite(), Gauge()->_sprSquare_NormalState);
    RunUntil(start, 0.55);
    // Without this check a missing failed sprite would go unnoticed, because two null sprites
    // compare equal.
    ASSERT_NE(Gauge()->_sprSquare_FailState, nullptr);
    EXPECT_EQ(Gauge()->_imgMagicSquare->sprite(), Gauge()->_sprSquare_FailState);
    for (int i = 0; i < UICom_StageClear_Jumping::kMarbleCount; ++i)
        EXPECT_EQ(Gauge()->_imgMarbles[static_cast<size_t>(i)]->sprite(), Gauge()->_sprMarble_FailState) << i;
    EXPECT_FALSE(burst->activeSelf());

    // The next show starts from the normal look.
    ShowClear(30, true, 0, EEffect::Normal);
    EXPECT_EQ(Gauge()->_imgMagicSquare->sprite(), Gauge()->_sprSquare_NormalState);
    // Step 0 lights its own marble only after 0.3 s, so right after the show nothing is lit, not
    // even marble 0.
    EXPECT_EQ(Lit(), "00000000");
}

TEST_F(StageLoopPanels, AGaugeStepOutsideTheMarblesIsBroughtInside) {
    // With eight marbles the valid steps are 0 to 7: 12 is brought down to 7, and -4 up to 0,
    // which then lights just the first marble.
    ShowClear(30, true, 12, EEffect::Normal);
    EXPECT_EQ(Gauge()->_step, 7);
    ShowClear(30, true, -4, EEffect::Normal);
    EXPECT_EQ(Gauge()->_step, 0);
    RunUntil(engine::Time::realtimeSinceStartup(), 0.35);
    EXPECT_EQ(Lit(), "10000000");
}

TEST_F(StageLoopPanels, TheJumpBannerIsOnScreenFromOneToTwoPointThreeSeconds) {
    auto* banner = dynamic_cast<UIPanel_StageJump*>(ui->ShowPanel(EUIPanelType::StageJump));
    ASSERT_NE(banner, nullptr);
    banner->Init(10);
    EXPECT_EQ(banner->_text->text(), "STAGE JUMP + <color=#fff600>10</color>");
    const double start = engine::Time::realtimeSinceStartup();
    engine::CanvasGroup* cg = banner->_cg.Get();
    ASSERT_NE(cg, nullptr);
    // The panel counts as shown from the start but stays fully transparent for its first second.
    // It then fades in while sliding to y = 0, is opaque at 1.5 s, is fading out at 2.25 s and is
    // hidden by 2.36 s.
    RunUntil(start, 0.95);
    EXPECT_FLOAT_EQ(cg->alpha(), 0.0f);
    RunUntil(start, 1.1);
    EXPECT_GT(cg->alpha(), 0.0f);
    EXPECT_GT(banner->_rtContainer->anchoredPosition().y, 0.0f) << "sliding down into place";
    RunUntil(start, 1.5);
    EXPECT_FLOAT_EQ(cg->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(banner->_rtContainer->anchoredPosition().y, 0.0f);
    RunUntil(start, 2.25);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::StageJump));
    EXPECT_LT(cg->alpha(), 1.0f);
    RunUntil(start, 2.36);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::StageJump));

    // A second banner while one is up starts over.
    ui->ShowPanel(EUIPanelType::StageJump);
    banner->Init(3);
    const double first = engine::Time::realtimeSinceStartup();
    RunUntil(first, 1.5);
    // Init alone restarts the banner, with no second ShowPanel.
    banner->Init(5);
    const double second = engine::Time::realtimeSinceStartup();
    EXPECT_EQ(banner->_text->text(), "STAGE JUMP + <color=#fff600>5</color>");
    // The first run would be 2.0 s old by now and past its fade-in; an alpha of 0 means the banner
    // is back in its opening wait.
    RunUntil(second, 0.5);
    EXPECT_FLOAT_EQ(cg->alpha(), 0.0f);
    // About 3.7 s after the first Init, well beyond the 2.3 s at which that run would have hidden
    // the panel.
    RunUntil(second, 2.2);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::StageJump));
}

}  // namespace
