/*
 * Queues pointer, touch and back-key input through the ui::test helpers and checks who hears of
 * it, in what order and in which frame. Queuing delivers nothing by itself: the driver's frames
 * play a gesture back step by step, with the press, each move and the release taking a frame
 * apiece. Handlers either write to the log the fixture holds or raise a local counter. Tests that
 * send several gestures clear the log in between, so each comparison covers one gesture.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

// Writes every pointer event it gets as "kind:pointer".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The log is borrowed from the fixture, not owned, so it has to outlive the component.
    explicit Recorder(std::vector<std::string>* log) : _log(log) {}
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Add("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Add("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }

private:
    void Add(const char* kind, const PointerEventData& e) {
        // The object's name comes first, so one log can serve several objects: a press by pointer
        // 3 on "t" gives "t.down:3".
        _log->push_back(name() + "." + kind + ":" + std::to_string(e.pointerId));
    }
    std::vector<std::string>* _log;
};

// Only clicks.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    explicit ClickOnly(std::vector<std::string>* log) : _log(log) {}
    // No pointer number here, and presses, releases and drags go unrecorded, so one click is
    // exactly one entry.
    void OnPointerClick(PointerEventData&) override { _log->push_back(name() + ".click"); }

private:
    std::vector<std::string>* _log;
};

class Input : public ui_test::UiTest {
protected:
    std::vector<std::string> log;
};

TEST_F(Input, DragOverFramesGivesBeginDragsAndEndWithItsPointerAndNoClick) {
    auto* canvas = MakeCanvas("canvas");
    auto* target = MakeImage(canvas, "t", {}, {200, 200});
    target->AddComponent<Recorder>(&log);
    driver.RunFrame();

    const Vec2 from = ui::test::ScreenPointOf(target);
    // Four moves of 75 pixels by pointer 3. With the press and the release the gesture fills six
    // frames, which are run below as 1 + 4 + 1.
    ui::test::Drag(from, from + Vec2{300, 0}, 4, 3);
    driver.RunFrame();
    // The pointer enters the image before it presses it, both within the press frame.
    EXPECT_EQ(log, (std::vector<std::string>{"t.enter:3", "t.down:3"}));
    log.clear();
    driver.RunFrames(4);
    // The first move passes the drag threshold at once; the pointer leaves the image on the way.
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0], "t.begin:3");
    int drags = 0;
    // Each match adds 1. The move that begins the drag also counts as a drag, so four moves give
    // four.
    for (const auto& l : log) drags += l == "t.drag:3";
    EXPECT_EQ(drags, 4);
    // The image reaches 100 pixels to each side, so the second move, at 150, leaves it. The exit
    // is searched for rather than expected at a fixed place among the drags.
    EXPECT_NE(std::find(log.begin(), log.end(), "t.exit:3"), log.end());
    log.clear();
    driver.RunFrame();
    // The release reaches the object that took the press, although the pointer is 200 pixels
    // beyond its edge by now. Up comes before the end of the drag, and no click follows.
    EXPECT_EQ(log, (std::vector<std::string>{"t.up:3", "t.end:3"}));
    EXPECT_FALSE(ui::EventSystem::HasPendingInput());
    driver.RunFrame();
    // A further frame with an empty queue must not repeat the release.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Input, MovesBelowTheThresholdStillClick) {
    auto* canvas = MakeCanvas("canvas");
    auto* target = MakeImage(canvas, "t", {}, {200, 200});
    target->AddComponent<Recorder>(&log);
    const Vec2 from = ui::test::ScreenPointOf(target);
    // Three moves of 2 pixels, 6 in all, stay under the drag threshold, so the release still
    // clicks and no begin or drag is logged.
    ui::test::Drag(from, from + Vec2{6, 0}, 3, 0);
    driver.RunFrames(5);
    // The finger is still over the image when it lifts, so the exit comes last, after the click.
    EXPECT_EQ(log, (std::vector<std::string>{"t.enter:0", "t.down:0", "t.up:0", "t.click:0", "t.exit:0"}));
}

TEST_F(Input, ClicksBubbleToTheNearestHandlerAndNeedTheSameObjectAtRelease) {
    auto* canvas = MakeCanvas("canvas");
    auto* panel = MakeImage(canvas, "panel", {}, {600, 600});
    // The panel handles clicks for children without a handler of their own: icon has none, while
    // own gets one below and keeps its click from the panel.
    panel->AddComponent<ClickOnly>(&log);
    auto* icon = MakeImage(panel, "icon", {-150, 0}, {100, 100});
    auto* own = MakeImage(panel, "own", {150, 0}, {100, 100});
    own->AddComponent<ClickOnly>(&log);

    ui::test::Tap(icon);
    driver.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"panel.click"}));
    log.clear();
    ui::test::Tap(own);
    driver.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"own.click"}));
    log.clear();

    // Pressed on one button, released on another: neither clicks.
    auto* a = MakeImage(canvas, "a", {-200, 400});
    auto* b = MakeImage(canvas, "b", {200, 400});
    int clicks = 0;
    a->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    b->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    // The two buttons are 400 pixels apart. Without the raised threshold the gesture would turn
    // into a drag, and the missing click would say nothing about the release landing on another
    // object.
    ui::EventSystem::SetDragThreshold(1000);
    ui::test::Drag(ui::test::ScreenPointOf(a), ui::test::ScreenPointOf(b), 2, 0);
    driver.RunFrames(4);
    EXPECT_EQ(clicks, 0);
    // A plain tap shows that the listener on b works, so the zero above is no accident.
    ui::test::Tap(b);
    driver.RunFrames(2);
    EXPECT_EQ(clicks, 1);
    // These buttons hang from the canvas, not from the panel, so their clicks do not bubble into
    // the log.
    EXPECT_TRUE(log.empty());
}

TEST_F(Input, DraggingFromAButtonInsideAScrollViewScrollsWithoutClicking) {
    auto* canvas = MakeCanvas("canvas");
    auto* view = MakeImage(canvas, "view", {}, {400, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = MakeImage(view, "content", {}, {400, 1200});
    scroll->SetContent(RectTransform::Of(content));
    scroll->SetHorizontal(false);
    // With inertia the content could glide on after the release and spoil the exact distance
    // checked below.
    scroll->SetInertia(false);
    auto* item = MakeImage(content, "item", {}, {200, 100});
    int clicks = 0;
    item->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    driver.RunFrame();

    const float before = RectTransform::Of(content)->anchoredPosition().y;
    const Vec2 from = ui::test::ScreenPointOf(item);
    // Five steps of 30 pixels. The first only begins the drag, so four move the content: 4 x 30 =
    // 120, not 150. The drag starts on the button but is taken by the scroll view above it.
    ui::test::Drag(from, from + Vec2{0, 150}, 5, 1);
    driver.RunFrames(8);
    EXPECT_EQ(clicks, 0);
    // The content follows the finger from where the drag began (the first 30-pixel step).
    EXPECT_NEAR(RectTransform::Of(content)->anchoredPosition().y - before, 120, 0.01);

    // Two fingers at once are separate pointers.
    ui::test::Tap(item, 0);
    driver.RunFrames(2);
    // The drag leaves nothing behind that would swallow the next tap, and Tap aims at the item
    // where it stands after scrolling.
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, TheTouchFeedReportsFingersOverUiAndEmptySpaceAlike) {
    auto* canvas = MakeCanvas("canvas");
    auto* button = MakeImage(canvas, "b");
    button->AddComponent<Button>();
    std::vector<std::string> fingers;
    // The kind is captured by value, because the loop variable is gone by the time the listeners
    // run.
    for (auto kind : {ui::FingerEvent::Down, ui::FingerEvent::Up, ui::FingerEvent::Tap})
        ui::EventSystem::AddFingerListener(kind, [&fingers, kind](const ui::Finger& f) {
            // An entry reads kind@x:pointer. Down, Up and Tap show as 0, 1 and 2, so "2@360:1" is
            // a tap by pointer 1 in the middle of the screen.
            fingers.push_back(std::to_string(static_cast<int>(kind)) + "@" +
                              std::to_string(static_cast<int>(f.screenPosition.x)) + ":" +
                              std::to_string(f.pointerId));
        });
    ui::test::Tap(button, 1);
    ui::test::TapScreen({10, 10}, 2);
    ui::test::Drag({100, 100}, {300, 100}, 2, 0);
    // The gestures play one after another: two frames for each tap and four for the drag.
    driver.RunFrames(8);
    // Up is reported before Tap. The drag gives no Tap, as its finger travelled 200 pixels.
    EXPECT_EQ(fingers, (std::vector<std::string>{"0@360:1", "1@360:1", "2@360:1", "0@10:2", "1@10:2",
                                                 "2@10:2", "0@100:0", "1@300:0"}));
}

TEST_F(Input, TwoFingersGiveTheirPinchRatioFrameByFrameAndOtherCountsGiveOne) {
    auto* canvas = MakeCanvas("canvas");
    auto* button = MakeImage(canvas, "b", {}, {720, 1280});
    button->AddComponent<Button>();  // fingers over a control count too
    // Reads the ratio after each single frame, since it holds for one frame only.
    auto ratios = [this](int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            driver.RunFrame();
            out.push_back(ui::EventSystem::PinchRatio());
        }
        return out;
    };
    // Press, two moves (200 -> 300 -> 400 apart), release, a quiet frame.
    ui::test::Pinch({360, 640}, 200, 400, 2);
    const std::vector<float> out = ratios(5);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_FLOAT_EQ(out[0], 1);
    // The ratio compares the fingers' distance with that of the frame before, not with the start:
    // 300 / 200, then 400 / 300. The press frame has nothing to compare with and gives 1.
    EXPECT_FLOAT_EQ(out[1], 1.5f);
    EXPECT_FLOAT_EQ(out[2], 400.0f / 300.0f);
    EXPECT_FLOAT_EQ(out[3], 1);
    EXPECT_FLOAT_EQ(out[4], 1);

    ui::test::Pinch({360, 640}, 400, 100, 1);
    // Entry 1 is the only move, from 400 to 100 apart; the entries around it are the press and the
    // release.
    EXPECT_FLOAT_EQ(ratios(3)[1], 0.25f) << "pinching in";

    // One finger dragging, or a third finger down, is no pinch.
    ui::test::Drag({100, 100}, {300, 100}, 2, 0);
    for (float r : ratios(4)) EXPECT_FLOAT_EQ(r, 1);
    // Pointer 2 stays down while the pinch plays, which makes three fingers.
    ui::test::Press({50, 50}, 2);
    ui::test::Pinch({360, 640}, 200, 400, 2);
    for (float r : ratios(4)) EXPECT_FLOAT_EQ(r, 1);
    // The held finger has to be lifted, or it would stay down for the checks that follow.
    ui::test::Release({50, 50}, 2);
    driver.RunFrame();

    // A device's pinch counts in the frame it is processed, and only a usable ratio.
    ui::EventSystem::Pinch(1.1f);
    // Zero and NaN are dropped. Multiplied into the frame's ratio, either would wipe out the 1.1.
    ui::EventSystem::Pinch(0);
    ui::EventSystem::Pinch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(ratios(2)[0], 1.1f);
    EXPECT_FLOAT_EQ(ui::EventSystem::PinchRatio(), 1);
}

TEST_F(Input, BackKeyReachesListenersInTheNextFrameOnly) {
    int backs = 0;
    ui::EventSystem::AddBackListener([&] { ++backs; });
    // Adds 100, so that a failed removal would show as 101 instead of 1.
    const int removed = ui::EventSystem::AddBackListener([&] { backs += 100; });
    ui::EventSystem::RemoveBackListener(removed);
    ui::test::PressBack();
    // The key is only queued so far; listeners run within the next frame.
    EXPECT_EQ(backs, 0);
    driver.RunFrame();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(ui::EventSystem::BackPressedThisFrame());
    driver.RunFrame();
    EXPECT_FALSE(ui::EventSystem::BackPressedThisFrame());
    EXPECT_EQ(backs, 1);
}

TEST_F(Input, APressCountsOnlyInTheFrameItBegins) {
    // Nothing need be under the pointer.
    ui::test::Drag({100, 100}, {300, 100}, /*moveFrames=*/2);
    std::vector<bool> pressed;
    for (int i = 0; i < 5; ++i) {
        driver.RunFrame();
        pressed.push_back(ui::EventSystem::PressedThisFrame());
    }
    EXPECT_EQ(pressed, (std::vector<bool>{true, false, false, false, false}));  // press, 2 moves, release
    // A second press, by another pointer, counts anew: the flag belongs to the frame, not to the
    // first touch.
    ui::test::TapScreen({10, 10}, 1);
    driver.RunFrame();
    EXPECT_TRUE(ui::EventSystem::PressedThisFrame());
    driver.RunFrame();
    EXPECT_FALSE(ui::EventSystem::PressedThisFrame());
}

TEST_F(Input, AnObjectGoneBetweenPressAndReleaseGetsNothing) {
    auto* canvas = MakeCanvas("canvas");
    auto* under = MakeFull(canvas, "under");
    under->AddComponent<Recorder>(&log);
    auto* target = MakeImage(canvas, "t", {}, {200, 200});
    target->AddComponent<Recorder>(&log);
    ui::test::Tap(target, 2);
    // Only the press half of the tap is played, so that the object can be destroyed before the
    // release.
    driver.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"t.enter:2", "t.down:2"}));
    log.clear();
    DestroyImmediate(target);
    driver.RunFrame();
    // The press is gone with its object; the finger lifts off what is below now, unclicked.
    EXPECT_EQ(log, (std::vector<std::string>{"under.enter:2", "under.exit:2"}));
}

TEST_F(Input, AThrowingHandlerIsLoggedAndInputGoesOn) {
    auto* canvas = MakeCanvas("canvas");
    auto* a = MakeImage(canvas, "a", {-200, 0});
    auto* b = MakeImage(canvas, "b", {200, 0});
    a->AddComponent<Button>()->onClick().AddListener([] { throw std::runtime_error("boom"); });
    int clicks = 0;
    b->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    ui::test::Tap(a);
    ui::test::Tap(b);
    // Two frames for each tap. The second tap is already queued when the first one throws, and has
    // to survive it.
    driver.RunFrames(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Log().Contains(log::Level::Exception, "boom"));
}

TEST_F(Input, AHandlerThatDestroysItsObjectEndsTheGestureSafely) {
    auto* canvas = MakeCanvas("canvas");
    auto* target = MakeImage(canvas, "t", {}, {200, 200});
    auto* button = target->AddComponent<Button>();
    // The object and its button go away while the button's own click is still being delivered, so
    // nothing may touch them after the listener returns.
    button->onClick().AddListener([&] { DestroyImmediate(target); });
    ui::test::Tap(target);
    driver.RunFrames(3);
    EXPECT_EQ(canvas->childCount(), 0u);
    // Pointer 0 must not go on counting as over the destroyed image.
    EXPECT_FALSE(ui::EventSystem::IsPointerOverGameObject(0));
}

}  // namespace
