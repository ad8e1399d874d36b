// The sections of the weapon detail screen on their own: the base section's name marks,
// grade, slot badge, power and lock forms; the stats' rounding; the active skill's button
// and the screens it opens; the passive lists' rows; and the ability slots' locks.
#include <gtest/gtest.h>

#include <string>

#include "WeaponFixture.h"
#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/GrowthScreens.h"
#include "quests/ContentsLockData.h"
#include "relics/UICom_WeaponAbility_Detail.h"
#include "relics/UIPanel_WeaponAbility.h"
#include "relics/WeaponAbilityInfo.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_139_ability.h"
#include "ui/UIManager.h"
#include "weapons/screens/UICom_WeaponSlot.h"
#include "weapons/screens/UICom_Weapon_Detail_Base.h"
#include "weapons/screens/UICom_Weapon_Detail_Passive.h"
#include "weapons/screens/UICom_Weapon_Detail_Stats.h"

namespace {

namespace tap = engine::ui::test;
using weapon_test::Game;
using weapon_test::kKnightBlade1;
using weapon_test::kKnightHonor;
using weapon_test::kWizardStaff1;
using weapon_test::Weapons;

// The name test depends on this weapon's table row having six stars.
constexpr int32_t kSixStar = 103106;

// Each section is created alone under the first canvas, without the detail screen around it, so a
// test hands it a weapon through Init and reads its fields directly.
class WeaponDetailSectionsTest : public weapon_test::WeaponScreenWorld {
protected:
    // T must supply kTemplatePath, and its component must sit on the root of that template, since
    // children are not searched. The result is null when either the object or the component is
    // missing.
    template <class T>
    T* Make() {
        engine::SceneObject* o =
            engine::resources::Instantiate(T::kTemplatePath, ui->pRTCanvas_1()->gameObject());
        return o ? o->GetComponent<T>() : nullptr;
    }
    // An unset reference reads as "?", which turns it into a plain text mismatch. Shown below
    // counts an unset reference as not shown.
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t.Get() ? t->text() : "?"; }
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o.Get() && o->activeSelf(); }
};

TEST_F(WeaponDetailSectionsTest, TheNameCarriesTheReinforceMarkAndTheGradeFollowsTheStars) {
    auto* base = Make<UICom_Weapon_Detail_Base>();
    ASSERT_NE(base, nullptr);
    struct Case {
        int32_t reinforce;
        const char* mark;
    };
    // The mark changes form at 10 and 20: up to there it is the plain level, at 10 it is [M],
    // above 10 it is coloured and counts from 10 again, so 11 gives [M+1], and 20 gives [MM]. One
    // section takes all the cases, so each Init must replace the former mark.
    for (const Case c :
         {Case{0, ""}, Case{3, " [+3]"}, Case{10, " [M]"}, Case{11, " <color=#f5c813>[M+1]</color>"},
          Case{20, " <color=#f5c813>[MM]</color>"}}) {
        auto w = Ego(kKnightBlade1, 0, 0, -1, 1, c.reinforce);
        base->Init(w, false);
        EXPECT_EQ(TextOf(base->_textName), w->GetName() + c.mark) << c.reinforce;
    }
    EXPECT_EQ(TextOf(base->_textGrade), TableManager::GetString(99102393)) << "one star";
    int32_t stars = 0;
    // Counts the lit stars instead of checking single ones. The second count, on the same section,
    // must rise from 1 to 6.
    for (const auto& s : base->_gbjStarts) stars += Shown(s) ? 1 : 0;
    EXPECT_EQ(stars, 1);
    // Six stars have no grade text of their own: none rather than the one-star weapon's.
    base->Init(Ego(kSixStar), false);
    EXPECT_EQ(TextOf(base->_textGrade), "");
    stars = 0;
    for (const auto& s : base->_gbjStarts) stars += Shown(s) ? 1 : 0;
    EXPECT_EQ(stars, 6);
    // The stars stand after the name, the grade after the stars.
    const float w = base->_textName->preferredWidth();
    // Both positions follow the width of the name, which differs from weapon to weapon. The stars
    // begin 110 after it and take 25 each, so with six of them the grade begins at the width plus
    // 260.
    EXPECT_FLOAT_EQ(base->_rtStartParent->anchoredPosition().x, w + 110);
    EXPECT_FLOAT_EQ(base->_textGrade->rectTransform()->anchoredPosition().x, w + 110 + 25 * 6);
}

TEST_F(WeaponDetailSectionsTest, AnEquippedWeaponShowsItsSlotInItsJobsColourAndTheSlotsStats) {
    auto* base = Make<UICom_Weapon_Detail_Base>();
    auto staff = Ego(kWizardStaff1, 5, 0, 3);
    // The refresh comes before Init because the expected texts are built from the status of equip
    // slot 3, which has to include the staff by then.
    WeaponManager::RefreshAll(true);
    base->Init(staff, false);
    EXPECT_TRUE(Shown(base->_gbjEquiped));
    ASSERT_TRUE(Shown(base->_gbjIndex));
    const engine::Color c = base->_imgIndex->color();
    // The colour components are 93, 221 and 255 out of 255, written as floats.
    EXPECT_FLOAT_EQ(c.r, 0.3647059f);
    EXPECT_FLOAT_EQ(c.g, 0.8666667f);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    // The badge picture is chosen by the slot number itself, counted from 0.
    EXPECT_EQ(base->_imgIndex->sprite(), base->_sprIndices[3]);
    const Status& slot = Weapons().GetEquip(3)->pStatus();
    EXPECT_EQ(TextOf(base->_textAtt), TableManager::GetString(99101638) + " " +
                                          BigIntegerUtils::ConvertToUserAssetString(slot.pAtt_Cal()));
    EXPECT_EQ(TextOf(base->_textAttPower),
              TableManager::GetString(99101526) + " " +
                  BigIntegerUtils::ConvertToUserAssetString(WeaponManager::GetAttPower(slot)));

    // The same section now gets a staff that is not equipped, so the badge and the equipped mark
    // must be switched off again, not just left alone.
    base->Init(Ego(kWizardStaff1), false);
    EXPECT_FALSE(Shown(base->_gbjEquiped));
    EXPECT_FALSE(Shown(base->_gbjIndex));

    // With all three factors 0 the power is 0 whatever the stats.
    for (int32_t key : {101030, 101031, 101032}) SetGlobal(key, 0, 0);
    // WeaponManager has to take up the changed table values before Init works out the power. The
    // staff is still equipped, so its stats are not what brings the result to 0.
    WeaponManager::RefreshGlobalValues();
    base->Init(staff, false);
    EXPECT_EQ(TextOf(base->_textAttPower), TableManager::GetString(99101526) + " 0");
}

TEST_F(WeaponDetailSectionsTest, OnlyAWeaponTheServerKnowsShowsALockForm) {
    auto* base = Make<UICom_Weapon_Detail_Base>();
    // This weapon is built straight from its table row and not through Ego(), and neither lock
    // form may show for it.
    auto display = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(kKnightBlade1), 0,
                                                    ECampType::Player, WeaponInfo_Ego::Bonus{});
    base->Init(display, false);
    EXPECT_FALSE(Shown(base->_gbjLocked));
    EXPECT_FALSE(Shown(base->_gbjUnlocked));
    auto owned = Ego(kKnightBlade1, 0, 0, -1, 7);
    base->Init(owned, false);
    EXPECT_FALSE(Shown(base->_gbjLocked));
    EXPECT_TRUE(Shown(base->_gbjUnlocked));
    owned->pIsLocked(true);
    // RefreshLock takes no weapon: it reads the flag again from the weapon of the last Init. It is
    // what carries a changed flag into the section here.
    base->RefreshLock();
    EXPECT_TRUE(Shown(base->_gbjLocked));
    EXPECT_FALSE(Shown(base->_gbjUnlocked));
    // The section last showed a locked weapon, so this also checks that Init takes the locked form
    // away for a normal weapon.
    base->Init(Normal(2), false);
    EXPECT_FALSE(Shown(base->_gbjLocked));
    EXPECT_FALSE(Shown(base->_gbjUnlocked));
}

TEST_F(WeaponDetailSectionsTest, StatsRoundAsTheirTextsSay) {
    auto* detail = Make<UICom_Weapon_Detail_Detail>();
    auto w = Ego(kKnightBlade1);
    // The rate of 0 leaves the range at 1.239, which is 123.9 in hundredths and must read 123.
    // Rounding to the nearest would give 124.
    w->pStatus()._attRange = 1.239f;
    w->pStatus()._attRangeRate = 0;
    // 0.125 has an exact binary form, so 12.5 is a true tie. Rounding halves up would give 13, and
    // to the even neighbour gives 12.
    w->pStatus()._pieRate = 0.125f;
    detail->Init(w);
    EXPECT_EQ(TextOf(detail->_textAttRange), TableManager::GetString(99101643, 123)) << "rounded down";
    EXPECT_EQ(TextOf(detail->_textPieRate), TableManager::GetString(99101641, 12)) << "12.5 to the even 12";
    EXPECT_TRUE(Shown(detail->_gbjBtns));
    detail->Init(Normal(1));
    EXPECT_FALSE(Shown(detail->_gbjBtns));
}

TEST_F(WeaponDetailSectionsTest, TheSkillButtonShowsByLockHideAndLevelAndOpensTheScreenOfTheLevel) {
    auto* skill = Make<UICom_Weapon_Detail_ActiveSkill>();
    auto& locks = Game().pContentsLockData();
    // The lock is opened first, so in the cases below only the skill level and the hide flag
    // decide about the button.
    locks._dicLock[ContentsLockData::ELockType::_weaponDetail_skillLvUp] = false;
    struct Case {
        int32_t level;
        bool hide;
        bool button;
        EUIPanelType opens;
    };
    // The levels sit at the edges: 9 is the last that opens the ordinary screen, 10 the first that
    // opens the super one, and at 20 there is no button. Level 3 would have a button, so there the
    // hide flag alone removes it.
    for (const Case c :
         {Case{9, false, true, EUIPanelType::WeaponSkillReinforce},
          Case{10, false, true, EUIPanelType::WeaponSkillReinforce_Super},
          Case{20, false, false, EUIPanelType::None}, Case{3, true, false, EUIPanelType::None}}) {
        SCOPED_TRACE(c.level);
        auto w = Ego(kKnightBlade1);
        w->SetSkillLevel(c.level);
        ASSERT_TRUE(skill->Init(w, c.hide));
        EXPECT_EQ(skill->pWeapon(), w);
        EXPECT_EQ(Shown(skill->_gbjBtnSkillLevelUp), c.button);
        if (!c.button) continue;
        tap::Tap(skill->_gbjBtnSkillLevelUp.Get());
        driver.RunFrames(3);
        UIPanel_Base* opened = ui->FindPanel(c.opens);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->IsShow());
        // The opened screen must hold the very weapon object that the section was given, not an
        // equal one.
        EXPECT_EQ(testing_support::GrowthScreenWeapon(opened), w);
        // The screen is closed again before the next case, so it cannot stand in the way of the
        // next tap.
        EXPECT_TRUE(opened->HideByBackButton());
        driver.RunFrames(2);
    }
    // Locked, then unlocked while shown.
    locks._dicLock[ContentsLockData::ELockType::_weaponDetail_skillLvUp] = true;
    ASSERT_TRUE(skill->Init(Ego(kKnightBlade1), false));
    EXPECT_FALSE(Shown(skill->_gbjBtnSkillLevelUp));
    // No Init or refresh follows the unlock, so the section has to react to it by itself while it
    // is showing.
    locks.Unlock(ContentsLockData::ELockType::_weaponDetail_skillLvUp);
    EXPECT_TRUE(Shown(skill->_gbjBtnSkillLevelUp));
    // A normal weapon leaves the section without a weapon.
    EXPECT_FALSE(skill->Init(Normal(1), false));
    EXPECT_EQ(skill->pWeapon(), nullptr);
}

TEST_F(WeaponDetailSectionsTest, APassiveListStopsAtTheFirstZeroAndReusesItsRows) {
    auto* gold = Make<UICom_Weapon_Detail_Passive>();
    // Set before Init, so the list is filled as the gold one, whose rows unlock by the weapon's
    // gold level.
    gold->_isGold = true;
    auto* row = _103_ego_weapon::GetItem(kKnightBlade1);
    ASSERT_NE(row, nullptr);
    // A copy, not a reference: the test rewrites the shared table row, and this copy is what
    // restores it at the end.
    const auto kept = row->_passive;
    const int32_t first = kept[0], second = kept[1];
    row->_passive = {};
    // Fills eight places with two real passives in turn, so each row has a valid key to show.
    for (size_t i = 0; i < 8; ++i) row->_passive[i] = i % 2 == 0 ? first : second;
    auto w = Ego(kKnightBlade1, WeaponManager::GetPassiveActiveLevel(1));
    gold->Init(w);
    EXPECT_EQ(gold->ShownCount(), 8);
    ASSERT_EQ(gold->_items.size(), 8u);
    // Unlocked up to passive 1, whose level the gold level equals.
    const auto& item = *gold->_items[1];
    // The first text colour is the unlocked one, the second the locked one. Row 1 needs exactly
    // the level the weapon has and is unlocked; row 2 is still locked.
    EXPECT_EQ(item._title->color().r, item._textColors[0].r);
    EXPECT_EQ(gold->_items[2]->_title->color().r, item._textColors[1].r);
    // Titles count from 1, so the row at index 1 is called 2.
    EXPECT_EQ(item._title->text(), TableManager::GetString(99101649) + " 2 " +
                                       TableManager::GetString(99101650) + " " +
                                       std::to_string(WeaponManager::GetPassiveActiveLevel(1)) + ")");

    row->_passive = {};
    for (size_t i = 0; i < 5; ++i) row->_passive[i] = first;
    gold->Init(w);
    // Going from eight passives to five must hide the three rows left over, not only fill the
    // first five anew.
    EXPECT_EQ(gold->ShownCount(), 5);
    EXPECT_EQ(gold->_items.size(), 8u) << "rows are reused, never destroyed";

    row->_passive = {};
    row->_passive[0] = first;
    row->_passive[1] = second;
    row->_passive[3] = first;  // after a 0: never shown
    gold->Init(w);
    // Index 2 holds 0, so the list ends after two rows although index 3 has a passive again.
    EXPECT_EQ(gold->ShownCount(), 2);
    // The table row outlives this test, so its passives are put back for whatever reads it next.
    row->_passive = kept;
}

TEST_F(WeaponDetailSectionsTest, AbilitySlotsFollowTheWeaponsKindAndReinforce) {
    auto* slot0 = Make<UICom_Weapon_Detail_Ability>();
    auto* slot1 = Make<UICom_Weapon_Detail_Ability>();
    // Gives the text of the lock, or an empty string when the slot is not locked, so one
    // comparison covers both the state and the reason shown.
    auto locked = [](UICom_Weapon_Detail_Ability* s) {
        return Shown(s->_gbjLock) ? s->_textLock->text() : "";
    };
    auto plain = Ego(kKnightBlade1);
    slot0->Init(plain, 0);
    slot1->Init(plain, 1);
    // A plain weapon keeps both slots locked, each with a text of its own.
    EXPECT_EQ(locked(slot0), TableManager::GetString(99103296));
    EXPECT_EQ(locked(slot1), TableManager::GetString(99103297));

    // Reinforce 19 is one short of the 20 that opens the second slot, so here the first slot is
    // open and the second still locked.
    auto super = Ego(kKnightHonor, 0, 0, -1, 1, 19);
    super->SetAbility(0, std::make_shared<WeaponAbilityInfo>(_139_ability::GetItem(139005), 3));
    slot0->Init(super, 0);
    slot1->Init(super, 1);
    EXPECT_EQ(locked(slot0), "");
    EXPECT_TRUE(slot0->_abilityDetail->gameObject()->activeSelf());
    EXPECT_EQ(slot0->_abilityDetail->_textName->text(),
              TableManager::GetString(_139_ability::GetItem(139005)->_name) + " Lv.3");
    EXPECT_FALSE(Shown(slot0->_gbjEmpty));
    EXPECT_EQ(locked(slot1), TableManager::GetString(99103297));
    super->SetReinforce(20);
    // Refresh reads the reinforce level again from the weapon given at Init. At 20 the slot opens,
    // and as it has no ability it shows its empty form and no detail.
    slot1->Refresh();
    EXPECT_EQ(locked(slot1), "");
    EXPECT_TRUE(Shown(slot1->_gbjEmpty));
    EXPECT_FALSE(slot1->_abilityDetail->gameObject()->activeSelf());

    tap::Tap(slot1->gameObject()->Find("BtnManage"));
    driver.RunFrames(3);
    auto* panel = dynamic_cast<UIPanel_WeaponAbility*>(ui->FindPanel(EUIPanelType::WeaponAbility));
    ASSERT_NE(panel, nullptr);
    // The button must pass on both the weapon and the slot it belongs to. Slot 1 is tapped because
    // a panel that simply started at 0 would fail here.
    EXPECT_EQ(panel->pEgo(), super);
    EXPECT_EQ(panel->pSlot(), 1);
}

}  // namespace
