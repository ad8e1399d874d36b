// The stage screen is put together from several panels (HUD, main board, formation bar,
// anvil, bottom menu). Each places its own pieces; these checks look at the whole: no
// control lies on another one, none reaches past the phone's canvas, and no text is cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTexts.h"
#include "tables/TableManager.h"

namespace {

using engine::SceneObject;
using engine::Vec2;

struct Box {
    float x0, y0, x1, y1;  // screen pixels, y down

    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Same(const Box& o) const {
        return std::abs(x0 - o.x0) < 0.5f && std::abs(y0 - o.y0) < 0.5f && std::abs(x1 - o.x1) < 0.5f &&
               std::abs(y1 - o.y1) < 0.5f;
    }
    bool Inside(float w, float h) const {
        return x0 >= -0.5f && y0 >= -0.5f && x1 <= w + 0.5f && y1 <= h + 0.5f;
    }
};

// On the phone canvas, from its top-left corner, y down: a panel's root is the whole
// 720 x 1280 canvas.
Box OnScreen(SceneObject* o) {
    const SceneObject* panel = o;
    while (panel->parent() && !panel->name().starts_with("Panel_")) panel = panel->parent();
    const engine::Rect area = engine::RectTransform::Of(panel)->rect();
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& c : engine::RectTransform::Of(o)->GetWorldCorners()) {
        const engine::Vec3 local = panel->InverseTransformPoint(c);
        const float x = local.x - area.xMin();
        const float y = area.yMax() - local.y;
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
    }
    return b;
}

std::string PathOf(const SceneObject* o) {
    std::string path = o->name();
    for (const SceneObject* p = o->parent(); p && p->parent(); p = p->parent()) path = p->name() + "/" + path;
    return path;
}

bool IsAncestor(const SceneObject* a, const SceneObject* b) {
    for (const SceneObject* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

bool Under(const SceneObject* o, const char* name) {
    for (const SceneObject* p = o; p; p = p->parent())
        if (p->name() == name) return true;
    return false;
}

// A piece that takes a player's press: a button, or one of the pictures that take
// presses and drags themselves (the merge board, the formation slots).
bool TakesPresses(const SceneObject* o) {
    if (o->GetComponent<engine::Button>()) return true;
    const auto* image = o->GetComponent<engine::Image>();
    if (!image || !image->raycastTarget()) return false;
    return o->name() == "Merge" || o->name().rfind("Slot_", 0) == 0;
}

void Collect(SceneObject* o, std::vector<SceneObject*>& controls, std::vector<SceneObject*>& texts) {
    if (engine::RectTransform::Of(o)) {
        if (TakesPresses(o)) controls.push_back(o);
        if (o->GetComponent<engine::Text>()) texts.push_back(o);
    }
    for (size_t i = 0; i < o->childCount(); ++i) Collect(o->GetChild(i), controls, texts);
}

class LayoutStageScreen : public panels_test::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        PreloadSounds();
        for (EUIPanelType type : {EUIPanelType::HUD, EUIPanelType::Main, EUIPanelType::Formation,
                                  EUIPanelType::WeaponGenerator, EUIPanelType::MenuController}) {
            UIPanel_Base* panel = Manager().GetPanel(type);
            ASSERT_NE(panel, nullptr) << ui_panel_type::Name(type);
            Collect(panel->gameObject(), controls, texts);
            // Placed in the canvas as a shown panel is, without the show's own work.
            panel->gameObject()->SetActive(true);
        }
        driver.RunFrame();
        const engine::Rect area =
            engine::RectTransform::Of(Manager().GetPanel(EUIPanelType::Main)->gameObject())->rect();
        ASSERT_EQ(area.width, 720);
        ASSERT_EQ(area.height, 1280);
    }

    std::vector<SceneObject*> controls;
    std::vector<SceneObject*> texts;
};

// Every piece is checked as built, shown or hidden: a locked button takes the place of
// the one it unlocks, so both must be clear of the rest.
TEST_F(LayoutStageScreen, NoControlLiesOnAnotherAndAllAreOnTheCanvas) {
    ASSERT_GT(controls.size(), 40u);
    for (SceneObject* c : controls) {
        // The menu screens' close buttons show over their own screens, not over this one.
        if (c->name().rfind("BtnClose_", 0) == 0) continue;
        EXPECT_TRUE(OnScreen(c).Inside(720, 1280)) << PathOf(c) << " reaches past the canvas";
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            SceneObject* a = controls[i];
            SceneObject* b = controls[j];
            if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
            if (a->name().rfind("BtnClose_", 0) == 0 || b->name().rfind("BtnClose_", 0) == 0) continue;
            // The fan buff's note opens over its neighbours and closes at any press.
            if (Under(a, "Popup") || Under(b, "Popup")) continue;
            const Box ba = OnScreen(a), bb = OnScreen(b);
            // Faces of one control (on and off, locked and open) share one place.
            if (a->parent() == b->parent() && ba.Same(bb)) continue;
            EXPECT_FALSE(ba.Overlaps(bb)) << PathOf(a) << " lies on " << PathOf(b);
        }
}

TEST_F(LayoutStageScreen, TextsStayOnTheCanvas) {
    ASSERT_FALSE(texts.empty());
    for (SceneObject* t : texts) EXPECT_TRUE(OnScreen(t).Inside(720, 1280)) << PathOf(t);
}

// The bar sits between the lane and the board: below the heroes' ground line and
// above the board, with the count and power line between bar and board.
TEST_F(LayoutStageScreen, TheFormationBarLiesBetweenTheLaneAndTheBoard) {
    UIPanel_Base* main = Manager().GetPanel(EUIPanelType::Main);
    UIPanel_Base* formation = Manager().GetPanel(EUIPanelType::Formation);
    const Box board = OnScreen(main->gameObject()->Find("Merge"));
    const Box power = OnScreen(main->gameObject()->Find("TextTeamAttPower"));
    // The lane's ground is drawn down to about 510 pixels from the top.
    constexpr float kLaneGround = 510;
    for (int i = 0; i < 6; ++i) {
        const Box slot = OnScreen(formation->gameObject()->Find("Slot_" + std::to_string(i)));
        EXPECT_GE(slot.y0, kLaneGround) << i;
        EXPECT_LE(slot.y1, power.y0) << i;
    }
    EXPECT_LE(power.y1, board.y0);
}

}  // namespace
