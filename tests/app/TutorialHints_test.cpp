// Guide-mission hints as a player meets them: an account set by control with the mission
// open, the shortcut pressed in the guide window over the devserver on HTTP, then the hint's
// state and page as screens open and close, until the mission completes.
#include <gtest/gtest.h>

#include <string>

#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "engine/ui/Image.h"
#include "fixtures/GuideRoad.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionData.h"
#include "tables/_101_global_value.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialState_Hint.h"
#include "tutorial/UICom_Tutorial_Hints.h"
#include "tutorial/UIPanel_Tutorial.h"
#include "ui/UIPanel_MenuController.h"
#include "weapons/board/UICom_Formation_Slot.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/screens/UICom_Weapon_Item.h"
#include "weapons/screens/UICom_Weapon_Reinforce_Material.h"
#include "weapons/screens/UIPanel_Weapon.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"
#include "weapons/screens/UIPanel_Weapon_Reinforce.h"

namespace {

using namespace testing_support;
using E = ETutorialState;
namespace tap = engine::ui::test;
using Table_Enums::EWeaponType;

constexpr const char* kEgoKey = "103101";

class TutorialHints : public GuideRoad {
protected:
    // Missions before `key` done and taken, so `key` is open, on a board of `normals`
    // (index and count) with the first slot holding a normal weapon of index 0, or empty.
    void Account(int32_t key, std::initializer_list<std::pair<int32_t, int32_t>> normals, bool slot0 = true) {
        Control("set_guide_missions", ThisDevice({{"complete_through", std::to_string(key - 1)}}));
        Control("clear_weapons", ThisDevice());
        if (slot0) Control("grant_normal_weapon", ThisDevice({{"index", "0"}, {"slot", "0"}}));
        for (auto [index, count] : normals)
            Control("grant_normal_weapon",
                    ThisDevice({{"index", std::to_string(index)}, {"count", std::to_string(count)}}));
    }
    void Ego(const char* slot, bool locked = false) {
        engine::net::FormFields more = {{"key", kEgoKey}, {"slot", slot}};
        if (locked) more.push_back({"locked", "1"});
        Control("grant_ego_weapon", ThisDevice(std::move(more)));
    }

    static MissionData::ItemPtr Item(int32_t key) {
        return GameData::Instance().pMissionData().pDicItem().at(key);
    }
    static TutorialManager& Tutorial() { return *TutorialManager::Instance(); }
    static E State() {
        auto& fsm = Tutorial().pFsm();
        return fsm.GetCurrentState() ? fsm.GetCurrentStateID() : E::Nothing;
    }
    static UIPanel_Tutorial* Overlay() { return Panel<UIPanel_Tutorial>(EUIPanelType::Tutorial); }
    static engine::SceneObject* Page(UICom_Tutorial_HintHolder* holder, int32_t step) {
        char name[16];
        std::snprintf(name, sizeof name, "Step_%02d", step);
        return holder ? holder->gameObject()->Find(name) : nullptr;
    }
    // The holder shows `step` and its page is on screen.
    static bool Showing(UICom_Tutorial_HintHolder* holder, int32_t step) {
        return holder && holder->_step == step && Shown(EUIPanelType::Tutorial) &&
               Visible(Page(holder, step));
    }
    static std::string Describe(UICom_Tutorial_HintHolder* holder) {
        return std::string(EnumName(State())) + " step " + std::to_string(holder ? holder->_step : -9);
    }

    void Open(EUIPanelType type) {
        Ui()->ShowPanel(type);
        driver.RunFrames(3);
    }
    void Unlock(ContentsLockData::ELockType content) {
        Control("contents_lock", ThisDevice({{"content_id", std::to_string(static_cast<int32_t>(content))},
                                             {"lock", "0"},
                                             {"taken", "1"}}));
    }
    static bool IsUp(EUIPanelType type) {
        UIPanel_Base* p = Ui()->FindPanel(type);
        return p && p->IsShow();
    }
    // Taps `button` once it shows, again when the tap was lost, until `done`.
    void TapWhenShown(const std::function<engine::SceneObject*()>& button, const std::function<bool()>& done,
                      const char* what) {
        ASSERT_TRUE(Run([&] { return Visible(button()); })) << what << " " << Describe(nullptr);
        ASSERT_TRUE(TapUntil(button(), done))
            << what << " " << Covering(button()) << " " << Describe(nullptr);
        driver.RunFrames(2);
    }
    static UIPanel_MenuController* Menu() {
        return Panel<UIPanel_MenuController>(EUIPanelType::MenuController);
    }
    // The bottom menu's weapon button: it opens the weapon list, and closes it when open.
    void TapWeaponMenu() {
        const bool open = IsUp(EUIPanelType::Weapon);
        TapWhenShown([] { return Menu() ? Menu()->_gbjBtn_Weapon.Get() : nullptr; },
                     [open] { return IsUp(EUIPanelType::Weapon) != open; }, "weapon menu");
    }
    // A weapon's row in the weapon list: its detail opens.
    void TapRowOf(const std::shared_ptr<WeaponInfo>& weapon) {
        TapWhenShown(
            [&]() -> engine::SceneObject* {
                auto* list = Panel<UIPanel_Weapon>(EUIPanelType::Weapon);
                if (!list || !list->IsShow()) return nullptr;
                for (const auto& row : list->pItems())
                    if (row && row->gameObject()->activeSelf() && row->pWeapon() == weapon)
                        return row->_gbjBtn.Get();
                return nullptr;
            },
            [] { return IsUp(EUIPanelType::WeaponDetail); }, "weapon row");
    }
    // A button of a shown screen, by its path in the screen, until `done`.
    void TapOn(EUIPanelType type, const char* path, const std::function<bool()>& done) {
        TapWhenShown(
            [&]() -> engine::SceneObject* {
                UIPanel_Base* p = Ui()->FindPanel(type);
                return p && p->IsShow() ? p->gameObject()->Find(path) : nullptr;
            },
            done, path);
    }
    // A screen's close button: the screen goes.
    void CloseBy(EUIPanelType type, const char* path) {
        TapOn(type, path, [type] { return !IsUp(type); });
    }
    void Close(EUIPanelType type) {
        Ui()->HidePanel(type, true);
        driver.RunFrames(3);
    }
};

TEST_F(TutorialHints, TheLaboratoryHintFollowsTheLaboratoryAndAPopupHidesItsPage) {
    Account(3, {{1, 1}});
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_EQ(State(), E::Nothing);
    ASSERT_NO_FATAL_FAILURE(Shortcut(3));
    UICom_Tutorial_HintHolder* holder = Overlay()->pMission_1_2();
    ASSERT_TRUE(Run([&] { return State() == E::Mission_1_2_Step_00 && Showing(holder, 0); }))
        << Describe(holder);

    Open(EUIPanelType::Laboratory);
    ASSERT_TRUE(Run([&] { return State() == E::Mission_1_2_Step_01 && Showing(holder, 1); }))
        << Describe(holder);
    Close(EUIPanelType::Laboratory);
    ASSERT_TRUE(Run([&] { return State() == E::Mission_1_2_Step_00 && Showing(holder, 0); }))
        << Describe(holder);

    // A popup over the main screen: the page goes, the state stays.
    Ui()->ShowMessageBox("popup", EMessageBoxType::OK, [](bool) {});
    driver.RunFrames(3);
    EXPECT_EQ(State(), E::Mission_1_2_Step_00);
    EXPECT_EQ(holder->_step, -1);
    EXPECT_FALSE(Visible(Page(holder, 0)));
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    EXPECT_TRUE(Run([&] { return Showing(holder, 0); })) << Describe(holder);
}

TEST_F(TutorialHints, TheMergeHintPointsAtTheHighestPairAndEndsWithItsOwnMission) {
    // No pair at first: an index 1 and an index 2.
    Account(5, {{1, 1}, {2, 1}});
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(Shortcut(5));
    UICom_Tutorial_HintHolder* holder = Overlay()->pMission_1_4();
    ASSERT_TRUE(Run([&] { return State() == E::Mission_1_4_Step_00 && Showing(holder, 0); }))
        << Describe(holder);
    engine::SceneObject* mark = Page(holder, 0)->Find("Finger");
    EXPECT_FALSE(Visible(mark)) << "the finger mark waits 1 s";
    Idle(1.1);
    EXPECT_TRUE(Visible(mark));

    // The anvil makes weapons until two share an index.
    for (int i = 0; i < 6 && !FindMergePair(Weapons().pWeapons()); ++i) {
        int32_t made = 0;
        ASSERT_NO_FATAL_FAILURE(Make(made));
    }
    const MergePair pair = FindMergePair(Weapons().pWeapons());
    ASSERT_TRUE(pair) << "no pair after six makes";
    ASSERT_TRUE(Run([&] { return State() == E::Mission_1_4_Step_01 && Showing(holder, 1); }))
        << Describe(holder);
    auto* finger = Page(holder, 1)->GetComponent<UICom_Tutorial_MergeFinger>();
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->pPair(), pair);
    // The pair is the last weapon of the highest shared index and the nearest one before it.
    const auto& board = Weapons().pWeapons();
    const auto at = [&](const std::shared_ptr<WeaponInfo>& w) {
        return std::find(board.begin(), board.end(), w);
    };
    EXPECT_EQ(pair.weapon_1->GetIndex(), pair.weapon_2->GetIndex());
    EXPECT_LT(at(pair.weapon_2), at(pair.weapon_1));
    for (auto it = at(pair.weapon_2) + 1; it != board.end(); ++it) {
        if (*it != pair.weapon_1) {
            EXPECT_NE((*it)->GetIndex(), pair.weapon_1->GetIndex());
        }
    }
    // The finger fades in on weapon 1.
    auto* image = Page(holder, 1)->Find("FingerArea/Finger")->GetComponent<engine::Image>();
    EXPECT_TRUE(Run([image] { return image->color().a > 0.99f; }));

    // A drag on the board hides the finger at once; after it the finger enters again.
    ASSERT_TRUE(Run([&] { return Settled(pair.weapon_1); }));
    const engine::Vec2 from = ScreenOf(pair.weapon_1);
    tap::Press(from);
    tap::MoveTo(from, from + engine::Vec2{40, 0}, 3);
    driver.RunFrames(5);
    ASSERT_TRUE(finger->pIsDrag());
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    EXPECT_FALSE(finger->pPair());
    tap::MoveTo(from + engine::Vec2{40, 0}, from, 3);
    tap::Release(from);
    driver.RunFrames(6);
    ASSERT_TRUE(
        Run([&] { return !finger->pIsDrag() && finger->pPair() == FindMergePair(Weapons().pWeapons()); }));
    EXPECT_FLOAT_EQ(image->color().a, 0.0f) << "it waits 1 s before it fades in";
    EXPECT_TRUE(Run([image] { return image->color().a > 0.99f; }));

    // Merging up to index 3 completes mission 5: the machine goes back through Idle to Nothing.
    while (!Item(5)->pIsComplete()) {
        const MergePair next = FindMergePair(Weapons().pWeapons());
        ASSERT_TRUE(next) << "no pair left below index 3";
        ASSERT_TRUE(Run([&] { return Settled(next.weapon_1) && Settled(next.weapon_2); }));
        DragOnto(next.weapon_1, next.weapon_2);
        if (!Item(5)->pIsComplete())
            for (int i = 0; i < 4 && !FindMergePair(Weapons().pWeapons()); ++i) {
                int32_t made = 0;
                ASSERT_NO_FATAL_FAILURE(Make(made));
            }
    }
    ASSERT_TRUE(Run([] { return State() == E::Nothing && !Shown(EUIPanelType::Tutorial); }))
        << Describe(holder);
}

TEST_F(TutorialHints, AMissionAlreadyCompleteShowsNoPageAndKeysSevenAndEightEndOnlyWithTheirOwn) {
    Account(7, {{3, 2}});
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_TRUE(Run([] { return Item(5)->pIsComplete(); }));
    // Mission 5 is done: its hint hands back to Idle on its first frame.
    Tutorial().OnBtnMissionShortcut(Item(5));
    EXPECT_EQ(State(), E::Mission_1_4_Step_00);
    driver.RunFrames(2);
    EXPECT_EQ(State(), E::Nothing);
    EXPECT_EQ(Overlay()->pMission_1_4()->_step, -1);
    ASSERT_TRUE(Run([] { return !Shown(EUIPanelType::Tutorial); }));

    // Mission 7 (index 5) opens the same hint and outlives the merge to index 4.
    ASSERT_NO_FATAL_FAILURE(Shortcut(7));
    UICom_Tutorial_HintHolder* holder = Overlay()->pMission_1_4();
    ASSERT_TRUE(Run([&] { return State() == E::Mission_1_4_Step_01 && Showing(holder, 1); }))
        << Describe(holder);
    const MergePair pair = FindMergePair(Weapons().pWeapons());
    ASSERT_TRUE(pair);
    ASSERT_TRUE(Run([&] { return Settled(pair.weapon_1) && Settled(pair.weapon_2); }));
    DragOnto(pair.weapon_1, pair.weapon_2);
    Idle(0.3);
    EXPECT_FALSE(Item(7)->pIsComplete());
    EXPECT_EQ(State(), E::Mission_1_4_Step_00) << "no pair left, the hint waits";
    EXPECT_TRUE(Showing(holder, 0));
}

TEST_F(TutorialHints, ScreensAboveTheGameOrTheListHidePagesUntilTheyCloseAndThePriceBoxIsStepOne) {
    struct Case {
        int32_t key;
        E first;
        UICom_Tutorial_HintHolder* (*holder)(UIPanel_Tutorial*);
    } cases[] = {
        {4, E::Mission_1_3_Step_00,
         [](UIPanel_Tutorial* o) -> UICom_Tutorial_HintHolder* { return o->pMission_1_3(); }},
        {9, E::Mission_1_8_Step_00,
         [](UIPanel_Tutorial* o) -> UICom_Tutorial_HintHolder* { return o->pMission_1_8(); }},
        {14, E::Mission_2_4_Step_00,
         [](UIPanel_Tutorial* o) -> UICom_Tutorial_HintHolder* { return o->pMission_2_4(); }},
        {11, E::Mission_2_1_Step_00,
         [](UIPanel_Tutorial* o) -> UICom_Tutorial_HintHolder* { return o->pMission_2_1(); }},
        {17, E::Mission_2_7_Step_00,
         [](UIPanel_Tutorial* o) -> UICom_Tutorial_HintHolder* { return o->pMission_2_7(); }},
    };
    Unlock(ContentsLockData::ELockType::_menu_weapon);
    Account(4, {{1, 1}});
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    // Each mission's shortcut shows only while it is the open one: an account per key.
    bool first = true;
    const auto openOnly = [&](int32_t key) {
        if (!first) {
            ASSERT_NO_FATAL_FAILURE(Restart([&] { Account(key, {{1, 1}}); }));
        }
        first = false;
        ASSERT_NO_FATAL_FAILURE(Shortcut(key));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NO_FATAL_FAILURE(openOnly(c.key));
        UICom_Tutorial_HintHolder* holder = c.holder(Overlay());
        ASSERT_TRUE(Run([&] { return State() == c.first && Showing(holder, 0); })) << Describe(holder);
        ASSERT_NO_FATAL_FAILURE(TapWeaponMenu());
        ASSERT_TRUE(Run([] { return Shown(EUIPanelType::Weapon); }));
        EXPECT_EQ(State(), c.first);
        EXPECT_EQ(holder->_step, -1);
        ASSERT_NO_FATAL_FAILURE(TapWeaponMenu());
        EXPECT_TRUE(Run([&] { return Showing(holder, 0); })) << Describe(holder);
    }

    // Hints 2_5 and 2_6 follow the weapon list; a popup over the list hides its page.
    const struct {
        int32_t key;
        E menu, list;
        UICom_Tutorial_HintHolder* (*holder)(UIPanel_Tutorial*);
    } lists[] = {
        {15, E::Mission_2_5_Step_00, E::Mission_2_5_Step_01,
         [](UIPanel_Tutorial* o) -> UICom_Tutorial_HintHolder* { return o->pMission_2_5(); }},
        {16, E::Mission_2_6_Step_00, E::Mission_2_6_Step_01,
         [](UIPanel_Tutorial* o) -> UICom_Tutorial_HintHolder* { return o->pMission_2_6(); }},
    };
    for (const auto& c : lists) {
        SCOPED_TRACE(c.key);
        ASSERT_NO_FATAL_FAILURE(openOnly(c.key));
        UICom_Tutorial_HintHolder* holder = c.holder(Overlay());
        ASSERT_TRUE(Run([&] { return State() == c.menu && Showing(holder, 0); })) << Describe(holder);
        ASSERT_NO_FATAL_FAILURE(TapWeaponMenu());
        ASSERT_TRUE(Run([&] { return State() == c.list && Showing(holder, 1); })) << Describe(holder);
        Ui()->ShowMessageBox("popup", EMessageBoxType::OK, [](bool) {});
        driver.RunFrames(3);
        EXPECT_EQ(State(), c.list);
        EXPECT_EQ(holder->_step, -1);
        ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
        EXPECT_TRUE(Run([&] { return Showing(holder, 1) && !Shown(EUIPanelType::MessageBox); }))
            << Describe(holder);
        ASSERT_NO_FATAL_FAILURE(TapWeaponMenu());
        EXPECT_TRUE(Run([&] { return State() == c.menu; })) << Describe(holder);
    }

    // Hint 1_5: the price box shown is step 1, closed step 0 again. The box is the one a
    // locked equip slot asks with; the slot's own tap needs the gems first.
    ASSERT_NO_FATAL_FAILURE(openOnly(6));
    UICom_Tutorial_HintHolder* holder = Overlay()->pMission_1_5();
    ASSERT_TRUE(Run([&] { return State() == E::Mission_1_5_Step_00 && Showing(holder, 0); }))
        << Describe(holder);
    Open(EUIPanelType::PriceBox);
    ASSERT_TRUE(Run([&] { return State() == E::Mission_1_5_Step_01 && Showing(holder, 1); }))
        << Describe(holder);
    Close(EUIPanelType::PriceBox);
    EXPECT_TRUE(Run([&] { return State() == E::Mission_1_5_Step_00 && Showing(holder, 0); }))
        << Describe(holder);
}

TEST_F(TutorialHints, TheEquipHintsFingerWaitsForAnEgoWeaponAndTheSkillHintFollowsTheFirstTwoSlots) {
    Account(12, {{1, 2}});
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(Shortcut(12));
    UICom_Tutorial_HintHolder* holder = Overlay()->pMission_2_2();
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_2_Step_00 && Showing(holder, 0); }))
        << Describe(holder);
    auto* finger = Page(holder, 0)->GetComponent<UICom_Tutorial_EquipFinger>();
    ASSERT_NE(finger, nullptr);
    Idle(1.5);
    EXPECT_EQ(finger->pWeapon(), nullptr) << "only normal weapons: nothing to point from";
    auto* image = Page(holder, 0)->Find("FingerArea/Finger")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);

    // With an ego weapon on the board the finger starts from it; equipping it ends the hint.
    ASSERT_NO_FATAL_FAILURE(Restart([this] { Ego("-1"); }));
    ASSERT_NO_FATAL_FAILURE(Shortcut(12));
    holder = Overlay()->pMission_2_2();
    finger = Page(holder, 0)->GetComponent<UICom_Tutorial_EquipFinger>();
    std::shared_ptr<WeaponInfo> ego;
    for (const auto& w : Weapons().pWeapons())
        if (!ego && w->GetWeaponType() != EWeaponType::Normal) ego = w;
    ASSERT_NE(ego, nullptr);
    ASSERT_TRUE(Run([&] { return Showing(holder, 0) && finger->pWeapon() == ego; })) << Describe(holder);
    image = Page(holder, 0)->Find("FingerArea/Finger")->GetComponent<engine::Image>();
    EXPECT_TRUE(Run([image] { return image->color().a > 0.99f; }));

    // Hint 2_3 with the ego weapon on the board: the equip finger of step 1.
    Tutorial().OnBtnMissionShortcut(Item(13));
    UICom_Tutorial_HintHolder* skill = Overlay()->pMission_2_3();
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_3_Step_01 && Showing(skill, 1); }))
        << Describe(skill);
    ASSERT_TRUE(Run([&] { return Settled(ego); }));
    tap::Drag(ScreenOf(ego),
              tap::ScreenPointOf(Panel<UIPanel_Formation>(EUIPanelType::Formation)->GetSlot(0)->gameObject()),
              8, 0);
    driver.RunFrames(11);
    ASSERT_TRUE(Run([&] { return Weapons().GetEquip(0)->pWeapon() == ego; }));
    // Mission 12 is done by the same drag; its notice stands over the game until it goes.
    Ui()->HidePanel(EUIPanelType::Mission_Complete, true);
    // The slot-0 mark of the skill page, a frame after the state changes.
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_3_Step_00 && Showing(skill, 0); }))
        << Describe(skill);
    EXPECT_TRUE(Visible(Page(skill, 0)->Find("Finger_1")));
    EXPECT_FALSE(Visible(Page(skill, 0)->Find("Finger_2")));

    // Mission 13 opens once 12's reward is taken; then its shortcut, and the hero's skill on
    // slot 0 released once it is ready, completes it: back through Idle to rest.
    ASSERT_NO_FATAL_FAILURE(Restart([this] {
        Control("set_guide_missions", ThisDevice({{"complete_through", "12"}}));
    }));
    ASSERT_NO_FATAL_FAILURE(Shortcut(13));
    skill = Overlay()->pMission_2_3();
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_3_Step_00 && Showing(skill, 0); }))
        << Describe(skill);
    UICom_Formation_Slot* slot = Panel<UIPanel_Formation>(EUIPanelType::Formation)->GetSlot(0);
    Hero* hero = HeroManager::Instance()->GetPlayer_WithEquipIndex(0);
    ASSERT_TRUE(hero && hero->pActiveSkillInfo() && slot->pIsUseSkill());
    // The frames carry fixed steps of game time: past the skill's cooldown, it is ready.
    driver.RunFor(hero->pActiveRemainTime() + 0.2);
    ASSERT_LE(hero->pActiveRemainTime(), 0.0);
    EXPECT_FALSE(Item(13)->pIsComplete());
    tap::Tap(slot->gameObject());
    ASSERT_TRUE(Run([] { return Item(13)->pIsComplete(); })) << Describe(skill);
    ASSERT_TRUE(Run([] { return State() == E::Nothing && !Shown(EUIPanelType::Tutorial); }))
        << Describe(skill);
}

TEST_F(TutorialHints, TheEgoMergeHintsFingerFadesInAndPressesOnItsTimeline) {
    // A pair of index 1 on the board from the start.
    Account(11, {{1, 2}, {2, 1}});
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(Shortcut(11, false));
    UICom_Tutorial_HintHolder* holder = Overlay()->pMission_2_1();
    auto* finger = Page(holder, 0)->GetComponent<UICom_Tutorial_MergeFinger>();
    ASSERT_NE(finger, nullptr);
    // The frame the page finds its pair starts the finger's clock; from then on the frames
    // carry fixed steps of time.
    ASSERT_TRUE(Run([&] {
        return State() == E::Mission_2_1_Step_00 && Showing(holder, 0) && finger->pPair();
    })) << Describe(holder);
    auto* image = Page(holder, 0)->Find("FingerArea/Finger")->GetComponent<engine::Image>();
    const struct {
        double at;
        float alphaFrom, alphaTo;
        bool pressed;
    } timeline[] = {
        {1.4, 0.0f, 0.0f, false},                                // transparent until 1.5 s
        {1.8, 0.05f, 0.95f, false}, {2.05, 0.99f, 1.0f, false},  // fully in at 2 s
        {2.2, 0.99f, 1.0f, true},                                // the first press at 2.1 s
        {3.5, 0.99f, 1.0f, false},  {4.05, 0.99f, 1.0f, true},   // and every 1.9 s after it
    };
    double now = 0;
    for (const auto& t : timeline) {
        SCOPED_TRACE(t.at);
        driver.RunFor(t.at - now);
        now = t.at;
        EXPECT_GE(image->color().a, t.alphaFrom);
        EXPECT_LE(image->color().a, t.alphaTo);
        EXPECT_EQ(finger->pIsPressed(), t.pressed);
    }
    EXPECT_EQ(State(), E::Mission_2_1_Step_00);
}

TEST_F(TutorialHints, TheReinforceHintChoosesItsMarksByTheWeaponsOnEachScreen) {
    Account(18, {{1, 2}}, false);
    Ego("0");         // equipped
    Ego("-1");        // a spare
    Ego("-1", true);  // locked
    // The detail's reinforce button shows only once its content is open.
    Unlock(ContentsLockData::ELockType::_weaponDetail_reinforce);
    Unlock(ContentsLockData::ELockType::_menu_weapon);
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(Shortcut(18));
    UICom_Tutorial_HintHolder* holder = Overlay()->pMission_2_8();
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_00 && Showing(holder, 0); }))
        << Describe(holder);
    const auto marks = [&](int32_t step) {
        std::string on;
        for (const char* m : {"Finger_1", "Finger_2", "Finger_3"})
            on += Visible(Page(holder, step)->Find(m)) ? "1" : "0";
        return on;
    };

    // The list from the bottom menu: one equipped ego weapon and a spare.
    ASSERT_NO_FATAL_FAILURE(TapWeaponMenu());
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_01 && Showing(holder, 1); }))
        << Describe(holder);
    EXPECT_EQ(marks(1), "100");

    const std::shared_ptr<WeaponInfo> equipped = Weapons().GetEquip(0)->pWeapon();
    std::shared_ptr<WeaponInfo> locked, normal;
    for (const auto& w : Weapons().pWeapons()) {
        if (auto* e = dynamic_cast<WeaponInfo_Ego*>(w.get()); e && e->pIsLocked()) locked = w;
        if (w->GetWeaponType() == EWeaponType::Normal) normal = w;
    }
    ASSERT_TRUE(equipped && locked && normal);
    // The details the list's rows open, and one of a normal weapon, which the list never
    // offers and another screen opens.
    const struct {
        const char* name;
        std::shared_ptr<WeaponInfo> weapon;
        bool fromList;
        const char* marks;
    } details[] = {{"equipped with a spare", equipped, true, "100"},
                   {"unequipped and locked", locked, true, "010"},
                   {"a normal weapon opened elsewhere", normal, false, "001"}};
    for (const auto& d : details) {
        SCOPED_TRACE(d.name);
        if (d.fromList) {
            ASSERT_NO_FATAL_FAILURE(TapRowOf(d.weapon));
        } else {
            ASSERT_NE(weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, d.weapon, false, false), nullptr);
        }
        ASSERT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_02 && Showing(holder, 2); }))
            << Describe(holder);
        EXPECT_EQ(marks(2), d.marks);
        ASSERT_NO_FATAL_FAILURE(CloseBy(EUIPanelType::WeaponDetail, "BtnClose"));
        ASSERT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_01; })) << Describe(holder);
    }

    // The reinforce screen from the equipped weapon's detail: a material selected is step 4,
    // none step 3.
    ASSERT_NO_FATAL_FAILURE(TapRowOf(equipped));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_02; })) << Describe(holder);
    ASSERT_NO_FATAL_FAILURE(TapOn(EUIPanelType::WeaponDetail, "Menus/BtnReinforce",
                                  [] { return IsUp(EUIPanelType::WeaponReinforce); }));
    auto* screen = Panel<UIPanel_Weapon_Reinforce>(EUIPanelType::WeaponReinforce);
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_03 && Showing(holder, 3); }))
        << Describe(holder);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->pWeapon(), equipped);
    EXPECT_EQ(marks(3).substr(0, 2), "10");
    const auto firstMaterial = [&]() -> UICom_Weapon_Reinforce_Material* {
        for (const auto& r : screen->_materials)
            if (r && r->gameObject()->activeSelf()) return r.Get();
        return nullptr;
    };
    ASSERT_TRUE(Run([&] { return firstMaterial() != nullptr; }));
    UICom_Weapon_Reinforce_Material* row = firstMaterial();
    tap::Tap(row->pGbj());
    driver.RunFrames(2);
    ASSERT_EQ(screen->GetSelectedWeaponCount(), 1);
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_04 && Showing(holder, 4); }))
        << Describe(holder);
    tap::Tap(row->pGbj());
    driver.RunFrames(2);
    ASSERT_EQ(screen->GetSelectedWeaponCount(), 0);
    EXPECT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_03 && Showing(holder, 3); }))
        << Describe(holder);

    // Leaving the reinforce screen goes back to the detail's step; the detail closed, the list's.
    ASSERT_NO_FATAL_FAILURE(CloseBy(EUIPanelType::WeaponReinforce, "BtnCancel"));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_02 && Showing(holder, 2); }))
        << Describe(holder);
    ASSERT_NO_FATAL_FAILURE(CloseBy(EUIPanelType::WeaponDetail, "BtnClose"));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_01; })) << Describe(holder);

    // The unequipped weapon's reinforce screen is choice 2, and a material selected keeps
    // the hint at step 3.
    ASSERT_NO_FATAL_FAILURE(TapRowOf(locked));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_02; })) << Describe(holder);
    ASSERT_NO_FATAL_FAILURE(TapOn(EUIPanelType::WeaponDetail, "Menus/BtnReinforce",
                                  [] { return IsUp(EUIPanelType::WeaponReinforce); }));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_2_8_Step_03 && Showing(holder, 3); }))
        << Describe(holder);
    EXPECT_EQ(screen->pWeapon(), locked);
    EXPECT_EQ(marks(3).substr(0, 2), "01");
    ASSERT_TRUE(Run([&] { return firstMaterial() != nullptr; }));
    row = firstMaterial();
    tap::Tap(row->pGbj());
    driver.RunFrames(2);
    ASSERT_EQ(screen->GetSelectedWeaponCount(), 1);
    Idle(0.2);
    EXPECT_EQ(State(), E::Mission_2_8_Step_03) << Describe(holder);
    EXPECT_EQ(marks(3).substr(0, 2), "01");
}

TEST_F(TutorialHints, TheRebirthHintPointsAtTheHudOverTheLowerScreensThenAtTheRebirthPanel) {
    Account(20, {{1, 1}});
    // The stage a rebirth is allowed from.
    const auto* allowed = _101_global_value::GetItem(102089);
    ASSERT_NE(allowed, nullptr);
    const std::string stage = std::to_string(allowed->_value1);
    Control("set_stage", ThisDevice({{"cur", stage}, {"best", stage}}));
    Unlock(ContentsLockData::ELockType::_hud_rebirth);
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    UICom_Tutorial_HintHolder* holder = Overlay()->pMission_3_1();
    const auto tapRebirth = [this] {
        TapOn(EUIPanelType::HUD, "Top/BtnRebirth", [] { return IsUp(EUIPanelType::Rebirth); });
    };

    // Begun over an open rebirth panel: the first frame moves to step 1's state, the next shows it.
    ASSERT_NO_FATAL_FAILURE(tapRebirth());
    Tutorial().OnBtnMissionShortcut(Item(20));
    ASSERT_EQ(State(), E::Mission_3_1_Step_00);
    driver.RunFrame();
    EXPECT_EQ(State(), E::Mission_3_1_Step_01);
    EXPECT_EQ(holder->_step, -1);
    driver.RunFrame();
    EXPECT_EQ(holder->_step, 1);
    ASSERT_NO_FATAL_FAILURE(CloseBy(EUIPanelType::Rebirth, "Container/BtnCancel"));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_3_1_Step_00 && Showing(holder, 0); }))
        << Describe(holder);

    // From the guide window: the HUD's page stays over the screens below the stage-jump level
    // and over an active weapon detail; the quest window, above them, hides it.
    ASSERT_NO_FATAL_FAILURE(Shortcut(20));
    ASSERT_TRUE(Run([&] { return State() == E::Mission_3_1_Step_00 && Showing(holder, 0); }))
        << Describe(holder);
    const std::shared_ptr<WeaponInfo> weapon = Weapons().pWeapons().front();
    const struct {
        const char* name;
        std::function<void()> open;
        EUIPanelType type;
        bool shown;
    } screens[] = {
        {"world map", [this] { Open(EUIPanelType::WorldMap); }, EUIPanelType::WorldMap, true},
        {"weapon list", [this] { Open(EUIPanelType::Weapon); }, EUIPanelType::Weapon, true},
        {"laboratory", [this] { Open(EUIPanelType::Laboratory); }, EUIPanelType::Laboratory, true},
        {"relic screen", [this] { Open(EUIPanelType::Relic); }, EUIPanelType::Relic, true},
        {"weapon detail",
         [&] {
             weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, weapon, false, false);
             driver.RunFrames(3);
         },
         EUIPanelType::WeaponDetail, true},
        {"quest window", [this] { Open(EUIPanelType::Quest); }, EUIPanelType::Quest, false},
    };
    for (const auto& c : screens) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_TRUE(IsUp(c.type));
        if (c.shown) {
            EXPECT_TRUE(Run([&] { return Showing(holder, 0); })) << Describe(holder);
        } else {
            EXPECT_TRUE(Run([&] { return holder->_step == -1; })) << Describe(holder);
        }
        EXPECT_EQ(State(), E::Mission_3_1_Step_00);
        Close(c.type);
        EXPECT_TRUE(Run([&] { return Showing(holder, 0); })) << Describe(holder);
    }

    // The HUD's button opens the panel: step 1; a rebirth completes the mission.
    ASSERT_NO_FATAL_FAILURE(tapRebirth());
    ASSERT_TRUE(Run([&] { return State() == E::Mission_3_1_Step_01 && Showing(holder, 1); }))
        << Describe(holder);
    ASSERT_NO_FATAL_FAILURE(
        TapOn(EUIPanelType::Rebirth, "Container/Btn1X", [this] { return Box() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    ASSERT_TRUE(Run([] { return State() == E::Nothing && !Shown(EUIPanelType::Tutorial); }, false, 20))
        << Describe(holder) << testing::PrintToString(boxes);
    EXPECT_TRUE(Item(20)->pIsComplete());
    EXPECT_EQ(GameData::Instance().GetRebirthCount(), 1);
    EXPECT_EQ(ServerRefusals(), "");
}

TEST_F(TutorialHints, TheSoulHintsLeadFromTheListToADetailAndEndWithItsSoulLevelOrPassiveList) {
    const struct {
        int32_t key;
        E menu, list, detail;
        UICom_Tutorial_HintHolder* (*holder)(UIPanel_Tutorial*);
        // What completes the mission on the detail screen.
        std::function<void(UIPanel_Weapon_Detail*)> finish;
    } hints[] = {
        {21, E::Mission_3_2_Step_00, E::Mission_3_2_Step_01, E::Mission_3_2_Step_02,
         [](UIPanel_Tutorial* o) -> UICom_Tutorial_HintHolder* { return o->pMission_3_2(); },
         [this](UIPanel_Weapon_Detail* d) {
             tap::Tap(d->gameObject()->Find("Menus/SoulLevelUp/Btn_1"));
             driver.RunFrames(2);
         }},
        {22, E::Mission_3_3_Step_00, E::Mission_3_3_Step_01, E::Mission_3_3_Step_02,
         [](UIPanel_Tutorial* o) -> UICom_Tutorial_HintHolder* { return o->pMission_3_3(); },
         [this](UIPanel_Weapon_Detail* d) {
             tap::Tap(d->_tabBtns[2].Get());
             driver.RunFrames(2);
         }},
    };
    const auto account = [this](int32_t key) {
        Account(key, {{1, 1}});
        Ego("-1");
        Unlock(ContentsLockData::ELockType::_menu_weapon);
        Unlock(ContentsLockData::ELockType::_weaponDetail_soulLvUp);
        Control("set_currency", ThisDevice({{"currency", "soul"}, {"value", "100000000"}}));
    };
    account(hints[0].key);
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    for (const auto& h : hints) {
        SCOPED_TRACE(h.key);
        if (h.key != hints[0].key) {
            ASSERT_NO_FATAL_FAILURE(Restart([&] { account(h.key); }));
        }
        std::shared_ptr<WeaponInfo> ego;
        for (const auto& w : Weapons().pWeapons())
            if (w->GetWeaponType() != EWeaponType::Normal) ego = w;
        ASSERT_NE(ego, nullptr);
        ASSERT_NO_FATAL_FAILURE(Shortcut(h.key));
        UICom_Tutorial_HintHolder* holder = h.holder(Overlay());
        ASSERT_TRUE(Run([&] { return State() == h.menu && Showing(holder, 0); })) << Describe(holder);

        // A detail opened without the list stands above the bottom menu: nothing shows.
        ASSERT_NE(weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, ego, false, false), nullptr);
        driver.RunFrames(3);
        EXPECT_EQ(State(), h.menu);
        EXPECT_EQ(holder->_step, -1);
        ASSERT_NO_FATAL_FAILURE(CloseBy(EUIPanelType::WeaponDetail, "BtnClose"));

        // The list, then a weapon's detail: steps 0, 1, 2.
        ASSERT_NO_FATAL_FAILURE(TapWeaponMenu());
        ASSERT_TRUE(Run([&] { return State() == h.list && Showing(holder, 1); })) << Describe(holder);
        ASSERT_NO_FATAL_FAILURE(TapRowOf(ego));
        ASSERT_TRUE(Run([&] { return State() == h.detail && Showing(holder, 2); })) << Describe(holder);
        // A popup over the detail hides its page while the state stays.
        Ui()->ShowMessageBox("popup", EMessageBoxType::OK, [](bool) {});
        driver.RunFrames(3);
        EXPECT_EQ(State(), h.detail);
        EXPECT_EQ(holder->_step, -1);
        ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
        EXPECT_TRUE(Run([&] { return Showing(holder, 2) && !Shown(EUIPanelType::MessageBox); }))
            << Describe(holder);
        // Closing the detail goes back to the list's page.
        ASSERT_NO_FATAL_FAILURE(CloseBy(EUIPanelType::WeaponDetail, "BtnClose"));
        ASSERT_TRUE(Run([&] { return State() == h.list && Showing(holder, 1); })) << Describe(holder);

        // The list gone as a detail opens elsewhere: back to the menu's state, which shows nothing.
        Ui()->HidePanel(EUIPanelType::Weapon, true);
        ASSERT_NE(weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, ego, false, false), nullptr);
        ASSERT_TRUE(Run([&] { return State() == h.menu; })) << Describe(holder);
        driver.RunFrames(3);
        EXPECT_EQ(holder->_step, -1);
        ASSERT_NO_FATAL_FAILURE(CloseBy(EUIPanelType::WeaponDetail, "BtnClose"));

        // Again by the list; the detail's own control completes the mission.
        ASSERT_TRUE(Run([&] { return Showing(holder, 0); })) << Describe(holder);
        ASSERT_NO_FATAL_FAILURE(TapWeaponMenu());
        ASSERT_NO_FATAL_FAILURE(TapRowOf(ego));
        ASSERT_TRUE(Run([&] { return Showing(holder, 2); })) << Describe(holder);
        EXPECT_FALSE(Item(h.key)->pIsComplete());
        h.finish(Panel<UIPanel_Weapon_Detail>(EUIPanelType::WeaponDetail));
        ASSERT_TRUE(Run([] { return State() == E::Nothing && !Shown(EUIPanelType::Tutorial); }))
            << Describe(holder) << testing::PrintToString(boxes);
        EXPECT_TRUE(Item(h.key)->pIsComplete());
    }
    EXPECT_EQ(ServerRefusals(), "");
}

}  // namespace
