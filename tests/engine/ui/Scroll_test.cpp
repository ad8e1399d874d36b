#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class Scroll : public ui_test::UiTest {
protected:
    // A 400 x 400 view over a top-anchored content of the given height.
    void Build(float contentHeight) {
        canvas = MakeCanvas("canvas");
        view = MakeImage(canvas, "view", {}, {400, 400});
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        content = RectTransform::Of(MakeImage(view, "content"));
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, contentHeight});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
    }
    SceneObject* canvas = nullptr;
    SceneObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(Scroll, NormalizedPositionMapsTheContentRange) {
    Build(1000);
    // Top of the content at the top of the view is 1; the bottom end is 0.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 450);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5);

    std::vector<Vec2> changes;
    scroll->onValueChanged().AddListener([&](Vec2 v) { changes.push_back(v); });
    driver.RunFrame();
    driver.RunFrame();
    content->SetAnchoredPosition({0, 300});
    driver.RunFrame();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].y, 0.5f, 1e-5);

    // Content shorter than the view has nothing to scroll: at rest it reads 0 (the end),
    // and pulled down from its rest it reads 1.
    content->SetSizeDelta({0, 200});
    content->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    content->SetAnchoredPosition({0, -50});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(Scroll, TheFirstMaskIsTheViewsOwnOrTheNearestBelowIt) {
    Build(1000);
    EXPECT_EQ(scroll->FirstMask(), nullptr);
    SceneObject* inner = MakeImage(content->gameObject(), "inner");
    auto* below = inner->AddComponent<Mask>();
    EXPECT_EQ(scroll->FirstMask(), below);
    auto* own = view->AddComponent<Mask>();
    EXPECT_EQ(scroll->FirstMask(), own);
}

TEST_F(Scroll, ClampedStopsAtTheEndAndElasticSpringsBack) {
    Build(1000);
    scroll->SetInertia(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    driver.RunFrame();
    const Vec2 centre = ui::test::ScreenPointOf(view);
    // Dragging the content down from its top goes nowhere when clamped.
    ui::test::Drag(centre, centre - Vec2{0, 300}, 5);
    driver.RunFrames(8);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);

    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    ui::test::Drag(centre, centre - Vec2{0, 300}, 5);
    driver.RunFrames(6);
    const float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -300);  // rubber band: less than the finger moved
    driver.RunFor(1.0);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5);
}

TEST_F(Scroll, InertiaCarriesTheContentAfterRelease) {
    Build(5000);
    driver.RunFrame();
    const Vec2 centre = ui::test::ScreenPointOf(view);
    ui::test::Drag(centre, centre + Vec2{0, 200}, 4);
    driver.RunFrames(6);
    const float released = content->anchoredPosition().y;
    driver.RunFor(0.5);
    const float later = content->anchoredPosition().y;
    EXPECT_GT(later, released);
    driver.RunFor(5);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0);
}

class RecyclingList : public Scroll {
protected:
    void BuildList(int rows) {
        Build(0);
        list = view->AddComponent<RecyclingListView>();
        list->AddTemplate(
            [this](SceneObject* parent) {
                auto* o = SceneObject::Create("row", parent);
                o->AddComponent<Text>();
                ++made;
                return o;
            },
            100);
        list->SetSpacing(10);
        list->SetFillItem([this](SceneObject* item, int32_t index) {
            item->GetComponent<Text>()->SetText(std::to_string(index));
            filled.push_back(index);
        });
        list->SetDataCount(rows);
    }
    RecyclingListView* list = nullptr;
    int made = 0;
    std::vector<int32_t> filled;
};

TEST_F(RecyclingList, KeepsOnlyTheRowsInViewAndReusesThemOnScroll) {
    BuildList(1000);
    // 1000 rows of 100 with 10 between; a 400 view shows rows 0..3, one more as margin.
    EXPECT_FLOAT_EQ(content->size().y, 1000 * 100 + 999 * 10);
    EXPECT_EQ(list->VisibleIndexes(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    const int afterFirstFill = made;

    list->ScrollToIndex(500);
    const auto visible = list->VisibleIndexes();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), 499);
    EXPECT_EQ(visible.back(), 504);
    ASSERT_NE(list->ItemAt(500), nullptr);
    EXPECT_EQ(list->ItemAt(500)->GetComponent<Text>()->text(), "500");
    EXPECT_EQ(list->ItemAt(10), nullptr);
    // The row sits at the top of the view.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500 * 110);

    // Scroll by dragging over many frames: objects are reused, never more than the band needs.
    driver.RunFrame();
    const Vec2 centre = ui::test::ScreenPointOf(view);
    for (int i = 0; i < 5; ++i) {
        ui::test::Drag(centre, centre + Vec2{0, 180}, 6);
        driver.RunFrames(9);
    }
    EXPECT_LE(made, afterFirstFill + 2);
    EXPECT_LE(canvas->Find("view/content")->childCount(), 8u);
    for (int32_t i : list->VisibleIndexes())
        EXPECT_EQ(list->ItemAt(i)->GetComponent<Text>()->text(), std::to_string(i));

    // The end of the list clamps.
    list->ScrollToIndex(999);
    EXPECT_EQ(list->VisibleIndexes().back(), 999);
}

TEST_F(RecyclingList, ChangingTheCountRefillsAndShrinks) {
    BuildList(3);
    EXPECT_EQ(list->VisibleIndexes(), (std::vector<int32_t>{0, 1, 2}));
    filled.clear();
    list->SetDataCount(2);
    EXPECT_EQ(list->VisibleIndexes(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(filled, (std::vector<int32_t>{0, 1}));
    list->SetDataCount(0);
    EXPECT_TRUE(list->VisibleIndexes().empty());
    EXPECT_FLOAT_EQ(content->size().y, 0);
    EXPECT_EQ(made, 3);
}

TEST_F(RecyclingList, RowsOfSeveralTemplatesComeFromTheirOwnPools) {
    BuildList(0);
    const int header = list->AddTemplate(
        [](SceneObject* parent) {
            auto* o = SceneObject::Create("header", parent);
            o->AddComponent<Text>();
            return o;
        },
        40);
    list->SetTemplateSelector([header](int32_t i) { return i % 10 == 0 ? header : 0; });
    list->SetDataCount(100);
    EXPECT_EQ(list->ItemAt(0)->name(), "header");
    EXPECT_EQ(list->ItemAt(1)->name(), "row");
    // Row 10 starts after one header, nine rows and ten gaps.
    EXPECT_FLOAT_EQ(list->OffsetOf(10), 40 + 9 * 100 + 10 * 10);
    list->ScrollToIndex(50);
    EXPECT_EQ(list->ItemAt(50)->name(), "header");
}

TEST_F(RecyclingList, RowsOfTheirOwnSizeArePlacedFoundAndRefitted) {
    BuildList(0);
    // Every third row is three times as tall; a size of 0 keeps the template's 100.
    std::vector<float> sizes(60);
    for (size_t i = 0; i < sizes.size(); ++i) sizes[i] = i % 3 == 0 ? 300.0f : 0.0f;
    list->SetItemSize([&](int32_t i) { return sizes[static_cast<size_t>(i)]; });
    list->SetDataCount(static_cast<int32_t>(sizes.size()));
    // Row 3 starts after 300 + 100 + 100 and three gaps; rows end where the next starts.
    EXPECT_FLOAT_EQ(list->OffsetOf(3), 500 + 30);
    EXPECT_FLOAT_EQ(list->SizeOf(3), 300);
    EXPECT_FLOAT_EQ(list->SizeOf(4), 100);
    EXPECT_FLOAT_EQ(content->size().y, 20 * 300 + 40 * 100 + 59 * 10);
    // A 400 view over row 0 (300) and the start of row 1: rows 0, 1 and one of margin.
    EXPECT_EQ(list->VisibleIndexes(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(RectTransform::Of(list->ItemAt(0))->sizeDelta().y, 300);
    EXPECT_FLOAT_EQ(RectTransform::Of(list->ItemAt(1))->anchoredPosition().y, -310);

    list->ScrollToIndex(30);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, list->OffsetOf(30));
    const auto visible = list->VisibleIndexes();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), 29);
    EXPECT_EQ(list->ItemAt(30)->GetComponent<Text>()->text(), "30");

    // The sizes change with the data: a refit moves the rows after the change.
    sizes[0] = 50;
    list->RefitSizes();
    EXPECT_FLOAT_EQ(list->OffsetOf(1), 60);
    EXPECT_FLOAT_EQ(list->OffsetOf(3), 50 + 200 + 30);
    // Out of range asks nothing.
    EXPECT_FLOAT_EQ(list->SizeOf(60), 0);
    EXPECT_FLOAT_EQ(list->SizeOf(-1), 0);
}

}  // namespace
