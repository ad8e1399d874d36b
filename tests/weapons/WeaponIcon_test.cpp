// The weapon icon: its badges and level texts, a layout missing its parts, and the gold-level
// pulse on real time.
#include <gtest/gtest.h>

#include "WeaponFixture.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "weapons/screens/UICom_WeaponSlot.h"

namespace {

using weapon_test::kKnightBlade1;

class WeaponIconTest : public weapon_test::WeaponWorld {
protected:
    // Gives null when the template cannot be instantiated or its root lacks the component.
    UICom_WeaponSlot* NewIcon() {
        engine::SceneObject* o = engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath);
        return o ? o->GetComponent<UICom_WeaponSlot>() : nullptr;
    }
    // A missing text reads as "?", so it cannot pass for the empty text that several cases expect.
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t.Get() ? t->text() : "?"; }
    static float GoldScale(UICom_WeaponSlot* icon) {
        return icon->_rtLevel_Gold->gameObject()->localScale().x;
    }

    engine::frame::TestDriver driver;
};

TEST_F(WeaponIconTest, ReinforceBadgeByLevel) {
    struct Case {
        int32_t reinforce;
        const char* normal;
        const char* super;
    };
    UICom_WeaponSlot* icon = NewIcon();
    ASSERT_NE(icon, nullptr);
    // Up to 10 the normal badge is used, above it the super badge with the level less 10: 9 shows
    // "9", 10 shows "M", 19 shows "9" on the super badge and 20 "M" there. One icon serves all
    // cases, so the step from 10 to 11 also proves that the earlier badge is switched off.
    for (const Case c : {Case{0, "", ""}, Case{1, "1", ""}, Case{9, "9", ""}, Case{10, "M", ""},
                         Case{11, "", "1"}, Case{19, "", "9"}, Case{20, "", "M"}}) {
        SCOPED_TRACE(c.reinforce);
        icon->Init(Ego(kKnightBlade1, 0, 0, -1, 1, c.reinforce), false);
        EXPECT_EQ(icon->_gbjReinforce_normal->activeSelf(), *c.normal != '\0');
        EXPECT_EQ(icon->_gbjReinforce_super->activeSelf(), *c.super != '\0');
        EXPECT_EQ(TextOf(icon->_textReinforce_normal), c.normal);
        EXPECT_EQ(TextOf(icon->_textReinforce_super), c.super);
    }
}

TEST_F(WeaponIconTest, LevelTextsAndDimFollowTheWeapon) {
    UICom_WeaponSlot* icon = NewIcon();
    icon->Init(Ego(kKnightBlade1, 1, 3, -1, 1, 12), true);
    EXPECT_EQ(TextOf(icon->_textLevel_Gold), "Lv.1");
    EXPECT_EQ(TextOf(icon->_textLevel_Soul), "+3");
    EXPECT_TRUE(icon->_gbjIconDim->activeSelf());

    // Level 0 leaves both texts blank instead of showing "Lv.0" and "+0", and the dim left on by
    // the previous Init has to go.
    icon->Init(Ego(kKnightBlade1), false);
    EXPECT_EQ(TextOf(icon->_textLevel_Gold), "");
    EXPECT_EQ(TextOf(icon->_textLevel_Soul), "");
    EXPECT_FALSE(icon->_gbjIconDim->activeSelf());

    // A normal weapon after a super-reinforced one: no badge, no levels, its own picture.
    icon->Init(Normal(3), false);
    EXPECT_FALSE(icon->_gbjReinforce_normal->activeSelf());
    EXPECT_FALSE(icon->_gbjReinforce_super->activeSelf());
    EXPECT_EQ(TextOf(icon->_textLevel_Gold), "");
    EXPECT_EQ(icon->pWeapon()->GetKey(), 102004);
    EXPECT_NE(icon->_imgIcon->sprite(), nullptr);

    // The gold text alone follows the weapon's new level.
    auto ego = Ego(kKnightBlade1, 4);
    icon->Init(ego, false);
    ego->SetLevelGold(5);
    icon->RefreshGoldLevel();
    EXPECT_EQ(TextOf(icon->_textLevel_Gold), "Lv.5");
}

TEST_F(WeaponIconTest, ALayoutWithOnlyThePictureStillShowsIt) {
    engine::SceneObject* o = engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath);
    for (const char* part :
         {"Back", "Reinforce_Normal", "Reinforce_Super", "Level_Gold", "Level_Soul", "Dim"})
        engine::DestroyImmediate(o->Find(part));
    driver.RunFrame();
    UICom_WeaponSlot* icon = o->GetComponent<UICom_WeaponSlot>();
    icon->Init(Ego(kKnightBlade1, 2, 2, -1, 1, 15), true);
    // The gold text is gone by now, so these three calls have nothing to act on and must come
    // through without touching it.
    icon->RefreshGoldLevel();
    icon->DoGoldLevelEffect();
    icon->HideGoldLevel();
    EXPECT_NE(icon->_imgIcon->sprite(), nullptr);
}

TEST_F(WeaponIconTest, TwoPulsesRestartAndEndAtOneOnRealTimeEvenWhenPaused) {
    UICom_WeaponSlot* icon = NewIcon();
    icon->Init(Ego(kKnightBlade1, 1), false);
    // With the scale at 0 scaled time stands still, so a pulse that moves at all must run on real
    // time. The scale is set through a static call and is put back at the end of the test.
    engine::Time::SetTimeScale(0);
    icon->DoGoldLevelEffect();
    driver.RunFor(0.1, 0.02f);
    const float firstPeak = GoldScale(icon);
    EXPECT_GT(firstPeak, 1.05f);
    icon->DoGoldLevelEffect();  // restarts from 1
    EXPECT_FLOAT_EQ(GoldScale(icon), 1.0f);
    // Counted from the restart, the peak is reached after about 0.15 seconds, and 0.17 seconds
    // later, at 0.32, the scale is back at exactly 1. A first pulse still running would disturb
    // both values.
    driver.RunFor(0.15, 0.01f);
    EXPECT_NEAR(GoldScale(icon), UICom_WeaponSlot::kPulseScale, 0.01f);
    driver.RunFor(0.17, 0.01f);
    EXPECT_FLOAT_EQ(GoldScale(icon), 1.0f);
    engine::Time::SetTimeScale(1);
}

}  // namespace
