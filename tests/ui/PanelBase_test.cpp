/*
 * Drives single panels through Show and Hide and checks, at chosen moments, the shown flag, the
 * active state of the object and the alpha. These three change at different times: with a
 * container, Hide first animates the content out with the flag still set, then clears the flag and
 * fades the panel, and deactivates the object last. The waits are picked to fall inside or after
 * one of these steps, so a changed duration in the panel or container code also means new waits
 * here. The last tests cover the slide, the dim, the fast shader and a panel that has no manager.
 */
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/frame/Time.h"
#include "engine/ui/Image.h"
#include "ui/UIContainer.h"
#include "ui/UIDim.h"
#include "ui/UIFastShader.h"

namespace {

using engine::SceneObject;
using panels_test::PanelTest;

// Builds its panels by hand rather than through GetPanel, so that each test can choose the fade
// and the container.
class PanelBase : public PanelTest {
protected:
    // A panel on canvas 2, inactive as the manager leaves new panels; with a container
    // ("Content") when asked.
    UIPanel_Base* MakePanel(bool withContainer, bool fade = true) {
        auto* root = SceneObject::Create("Panel_Test", Manager().pRTCanvas_2()->gameObject());
        if (withContainer) {
            auto* content = SceneObject::Create("Content", root);
            engine::RectTransform::Ensure(content)->SetSizeDelta({400, 400});
            content->AddComponent<engine::Image>();
            container = content->AddComponent<UIContainer>();
        }
        auto* panel = root->AddComponent<UIPanel_Placeholder>(EUIPanelType::Quest);
        panel->pIsFade(fade);
        // Comes last, once all components are on, so that the first Show starts from an inactive
        // object.
        root->SetActive(false);
        return panel;
    }
    // Valid after MakePanel(true); without a container the pointer is still null.
    engine::RectTransform* ContentRect() { return container->_recttransform.Get(); }
    UIContainer* container = nullptr;
};

// The return value tells whether the call did anything: hiding a hidden panel and showing a shown
// one both give false. The fade-in is under way at 0.1 s and done by 0.3 s. On Hide the flag drops
// at once, while the object stays active until the fade-out ends.
TEST_F(PanelBase, ShowFadesInOnceAndHideFadesOutThenDeactivates) {
    UIPanel_Base* p = MakePanel(false);
    EXPECT_FALSE(p->IsShow());
    EXPECT_EQ(Alpha(p), 0);
    EXPECT_FALSE(p->Hide());  // hidden already

    ASSERT_TRUE(p->Show());
    EXPECT_TRUE(p->gameObject()->activeSelf());
    driver.RunFor(0.1);
    const float halfway = Alpha(p);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    // Moved off its place on purpose: a second Show that placed the panel again would put it back
    // and fail the check below.
    p->pRT()->SetAnchoredPosition({5, 5});
    EXPECT_FALSE(p->Show());  // no restart, no move
    EXPECT_EQ(p->pRT()->anchoredPosition(), (engine::Vec2{5, 5}));
    driver.RunFor(0.2);
    EXPECT_FLOAT_EQ(Alpha(p), 1);

    ASSERT_TRUE(p->Hide());
    EXPECT_FALSE(p->IsShow());
    EXPECT_TRUE(p->gameObject()->activeSelf());
    driver.RunFor(0.3);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(PanelBase, ShowingDuringTheFadeOutEndsItFirstThenFadesInFromZero) {
    UIPanel_Base* p = MakePanel(false);
    p->Show();
    driver.RunFor(0.5);
    p->Hide();
    driver.RunFor(0.1);
    // Hide has already cleared the flag, so this counts as a new show. It starts from alpha 0, not
    // from the value the fade-out had reached.
    ASSERT_TRUE(p->Show());
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(Alpha(p), 0);
    // Long enough for the old fade-out to have ended too; had it survived, it would have
    // deactivated the object by now.
    driver.RunFor(0.4);
    EXPECT_FLOAT_EQ(Alpha(p), 1);
    EXPECT_TRUE(p->gameObject()->activeSelf());  // the old fade-out's end did not come back
}

// No frame runs between the calls and the checks, so Show and Hide have to do all the work
// themselves.
TEST_F(PanelBase, WithoutFadeThePanelIsThereAndGoneAtOnce) {
    UIPanel_Base* p = MakePanel(false, /*fade=*/false);
    p->Show();
    EXPECT_EQ(Alpha(p), 1);
    p->Hide();
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(PanelBase, AContainerAnimatesOutBeforeThePanelHides) {
    UIPanel_Base* p = MakePanel(true);
    p->Show();
    driver.RunFor(1.0);
    EXPECT_NEAR(ContentRect()->gameObject()->localScale().x, 1, 1e-4);
    ASSERT_TRUE(p->Hide());
    // Hide has returned true, but the flag stays set while the content is still moving. It is set
    // at 0.35 s and clear at 0.45 s.
    EXPECT_TRUE(p->IsShow());
    driver.RunFor(0.35);
    EXPECT_TRUE(p->IsShow());
    driver.RunFor(0.1);
    EXPECT_FALSE(p->IsShow());
    EXPECT_TRUE(p->gameObject()->activeSelf());  // now the panel's own fade
    driver.RunFor(0.3);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

// The fade is off as well, so nothing is left to wait for and the object is inactive when Hide
// returns.
TEST_F(PanelBase, ImmediateHideSkipsTheContainer) {
    UIPanel_Base* p = MakePanel(true, /*fade=*/false);
    p->Show();
    driver.RunFor(1.0);
    EXPECT_TRUE(p->Hide(true));
    EXPECT_FALSE(p->IsShow());
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(PanelBase, AContainerThatDoesNotWaitHidesAtOnceAndLeavesItsContent) {
    UIPanel_Base* p = MakePanel(true, /*fade=*/false);
    container->_use_container_hide = false;
    p->Show();
    driver.RunFor(1.0);
    // The resting place, kept to show that this kind of hide does not move the content.
    const auto where = ContentRect()->anchoredPosition();
    EXPECT_TRUE(p->Hide());
    EXPECT_FALSE(p->IsShow());
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(ContentRect()->anchoredPosition(), where);
}

TEST_F(PanelBase, AShowDuringTheContainerHideWinsOverThePendingHide) {
    UIPanel_Base* p = MakePanel(true);
    p->Show();
    driver.RunFor(1.0);
    p->Hide();
    driver.RunFor(0.2);
    // At 0.2 s the content is still going out and IsShow is still true, yet Show returns true
    // here, unlike on a panel that is simply shown: it has a pending hide to cancel.
    EXPECT_TRUE(p->Show());
    // Well past the point where the cancelled hide would have cleared the flag and deactivated the
    // object.
    driver.RunFor(2.0);
    EXPECT_TRUE(p->IsShow());
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(p), 1);
    // The content came back to rest.
    EXPECT_NEAR(ContentRect()->anchoredPosition().y, 0, 1e-3);
    EXPECT_NEAR(ContentRect()->gameObject()->localScale().x, 1, 1e-4);
    EXPECT_NEAR(container->_canvas_group->alpha(), 1, 1e-4);
    // And a later hide still works.
    p->Hide();
    driver.RunFor(1.0);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(PanelBase, ContainerSlidesByAShareOfTheScreenInPixels) {
    engine::Device::SetScreenSize(1080, 1920);
    UIPanel_Base* p = MakePanel(true, /*fade=*/false);
    container->_direction = UIContainer::ContainerAppearDirection::From_Left;
    container->_use_scale = false;
    p->Show();
    // A fifth of the 1080 pixels is 216, negative because the content comes from the left. The
    // number is used as it is, without scaling to the 720 wide canvas, where a fifth would be 144.
    EXPECT_NEAR(ContentRect()->anchoredPosition().x, -216, 1e-3);
    driver.RunFor(0.5);
    EXPECT_NEAR(ContentRect()->anchoredPosition().x, 0, 1e-3);
    p->Hide();
    driver.RunFor(0.5);
    EXPECT_NEAR(ContentRect()->anchoredPosition().x, -216, 1e-3);  // an absolute target
    p->Show();
    // The start of a show is taken relative to where the content stands: it was left at -216 by
    // the hide, and another 216 to the left makes -432.
    EXPECT_NEAR(ContentRect()->anchoredPosition().x, -432, 1e-3);
}

TEST_F(PanelBase, DimDarkensOnGameTimeAndClearsWithTheContainer) {
    UIPanel_Base* p = MakePanel(true, /*fade=*/false);
    auto* dim = container->gameObject()->AddComponent<UIDim>();
    container->_ui_dim = dim;
    auto* image = container->gameObject()->GetComponent<engine::Image>();
    p->Show();
    EXPECT_EQ(image->color().a, 0);
    // With the scale at 0 the 1.5 s below pass without any game time, so the alpha has to stay 0.
    // The scale must go back to 1 before the dim can run.
    engine::Time::SetTimeScale(0);  // the dim waits for game time
    driver.RunFor(1.5);
    EXPECT_EQ(image->color().a, 0);
    engine::Time::SetTimeScale(1);
    driver.RunFor(1.1);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-4);
    p->Hide();
    // The same 0.45 s in which a container finishes its hide, so the dim has to be gone when the
    // content is.
    driver.RunFor(0.45);
    EXPECT_NEAR(image->color().a, 0, 1e-4);
    // Clearing brings down the alpha and does not leave the image black.
    EXPECT_EQ(image->color().r, 1);
}

TEST_F(PanelBase, TheFastShaderIsSetBeforeTheFirstFrame) {
    auto* root = SceneObject::Create("Screen", Manager().pRTCanvas_1()->gameObject());
    auto* image = SceneObject::Create("Icon", root)->AddComponent<engine::Image>();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "Goods_Gold";
    sprite->atlas = "UI";
    image->SetSprite(sprite);
    root->AddComponent<UIFastShader>();
    // Adding the component changes nothing yet; the material arrives in the frame run below.
    EXPECT_EQ(image->material(), nullptr);
    driver.RunFrame();
    ASSERT_NE(image->material(), nullptr);
    EXPECT_EQ(image->material()->shader(), "UI/Fast-Default");
}

TEST_F(PanelBase, RefreshSizeDoesNothingWithoutAManager) {
    // No parent and no call to Manager(), which would create one. The panel then keeps its 100 x
    // 100 size and has no scaler to ask.
    auto* root = SceneObject::Create("Loose");
    auto* panel = root->AddComponent<UIPanel_Placeholder>(EUIPanelType::Quest);
    EXPECT_EQ(panel->pRT()->size(), (engine::Vec2{100, 100}));
    EXPECT_EQ(panel->pScaler(), nullptr);
}

}  // namespace
