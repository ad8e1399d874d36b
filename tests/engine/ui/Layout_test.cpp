/*
 * Checks where the layout groups put their children and how fitters size the group itself.
 * Settings are changed first and then applied in one of three ways: a forced rebuild of one
 * rectangle, RebuildNow for a set of them, or simply the next frame. Positions are read only after
 * that step. TopLeft turns them into offsets from the parent's top-left corner, so the expected
 * values are plain sums of padding, sizes and spacing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class Layout : public ui_test::UiTest {
protected:
    // Top-left corner of a child relative to its parent's top-left corner, y down.
    static Vec2 TopLeft(SceneObject* child) {
        RectTransform* rt = RectTransform::Of(child);
        RectTransform* parent = RectTransform::Of(child->parent());
        const Rect r = rt->rect();
        // Each rect is measured from its own pivot, and the local position is where the child's
        // pivot lies from the parent's. The child's scale is left out, so this holds for unscaled
        // children.
        const Vec3 local = child->localPosition();
        const Rect p = parent->rect();
        // With centre pivots, a 100 x 50 child at (-90, 195) in a 300 x 500 parent gives x = -90 -
        // 50 + 150 = 10 and y = 250 - (195 + 25) = 30.
        return {local.x + r.xMin() - p.xMin(), p.yMax() - (local.y + r.yMax())};
    }
};

TEST_F(Layout, VerticalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    auto* canvas = MakeCanvas("canvas");
    auto* box = MakeImage(canvas, "box", {}, {300, 500});
    auto* group = box->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom: the inner area is 300 - 30 = 270 wide and 500 - 70 = 430 high.
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    // Without control or expansion the children keep their own sizes and only their places change.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    std::vector<SceneObject*> kids;
    // Heights of 50, 60 and 70 differ, so a wrong order or a wrong height shows in the offsets: 30
    // + 50 + 5 = 85, then 85 + 60 + 5 = 150.
    for (int i = 0; i < 3; ++i) kids.push_back(MakeImage(box, "k", {}, {100, 50.0f + 10 * i}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(box));
    EXPECT_EQ(TopLeft(kids[0]), (Vec2{10, 30}));
    EXPECT_EQ(TopLeft(kids[1]), (Vec2{10, 85}));
    EXPECT_EQ(TopLeft(kids[2]), (Vec2{10, 150}));

    // Centred: the column of 180 + 2 x 5 sits in the middle of the 430 inner height,
    // each child in the middle of the 270 inner width.
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(box));
    // The offsets are (270 - 100) / 2 = 85 and (430 - 190) / 2 = 120, added to the padding.
    EXPECT_EQ(TopLeft(kids[0]), (Vec2{10 + 85, 30 + 120}));

    // Controlled and expanded: children fill the width and share the height.
    group->SetChildAlignment(TextAnchor::UpperLeft);
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(true);
    group->SetChildForceExpandHeight(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(box));
    for (auto* k : kids) EXPECT_FLOAT_EQ(RectTransform::Of(k)->size().x, 270);
    // Two gaps of 5 leave 420 for three children, 140 each, so the third starts at 30 + 2 x 145 =
    // 320.
    EXPECT_FLOAT_EQ(RectTransform::Of(kids[0])->size().y, (430 - 10) / 3.0f);
    EXPECT_EQ(TopLeft(kids[2]).y, 30 + 2 * ((430 - 10) / 3.0f + 5));
}

TEST_F(Layout, ContentSizeFitterFollowsTextAndChildrenOnTheNextFrame) {
    auto* canvas = MakeCanvas("canvas");
    auto* row = MakeImage(canvas, "row", {}, {10, 10});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetPadding({5, 5, 2, 2});
    group->SetSpacing(10);
    group->SetChildForceExpandWidth(false);
    // The fitter sits on the same object as the group and takes over the size the group asks for,
    // so the initial 10 x 10 does not matter.
    auto* fitter = row->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<Text*> labels;
    for (int i = 0; i < 2; ++i) {
        auto* o = SceneObject::Create("label", row);
        auto* t = o->AddComponent<Text>();
        t->SetFontSize(20);
        t->SetText("abcd");
        labels.push_back(t);
    }
    driver.RunFrame();
    // Each label is 4 x 10 wide and 20 high in the headless metrics.
    EXPECT_EQ(RectTransform::Of(row)->size(), (Vec2{5 + 40 + 10 + 40 + 5, 2 + 20 + 2}));

    // Changing the text is enough to have the row laid out again; no rebuild is asked for.
    labels[0]->SetText("abcdefgh");
    driver.RunFrame();
    EXPECT_FLOAT_EQ(RectTransform::Of(row)->size().x, 5 + 80 + 10 + 40 + 5);
    EXPECT_FLOAT_EQ(TopLeft(labels[1]->gameObject()).x, 5 + 80 + 10);

    labels[0]->gameObject()->SetActive(false);
    driver.RunFrame();
    // A hidden child takes its gap with it: 50 wide, not 60.
    EXPECT_FLOAT_EQ(RectTransform::Of(row)->size().x, 5 + 40 + 5);
    EXPECT_FLOAT_EQ(TopLeft(labels[1]->gameObject()).x, 5);

    // A layout element overrides what the text asks for.
    auto* over = labels[1]->gameObject()->AddComponent<LayoutElement>();
    over->SetPreferredWidth(123);
    driver.RunFrame();
    EXPECT_FLOAT_EQ(RectTransform::Of(row)->size().x, 5 + 123 + 5);
    over->SetIgnoreLayout(true);
    driver.RunFrame();
    // With one label hidden and the other ignored only the padding is left, 5 + 5.
    EXPECT_FLOAT_EQ(RectTransform::Of(row)->size().x, 10);
}

TEST_F(Layout, GridFillsRowsFromItsStartCornerAndFitsItsHeight) {
    auto* canvas = MakeCanvas("canvas");
    auto* grid = MakeImage(canvas, "grid", {}, {400, 10});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 20});
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    // The width of 400 would hold three cells; the constraint makes it two. Five cells then need
    // three rows, the last one half full.
    g->SetConstraintCount(2);
    grid->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeImage(grid, "c"));
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(grid));

    EXPECT_FLOAT_EQ(RectTransform::Of(grid)->size().y, 3 * 50 + 2 * 20);
    // A column step is 100 + 10 and a row step 50 + 20.
    const std::vector<Vec2> expected{{0, 0}, {110, 0}, {0, 70}, {110, 70}, {0, 140}};
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(TopLeft(cells[i]), expected[i]) << i;
        EXPECT_EQ(RectTransform::Of(cells[i])->size(), (Vec2{100, 50}));
    }

    g->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(grid));
    // Only the order within a row is mirrored. The block of two columns, 210 wide, still starts at
    // the left edge of the 400.
    EXPECT_EQ(TopLeft(cells[0]), (Vec2{110, 0}));
    EXPECT_EQ(TopLeft(cells[1]), (Vec2{0, 0}));
}

// Columns of grids in a row: new margins, cell sizes and spacing and a hidden column are
// in place as soon as the rebuild returns, with the canvases fitted to the screen.
TEST_F(Layout, RebuildNowPlacesNestedGridsAndSettlesTheCanvasesAtOnce) {
    auto* canvas = MakeCanvas("canvas");
    auto* row = MakeImage(canvas, "row", {}, {1000, 600});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->SetChildForceExpandWidth(false);
    std::vector<GridLayoutGroup*> grids;
    std::vector<SceneObject*> firstCells;
    for (int c = 0; c < 3; ++c) {
        auto* column = MakeImage(row, "column");
        auto* g = column->AddComponent<GridLayoutGroup>();
        g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        g->SetConstraintCount(1);
        g->SetCellSize({100, 40});
        grids.push_back(g);
        for (int i = 0; i < 2; ++i) {
            SceneObject* cell = MakeImage(column, "cell");
            if (i == 0) firstCells.push_back(cell);
        }
    }
    driver.RunFrame();
    // Two columns of 100 without spacing come before the third.
    EXPECT_EQ(TopLeft(grids[2]->gameObject()), (Vec2{200, 0}));

    grids[1]->SetPadding({20, 30, 10, 0});
    grids[1]->SetCellSize({150, 60});
    grids[1]->SetSpacing({0, 5});
    grids[0]->gameObject()->SetActive(false);
    // Changed without running a frame, so the rebuild itself has to bring the canvas scale up to
    // date.
    Device::SetScreenSize(1440, 2560);
    RectTransform* rects[] = {RectTransform::Of(row)};
    LayoutRebuilder::RebuildNow(rects);

    EXPECT_EQ(TopLeft(grids[1]->gameObject()), (Vec2{0, 0}));
    // A column is as wide as its grid asks for, margins included: 200.
    EXPECT_EQ(RectTransform::Of(grids[1]->gameObject())->size().x, 20 + 150 + 30);
    EXPECT_EQ(TopLeft(firstCells[1]), (Vec2{20, 10}));
    // Top margin, one cell and one gap: 10 + 60 + 5 = 75.
    EXPECT_EQ(TopLeft(firstCells[1]->parent()->GetChild(1)), (Vec2{20, 75}));
    EXPECT_EQ(RectTransform::Of(firstCells[1])->size(), (Vec2{150, 60}));
    // The same 200 as before, for another reason: the hidden first column takes no room and the
    // second alone is now 200 wide.
    EXPECT_EQ(TopLeft(grids[2]->gameObject()), (Vec2{200, 0}));
    // 1440 pixels over 720 canvas units; the layout offsets above stay in canvas units.
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 2);
}

TEST_F(Layout, NestedGroupsSizeFromTheInsideOut) {
    auto* canvas = MakeCanvas("canvas");
    auto* outer = MakeImage(canvas, "outer", {}, {10, 10});
    auto* v = outer->AddComponent<VerticalLayoutGroup>();
    v->SetChildForceExpandHeight(false);
    v->SetSpacing(4);
    outer->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int r = 0; r < 2; ++r) {
        auto* row = MakeImage(outer, "row");
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->SetChildForceExpandHeight(false);
        // The first row gets one cell of 30, the second two cells of 30 and 40.
        for (int c = 0; c <= r; ++c) {
            auto* cell = MakeImage(row, "cell");
            auto* e = cell->AddComponent<LayoutElement>();
            e->SetPreferredHeight(30.0f + 10 * c);
        }
    }
    driver.RunFrame();
    // Rows as high as their tallest cell: 30 and 40.
    EXPECT_FLOAT_EQ(RectTransform::Of(outer)->size().y, 30 + 4 + 40);
}

}  // namespace
