/*
 * Checks the manager that creates panels on demand, sorts them onto three canvases and answers
 * questions about them. A panel type's number decides a lot here: its canvas, its place among its
 * siblings and whether it lies above another panel. GetPanel creates, FindPanel just looks, and
 * ShowPanel creates and shows. Hiding takes time, so a panel can still be active after it stopped
 * counting as shown, and several tests wait for that moment. The later tests cover the back key,
 * touch effects, raycasts and the manager's own end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PanelFixture.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

using engine::SceneObject;
using panels_test::PanelTest;

// The manager is created by the first Manager() call of a test, on the 720 x 1280 screen that the
// base fixture sets.
class PanelManager : public PanelTest {
protected:
    // Sibling order of the panels under a canvas, by type number.
    std::vector<int> Order(engine::RectTransform* canvas) {
        // Children that carry no panel component are passed over, so other objects on the canvas
        // do not disturb the list.
        std::vector<int> out;
        for (size_t i = 0; i < canvas->gameObject()->childCount(); ++i)
            if (auto* p = canvas->gameObject()->GetChild(i)->GetComponent<UIPanel_Base>())
                out.push_back(static_cast<int>(p->pType()));
        return out;
    }
};

TEST_F(PanelManager, StartsWithItsCanvasesAndStandingPanels) {
    UIManager& m = Manager();
    EXPECT_EQ(UIManager::Instance(), &m);
    for (auto* scaler : {m.pCanvasScaler()})
        EXPECT_EQ(scaler->referenceResolution(), (engine::Vec2{720, 1280}));
    EXPECT_NE(m.pUICamera(), nullptr);
    // The letter box is shown from the start, which matters for tests that count shown panels or
    // hide everything.
    EXPECT_TRUE(m.FindPanel(EUIPanelType::LetterBox)->IsShow());
    EXPECT_FALSE(m.FindPanel(EUIPanelType::FadeInOut)->gameObject()->activeSelf());
    EXPECT_FALSE(m.FindPanel(EUIPanelType::PVP_Gate)->gameObject()->activeSelf());
    EXPECT_TRUE(m.FindPanel(EUIPanelType::SimpleMsg)->gameObject()->activeSelf());
    EXPECT_EQ(m.TouchEffects().size(), static_cast<size_t>(UIManager::kTouchEffectCount));
}

TEST_F(PanelManager, PanelsGoToTheCanvasOfTheirNumber) {
    EXPECT_EQ(CanvasOf(Manager().GetPanel(EUIPanelType::DragIcon)), 3);
    EXPECT_EQ(CanvasOf(Manager().GetPanel(EUIPanelType::WeaponGenerator)), 2);
    EXPECT_EQ(CanvasOf(Manager().GetPanel(EUIPanelType::DropItemCollector)), 1);
    // The panel takes the layer of its canvas, children included.
    auto* box = Manager().GetPanel(EUIPanelType::MessageBox);
    EXPECT_EQ(box->gameObject()->layer(), Manager().pRTCanvas_3()->gameObject()->layer());
    EXPECT_EQ(box->gameObject()->Find("Container")->layer(), box->gameObject()->layer());
}

TEST_F(PanelManager, ALargerNumberIsDrawnAboveWhateverTheCreationOrder) {
    auto* canvas = Manager().pRTCanvas_2();
    Manager().GetPanel(EUIPanelType::Chat);    // 18
    Manager().GetPanel(EUIPanelType::Relic);   // 22
    Manager().GetPanel(EUIPanelType::Weapon);  // 20
    // Created as 18, 22, 20 but sorted by number, so 20 was put between two existing siblings. The
    // next three, 30, 25 and 19, go to the end, the middle and near the front.
    EXPECT_EQ(Order(canvas), (std::vector<int>{18, 20, 22}));
    Manager().GetPanel(EUIPanelType::Maze_Shop);                 // 30
    Manager().GetPanel(EUIPanelType::Infinity_Game_StageClear);  // 25
    Manager().GetPanel(EUIPanelType::WorldMap);                  // 19
    EXPECT_EQ(Order(canvas), (std::vector<int>{18, 19, 20, 22, 25, 30}));
}

TEST_F(PanelManager, AskingWhetherShownCreatesThePanelInactive) {
    // FindPanel does not create anything, so it can tell whether the question below did.
    EXPECT_EQ(Manager().FindPanel(EUIPanelType::Quest), nullptr);
    // Asking is not free of effects: the panel exists afterwards, inactive and not shown.
    EXPECT_FALSE(Manager().IsShowPanel(EUIPanelType::Quest));
    ASSERT_NE(Manager().FindPanel(EUIPanelType::Quest), nullptr);
    EXPECT_FALSE(Manager().IsShowPanel(EUIPanelType::Quest));
    Manager().ShowPanel(EUIPanelType::Quest);
    EXPECT_TRUE(Manager().IsShowPanel(EUIPanelType::Quest));
}

TEST_F(PanelManager, ATypeWithoutTemplateGivesNoPanelAndTwoErrorLines) {
    for (EUIPanelType type : {EUIPanelType::None, EUIPanelType::Separation_1, EUIPanelType::Max}) {
        // Cleared for each type, so that the error lines of one type cannot stand in for those of
        // the next.
        Log().Clear();
        EXPECT_EQ(Manager().GetPanel(type), nullptr);
        // The failed GetPanel leaves no entry behind.
        EXPECT_EQ(Manager().FindPanel(type), nullptr);
        EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "gameObj: "));
        EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "UIManager.GetPanel : Cannot find panel "));
        EXPECT_EQ(Manager().ShowPanel(type), nullptr);
    }
}

TEST_F(PanelManager, IsTopIgnoresOverlaysAndReadsTheShownFlag) {
    UIManager& m = Manager();
    // WeaponDetail is not shown at any point of this test. IsTop asks whether something that
    // counts is shown above that number, not whether the panel itself is there.
    EXPECT_TRUE(m.IsTop(EUIPanelType::WeaponDetail));
    for (EUIPanelType overlay : {EUIPanelType::Wait, EUIPanelType::SimpleNotice, EUIPanelType::TouchLock})
        m.ShowPanel(overlay);
    m.ShowSimpleErrorMsg("toast");
    EXPECT_TRUE(m.IsTop(EUIPanelType::WeaponDetail));
    const int uid = m.ShowMessageBox("covering");
    EXPECT_FALSE(m.IsTop(EUIPanelType::WeaponDetail));
    EXPECT_TRUE(m.IsTop(EUIPanelType::MessageBox));
    // The letter box and Max stay top with a message box open, because the box has a lower number
    // than both.
    EXPECT_TRUE(m.IsTop(EUIPanelType::LetterBox));
    EXPECT_TRUE(m.IsTop(EUIPanelType::Max));
    // The box on its way out already counts as gone.
    m.RemoveMessageBox(uid);
    EXPECT_TRUE(m.FindPanel(EUIPanelType::MessageBox)->gameObject()->activeSelf());
    EXPECT_FALSE(m.IsTop(EUIPanelType::WeaponDetail));  // the content still animates out
    // Gives the content time to finish. The shown flag then falls and IsTop turns true, although
    // the box object is still active for its own fade.
    driver.RunFor(0.45);
    EXPECT_TRUE(m.IsTop(EUIPanelType::WeaponDetail));
    EXPECT_TRUE(m.FindPanel(EUIPanelType::MessageBox)->gameObject()->activeSelf());  // fading
}

// A screen size in pixels with the panel and canvas sizes expected for it in canvas units.
struct ScreenCase {
    int w, h;
    engine::Vec2 panel;
    engine::Vec2 canvas;
};

// Canvas height on a tall screen is 720 x h / w, so 1080 x 2640 gives 1760. The panel takes 95
// percent of that, 1672, which is 720 x 2.3222. For 1080 x 2340 the same share would be 1482, less
// than the 9:19 height of 1520, so 1520 is used. 1080 x 2160 is below 9:19 and keeps its full
// 1440. On 1536 x 2048 the height is fixed at 1280 and the canvas grows to 960 wide, while the
// panel stays at 720.
TEST_F(PanelManager, PanelSizeFollowsTheScreenShape) {
    const ScreenCase cases[] = {
        {720, 1280, {720, 1280}, {720, 1280}},
        {1536, 2048, {720, 1280}, {960, 1280}},              // wider: canvases match the height
        {1080, 2340, {720, 720 * 2.1111112f}, {720, 1560}},  // at least 9:19
        {1080, 2640, {720, 720 * 2.3222222f}, {720, 1760}},  // a twentieth left free at the top
        {1080, 2160, {720, 1440}, {720, 1440}},              // not narrower than 9:19
    };
    // Created before the first size change, so every case goes through RefreshPanelSizes on a
    // living manager.
    Manager();
    for (const auto& c : cases) {
        engine::Device::SetScreenSize(c.w, c.h);
        Manager().RefreshPanelSizes();
        EXPECT_NEAR(Manager().pPanelSize().x, c.panel.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(Manager().pPanelSize().y, c.panel.y, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(Manager().pCanvasSize().x, c.canvas.x, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(Manager().pCanvasSize().y, c.canvas.y, 1e-2) << c.w << "x" << c.h;
        // Every panel takes the size, hanging from the bottom centre.
        auto* rt = Manager().GetPanel(EUIPanelType::Quest)->pRT();
        // The first pass creates the panel; in the later ones it exists already, so this also
        // shows that a refresh reaches existing panels.
        EXPECT_NEAR(rt->size().y, c.panel.y, 1e-2);
        EXPECT_EQ(rt->pivot(), (engine::Vec2{0.5f, 0}));
    }
}

TEST_F(PanelManager, BackKeyGoesToTheTopmostPanelThatWantsIt) {
    UIManager& m = Manager();
    // The scene root's answer when no panel takes the key.
    int escapes = 0;
    // The listener holds references to locals of this test and has to be removed before they go
    // out of scope, which the last line does.
    const int listener = engine::ui::EventSystem::AddBackListener([&] {
        if (!UIManager::Instance()->HideByBackButton()) {
            ++escapes;
            UIManager::Instance()->ShowPanel(EUIPanelType::AskEscape);
        }
    });
    m.ShowPanel(EUIPanelType::Shop);
    // Each box writes its own number, ten times as large for a refusal, so one list shows which
    // box answered, with which button and in what order.
    std::vector<int> answers;
    // Made after the message box (so later in the canvas) but drawn below it.
    m.ShowMessageBox("first", EMessageBoxType::ConfirmCancel, [&](bool r) { answers.push_back(r ? 1 : 10); });
    m.ShowPriceBox("buy", "", EAssetType::Gem, 5, UIPanel_PriceBox::PriceBoxPosition::Middle,
                   [&](bool r) { answers.push_back(r ? 3 : 30); });
    // Shown last, this box answers first: the newer message box lies in front of the older one.
    m.ShowMessageBox("second", EMessageBoxType::OK, [&](bool r) { answers.push_back(r ? 2 : 20); });

    engine::ui::test::PressBack();
    driver.RunFrames(2);
    EXPECT_EQ(answers, (std::vector<int>{2}));  // one-button: OK
    EXPECT_TRUE(m.FindPanel(EUIPanelType::Shop)->IsShow());
    engine::ui::test::PressBack();
    driver.RunFrames(2);
    EXPECT_EQ(answers, (std::vector<int>{2, 10}));  // two-button: cancel
    // The message box has to finish its way out first; as long as it is shown it lies above the
    // price box.
    driver.RunFor(1.0);
    engine::ui::test::PressBack();
    driver.RunFrames(2);
    EXPECT_EQ(answers, (std::vector<int>{2, 10, 30}));  // the price box cancels
    EXPECT_EQ(escapes, 0);
    engine::ui::test::PressBack();
    driver.RunFrames(2);
    EXPECT_EQ(escapes, 0);  // the shop window closes on the key
    EXPECT_FALSE(m.IsShowPanel(EUIPanelType::Shop));
    driver.RunFor(1.0);
    // With the boxes and the shop gone, HideByBackButton returns false and the listener opens the
    // question about leaving.
    engine::ui::test::PressBack();
    driver.RunFrames(2);
    EXPECT_EQ(escapes, 1);  // nothing left wants it
    EXPECT_TRUE(m.IsShowPanel(EUIPanelType::AskEscape));
    engine::ui::EventSystem::RemoveBackListener(listener);
}

TEST_F(PanelManager, DestroyedPanelsAreMadeAfresh) {
    UIPanel_Base* first = Manager().ShowPanel(EUIPanelType::Quest);
    // A Ref notices the end of its object, while the plain pointer must not be used after
    // DestroyPanel.
    engine::Ref<UIPanel_Base> old(first);
    Manager().DestroyPanel(EUIPanelType::Quest);
    // The manager forgets the panel at once; the object itself goes with the next frame, when the
    // Ref turns false.
    EXPECT_EQ(Manager().FindPanel(EUIPanelType::Quest), nullptr);
    driver.RunFrame();
    EXPECT_FALSE(old);
    UIPanel_Base* fresh = Manager().GetPanel(EUIPanelType::Quest);
    ASSERT_NE(fresh, nullptr);
    // The old panel was shown when it was destroyed, and none of that state carries over.
    EXPECT_FALSE(fresh->IsShow());
}

TEST_F(PanelManager, HideAllKeepsTheLetterBoxAndTheHudUnlessAsked) {
    UIManager& m = Manager();
    for (auto t : {EUIPanelType::HUD, EUIPanelType::Main, EUIPanelType::Quest}) m.ShowPanel(t);
    // No frame runs before the checks, so the flags have to fall within the call.
    m.HideAllPanel();
    EXPECT_TRUE(m.FindPanel(EUIPanelType::HUD)->IsShow());
    EXPECT_FALSE(m.FindPanel(EUIPanelType::Main)->IsShow());
    EXPECT_FALSE(m.FindPanel(EUIPanelType::Quest)->IsShow());
    EXPECT_TRUE(m.FindPanel(EUIPanelType::LetterBox)->IsShow());
    // The first argument takes the HUD along.
    m.HideAllPanel(true);
    EXPECT_FALSE(m.FindPanel(EUIPanelType::HUD)->IsShow());
}

TEST_F(PanelManager, PanelsSwitchedOffWithoutTheHideProcessCanBeShownAgain) {
    UIManager& m = Manager();
    m.ShowPanel(EUIPanelType::Quest);
    // The second argument switches the objects off directly. The shown flag has to be cleared even
    // so: Show on a panel that still counts as shown does nothing, and the object would stay
    // inactive.
    m.HideAllPanel(false, false);
    EXPECT_FALSE(m.FindPanel(EUIPanelType::Quest)->gameObject()->activeSelf());
    EXPECT_FALSE(m.FindPanel(EUIPanelType::Quest)->IsShow());
    EXPECT_TRUE(m.ShowPanel(EUIPanelType::Quest)->gameObject()->activeSelf());
}

TEST_F(PanelManager, CanvasGroupAlphaHidesAPanelThatStaysShown) {
    Manager().ShowPanel(EUIPanelType::Main);
    // Lets the fade-in finish first, since a running fade sets the same alpha.
    driver.RunFor(0.5);
    Manager().SetCanvasGroupAlpha(EUIPanelType::Main, 0);
    EXPECT_EQ(Alpha(Manager().FindPanel(EUIPanelType::Main)), 0);
    // Alpha is a matter of looks; IsShow does not read it.
    EXPECT_TRUE(Manager().FindPanel(EUIPanelType::Main)->IsShow());
}

// The list turns like a wheel: a tap plays the front effect and moves it to the back.
TEST_F(PanelManager, TapsReuseTheTenEffectsInTurn) {
    UIManager& m = Manager();
    auto* first = m.TouchEffects().front().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isPlaying());
    engine::ui::test::TapScreen({100, 200});
    driver.RunFrames(3);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(m.TouchEffects().back().Get(), first);
    // Also made the last sibling.
    EXPECT_EQ(first->gameObject()->GetSiblingIndex(), first->gameObject()->parent()->childCount() - 1);
    // The same conversion the effect is expected to use, at a distance of 100 from the camera.
    const engine::Vec3 expected = m.pUICamera()->ScreenToWorldPoint({100, 200, 100});
    EXPECT_NEAR(first->gameObject()->position().x, expected.x, 1e-3);
    EXPECT_NEAR(first->gameObject()->position().y, expected.y, 1e-3);
    // One tap was made above, so these nine complete the round of ten and bring the first effect
    // to the front again.
    for (int i = 0; i < UIManager::kTouchEffectCount - 1; ++i) engine::ui::test::TapScreen({300, 300});
    driver.RunFrames(2 * UIManager::kTouchEffectCount);
    EXPECT_EQ(m.TouchEffects().front().Get(), first);  // all ten used, the first is next again
    // A drag is no tap.
    engine::ui::test::Drag(engine::Vec2{100, 100}, engine::Vec2{400, 400});
    driver.RunFrames(10);
    EXPECT_EQ(m.TouchEffects().front().Get(), first);
}

TEST_F(PanelManager, DragTrailFollowsTheHeldFinger) {
    UIManager& m = Manager();
    engine::ui::EventSystem::PointerDown(0, {100, 100});
    driver.RunFrame();
    // The finger handlers are called directly, while the pointer itself is moved through the event
    // system; the trail reads its position from there during the frames.
    m.HandleFingerDown({0, {100, 100}, {100, 100}});
    EXPECT_TRUE(m.DragEffect()->isPlaying());
    engine::ui::EventSystem::PointerMove(0, {300, 500});
    driver.RunFrames(2);
    const engine::Vec3 expected = m.pUICamera()->ScreenToWorldPoint({300, 500, 100});
    EXPECT_NEAR(m.DragEffect()->gameObject()->position().y, expected.y, 1e-3);
    m.HandleFingerUp({0, {300, 500}, {100, 100}});
    EXPECT_FALSE(m.DragEffect()->isPlaying());
}

TEST_F(PanelManager, RaycastAndOverUiLookAtEveryCanvasTopmostFirst) {
    UIManager& m = Manager();
    // The middle of the 720 x 1280 screen, a point that both lock panels cover once shown.
    engine::ui::EventSystem::PointerMove(0, {360, 640});
    driver.RunFrame();
    EXPECT_FALSE(m.IsOverUI());
    // The letter box is shown already but gives no hit here.
    EXPECT_TRUE(m.Raycast().empty());
    m.ShowPanel(EUIPanelType::TouchLock);
    m.ShowPanel(EUIPanelType::InGameTouchLock);
    driver.RunFrame();
    EXPECT_TRUE(m.IsOverUI());
    const auto& hits = m.Raycast();
    ASSERT_EQ(hits.size(), 2u);
    // Hits on canvas 3 come before those on canvas 1.
    EXPECT_EQ(hits[0].canvas->gameObject(), m.pRTCanvas_3()->gameObject());
    EXPECT_EQ(hits[1].canvas->gameObject(), m.pRTCanvas_1()->gameObject());
}

TEST_F(PanelManager, TheManagerIsAListenerThatLeavesTheBusWhenDestroyed) {
    UIManager& m = Manager();
    ObserverSystem::Handler::RegListner(&m, ObserverSystem::EType::OnChangeDay);
    ASSERT_NE(ObserverSystem::Handler::Listeners(ObserverSystem::EType::OnChangeDay), nullptr);
    // Destroyed on the spot, without waiting for a frame. The reference m is dead from here on, so
    // the checks go through the static calls.
    engine::DestroyImmediate(m.gameObject());
    const auto* listeners = ObserverSystem::Handler::Listeners(ObserverSystem::EType::OnChangeDay);
    // Either answer is fine, no list at all or an empty one.
    EXPECT_TRUE(!listeners || listeners->empty());
    EXPECT_EQ(UIManager::Instance(), nullptr);
}

}  // namespace
