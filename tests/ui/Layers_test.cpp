/*
 * Checks the panels that lie over or around the game screens: the wait spinner, fades, touch
 * locks, letter box bars, the developer panel, the PVP gate and the question mark bubble. Most
 * tests call the panel manager, advance simulated time to just before and just after an expected
 * moment, and read colours, positions or active flags. Setting the time scale to 0 first proves
 * that an effect runs on real time. The lock tests instead tap a real button and count the clicks
 * that get through.
 */
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/frame/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "pvp/UIPanel_PVP_Gate.h"
#include "ui/UICom_QuestionMarkPopUp.h"
#include "ui/UIPanel_FadeInOut.h"
#include "ui/UIPanel_LetterBox.h"
#include "ui/UIPanel_Wait.h"
#include "ui/UIShineEffect.h"

namespace {

using engine::SceneObject;
using panels_test::PanelTest;

class Layers : public PanelTest {
protected:
    UIPanel_Wait* Wait() { return Panel<UIPanel_Wait>(EUIPanelType::Wait); }
    UIPanel_FadeInOut* Fade() { return Panel<UIPanel_FadeInOut>(EUIPanelType::FadeInOut); }

    // A shown shop screen with a button in its middle that counts clicks.
    SceneObject* ShopButton() {
        // The button hangs under the shop panel, so whatever covers that panel covers the button
        // too. The half second at the end lets the shop finish appearing before the first tap.
        UIPanel_Base* shop = Manager().ShowPanel(EUIPanelType::Shop);
        auto* o = SceneObject::Create("Buy", shop->gameObject());
        engine::RectTransform::Ensure(o)->SetSizeDelta({200, 100});
        engine::RectTransform::Of(o)->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        o->AddComponent<engine::Image>();
        o->AddComponent<engine::Button>()->onClick().AddListener([this] { ++clicks; });
        driver.RunFor(0.5);
        return o;
    }
    void TapAndSettle(SceneObject* o) {
        engine::ui::test::Tap(o);
        driver.RunFrames(3);
    }
    // Raised by the test buttons. It keeps counting through a test, so compare it with the running
    // total or reset it first.
    int clicks = 0;
};

TEST_F(Layers, TheSpinnerAppearsOnlyWhenTheWaitLastsLongerThanADelay) {
    UIManager& m = Manager();
    m.ShowWait(true, true);
    driver.RunFor(0.2);
    EXPECT_FALSE(Wait()->IsIconShown());
    // Hidden at 0.2 s, before the spinner is due. The following second shows that its pending
    // start was dropped too.
    m.ShowWait(false, false);
    driver.RunFor(1.0);
    EXPECT_FALSE(Wait()->IsIconShown());
    EXPECT_FALSE(Wait()->gameObject()->activeSelf());

    m.ShowWait(true, true);
    driver.RunFor(0.2);
    m.ShowWait(true, true);  // asked again while pending: still one start, at 0.3 s
    driver.RunFor(0.05);
    EXPECT_FALSE(Wait()->IsIconShown());
    // 0.32 s after the first call, but only 0.12 s after the second. If the second call had
    // restarted the delay, the spinner would still be missing here.
    driver.RunFor(0.07);
    EXPECT_TRUE(Wait()->IsIconShown());
    EXPECT_FALSE(Wait()->Show());  // shown already: the spinner stays
    EXPECT_TRUE(Wait()->IsIconShown());
    m.ShowWait(false, false);
    m.ShowWait(true, false);
    EXPECT_FALSE(Wait()->IsIconShown());  // every show starts without it
}

TEST_F(Layers, TheSpinnerDelayIsRealTime) {
    engine::Time::SetTimeScale(0);
    Manager().ShowWait(true, true);
    driver.RunFor(0.35);
    EXPECT_TRUE(Wait()->IsIconShown());
}

TEST_F(Layers, AWaitWithADelayHidesItselfAndALaterShowDoesNotMoveIt) {
    UIManager& m = Manager();
    m.ShowWait(true, false, 5);
    driver.RunFor(3);
    m.ShowWait(true, false, 5);
    // 4.9 s after the first call, so the wait is still up; 0.2 s later it is gone. A hide moved by
    // the second call would have come at 8 s.
    driver.RunFor(1.9);
    EXPECT_TRUE(Wait()->IsShow());
    driver.RunFor(0.2);
    EXPECT_FALSE(Wait()->IsShow());

    m.ShowWait(true, true, 5);
    m.ShowWait(false, false);
    EXPECT_FALSE(Wait()->IsShow());
    driver.RunFor(5.5);  // the scheduled hide finds it hidden
    EXPECT_FALSE(Wait()->IsShow());
}

TEST_F(Layers, FadesDarkenAndClearOnRealTime) {
    UIManager& m = Manager();
    // Fetched before anything is shown, so the later checks read the same image throughout.
    auto* img = Fade()->_img.Get();
    engine::Time::SetTimeScale(0);
    m.FadeOut(1);
    EXPECT_TRUE(Fade()->gameObject()->activeSelf());
    EXPECT_EQ(img->color().a, 0);
    driver.RunFor(0.5);
    // Somewhere between clear and black at half time; the exact value would depend on the easing.
    EXPECT_GT(img->color().a, 0.1f);
    EXPECT_LT(img->color().a, 1);
    m.FadeIn(1);
    EXPECT_EQ(img->color().a, 1);  // jumps to black, then clears
    driver.RunFor(0.6);
    EXPECT_LT(img->color().a, 1);
    EXPECT_TRUE(Fade()->gameObject()->activeSelf());
    // 1.1 s after the fade-in began, so it has ended: the image is clear and the panel has
    // switched itself off.
    driver.RunFor(0.5);
    EXPECT_EQ(img->color().a, 0);
    EXPECT_FALSE(Fade()->gameObject()->activeSelf());
    EXPECT_FALSE(Fade()->IsShow());
}

TEST_F(Layers, AFadeOutDuringAFadeInCancelsItsDeactivation) {
    UIManager& m = Manager();
    m.FadeIn(0.5f);
    driver.RunFor(0.25);
    // Starts while the fade-in has 0.25 s left. Had its deactivation survived, the panel would be
    // inactive after the 2 s below instead of black.
    m.FadeOut(1);
    EXPECT_EQ(Fade()->_img->color().a, 0);
    driver.RunFor(2);
    EXPECT_TRUE(Fade()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Fade()->_img->color().a, 1);  // black until a fade-in
}

TEST_F(Layers, TheFadePanelIsNoOrdinaryPanel) {
    UIManager& m = Manager();
    // The general show and hide calls leave this panel alone, even with the second argument true.
    // It is switched on and off by the fade calls.
    m.ShowPanel(EUIPanelType::FadeInOut);
    EXPECT_FALSE(Fade()->gameObject()->activeSelf());
    m.FadeOut(1);
    m.HidePanel(EUIPanelType::FadeInOut, true);
    EXPECT_TRUE(Fade()->gameObject()->activeSelf());
}

TEST_F(Layers, AFadeBlocksTapsOnlyWhenAskedTo) {
    auto* button = ShopButton();
    TapAndSettle(button);
    // Proves that the button works before anything covers it; without that, an unchanged count
    // later would say nothing.
    ASSERT_EQ(clicks, 1);
    Manager().FadeOut(1, false);
    TapAndSettle(button);
    EXPECT_EQ(clicks, 2);
    Manager().FadeOut(1, true);
    TapAndSettle(button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Layers, TouchLocksStopTapsReachingThePanelsBelow) {
    auto* button = ShopButton();
    const EUIPanelType locks[] = {EUIPanelType::TouchLock, EUIPanelType::Wait, EUIPanelType::ScreenBlack,
                                  EUIPanelType::PlayerBlocked};
    for (EUIPanelType lock : locks) {
        // Each lock starts from 0, so the counts below are 0 while it is up and 1 after it is
        // hidden.
        clicks = 0;
        Manager().ShowPanel(lock);
        EXPECT_EQ(Alpha(Manager().FindPanel(lock)), 1) << ui_panel_type::Name(lock);  // there at once
        TapAndSettle(button);
        EXPECT_EQ(clicks, 0) << ui_panel_type::Name(lock);
        Manager().HidePanel(lock);
        // No frame runs between the hide and this check, so a lock must vanish at once and not
        // fade out.
        EXPECT_FALSE(Manager().FindPanel(lock)->gameObject()->activeSelf()) << ui_panel_type::Name(lock);
        TapAndSettle(button);
        EXPECT_EQ(clicks, 1) << ui_panel_type::Name(lock);
    }
}

TEST_F(Layers, TheInGameLockSitsUnderTheGameScreensAndCoversTheWorld) {
    // Type 2 is drawn below every screen of canvas 1 but takes every touch that would
    // reach the game world.
    UIManager& m = Manager();
    auto* mainButton = SceneObject::Create("Merge", m.ShowPanel(EUIPanelType::Main)->gameObject());
    engine::RectTransform::Ensure(mainButton)->SetSizeDelta({200, 100});
    mainButton->AddComponent<engine::Image>();
    mainButton->AddComponent<engine::Button>()->onClick().AddListener([this] { ++clicks; });
    driver.RunFor(0.5);
    // A spot away from the button, where no UI is hit at first. Once the lock is up the same spot
    // counts as UI, yet the button still gets its tap.
    engine::ui::EventSystem::PointerMove(0, {20, 20});
    driver.RunFrame();
    EXPECT_FALSE(m.IsOverUI());
    m.ShowPanel(EUIPanelType::InGameTouchLock);
    driver.RunFrame();
    EXPECT_TRUE(m.IsOverUI());
    TapAndSettle(mainButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Layers, TheBlockedPlayerLayerCountsAsCovering) {
    // Main stops being the top panel under this layer, but remains top under an ordinary touch
    // lock, although both swallow taps.
    Manager().ShowPanel(EUIPanelType::PlayerBlocked);
    EXPECT_FALSE(Manager().IsTop(EUIPanelType::Main));
    Manager().HidePanel(EUIPanelType::PlayerBlocked);
    Manager().ShowPanel(EUIPanelType::TouchLock);
    EXPECT_TRUE(Manager().IsTop(EUIPanelType::Main));
}

class LetterBox : public PanelTest {
protected:
    UIPanel_LetterBox* Start(int w, int h) {
        // The size has to be set before the panel is first asked for, since the tests expect bars
        // that already fit this screen.
        engine::Device::SetScreenSize(w, h);
        return Panel<UIPanel_LetterBox>(EUIPanelType::LetterBox);
    }
    float Width(engine::RectTransform* rt) { return rt->rect().width; }
};

// The parameter is a screen's width and height. Both values used are 9:16, the shape of the
// layout.
class LetterBoxShape : public LetterBox, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LetterBoxShape, AScreenOfTheLayoutShapeNeedsNoBars) {
    auto* box = Start(GetParam().first, GetParam().second);
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_TRUE(box->IsShow());
    // The letter box refuses to be hidden: it goes on counting as shown, and only its object is
    // inactive when no bars are needed.
    EXPECT_FALSE(box->Hide());
    EXPECT_FALSE(Manager().ShowPanel(EUIPanelType::LetterBox)->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Screens, LetterBoxShape,
                         ::testing::Values(std::pair{720, 1280}, std::pair{1080, 1920}));

TEST_F(LetterBox, AWiderScreenGetsSideBars) {
    auto* box = Start(1536, 2048);
    EXPECT_TRUE(box->gameObject()->activeSelf());
    // At the layout height of 1280 this 3:4 screen is 960 wide. That is 240 more than the layout's
    // 720, so 120 for each side.
    EXPECT_NEAR(Width(box->_left.Get()), 120, 1e-3);
    EXPECT_NEAR(Width(box->_right.Get()), 120, 1e-3);
    EXPECT_NEAR(box->_top->rect().height, 0, 1e-3);
    EXPECT_FALSE(box->_bottom->gameObject()->activeSelf());
    // Drawn above the rest of its canvas once the frame ends.
    Manager().GetPanel(EUIPanelType::Wait);
    driver.RunFrames(3);
    auto* canvas = box->gameObject()->parent();
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), box->gameObject());
}

TEST_F(LetterBox, ATallerScreenGetsOnlyATopBar) {
    auto* box = Start(1080, 2340);
    // At width 720 the screen is 1560 high, and the allowed height is 720 * 2.1111112, about 1520.
    // The remaining 40 all go to the top bar.
    EXPECT_NEAR(box->_top->rect().height, 1560 - 720 * 2.1111112f, 1e-2);
    EXPECT_NEAR(Width(box->_left.Get()), 0, 1e-3);
    // Nothing changes while the screen keeps its shape; a new shape is laid out again.
    box->_top->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, 5);
    // The bar was set to 5 by hand as a marker; it would be overwritten if an unchanged shape were
    // laid out again.
    box->UpdateSize();
    EXPECT_NEAR(box->_top->rect().height, 5, 1e-3);
    engine::Device::SetScreenSize(1536, 2048);
    Manager().RefreshPanelSizes();
    driver.RunFor(10.1);  // the layout routine looks again every 10 s
    EXPECT_NEAR(Width(box->_left.Get()), 120, 1e-3);
}

TEST_F(LetterBox, TheDeveloperPanelStepsTheTimeScale) {
    auto* cheater = Panel<UIPanel_Cheater>(EUIPanelType::Cheater);
    EXPECT_FALSE(cheater->_container->activeSelf());
    cheater->OnBtnShow();
    EXPECT_TRUE(cheater->_container->activeSelf());
    EXPECT_EQ(cheater->_textTimeScale->text(), "X 1");
    cheater->OnBtnTimeScaleDown();
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    cheater->OnBtnTimeScaleDown();
    cheater->OnBtnTimeScaleDown();
    EXPECT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_EQ(cheater->_textTimeScale->text(), "X 0.1");
    // Changes the scale behind the panel's back. The next press goes to 2, so the step is taken
    // from the current scale and not from one the panel remembers.
    engine::Time::SetTimeScale(1);
    cheater->OnBtnTimeScaleUp();
    EXPECT_EQ(engine::Time::timeScale(), 2);
    engine::Time::SetTimeScale(9);
    cheater->OnBtnTimeScaleUp();
    EXPECT_EQ(engine::Time::timeScale(), 9);
    engine::Time::SetTimeScale(1.5f);  // not a step: nothing moves
    cheater->OnBtnTimeScaleUp();
    EXPECT_EQ(engine::Time::timeScale(), 1.5f);
    // The label follows the actual scale even when the press changed nothing.
    EXPECT_EQ(cheater->_textTimeScale->text(), "X 1.5");
}

class Gate : public PanelTest {};

TEST_F(Gate, ClosesFromBothSidesThenLightsTheMarkAndOpensAgain) {
    UIManager& m = Manager();
    auto* gate = Panel<UIPanel_PVP_Gate>(EUIPanelType::PVP_Gate);
    engine::Time::SetTimeScale(0);
    m.PVPGateClose(1);
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    EXPECT_EQ(gate->_rtLeft->anchoredPosition().x, -720);
    EXPECT_EQ(gate->_rtRight->anchoredPosition().x, 720);
    EXPECT_EQ(gate->_imgMark->color().a, 0);
    // The first half of the one second brings the doors together and plays the shine; the second
    // half lights the mark.
    driver.RunFor(0.55);
    EXPECT_NEAR(gate->_rtLeft->anchoredPosition().x, 0, 1e-3);
    EXPECT_NEAR(gate->_rtRight->anchoredPosition().x, 0, 1e-3);
    EXPECT_EQ(gate->_shine->PlayCount(), 1);
    driver.RunFor(0.55);
    EXPECT_NEAR(gate->_imgMark->color().a, 1, 1e-4);

    m.PVPGateOpen(1);
    driver.RunFor(0.3);
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    // 0.6 s after the call the doors are back at -720 and 720 and the panel is off, so opening too
    // takes only half of the given second.
    driver.RunFor(0.3);
    EXPECT_NEAR(gate->_rtLeft->anchoredPosition().x, -720, 1e-3);
    EXPECT_NEAR(gate->_rtRight->anchoredPosition().x, 720, 1e-3);
    EXPECT_FALSE(gate->gameObject()->activeSelf());
}

class QuestionMark : public PanelTest {};

TEST_F(QuestionMark, TheBubbleShowsForThreeSecondsThenFades) {
    auto* host = SceneObject::Create("Help", Manager().pRTCanvas_2()->gameObject());
    auto* bubble = SceneObject::Create("Bubble", host);
    auto* rt = engine::RectTransform::Ensure(bubble);
    auto* group = bubble->AddComponent<engine::CanvasGroup>();
    // The host stays inactive while the component is added and its fields are filled in, so that
    // it starts with everything set. Activating it then hides the bubble.
    host->SetActive(false);
    auto* help = host->AddComponent<UICom_QuestionMarkPopUp>();
    help->_gbjPopup = bubble;
    help->_rtPopup = rt;
    help->_csPopup = group;
    host->SetActive(true);
    EXPECT_FALSE(bubble->activeSelf());

    help->OnBtn();
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(bubble->localScale().x, 0.5f);
    driver.RunFor(2.9);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    // 3.25 s after the tap the bubble is fading, and by 3.55 s it is gone.
    driver.RunFor(0.35);
    EXPECT_LT(group->alpha(), 1);
    driver.RunFor(0.3);
    EXPECT_FALSE(bubble->activeSelf());

    help->OnBtn();
    driver.RunFor(1);
    help->OnBtnClosePopup();
    EXPECT_FALSE(bubble->activeSelf());
    help->OnBtn();
    // The first bubble's three seconds would be over by now, 3.5 s after its tap, while the new
    // bubble is only 2.5 s old.
    driver.RunFor(2.5);  // the closed bubble's timer was stopped
    EXPECT_TRUE(bubble->activeSelf());
}

}  // namespace
