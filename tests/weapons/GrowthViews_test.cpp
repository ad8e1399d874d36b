// The pieces of the growth screens on their own: the material row and the weapon card with
// their badges, marks, levels and stat lines, the result popup's closing rules, the skill
// level view, and the evolution screen when the evolved row is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "WeaponFixture.h"
#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/GlobalColors.h"
#include "engine/frame/TestDriver.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_103_ego_weapon.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_Weapon_Reinforce_Material.h"
#include "weapons/screens/UICom_Weapon_Reinforce_Slot.h"
#include "weapons/screens/UIPanel_Weapon_Evolution.h"
#include "weapons/screens/UIPanel_Weapon_Reinforce_Result.h"
#include "weapons/screens/UIPanel_Weapon_Skill_Reinforce.h"
#include "weapons/screens/WeaponGrowthScreen.h"

namespace {

using weapon_test::kWizardStaff1;
namespace tap = engine::ui::test;
// Both colours are bare hex values, set between "<color=" and ">" when an expected string is built
// below.
const std::string kGreen = GlobalColors::_hex_greenLight;
const std::string kRed = GlobalColors::_hex_red;

// Builds a card or row directly from its template, so that a test can call Init on it without
// opening the screen that normally holds it. Tests that need a whole panel go through the UI
// manager instead.
class GrowthViews : public weapon_test::WeaponScreenWorld {
protected:
    // The new object is parented to the second canvas. A template that fails to load is recorded
    // as a non-fatal failure and gives null, and so does a template without the component T, so
    // callers must ASSERT on the result before using it.
    template <class T>
    T* Make(const char* path) {
        engine::SceneObject* o = engine::resources::Instantiate(path, ui->pRTCanvas_2()->gameObject());
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A missing label reads as an empty string, so an expectation of "" holds both for a cleared
    // label and for one that is not there.
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); }
    // Looks at the object's own flag, not at its parents. A missing object counts as off.
    static bool On(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
};

TEST_F(GrowthViews, BadgesAndNameMarksFollowTheShownLevelAndTheLevelsStayTheWeapons) {
    auto* card = Make<UICom_Weapon_Reinforce_Slot>(UICom_Weapon_Reinforce_Slot::kTemplatePath);
    ASSERT_NE(card, nullptr);
    // The 12 is the level that appears as "Lv.12", the 0 is the soul level, and the final 5 is the
    // weapon's own reinforcement level, against which the shown levels are compared.
    const auto weapon = Ego(kWizardStaff1, 12, 0, -1, 1, 5);
    const std::string name = weapon->GetName();
    const struct {
        int32_t shown;
        const char* normal;  // "" for no badge
        const char* super;
        std::string mark;
    } cases[] = {
        {0, "", "", " <color=" + kRed + ">+0</color>"},
        {5, "5", "", " +5"},
        {9, "9", "", " <color=" + kGreen + ">+9</color>"},
        {10, "M", "", " <color=" + kGreen + ">+10</color>"},
        {11, "", "1", " <color=" + kGreen + ">+11</color>"},
        {19, "", "9", " <color=" + kGreen + ">+19</color>"},
        {20, "", "M", " <color=" + kGreen + ">+20</color>"},
    };
    // The mark's colour comes from comparing the shown level with the weapon's own 5: 0 is lower
    // and red, 5 is equal and plain, 9 is higher and green. The badge depends on the shown level
    // alone: 9 gives a normal "9", 10 a normal "M", 19 a super "9" (19 - 10), and 20 a super "M".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // One card is filled again for each case, so anything left from the previous level would
        // be caught: going from 10 to 11 has to switch the normal badge off and clear its "M".
        card->Init(weapon, nullptr, c.shown);
        EXPECT_EQ(On(card->_view._gbjReinforce_normal), *c.normal != 0);
        EXPECT_EQ(On(card->_view._gbjReinforce_super), *c.super != 0);
        EXPECT_EQ(Text(card->_view._textReinforce_normal), c.normal);
        EXPECT_EQ(Text(card->_view._textReinforce_super), c.super);
        EXPECT_EQ(Text(card->_textName), name + c.mark);
        // Unlike the badge and the name mark, this level belongs to the weapon and stays the same
        // whatever level is shown.
        EXPECT_EQ(Text(card->_view._textLevel_Gold), "Lv.12");
        EXPECT_EQ(Text(card->_view._textLevel_Soul), "") << "soul level 0";
        EXPECT_FALSE(On(card->_gbjStat)) << "no stat block";
        EXPECT_EQ(card->pWeapon(), weapon);
    }
    // At its own level 0 the name has no mark at all.
    card->Init(Ego(kWizardStaff1), nullptr, 0);
    EXPECT_EQ(Text(card->_textName), name);
    card->Empty();
    EXPECT_EQ(card->pWeapon(), nullptr);
    EXPECT_FALSE(card->gameObject()->activeSelf());
}

TEST_F(GrowthViews, StatLinesShowThePreviewedBlockAndItsPowerHighlightedOnlyWhenTheLevelMoves) {
    // Sets the three weights of the power sum, so the expected value does not depend on the loaded
    // table.
    SetGlobal(UICom_Weapon_Reinforce_Slot::kPowerAtt, 0, 2.5f);
    SetGlobal(UICom_Weapon_Reinforce_Slot::kPowerDef, 0, 3.0f);
    SetGlobal(UICom_Weapon_Reinforce_Slot::kPowerHp, 0, 0.1f);
    auto* card = Make<UICom_Weapon_Reinforce_Slot>(UICom_Weapon_Reinforce_Slot::kTemplatePath);
    ASSERT_NE(card, nullptr);
    const auto weapon = Ego(kWizardStaff1, 0, 0, -1, 1, 3);
    // Only this copy is raised to level 4. The weapon's own status stays at 3 and is needed
    // unchanged for the plain case at the end.
    Status preview(weapon->pStatus());
    preview.SetReinforce(weapon->GetWeaponType(), 4);
    // The weight is held as a float, and 0.1f widened to double is slightly more than 0.1.
    // Repeating the conversion keeps the sum the same before it is cut to a whole number; 2.5 and
    // 3.0 are exact in either type.
    const double power = static_cast<double>(preview.pAtt_Cal()) * 2.5 +
                         static_cast<double>(preview.pDef_Cal()) * 3.0 +
                         static_cast<double>(preview.pHpMax_Cal()) * static_cast<double>(0.1f);
    EXPECT_EQ(UICom_Weapon_Reinforce_Slot::Power(preview), static_cast<int64_t>(power));
    const auto number = [](int64_t v) { return BigIntegerUtils::ConvertToUserAssetString(v, false); };

    // Shown level 4 against the weapon's own 3 counts as a change, so the figures are wrapped in
    // green.
    card->Init(weapon, &preview, 4);
    ASSERT_TRUE(On(card->_gbjStat));
    EXPECT_EQ(Text(card->_textHp),
              "HP :  <color=" + kGreen + ">" + number(preview.pHpMax_Cal()) + "</color>");
    EXPECT_EQ(Text(card->_textStatPower),
              TableManager::GetString(UICom_Weapon_Reinforce_Slot::kTextPower) + " :  <color=" + kGreen +
                  ">" + number(UICom_Weapon_Reinforce_Slot::Power(preview)) + "</color>");
    const Status& own = weapon->pStatus();
    // A stat block is passed again, but the shown level equals the weapon's own, so the line
    // carries no colour tag.
    card->Init(weapon, &own, 3);
    EXPECT_EQ(Text(card->_textAtt), TableManager::GetString(UICom_Weapon_Reinforce_Slot::kTextAtt) + " : " +
                                        number(own.pAtt_Cal()));
}

TEST_F(GrowthViews, ARowCallsBackAfterEveryTapAndADisplayOnlyRowTakesNone) {
    auto* row = Make<UICom_Weapon_Reinforce_Material>(UICom_Weapon_Reinforce_Material::kTemplatePath);
    ASSERT_NE(row, nullptr);
    const auto weapon = Ego(kWizardStaff1, 0, 3, -1, 1, 15);
    std::vector<bool> heard;
    // The row has already flipped to selected when this runs, so true is recorded before the pick
    // is undone. Each tap therefore starts from an unselected row; without CancelSelect the second
    // tap would record false.
    row->Init(weapon, [&](UICom_Weapon_Reinforce_Material* r) {
        heard.push_back(r->pIsSelected());
        r->CancelSelect();  // the screen refuses every pick
    });
    // Reinforcement 15 gives the super badge "5" (15 - 10), soul level 3 gives "+3", and level 0
    // leaves its label empty.
    EXPECT_EQ(row->_view._textReinforce_super->text(), "5");
    EXPECT_EQ(row->_view._textLevel_Soul->text(), "+3");
    EXPECT_EQ(row->_view._textLevel_Gold->text(), "");
    for (int i = 0; i < 2; ++i) {
        tap::Tap(row->pGbj());
        // A tap needs two frames, one for the press and one for the release.
        driver.RunFrames(2);
    }
    EXPECT_EQ(heard, (std::vector<bool>{true, true})) << "called after the flip, also when undone";
    EXPECT_FALSE(row->pIsSelected());
    EXPECT_FALSE(row->_gbjSelect->activeSelf());

    // Without a callback the row is for display only: its button stops being interactable, and the
    // earlier callback is not called again.
    row->Init(weapon);
    EXPECT_FALSE(row->_btnSelect->interactable());
    tap::Tap(row->pGbj());
    driver.RunFrames(2);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(row->pIsSelected());
    row->Init(nullptr);
    EXPECT_FALSE(row->gameObject()->activeSelf());
    EXPECT_EQ(row->pWeapon(), nullptr);
}

TEST_F(GrowthViews, TheResultPopupClosesOnceOnlyAfterItsProgressAndWithoutAWeaponAtOnce) {
    for (EUIPanelType type :
         {EUIPanelType::WeaponReinforce_Result, EUIPanelType::WeaponSkillReinforce_Result}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto* popup = dynamic_cast<UIPanel_Weapon_Reinforce_Result*>(ui->ShowPanel(type));
        ASSERT_NE(popup, nullptr);
        int closed = 0;
        // The reinforcement level 7 and the skill level 4 differ on purpose, so a popup that
        // printed the wrong one would fail the text check below.
        const auto weapon = Ego(kWizardStaff1, 0, 0, -1, 1, 7);
        weapon->SetSkillLevel(4);
        popup->Init(weapon, [&] { ++closed; });
        driver.RunFrames(2);
        EXPECT_TRUE(On(popup->_progress_gbj));
        // During the progress the back key is reported as handled although the popup stays open.
        EXPECT_TRUE(popup->HideByBackButton()) << "consumed";
        driver.RunFrame();
        EXPECT_TRUE(popup->IsShow());
        EXPECT_EQ(closed, 0);
        driver.RunFor(3.2);
        ASSERT_TRUE(On(popup->_success_gbj));
        EXPECT_EQ(Text(popup->_success_textReinforce), type == EUIPanelType::WeaponReinforce_Result
                                                           ? TableManager::GetString(99101596, 7)
                                                           : TableManager::GetString(99101683, 4));
        EXPECT_TRUE(popup->HideByBackButton());
        // A second request to close, straight after the back key, must not run the callback again.
        popup->Hide();
        driver.RunFor(1.0);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(popup->IsShow());

        ui->ShowPanel(type);
        // With a null weapon the popup closes by itself and skips the callback, so the count stays
        // at the 1 from the first showing.
        popup->Init(nullptr, [&] { ++closed; });
        driver.RunFor(1.0);
        EXPECT_FALSE(popup->IsShow());
        EXPECT_EQ(closed, 1) << "no weapon, no presentation";
    }
}

TEST_F(GrowthViews, WithoutAnEffectTheResultPictureKeepsItsScale) {
    auto* popup =
        dynamic_cast<UIPanel_Weapon_Reinforce_Result*>(ui->ShowPanel(EUIPanelType::WeaponReinforce_Result));
    ASSERT_NE(popup, nullptr);
    // The effect has to be gone before Init, so that the whole presentation runs without it.
    engine::DestroyImmediate(popup->_success_gbjEffect.Get());
    engine::SceneObject* icon = popup->_success_imgIcon->gameObject();
    // A starting scale other than 1 makes a reset to 1 visible.
    icon->SetLocalScale({0.5f, 0.5f, 1});
    popup->Init(Ego(kWizardStaff1), {});
    driver.RunFor(3.5);
    ASSERT_TRUE(On(popup->_success_gbj));
    EXPECT_FLOAT_EQ(icon->localScale().x, 0.5f);
}

TEST_F(GrowthViews, TheSkillLevelViewHighlightsWhatChangesAndKeepsTheSecondPowerLineToItsSkills) {
    auto* screen =
        dynamic_cast<UIPanel_Weapon_Skill_Reinforce*>(ui->ShowPanel(EUIPanelType::WeaponSkillReinforce));
    ASSERT_NE(screen, nullptr);
    const auto weapon = Ego(kWizardStaff1);
    // The view compares the current level with the next, so the second slot shows level 9.
    weapon->SetSkillLevel(8);
    screen->Init(weapon);
    UICom_Weapon_SkillReinforce_Slot* after = screen->_slotAfter.Get();
    ASSERT_NE(after, nullptr);
    const int32_t key = weapon->pTableInfo()->_active;
    ASSERT_FALSE(UICom_Weapon_SkillReinforce_Slot::HasPower2(key));
    const auto* b = TableManager::GetSkillLevel(key, 8);
    const auto* a = TableManager::GetSkillLevel(key, 9);
    ASSERT_TRUE(b && a);
    EXPECT_FALSE(after->_gbjPower_2->activeSelf());
    // Which text is right depends on the table: an equal cost uses the plain string, a changed one
    // the string that also takes a colour.
    EXPECT_EQ(after->_textMp->text(),
              b->_mp == a->_mp ? TableManager::GetString(99101635, a->_mp)
                               : TableManager::GetString(99101656, a->_mp, GlobalColors::_hex_orange));
    // Unchanged figures are plain: the before view compares a level with itself.
    EXPECT_EQ(screen->_slotBefore->_textMp->text(), TableManager::GetString(99101635, b->_mp));
    for (int32_t k : {106057, 106067, 106068, 106071, 106081, 106082})
        EXPECT_TRUE(UICom_Weapon_SkillReinforce_Slot::HasPower2(k)) << k;
}

TEST_F(GrowthViews, AMissingEvolvedRowLeavesTheSecondCardAloneAndLogsOnce) {
    auto* row = _103_ego_weapon::GetItem(kWizardStaff1);
    ASSERT_NE(row, nullptr);
    // The table row is changed before the weapon is made and the screen is opened, so both meet
    // the dangling key.
    row->_evolution = 1039999;  // no such row
    const auto weapon = Ego(kWizardStaff1, 0, 0, -1, 1, 20);
    // The result is not kept; this second copy at the same level is what appears as the single
    // material row below.
    Ego(kWizardStaff1, 0, 0, -1, 2, 20);
    auto* screen =
        dynamic_cast<UIPanel_Weapon_Evolution*>(growth_screen::Open(EUIPanelType::WeaponEvolution, weapon));
    ASSERT_NE(screen, nullptr);
    driver.RunFrame();
    std::vector<UICom_Weapon_Reinforce_Material*> rows;
    // The list can hold empty or inactive entries, so only the rows on display are collected.
    for (auto& r : screen->_materials)
        if (r && r->gameObject()->activeSelf()) rows.push_back(r.Get());
    ASSERT_EQ(rows.size(), 1u);
    // An odd number of taps goes on, off, on and leaves the material picked, while giving the
    // screen repeated chances to log the missing row.
    for (int i = 0; i < 3; ++i) {
        tap::Tap(rows[0]->pGbj());
        driver.RunFrames(2);
    }
    EXPECT_TRUE(screen->_slot_Material_2->gameObject()->activeSelf());
    EXPECT_FALSE(screen->_slot_Result->gameObject()->activeSelf());
    EXPECT_TRUE(screen->_gbjPlus_1->activeSelf()) << "the plain look stays";
    size_t logged = 0;
    // Each matching entry adds 1, so repeated messages would raise the count above the expected
    // one.
    for (const auto& e : Log().Entries()) logged += e.message.find("no evolved row") != std::string::npos;
    EXPECT_EQ(logged, 1u);
}

}  // namespace
