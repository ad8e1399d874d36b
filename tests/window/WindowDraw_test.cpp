// The window backend draws the scene as the engine orders and hits it: pixels read
// back from an offscreen frame against raycasts, colours, fills, masks, texts with the
// real fonts, world renderers in sorting order, and the mouse as finger 0.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/media/Clips.h"
#include "engine/media/Skeleton.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/window/SceneDraw.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Expected colour wherever nothing is drawn, and the backdrop of the blended cases:
// half-transparent red over it gives 0.5 * 1 + 0.5 * 0.1 = 0.55 red and 0.05 in the other two
// channels.
constexpr Color kClear{0.1f, 0.1f, 0.1f, 1};

// Makes a root canvas whose render mode is left at its default. The tests count on one canvas unit
// being one screen pixel at 720 x 1280, so a box of 400 units is sampled with pixel offsets of up
// to 200 from its centre.
SceneObject* OverlayCanvas(const std::string& name, int32_t order = 0) {
    auto* o = SceneObject::Create(name);
    o->AddComponent<engine::Canvas>()->SetSortingOrder(order);
    o->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(0);
    return o;
}

// A flat image without a sprite, so each pixel it covers should be exactly its colour. The
// position is an offset from the parent's centre; the default puts both centres together. The
// Image is added before RectTransform::Of is asked, while the bare holder in the fill test needs
// Ensure.
engine::Image* Box(SceneObject* parent, const std::string& name, Color color, Vec2 size, Vec2 pos = {}) {
    auto* o = SceneObject::Create(name, parent);
    auto* image = o->AddComponent<engine::Image>();
    image->SetColor(color);
    auto* rt = engine::RectTransform::Of(o);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return image;
}

// A camera that clears to kClear, as the game's first camera does.
engine::Camera* BackgroundCamera() {
    auto* o = SceneObject::Create("Camera");
    o->SetLocalPosition({0, 0, -10});
    auto* camera = o->AddComponent<engine::Camera>();
    // Half the view's height: 12.8 world units over 1280 pixels, hence 100 pixels per unit. The
    // world tests convert their sample points with that factor, so a change here breaks them.
    camera->SetOrthographicSize(6.4f);
    camera->SetBackgroundColor(kClear);
    camera->SetMain(true);
    return camera;
}

class WindowDraw : public testing_support::WindowWorld {};

// Each image has a colour of its own, so a pixel tells which image is in front. The test builds
// overlapping, nested, masked and turned boxes, then compares the pixels on a grid with the colour
// of the first raycast hit at the same point. A difference in order, clipping or geometry between
// drawing and hitting shows up as a mismatch.
TEST_F(WindowDraw, DrawsWhatTheRaycastHitsAtEveryPoint) {
    engine::Camera* camera = BackgroundCamera();
    SceneObject* ui = OverlayCanvas("Overlay");
    std::vector<engine::Image*> shown;
    shown.push_back(Box(ui, "Back", {0.2f, 0.3f, 0.8f, 1}, {600, 1000}));
    auto* left = Box(ui, "Left", {0.9f, 0.2f, 0.2f, 1}, {300, 300}, {-150, 200});
    shown.push_back(left);
    // Sticks out of its parent: its centre lies at (-50, 300) from the canvas centre, so it spans
    // y 200 to 400 while Left ends at 350. Without a mask the part outside must still agree
    // between picture and raycast.
    shown.push_back(Box(left->gameObject(), "Child", {0.2f, 0.9f, 0.2f, 1}, {200, 200}, {100, 100}));
    auto* masked = Box(ui, "Masked", {0.9f, 0.9f, 0.2f, 1}, {300, 300}, {150, -200});
    masked->gameObject()->AddComponent<engine::Mask>();
    shown.push_back(masked);
    // Measured from the mask's centre this spans x -90 to 330, while the mask ends at 150. The
    // part beyond must be cut for the picture and the raycast alike; if only one of them honoured
    // the mask, the samples there would differ.
    shown.push_back(Box(masked->gameObject(), "Spill", {0.9f, 0.2f, 0.9f, 1}, {420, 100}, {120, 0}));
    auto* turned = Box(ui, "Turned", {0.2f, 0.9f, 0.9f, 1}, {200, 200}, {-150, -350});
    turned->gameObject()->SetLocalEulerAngles({0, 0, 30});
    shown.push_back(turned);
    // A nested canvas with its own sorting comes above a later sibling.
    auto* nested = SceneObject::Create("Nested", ui);
    auto* nestedCanvas = nested->AddComponent<engine::Canvas>();
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortingOrder(5);
    shown.push_back(Box(nested, "Above", {1, 0.6f, 0.1f, 1}, {200, 200}, {0, 350}));
    // Same centre as Above but 360 wide against 200, so 80 units remain free on either side. Both
    // images therefore get samples where they are in front, and the overlap shows which canvas
    // order wins.
    shown.push_back(Box(ui, "Later", {0.5f, 0.2f, 0.7f, 1}, {360, 150}, {0, 350}));
    // A canvas of the camera, below every overlay.
    auto* world = SceneObject::Create("CameraCanvas");
    auto* worldCanvas = world->AddComponent<engine::Canvas>();
    worldCanvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    worldCanvas->SetWorldCamera(camera);
    worldCanvas->SetSortingOrder(50);
    world->AddComponent<engine::CanvasScaler>();
    // Covers x 200 to 400 and y 460 to 660 from the centre, so it overlaps the corner of Back,
    // which ends at 300 and 500. There the overlay must win although this canvas has order 50 and
    // the overlay 0.
    shown.push_back(Box(world, "Corner", {0.6f, 0.6f, 0.6f, 1}, {200, 200}, {300, 560}));

    const engine::render::Pixels frame = Frame();
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);

    std::set<const SceneObject*> hitObjects;
    int samples = 0;
    // Names of the mismatching samples, printed on failure. The grid has 56 columns and 76 rows,
    // 4256 samples, so samples / 200 tolerates 21 of them.
    std::vector<std::string> wrong;
    std::vector<engine::RaycastResult> hits;
    for (int py = 3; py < frame.height; py += 17)
        for (int px = 2; px < frame.width; px += 13) {
            // Pixel rows count from the top and screen y from the bottom, and the half aims at the
            // pixel's centre: row 3 of 1280 becomes y 1276.5.
            const Vec2 screen{px + 0.5f, static_cast<float>(frame.height - py) - 0.5f};
            hits.clear();
            engine::Canvas::RaycastAll(screen, hits);
            const Color expected = hits.empty() ? kClear : hits.front().graphic->color();
            if (!hits.empty()) hitObjects.insert(hits.front().gameObject);
            ++samples;
            if (!Close(frame.At(px, py), expected))
                wrong.push_back("(" + std::to_string(px) + "," + std::to_string(py) + ") " +
                                (hits.empty() ? std::string("nothing") : hits.front().gameObject->name()));
        }
    // Pixels on the turned square's slanted edges may fall either way.
    EXPECT_LE(wrong.size(), static_cast<size_t>(samples / 200)) << testing::PrintToString(wrong);
    // Guards against an empty success: an image that is never the front hit would not have been
    // compared at all, and a wrong layout could hide it unnoticed.
    for (engine::Image* image : shown)
        EXPECT_TRUE(hitObjects.contains(image->gameObject()))
            << image->gameObject()->name() << " never on top";
}

// One variation of a red 400 x 400 image. The setup runs after the image is placed in its holder
// and before the frame is drawn, so it may also change the parent.
struct FillCase {
    const char* name;
    std::function<void(engine::Image&)> setup;
    // Points in the image's rectangle (0..1 from its lower left) and what shows there
    // (none: what is behind it).
    std::vector<std::pair<Vec2, std::optional<Color>>> expect;
};

// The camera stays for the whole test, while each case builds its own canvas, changes one image,
// draws a frame and samples a few points. Points that expect no colour must show the camera's
// background.
TEST_F(WindowDraw, ImagesShowTheirColourAlphaFillAndSprite) {
    BackgroundCamera();
    // Names an atlas and a picture that do not exist, so the only thing left to show is the
    // sprite's own blue. The case's lambda holds a shared pointer of its own.
    auto noArt = std::make_shared<engine::Sprite>();
    noArt->name = "NoPictureForThis";
    noArt->atlas = "Nowhere";
    noArt->size = {64, 64};
    noArt->color = Color{0, 0, 1, 1};
    const Color red{1, 0, 0, 1};
    const std::vector<FillCase> cases = {
        {"alpha",
         [](engine::Image& i) {
             i.SetColor({1, 0, 0, 0.5f});
         },
         {{{0.5f, 0.5f}, Color{0.55f, 0.05f, 0.05f, 1}}}},
        {"group alpha",
         [](engine::Image& i) {
             i.SetColor({0, 1, 0, 1});
             // The group goes on the holder, not on the image, so this checks that alpha is
             // inherited from an ancestor: 0.5 * 1 + 0.5 * 0.1 = 0.55 green.
             i.gameObject()->parent()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
         },
         {{{0.5f, 0.5f}, Color{0.05f, 0.55f, 0.05f, 1}}}},
        {"horizontal from the right",
         [](engine::Image& i) {
             i.SetType(engine::ImageType::Filled);
             i.SetFillMethod(engine::FillMethod::Horizontal);
             // Origin 1 is the right edge here; a quarter covers 0.75 to 1 of the width, so 0.9 is
             // red while 0.6 and 0.1 show the background.
             i.SetFillOrigin(1);
             i.SetFillAmount(0.25f);
         },
         {{{0.9f, 0.5f}, red}, {{0.6f, 0.5f}, std::nullopt}, {{0.1f, 0.5f}, std::nullopt}}},
        {"vertical from the top",
         [](engine::Image& i) {
             i.SetType(engine::ImageType::Filled);
             i.SetFillMethod(engine::FillMethod::Vertical);
             i.SetFillOrigin(1);
             i.SetFillAmount(0.5f);
         },
         {{{0.5f, 0.75f}, red}, {{0.5f, 0.25f}, std::nullopt}}},
        {"radial quarter from the top, clockwise",
         [](engine::Image& i) {
             i.SetType(engine::ImageType::Filled);
             i.SetFillMethod(engine::FillMethod::Radial360);
             // Origin 2 starts the sweep at the top. The direction is left at its default,
             // clockwise, so a quarter covers just the upper right quadrant and its two neighbours
             // stay empty.
             i.SetFillOrigin(2);
             i.SetFillAmount(0.25f);
         },
         {{{0.75f, 0.75f}, red}, {{0.25f, 0.75f}, std::nullopt}, {{0.75f, 0.25f}, std::nullopt}}},
        {"nothing filled",
         [](engine::Image& i) {
             i.SetType(engine::ImageType::Filled);
             i.SetFillAmount(0);
         },
         {{{0.5f, 0.5f}, std::nullopt}}},
        {"a sprite without a picture is its manifest colour",
         [noArt](engine::Image& i) {
             // Box made the image red; white lets the sprite's colour through unchanged.
             i.SetColor(Color::white());
             i.SetSprite(noArt);
         },
         {{{0.5f, 0.5f}, Color{0, 0, 1, 1}}}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* ui = OverlayCanvas("Canvas");
        auto* holder = SceneObject::Create("Holder", ui);
        engine::RectTransform::Ensure(holder)->SetSizeDelta({720, 1280});
        engine::Image* image = Box(holder, "Image", red, {400, 400});
        c.setup(*image);
        const engine::render::Pixels frame = Frame();
        const Vec2 centre = engine::ui::test::ScreenPointOf(image->gameObject());
        for (const auto& [at, color] : c.expect) {
            // Turns the 0..1 point into pixels around the centre, which requires the image to stay
            // 400 x 400: (0.9, 0.5) lies 160 pixels right of the centre.
            const Vec2 screen{centre.x + (at.x - 0.5f) * 400, centre.y + (at.y - 0.5f) * 400};
            const Color seen = At(frame, screen);
            EXPECT_TRUE(Close(seen, color.value_or(kClear), 8.0f / 255))
                << "at " << at.x << "," << at.y << ": " << seen.r << " " << seen.g << " " << seen.b;
        }
        // Removed at once, before the next case draws: an image left over here would show through
        // the parts the next case expects to be empty.
        engine::DestroyImmediate(ui);
    }
}

// Checks the fonts at three levels: the measured widths, the pixels of the finished frame, and the
// glyphs in the draw list with their rows and colours.
TEST_F(WindowDraw, TextsMeasureAndDrawWithTheRealFonts) {
    // Stops the test here when no fonts were loaded, since the widths and glyphs below would mean
    // nothing.
    ASSERT_TRUE(backend->hasFonts());
    BackgroundCamera();
    SceneObject* ui = OverlayCanvas("Canvas");
    auto label = [&](const std::string& name, const std::string& text, Vec2 size, Vec2 pos) {
        auto* o = SceneObject::Create(name, ui);
        auto* t = o->AddComponent<engine::Text>();
        t->SetText(text);
        t->SetFontSize(40);
        t->SetColor(Color::white());
        auto* rt = engine::RectTransform::Of(o);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return t;
    };
    // Seven syllables and a space at size 40. Seven full ems are 280 wide, and the check asks for
    // more than 252, far above the 160 that half-size units would give.
    engine::Text* korean = label("Korean", "안녕하세요 세계", {600, 80}, {0, 400});
    engine::Text* wide = label("Wide", "WWWW", {600, 80}, {0, 200});
    engine::Text* narrow = label("Narrow", "iiii", {600, 80}, {0, 100});
    engine::Text* wrapped =
        label("Wrapped", "a long line of words that cannot fit in so narrow a box", {300, 600}, {0, -300});
    // The tags must vanish from the drawn text and leave two glyphs: R in the tag's red and G in
    // the label's own white.
    engine::Text* tagged = label("Tagged", "<color=#ff0000>R</color>G", {200, 80}, {0, -50});

    // Headless every unit is half the size wide; the fonts know better.
    EXPECT_GT(wide->preferredWidth(), 2 * narrow->preferredWidth());
    // Hangul is a full em wide (headless: 8 units x 20).
    EXPECT_GT(korean->preferredWidth(), 7 * 40 * 0.9f);

    const engine::render::Pixels frame = Frame();
    // Korean draws glyphs: bright pixels inside its rectangle.
    const Vec2 centre = engine::ui::test::ScreenPointOf(korean->gameObject());
    // Counts pixels of the label's 600 x 80 rectangle whose red exceeds 0.5; the background has
    // 0.1, so only the white text can reach that.
    int lit = 0;
    for (int y = -40; y < 40; ++y)
        for (int x = -300; x < 300; ++x)
            if (At(frame, {centre.x + x, centre.y + y}).r > 0.5f) ++lit;
    EXPECT_GT(lit, 600) << "Korean glyphs";

    // Lines as the engine wraps them, colours as the tags give them.
    const engine::render::DrawList& list = backend->lastFrame();
    // Glyphs of one line share the same y, so the number of distinct values is the number of lines
    // drawn.
    std::set<float> rows;
    std::vector<Color> tagColors;
    for (const auto& c : list.commands) {
        // A glyph command names a run of the list's glyph array by first and count, so other kinds
        // are skipped before the array is indexed.
        if (c.kind != engine::render::DrawCommand::Kind::Glyphs) continue;
        for (uint32_t i = 0; i < c.count; ++i) {
            const auto& g = list.glyphs[c.first + i];
            if (c.source == wrapped->gameObject()) rows.insert(g.y);
            if (c.source == tagged->gameObject()) tagColors.push_back(g.color);
        }
    }
    EXPECT_GT(wrapped->lineCount(), 2);
    EXPECT_EQ(static_cast<int>(rows.size()), wrapped->lineCount());
    ASSERT_EQ(tagColors.size(), 2u);
    EXPECT_TRUE(Close(tagColors[0], {1, 0, 0, 1}));
    EXPECT_TRUE(Close(tagColors[1], Color::white()));
}

TEST_F(WindowDraw, WorldRenderersDrawInSortingOrderAndSkeletonsOnTheirBones) {
    // Layers are given from back to front. Configuring comes first because the sprites below
    // choose their layer by name.
    ASSERT_TRUE(engine::SortingLayer::Configure({"Back", "Front"}));
    BackgroundCamera();
    auto quad = std::make_shared<engine::Sprite>();
    quad->name = "Quad";
    quad->atlas = "Test";
    // At 100 pixels per unit the quad is 2 x 2 world units.
    quad->size = {200, 200};
    auto sprite = [&](const char* name, Color color, const char* layer, int32_t order, Vec2 at) {
        auto* o = SceneObject::Create(name);
        o->SetLocalPosition({at.x, at.y, 0});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(quad);
        r->SetColor(color);
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    };
    // The front layer wins over any order on the back one.
    sprite("Front", {1, 0, 0, 1}, "Front", 0, {0, 0});
    // Spans x -0.5 to 1.5 while Front spans -1 to 1. At x 0 both cover the sample and red must
    // win; at 1.2 only this one is there, which proves that it is drawn at all.
    sprite("Back", {0, 0, 1, 1}, "Back", 100, {0.5f, 0});
    auto* line = SceneObject::Create("Line")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-3, -3, 0}, {3, -3, 0}});
    // Width 0.2 around y -3 covers -3.1 to -2.9, so the sample at -3.3 must be background.
    line->SetStartWidth(0.2f);
    line->SetEndWidth(0.2f);
    line->SetStartColor({0, 1, 0, 1});
    line->SetEndColor({0, 1, 0, 1});

    auto data = engine::resources::Load<engine::SkeletonData>("Spines/Samples/Dummy");
    ASSERT_TRUE(data);
    auto* hero = SceneObject::Create("Hero");
    hero->SetLocalPosition({-2, 3, 0});
    hero->AddComponent<engine::Renderer>();
    hero->AddComponent<engine::SkeletonAnimation>(data);

    const engine::render::Pixels frame = Frame();
    // World units to screen pixels: the camera looks at the origin, which is the screen's centre
    // (360, 640), so (1.2, 0) becomes (480, 640).
    auto screen = [](float x, float y) { return Vec2{360 + x * 100, 640 + y * 100}; };
    EXPECT_TRUE(Close(At(frame, screen(0, 0)), {1, 0, 0, 1}));
    EXPECT_TRUE(Close(At(frame, screen(1.2f, 0)), {0, 0, 1, 1}));
    EXPECT_TRUE(Close(At(frame, screen(0, -3)), {0, 1, 0, 1}));
    EXPECT_TRUE(Close(At(frame, screen(0, -3.3f)), kClear));
    // The body's picture sits on its bone (0.05, 0.3 above the root).
    int figure = 0;
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -20; dx <= 20; ++dx)
            if (!Close(At(frame,
                          screen(-2 + 0.05f, 3.3f) + Vec2{static_cast<float>(dx), static_cast<float>(dy)}),
                       kClear, 10.0f / 255))
                ++figure;
    EXPECT_GT(figure, 400);
}

// The clip value is the share taken away from the right, not the share left. Three sprites cover a
// partial clip, a partial clip on a flipped sprite, and a full one.
TEST_F(WindowDraw, AClippedSpriteShowsOnlyItsLeftShareFlippedOrNot) {
    BackgroundCamera();
    auto quad = std::make_shared<engine::Sprite>();
    quad->name = "Quad";
    quad->atlas = "Test";
    quad->size = {200, 100};
    auto* plain = SceneObject::Create("Plain");
    plain->SetLocalPosition({0, 2, 0});
    auto* a = plain->AddComponent<engine::SpriteRenderer>();
    a->SetSprite(quad);
    a->SetColor({1, 0, 0, 1});
    // Leaves a quarter of 2 units: from -1 to -0.5, so -0.6 is red and -0.4 is background.
    a->SetClip(0.75f);
    auto* flipped = SceneObject::Create("Flipped");
    flipped->SetLocalPosition({0, -2, 0});
    auto* b = flipped->AddComponent<engine::SpriteRenderer>();
    b->SetSprite(quad);
    b->SetColor({0, 1, 0, 1});
    b->SetFlipX(true);
    // The flip must not move the cut to the other side: what remains is still the left half on
    // screen, from -1 to 0.
    b->SetClip(0.5f);
    auto* hidden = SceneObject::Create("Hidden");
    auto* c = hidden->AddComponent<engine::SpriteRenderer>();
    c->SetSprite(quad);
    c->SetColor({0, 0, 1, 1});
    // Fully clipped at the origin, away from the other two sprites at y 2 and -2, so the
    // background seen at (0, 0) can only mean that this one draws nothing.
    c->SetClip(2);  // clamped to all of it
    EXPECT_FLOAT_EQ(c->clip(), 1);

    const engine::render::Pixels frame = Frame();
    auto screen = [](float x, float y) { return Vec2{360 + x * 100, 640 + y * 100}; };
    // 2 units wide from -1: a quarter shown reaches -0.5, a half reaches 0.
    EXPECT_TRUE(Close(At(frame, screen(-0.9f, 2)), {1, 0, 0, 1}));
    EXPECT_TRUE(Close(At(frame, screen(-0.6f, 2)), {1, 0, 0, 1}));
    EXPECT_TRUE(Close(At(frame, screen(-0.4f, 2)), kClear));
    EXPECT_TRUE(Close(At(frame, screen(-0.1f, -2)), {0, 1, 0, 1}));
    EXPECT_TRUE(Close(At(frame, screen(0.1f, -2)), kClear));
    EXPECT_TRUE(Close(At(frame, screen(0, 0)), kClear));
}

// Drawn when read: the frames in between build their lists but draw nothing; a read
// draws the last frame's list, and shows what an eager backend shows for it.
class WindowDrawWhenRead : public WindowDraw {
protected:
    // The fixture asks for the options in SetUp, when the test object is complete, so this
    // override takes effect there.
    engine::render::WindowOptions Options() override {
        engine::render::WindowOptions o;
        o.window = false;
        o.drawWhenRead = true;
        return o;
    }
};

TEST_F(WindowDrawWhenRead, AReadShowsTheLastFrameAsAnEagerBackendDrawsIt) {
    BackgroundCamera();
    SceneObject* ui = OverlayCanvas("Canvas");
    engine::Image* box = Box(ui, "Box", Color{1, 0, 0, 1}, {200, 200});
    const Vec2 middle{360, 640};
    driver.RunFrame();
    box->SetColor({0, 1, 0, 1});
    driver.RunFrame();  // the red frame was never drawn: only this one is
    // The list exists before anything has been read, so building it does not wait for the drawing.
    ASSERT_EQ(backend->lastFrame().commands.empty(), false);
    const engine::render::Pixels lazy = backend->ReadPixels();
    EXPECT_TRUE(Close(At(lazy, middle), Color{0, 1, 0, 1}));
    EXPECT_TRUE(Close(At(lazy, {10, 10}), kClear));
    EXPECT_EQ(backend->ReadPixels().rgba, lazy.rgba);  // a second read draws nothing new

    // The same scene through a backend that draws every frame.
    engine::render::WindowOptions options;
    options.window = false;
    auto eager = engine::render::WindowBackend::Create(options);
    ASSERT_TRUE(eager) << eager.error();
    // The raw pointer is taken before the move gives the ownership away. SetBackend replaces the
    // lazy backend, so the fixture's pointer is turned to the new one before the next frame; the
    // lazy pixels are a copy of their own.
    engine::render::WindowBackend* drawn = eager->get();
    engine::render::SetBackend(std::move(*eager));
    backend = drawn;
    driver.RunFrame();
    // Compares every byte of the two pictures, without a tolerance.
    EXPECT_EQ(drawn->ReadPixels().rgba, lazy.rgba);
}

// The window is wider than the phone: bars left and right.
class WindowInput : public testing_support::WindowWorld {
protected:
    // The phone's 720 x 1280 fits into 600 x 800 with the smaller factor: 800 / 1280 = 0.625
    // against 600 / 720 = 0.83. The picture is 450 wide, which leaves a bar of 75 on each side.
    engine::render::WindowOptions Options() override {
        engine::render::WindowOptions o;
        o.window = false;
        o.width = 600;
        o.height = 800;
        return o;
    }
    // Puts an event into SDL's queue, where it waits until a frame is run. Motion and button
    // events use different members of the event's union; a type other than motion is filled in as
    // a left button event. Coordinates are window pixels with y down, cut to whole numbers.
    static void Mouse(Uint32 type, Vec2 window) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(window.x);
            e.motion.y = static_cast<Sint32>(window.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(window.x);
            e.button.y = static_cast<Sint32>(window.y);
        }
        SDL_PushEvent(&e);
    }
    static void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowInput, AClickAtAButtonReachesTheHandlerATapReaches) {
    SceneObject* ui = OverlayCanvas("Canvas");
    engine::Image* image = Box(ui, "Button", Color::white(), {200, 80}, {100, -300});
    int clicks = 0;
    image->gameObject()->AddComponent<engine::Button>()->onClick().AddListener([&] { ++clicks; });
    driver.RunFrame();

    // The tap sets the baseline of one click; the mouse click further down has to raise it through
    // the same listener.
    engine::ui::test::Tap(image->gameObject());
    driver.RunFrames(3);
    ASSERT_EQ(clicks, 1);

    // The button's centre is (460, 340) on the screen, so its window x is 75 + 460 * 0.625 =
    // 362.5.
    const Vec2 screen = engine::ui::test::ScreenPointOf(image->gameObject());
    const Vec2 window = backend->ScreenToWindow(screen);
    EXPECT_NEAR(window.x, 75 + screen.x * 0.625f, 0.01f);  // 720 x 1280 fit into 600 x 800
    const Vec2 back = backend->WindowToScreen(window);
    EXPECT_NEAR(back.x, screen.x, 0.01f);
    EXPECT_NEAR(back.y, screen.y, 0.01f);

    Mouse(SDL_MOUSEBUTTONDOWN, window);
    Mouse(SDL_MOUSEBUTTONUP, window);
    driver.RunFrames(3);
    EXPECT_EQ(clicks, 2);

    // Down on the bar beside the phone's picture is no touch; a drag off the button is no click.
    Mouse(SDL_MOUSEBUTTONDOWN, {10, window.y});
    // The press before this lies at x 10, inside the 75 pixel bar. Releasing over the button must
    // not count, since no press began on it.
    Mouse(SDL_MOUSEBUTTONUP, window);
    Mouse(SDL_MOUSEBUTTONDOWN, window);
    driver.RunFrame();
    // Runs a frame first so that the press is taken up before the drag. The button is 80 * 0.625 =
    // 50 window pixels high, so 200 pixels down is well off it.
    Mouse(SDL_MOUSEMOTION, window + Vec2{0, 200});
    Mouse(SDL_MOUSEBUTTONUP, window + Vec2{0, 200});
    driver.RunFrames(3);
    EXPECT_EQ(clicks, 2);
    // The finger's data is still there after the release, but no longer pressed, so neither the
    // bar press nor the drag has left it down.
    const engine::PointerEventData* finger = engine::ui::EventSystem::Pointer(0);
    ASSERT_NE(finger, nullptr);
    EXPECT_FALSE(finger->pressed);
}

TEST_F(WindowInput, TheMouseWheelIsATwoFingerPinch) {
    OverlayCanvas("Canvas");
    auto wheel = [](Sint32 y, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = direction;
        SDL_PushEvent(&e);
    };
    struct Case {
        Sint32 notches;
        Uint32 direction;
        float ratio;
    };
    // Each notch multiplies by 1.1: two notches back give 1 / 1.21. A flipped direction turns the
    // sign round, and zero notches leave the ratio at 1.
    const Case cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 1.1f},
                          {-2, SDL_MOUSEWHEEL_NORMAL, 1 / (1.1f * 1.1f)},
                          {1, SDL_MOUSEWHEEL_FLIPPED, 1 / 1.1f},
                          {0, SDL_MOUSEWHEEL_NORMAL, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notches);
        wheel(c.notches, c.direction);
        // The ratio may differ from 1 in just one of the frames, so the loop keeps the last value
        // that does. It stays 1 when no pinch happens, which is what the zero case expects.
        float seen = 1;
        for (int i = 0; i < 3; ++i) {
            driver.RunFrame();
            if (engine::ui::EventSystem::PinchRatio() != 1) seen = engine::ui::EventSystem::PinchRatio();
        }
        EXPECT_NEAR(seen, c.ratio, 1e-5f);
    }
}

TEST_F(WindowInput, EscapeIsTheBackKeyAndClosingTheWindowQuits) {
    int backs = 0;
    engine::ui::EventSystem::AddBackListener([&] { ++backs; });
    OverlayCanvas("Canvas");  // the UI's input step runs with a canvas
    Key(SDLK_ESCAPE);
    // Another key as a counter-check: the listener must run once, not twice.
    Key(SDLK_a);
    driver.RunFrames(2);
    EXPECT_EQ(backs, 1);

    // Checked before the event as well, so the change afterwards is due to the quit event.
    EXPECT_FALSE(engine::Application::IsQuitting());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    driver.RunFrame();
    EXPECT_TRUE(engine::Application::IsQuitting());
}

}  // namespace
