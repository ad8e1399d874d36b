// The weapon detail screen through its buttons: which growth buttons show for a weapon and
// which screens they open, the content lock of the growth menus, a display weapon's hidden
// menus across a rebirth, the recall refusals, and the events it follows.
#include <gtest/gtest.h>

#include <string>

#include "WeaponFixture.h"
#include "core/Msg.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/GrowthScreens.h"
#include "fixtures/Toast.h"
#include "quests/ContentsLockData.h"
#include "tables/TableManager.h"
#include "tables/_135_contents_lock.h"
#include "ui/UIManager.h"
#include "weapons/screens/UICom_WeaponSlot.h"
#include "weapons/screens/UICom_Weapon_Detail_Base.h"
#include "weapons/screens/UICom_Weapon_Detail_Passive.h"
#include "weapons/screens/UICom_Weapon_Detail_SoulRecall.h"
#include "weapons/screens/UICom_Weapon_Detail_Stats.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"

namespace {

namespace tap = engine::ui::test;
namespace Msg = ObserverSystem::Msg;
using ELockType = ContentsLockData::ELockType;
using weapon_test::Game;
using weapon_test::kKnightBlade1;
using weapon_test::kKnightHonor;

// Both content locks start open here, so a test that needs a locked screen sets the flag itself
// after SetUp. The flags live in the shared game data and not in the panel, which is why they can
// be changed before or after a screen is opened.
class WeaponDetailTest : public weapon_test::WeaponScreenWorld {
protected:
    void SetUp() override {
        WeaponScreenWorld::SetUp();
        // True in _dicLock means locked, so false lets the buttons and menus of that content
        // appear.
        Locks()._dicLock[ELockType::_weaponDetail_reinforce] = false;
        Locks()._dicLock[ELockType::_weaponDetail_recallSoul] = false;
    }
    static ContentsLockData& Locks() { return Game().pContentsLockData(); }
    // Runs one frame after opening, so callers read the panel once it has been through an update.
    // The hide and dim flags go straight to OpenDetail; only the display weapon test sets them.
    UIPanel_Weapon_Detail* Open(const std::shared_ptr<WeaponInfo>& w, bool hide = false, bool dim = false,
                                EUIPanelType type = EUIPanelType::WeaponDetail) {
        auto* panel = weapon_detail::OpenDetail(type, w, hide, dim);
        driver.RunFrame();
        return panel;
    }
    // Uses the state in the whole hierarchy, so a button that is itself active still counts as
    // hidden when a parent such as the menu group is off. An unset reference also reads as hidden.
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o.Get() && o->activeInHierarchy(); }
    // The growth screen a tap on that button opened, closed again by back.
    std::pair<EUIPanelType, std::shared_ptr<WeaponInfo>> TapOpens(
        const engine::Ref<engine::SceneObject>& btn) {
        tap::Tap(btn.Get());
        driver.RunFrames(3);
        // The first of these screens that is showing is the answer. If a tap opens nothing, or a
        // screen outside this list, the result is None with a null weapon.
        for (auto type : {EUIPanelType::WeaponReinforce, EUIPanelType::WeaponReinforce_Super,
                          EUIPanelType::WeaponReinforce_Awaken, EUIPanelType::WeaponReinforce_Awaken_Super,
                          EUIPanelType::WeaponReinforce_Transition, EUIPanelType::WeaponEvolution,
                          EUIPanelType::WeaponEvolution_Help})
            if (UIPanel_Base* p = ui->FindPanel(type); p && p->IsShow()) {
                // The weapon is read while the screen is still open; closing comes afterwards so
                // that the next tap starts from the detail screen again.
                auto weapon = testing_support::GrowthScreenWeapon(p);
                EXPECT_TRUE(ui->HideByBackButton());
                driver.RunFrames(3);
                EXPECT_FALSE(p->IsShow()) << "closed by back";
                return {type, weapon};
            }
        return {EUIPanelType::None, nullptr};
    }
    static std::string Toast() { return testing_support::BottomToast(); }
};

TEST_F(WeaponDetailTest, TheReinforceButtonsFollowTheLevelAndOpenTheScreenOfTheKind) {
    struct Case {
        int32_t key, reinforce;
        bool reinforceBtn, superBtn, evolutionBtn;
        EUIPanelType opens, evolution;
    };
    // The rows sit on the edges of the level ranges. For kKnightBlade1, 9 is the last level with
    // the plain button, 10 and 19 bound the super button, and 20 has neither. Reaching 20 also
    // turns the evolution button from the help screen to the real evolution screen. kKnightHonor
    // uses the awaken screens and has no evolution button.
    const Case cases[] = {
        {kKnightBlade1, 9, true, false, true, EUIPanelType::WeaponReinforce,
         EUIPanelType::WeaponEvolution_Help},
        {kKnightBlade1, 10, false, true, true, EUIPanelType::WeaponReinforce_Super,
         EUIPanelType::WeaponEvolution_Help},
        {kKnightBlade1, 19, false, true, true, EUIPanelType::WeaponReinforce_Super,
         EUIPanelType::WeaponEvolution_Help},
        {kKnightBlade1, 20, false, false, true, EUIPanelType::None, EUIPanelType::WeaponEvolution},
        {kKnightHonor, 3, true, false, false, EUIPanelType::WeaponReinforce_Awaken, EUIPanelType::None},
        {kKnightHonor, 15, false, true, false, EUIPanelType::WeaponReinforce_Awaken_Super,
         EUIPanelType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " at " << c.reinforce);
        // The second argument is the gold level, the third the soul level and the last the
        // reinforce level, which is what varies here.
        auto w = Ego(c.key, 1, 0, -1, 5, c.reinforce);
        auto* d = Open(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Shown(d->_gbjBtnReinforce), c.reinforceBtn);
        EXPECT_EQ(Shown(d->_gbjBtnReinforce_Super), c.superBtn);
        EXPECT_EQ(Shown(d->_gbjBtnEvolution), c.evolutionBtn);
        if (c.opens != EUIPanelType::None) {
            // The rows expect at most one of the two buttons, so the one expected to show is
            // tapped. At level 20 there is none, and the row's None skips this step.
            const auto [type, weapon] =
                TapOpens(c.reinforceBtn ? d->_gbjBtnReinforce : d->_gbjBtnReinforce_Super);
            EXPECT_EQ(type, c.opens);
            EXPECT_EQ(weapon, w);
        }
        if (c.evolutionBtn) {
            const auto [type, weapon] = TapOpens(d->_gbjBtnEvolution);
            EXPECT_EQ(type, c.evolution);
            // The help screen is expected to report no weapon, while the evolution screen must
            // hold the same object that the detail screen was opened with, not a copy.
            EXPECT_EQ(weapon, c.evolution == EUIPanelType::WeaponEvolution ? w : nullptr);
        }
        // Every row has a reinforce level above 0, so the transition button must show in all of
        // them; the check after the loop covers level 0.
        EXPECT_TRUE(Shown(d->_gbjBtnReinforceTransition));
        EXPECT_EQ(TapOpens(d->_gbjBtnReinforceTransition).first, EUIPanelType::WeaponReinforce_Transition);
    }
    EXPECT_FALSE(Shown(Open(Ego(kKnightBlade1))->_gbjBtnReinforceTransition)) << "nothing to transfer at 0";
}

TEST_F(WeaponDetailTest, TheReinforceContentLockHidesEveryGrowthButtonUntilItOpens) {
    Locks()._dicLock[ELockType::_weaponDetail_reinforce] = true;
    auto* d = Open(Ego(kKnightBlade1, 1, 0, -1, 5, 4));
    EXPECT_FALSE(Shown(d->_gbjBtnReinforce));
    EXPECT_FALSE(Shown(d->_gbjBtnReinforce_Super));
    EXPECT_FALSE(Shown(d->_gbjBtnEvolution));
    // Unlock is called while the panel stays open, and no frame runs before the next checks. The
    // panel therefore has to show its buttons during the call itself, without being reopened.
    Locks().Unlock(ELockType::_weaponDetail_reinforce);
    EXPECT_TRUE(Shown(d->_gbjBtnReinforce));
    EXPECT_TRUE(Shown(d->_gbjBtnEvolution));
}

TEST_F(WeaponDetailTest, ADisplayWeaponKeepsItsMenusHiddenAcrossARebirthAndHasThreeTabs) {
    for (EUIPanelType type :
         {EUIPanelType::WeaponDetail, EUIPanelType::WeaponDetail_2, EUIPanelType::WeaponDetail_3}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto display = std::make_shared<WeaponInfo_Ego>(_103_ego_weapon::GetItem(kKnightBlade1), 0,
                                                        ECampType::Player, WeaponInfo_Ego::Bonus{});
        auto* d = Open(display, true, true, type);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->pType(), type);
        EXPECT_FALSE(Shown(d->_menus));
        EXPECT_FALSE(Shown(d->_gbjBtnAbility));
        EXPECT_FALSE(Shown(d->_gbjBtnAbility_Deactived));
        EXPECT_FALSE(Shown(d->_activeSkill->_gbjBtnSkillLevelUp));
        EXPECT_TRUE(d->_base->_slot->_gbjIconDim->activeSelf());
        // A rebirth makes the panel refresh, which could switch the menus back on. The checks made
        // before it are repeated to show that the hide and dim choices outlast the refresh.
        ObserverSystem::Handler::Broadcast(Msg::OnRebirth());
        EXPECT_FALSE(Shown(d->_menus)) << "no growth menus for a weapon the server does not know";
        EXPECT_FALSE(Shown(d->_gbjBtnAbility));
        EXPECT_TRUE(d->_base->_slot->_gbjIconDim->activeSelf());
        // Each panel is closed before the next type is opened, and two frames pass before its
        // visibility is read.
        EXPECT_TRUE(d->HideByBackButton());
        driver.RunFrames(2);
        EXPECT_FALSE(d->IsShow());
    }
}

TEST_F(WeaponDetailTest, TheTabsShowTheirSectionsAndThePassiveListsStartAtTheTop) {
    auto* d = Open(Ego(kKnightBlade1, 3, 2, -1, 5));
    EXPECT_TRUE(Shown(d->_gbjBtnAbility));
    EXPECT_TRUE(d->_activeSkill->gameObject()->activeInHierarchy());
    tap::Tap(d->_tabBtns[2].Get());
    driver.RunFrames(3);
    EXPECT_TRUE(d->IsShowPassiveSoul());
    EXPECT_FALSE(d->IsShowPassiveGold());
    EXPECT_FALSE(d->_detail->gameObject()->activeInHierarchy());
    // The selected tab swaps its tappable button for the disabled twin at the same index.
    EXPECT_TRUE(Shown(d->_tabBtns_disabled[2]));
    EXPECT_FALSE(Shown(d->_tabBtns[2]));
    d->OnBtnAbility();
    EXPECT_TRUE(d->_ability_1->gameObject()->activeInHierarchy());
    EXPECT_TRUE(d->_ability_2->gameObject()->activeInHierarchy());
    EXPECT_FALSE(d->IsShowPassiveSoul());
}

TEST_F(WeaponDetailTest, RecallIsRefusedWithoutSoulLevelsAndWhileItsContentIsLocked) {
    auto* d = Open(Ego(kKnightBlade1, 1, 0, -1, 5));
    EXPECT_TRUE(Shown(d->_gbjBtnRecall_Deactive));
    tap::Tap(d->_gbjBtnRecall_Deactive.Get());
    driver.RunFrames(3);
    EXPECT_EQ(Toast(), TableManager::GetString(UIPanel_Weapon_Detail::kTextNoSoulLevel));
    EXPECT_FALSE(d->_soulRecallPopup->gameObject()->activeInHierarchy());

    // The weapon still has soul level 0, so both refusals apply. Expecting the lock message shows
    // that the lock is tested before the soul level.
    Locks()._dicLock[ELockType::_weaponDetail_recallSoul] = true;
    d->OnBtnSoulRecall();
    EXPECT_EQ(Toast(), TableManager::GetString(_135_contents_lock::GetItem(
                                                   static_cast<int32_t>(ELockType::_weaponDetail_recallSoul))
                                                   ->_message));

    Locks()._dicLock[ELockType::_weaponDetail_recallSoul] = false;
    d = Open(Ego(kKnightBlade1, 1, 2, -1, 5));
    EXPECT_TRUE(Shown(d->_gbjBtnRecall_Active));
    tap::Tap(d->_gbjBtnRecall_Active.Get());
    driver.RunFrames(3);
    EXPECT_TRUE(d->_soulRecallPopup->gameObject()->activeInHierarchy());
}

TEST_F(WeaponDetailTest, EventsOfTheShownWeaponRefreshItAndOthersLeaveItAlone) {
    auto shown = Ego(kKnightBlade1, 4, 0, -1, 5, 9);
    // Same key as the shown weapon, so a panel that matched events by key would wrongly react to
    // this one.
    auto other = Ego(kKnightBlade1, 7, 0, -1, 6);
    auto* d = Open(shown);
    auto* gold = d->_base->_slot->_textLevel_Gold.Get();
    // The model changes before any event is sent. The label must stay at Lv.4 after the other
    // weapon's event, although the shown weapon already holds 5, and move only on its own event.
    shown->SetLevelGold(5);
    ObserverSystem::Handler::Broadcast(Msg::OnChangedWeaponGoldLevel_Auto(other));
    EXPECT_EQ(gold->text(), "Lv.4");
    ObserverSystem::Handler::Broadcast(Msg::OnChangedWeaponGoldLevel_Auto(shown));
    EXPECT_EQ(gold->text(), "Lv.5");
    // About five steps of 0.02 seconds, which stops while the label is still enlarged.
    driver.RunFor(0.1, 0.02f);
    EXPECT_GT(d->_base->_slot->_rtLevel_Gold->gameObject()->localScale().x, 1.0f) << "pulsing";

    // Going from 9 to 10 crosses the edge where the super button replaces the plain one.
    shown->SetReinforce(10);
    ObserverSystem::Handler::Broadcast(Msg::OnWeaponReinforce(shown, {}));
    EXPECT_TRUE(Shown(d->_gbjBtnReinforce_Super));

    // An evolution of another weapon does not move the screen; one of the shown weapon does.
    auto evolved = Ego(kKnightHonor, 4, 0, -1, 8);
    // The second argument is the weapon that evolved and the first is its result. The panel
    // compares the second with the weapon it shows and, on a match, takes over the first.
    ObserverSystem::Handler::Broadcast(Msg::OnWeaponEvolution(evolved, other, nullptr));
    EXPECT_EQ(d->pWeapon(), shown);
    ObserverSystem::Handler::Broadcast(Msg::OnWeaponEvolution(evolved, shown, other));
    EXPECT_EQ(d->pWeapon(), evolved);
    EXPECT_TRUE(Shown(d->_menus));
    EXPECT_FALSE(Shown(d->_gbjBtnEvolution)) << "a SuperEgo weapon";

    d->Hide(true);
    // This event names the weapon the panel still holds, so it would switch to the new one if it
    // were still listening after Hide.
    ObserverSystem::Handler::Broadcast(Msg::OnWeaponEvolution(Ego(kKnightHonor), evolved, nullptr));
    EXPECT_EQ(d->pWeapon(), evolved) << "a hidden screen follows nothing";
}

}  // namespace
