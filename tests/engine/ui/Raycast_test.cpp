/*
 * Checks which objects lie under a screen point and in what order, topmost first. HitNames asks
 * the canvases directly, so those tests need no frames and see a change as soon as it is made. The
 * last test sends taps through the event system instead, to show that being hit and being
 * clickable are separate matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

class Raycast : public ui_test::UiTest {
protected:
    // Keeps the order of the hits, so comparing the whole list checks both what was hit and what
    // lies above what.
    std::vector<std::string> HitNames(Vec2 screen) {
        std::vector<RaycastResult> hits;
        Canvas::RaycastAll(screen, hits);
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.gameObject->name());
        return names;
    }
    // The middle of the 720 x 1280 screen, where an image without an offset sits.
    static constexpr Vec2 kCentre{360, 640};
};

TEST_F(Raycast, CanvasesAreHitTopmostFirstWhateverTheirCreationOrder) {
    // Made in scrambled order; the sort order decides.
    auto* middle = MakeCanvas("middle", 5);
    auto* top = MakeCanvas("top", 10);
    (void)top;
    auto* bottom = MakeCanvas("bottom", 0);
    MakeFull(bottom, "b");
    MakeFull(top, "t");
    MakeFull(middle, "m");
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"t", "m", "b"}));

    // Equal orders: the canvas made later is above.
    bottom->GetComponent<Canvas>()->SetSortingOrder(10);
    // b was made after t, so it wins the tie at 10.
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"b", "t", "m"}));
    // An inactive canvas is not hit at all.
    middle->SetActive(false);
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"b", "t"}));
}

TEST_F(Raycast, InsideOneCanvasChildrenAndLaterSiblingsAreOnTop) {
    auto* canvas = MakeCanvas("canvas");
    auto* a = MakeImage(canvas, "a", {0, 0}, {300, 300});
    MakeImage(a, "a.child", {0, 0}, {50, 50});
    auto* b = MakeImage(canvas, "b", {100, 0}, {300, 300});
    MakeImage(canvas, "elsewhere", {0, 400}, {50, 50});

    // Around the middle, a spans -150 to 150 and b -50 to 250, so both are hit. b comes after a
    // among the siblings and so lies above a's child too.
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"b", "a.child", "a"}));
    // Left of b only a is under the point.
    EXPECT_EQ(HitNames({360 - 120, 640}), (std::vector<std::string>{"a"}));
    // Raising a puts its whole subtree above b.
    a->SetAsLastSibling();
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"a.child", "a", "b"}));
    b->SetSiblingIndex(b->parent()->childCount() - 1);
    EXPECT_EQ(HitNames(kCentre)[0], "b");
    // Outside every element nothing is hit.
    EXPECT_TRUE(HitNames({5, 5}).empty());
}

TEST_F(Raycast, GroupsTargetsAndMasksLetPointsThrough) {
    auto* canvas = MakeCanvas("canvas");
    auto* under = MakeFull(canvas, "under");
    auto* panel = MakeImage(canvas, "panel", {}, {400, 400});
    auto* button = MakeImage(panel, "button", {}, {100, 100});
    auto* group = panel->AddComponent<CanvasGroup>();
    // The starting point for the steps below; each changes one setting against this list.
    ASSERT_EQ(HitNames(kCentre), (std::vector<std::string>{"button", "panel", "under"}));

    group->SetBlocksRaycasts(false);
    // The group stands for its whole subtree, so the button goes with the panel.
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"under"}));
    // A nested group that ignores its parents takes hits again.
    auto* inner = button->AddComponent<CanvasGroup>();
    inner->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"button", "under"}));
    // Removed so that the outer group alone decides again in the steps that follow.
    DestroyImmediate(inner);
    group->SetBlocksRaycasts(true);

    button->GetComponent<Image>()->SetRaycastTarget(false);
    // Only the image itself stops being a target; the panel behind it is still hit.
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"panel", "under"}));
    button->GetComponent<Image>()->SetRaycastTarget(true);
    // A transparent image still blocks.
    button->GetComponent<Image>()->SetAlpha(0);
    EXPECT_EQ(HitNames(kCentre)[0], "button");

    // A child reaching outside its masked parent is hit only inside the mask.
    MakeImage(panel, "wide", {}, {700, 50});
    const Vec2 outsidePanel{360 + 300, 640};
    // At x = 660 the point is outside the panel, which ends at 560, but inside the wide child,
    // which reaches 710.
    EXPECT_EQ(HitNames(outsidePanel)[0], "wide");
    panel->AddComponent<RectMask2D>();
    EXPECT_EQ(HitNames(outsidePanel), (std::vector<std::string>{"under"}));
    EXPECT_EQ(HitNames(kCentre)[0], "wide");
    (void)under;
}

TEST_F(Raycast, NonInteractableGroupBlocksButDoesNotClick) {
    auto* canvas = MakeCanvas("canvas");
    auto* under = MakeFull(canvas, "under");
    auto* underButton = under->AddComponent<Button>();
    auto* b = MakeImage(canvas, "b");
    auto* button = b->AddComponent<Button>();
    int clicks = 0, underClicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    underButton->onClick().AddListener([&] { ++underClicks; });
    driver.RunFrame();

    ui::test::Tap(b);
    // One frame for the press and one for the release.
    driver.RunFrames(2);
    EXPECT_EQ(clicks, 1);

    b->AddComponent<CanvasGroup>()->SetInteractable(false);
    ui::test::Tap(b);
    driver.RunFrames(2);
    EXPECT_EQ(clicks, 1);
    // The dead button still takes the tap; it does not fall through to the full-size button below.
    EXPECT_EQ(underClicks, 0);

    button->SetInteractable(true);
    b->GetComponent<CanvasGroup>()->SetInteractable(true);
    // Now the group allows input and the button's own switch is off: either one alone is enough to
    // stop the click.
    button->SetInteractable(false);
    ui::test::Tap(b);
    driver.RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
