// The per-weapon switches of the automatic gold level-up and the panel of the six slots
// that flips them.
#include <gtest/gtest.h>

#include "WeaponFixture.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "progression/AbilityData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "weapons/screens/UIPanel_Weapon_AutoGoldLvUpEachSlot.h"

namespace {

namespace tap = engine::ui::test;
using weapon_test::Game;
using weapon_test::kKnightBlade1;

// The weapon that kKnightBlade1 evolves into; the tests below set the switch under one key and
// read it back under the other.
constexpr int32_t kKnightBlade1Evolved = 103151;

class AutoGoldLvUpEachSlotTest : public weapon_test::WeaponScreenWorld {
protected:
    static AbilityData& Ability() { return Game().pAbilityData(); }
    // Runs one frame after showing the panel, so the slots are read after an update. The result is
    // null when the panel is of another type, so callers check it first.
    UIPanel_Weapon_AutoGoldLvUpEachSlot* Open() {
        auto* p = dynamic_cast<UIPanel_Weapon_AutoGoldLvUpEachSlot*>(
            ui->ShowPanel(EUIPanelType::Weapon_AutoGoldLvUpEachSlot));
        driver.RunFrame();
        return p;
    }
    // Reads the label only while the button around it is showing. A hidden button gives "(none)",
    // so text left on it can't pass for a state.
    static std::string Label(UICom_Weapon_AutoGoldLvUpEachSlot_Item* item) {
        SceneObject* button = item->_textOnOff->gameObject()->parent();
        return button->activeInHierarchy() ? item->_textOnOff->text() : "(none)";
    }
    using SceneObject = engine::SceneObject;
};

TEST_F(AutoGoldLvUpEachSlotTest, AnUnknownKeyIsOnAndASwitchCarriesToItsEvolutionPartnerBothWays) {
    // The count has to come before the getter, because asking for an unknown key enters it in the
    // map.
    EXPECT_EQ(Ability().pAutoGoldLvUp_WeaponKey().count(kKnightBlade1), 0u);
    EXPECT_TRUE(Ability().GetAutoGoldLvUp_WeaponKey(kKnightBlade1));
    EXPECT_EQ(Ability().pAutoGoldLvUp_WeaponKey().at(kKnightBlade1), true) << "entered as on";

    Ability().SetAutoGoldLvUp_WeaponKey(kKnightBlade1, false);
    EXPECT_FALSE(Ability().GetAutoGoldLvUp_WeaponKey(kKnightBlade1Evolved)) << "the evolved weapon stays off";
    Ability().SetAutoGoldLvUp_WeaponKey(kKnightBlade1Evolved, true);
    EXPECT_TRUE(Ability().GetAutoGoldLvUp_WeaponKey(kKnightBlade1)) << "the row that evolves into it";
    EXPECT_DOUBLE_EQ(Ability().GetAutoGoldLvUpRemainTime_2_Max(), 1.0);
}

TEST_F(AutoGoldLvUpEachSlotTest, TheSixSlotsShowTheirWeaponsAndOnlyEgoWeaponsToggle) {
    // Slot 0 holds an ego weapon, slot 2 a normal one and slot 1 nothing, all in place before the
    // panel opens.
    Ego(kKnightBlade1, 1, 0, 0);
    Normal(4, 2);
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    auto* ego = panel->_slotItems[0].Get();
    auto* empty = panel->_slotItems[1].Get();
    auto* normal = panel->_slotItems[2].Get();
    EXPECT_EQ(Label(ego), "ON") << "a new weapon starts on";
    EXPECT_FALSE(ego->_gbjDim->activeInHierarchy());
    EXPECT_TRUE(empty->_gbjEmpty->activeSelf());
    EXPECT_FALSE(empty->_gbjFilled->activeSelf());
    EXPECT_EQ(Label(normal), "(none)");
    EXPECT_FALSE(normal->_gbjDim->activeInHierarchy());

    tap::Tap(ego->gameObject()->Find("BtnToggle"));
    driver.RunFrames(3);
    EXPECT_EQ(Label(ego), "OFF");
    EXPECT_TRUE(ego->_gbjDim->activeInHierarchy());
    EXPECT_FALSE(Ability().GetAutoGoldLvUp_WeaponKey(kKnightBlade1Evolved));

    // These two slots show no toggle to tap, so the handlers are called directly: they must leave
    // the ego slot's switch alone.
    normal->OnBtnToggle();
    empty->OnBtnToggle();
    EXPECT_EQ(Label(ego), "OFF") << "nothing else changed";
    EXPECT_TRUE(panel->HideByBackButton());
}

}  // namespace
