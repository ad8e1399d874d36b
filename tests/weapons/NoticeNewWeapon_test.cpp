// The notice of new ego weapons, driven through its buttons: which weapons it lists, how
// it comes in, that it stays until confirmed, what the do-not-show toggle remembers, the
// cards, the event button and the back key, in the player's language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeaponScreenFixture.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "shop/UIPanel_Event.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_NoticeNewWeaponSlot.h"
#include "weapons/screens/UIPanel_NoticeNewWeapon.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"

namespace {

namespace tap = engine::ui::test;
using engine::SceneObject;

// The bundled ego weapons in use and marked new, by book order: the first four are listed.
const std::vector<int32_t> kListed = {103105, 103106, 103205, 103206};

// The tests reach the notice through Notice() each time, and the helpers below turn its object
// tree into plain values: whether it is up, how large its body is, what a text says and what the
// preferences hold.
class NoticeNewWeaponTest : public weapon_test::WeaponScreenTest {
protected:
    UIPanel_NoticeNewWeapon* Notice() {
        return Panel<UIPanel_NoticeNewWeapon>(EUIPanelType::NoticeNewWeapon);
    }
    bool Up() { return Notice()->gameObject()->activeSelf(); }
    // The container's x scale stands for the whole body: 0 while it waits to come in, 1 once it is
    // fully in. It is separate from Up(), because the panel object is already active during the
    // wait.
    float BodyScale() { return Notice()->_rtContainer->gameObject()->localScale().x; }
    // Paths in the tests are relative to the container, so "Title" looks up "Container/Title".
    // Renaming an object in the panel's template breaks the tests here rather than at compile
    // time.
    SceneObject* Find(const std::string& path) { return Notice()->gameObject()->Find("Container/" + path); }
    // A missing object or a missing Text gives "(none)", so a wrong path shows up as a text
    // mismatch instead of a null dereference.
    std::string TextAt(const std::string& path) {
        auto* o = Find(path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "(none)";
    }
    // The three frames let the tap's handlers run before the test looks. Anything animated needs
    // more time, which the tests add with RunFor.
    void TapOn(const std::string& path) {
        tap::Tap(Find(path));
        driver.RunFrames(3);
    }
    // Reads every position, with 0 for a key that was not stored, so the result has kShownKeyCount
    // entries. The comparisons below expect five.
    static std::vector<int32_t> Remembered() {
        std::vector<int32_t> keys;
        for (int32_t i = 0; i < UIPanel_NoticeNewWeapon::kShownKeyCount; ++i)
            keys.push_back(engine::Preferences::GetInt(UIPanel_NoticeNewWeapon::ShownKey(i), 0));
        return keys;
    }
};

// The list is read before this test calls Show, so it has to be filled by then. Its order matters
// too, since entry i must be the weapon on card Slot_i.
TEST_F(NoticeNewWeaponTest, ListsTheNewWeaponsScalesInAfterItsDelayAndStaysUntilConfirmed) {
    EXPECT_EQ(Notice()->pTableInfos().size(), kListed.size());
    // The size check above does not stop the test when it fails, so the second bound keeps the
    // loop inside a list that came out too short.
    for (size_t i = 0; i < kListed.size() && i < Notice()->pTableInfos().size(); ++i)
        EXPECT_EQ(Notice()->pTableInfos()[i]->_key, kListed[i]);

    Notice()->Show(1.0f);
    EXPECT_TRUE(Up());
    // 0.9 s ends two steps of 0.05 short of the 1 s delay. The 0.7 s that follow bring the total
    // to 1.6 s, which leaves 0.6 s after the delay for the body to grow to full size.
    driver.RunFor(0.9, 0.05f);
    EXPECT_EQ(BodyScale(), 0) << "the body waits out the delay";
    driver.RunFor(0.7, 0.05f);
    EXPECT_FLOAT_EQ(BodyScale(), 1);
    EXPECT_EQ(TextAt("Title"), "New weapons have arrived!");
    for (size_t i = 0; i < kListed.size(); ++i) {
        const std::string card = "Slots/Slot_" + std::to_string(i);
        EXPECT_TRUE(Find(card)->activeSelf()) << card;
        EXPECT_EQ(TextAt(card + "/Name"),
                  TableManager::GetString(_103_ego_weapon::GetItem(kListed[i])->_name));
        // Five- and six-star weapons: the frame of their band, as many stars.
        const int32_t stars = _103_ego_weapon::GetItem(kListed[i])->_star_grade;
        EXPECT_EQ(Find(card + "/Frame_Star_5")->activeSelf(), stars == 5) << card;
        EXPECT_EQ(Find(card + "/Frame_Star_6")->activeSelf(), stars == 6) << card;
        EXPECT_FALSE(Find(card + "/Frame")->activeSelf()) << card;
        // Star objects count from 0, so Star_4 is the fifth star, lit for both grades, and Star_5
        // is the sixth, lit for six-star weapons alone.
        EXPECT_EQ(Find(card + "/Stars/Star_4")->activeSelf(), true) << card;
        EXPECT_EQ(Find(card + "/Stars/Star_5")->activeSelf(), stars == 6) << card;
    }
    EXPECT_FALSE(Find("BtnEvent")->activeSelf()) << "no chance-up event runs";

    // It never goes by itself: a minute on, it is still there.
    driver.RunFor(60, 0.25f);
    EXPECT_TRUE(Up());
    TapOn("BtnConfirm");
    driver.RunFor(0.5, 0.05f);
    EXPECT_FALSE(Up());
    EXPECT_EQ(Remembered(), std::vector<int32_t>(5, 0)) << "the toggle was off";
    // Nothing remembered: it comes again at the next occasion.
    Notice()->Show(0.0f);
    EXPECT_TRUE(Up());
}

// Stored keys count as a set: the notice stays away once each listed weapon is found at some
// position, whatever the order and whatever zeros lie between. In the second case 103206 is
// missing, so it still shows.
TEST_F(NoticeNewWeaponTest, WhatTheToggleRemembersKeepsItAway) {
    struct Case {
        const char* name;
        std::vector<int32_t> stored;  // at positions 0..
        bool shows;
    };
    const Case cases[] = {
        {"nothing stored", {}, true},
        {"three of four", {103105, 103106, 103205}, true},
        {"all four, in another order, one at the fifth place", {103206, 0, 103105, 103205, 103106}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All positions are rewritten for each case, so nothing carries over. With three stored
        // keys, positions 3 and 4 are written as 0.
        for (int32_t i = 0; i < UIPanel_NoticeNewWeapon::kShownKeyCount; ++i)
            engine::Preferences::SetInt(UIPanel_NoticeNewWeapon::ShownKey(i),
                                        i < static_cast<int32_t>(c.stored.size()) ? c.stored[i] : 0);
        Notice()->Show(0.0f);
        driver.RunFor(0.6, 0.05f);
        EXPECT_EQ(Up(), c.shows);
        // Taken down through the manager and not through BtnConfirm, so the next case starts with
        // the notice hidden and its Show alone decides the outcome.
        if (Up()) Manager().HidePanel(EUIPanelType::NoticeNewWeapon, true);
    }

    // Confirmed with the toggle on: the listed keys at positions 0 to 3, the fifth untouched.
    engine::Preferences::SetInt(UIPanel_NoticeNewWeapon::ShownKey(4), 0);
    // The last case left all the listed keys stored. Without these zeros the next Show would keep
    // the notice hidden and there would be no toggle to tap.
    for (int32_t i = 0; i < 4; ++i) engine::Preferences::SetInt(UIPanel_NoticeNewWeapon::ShownKey(i), 0);
    Notice()->Show(0.0f);
    driver.RunFor(0.6, 0.05f);
    TapOn("ToggleDontShow");
    EXPECT_TRUE(Notice()->_toggleDontShow->isOn());
    TapOn("BtnConfirm");
    driver.RunFor(0.5, 0.05f);
    EXPECT_FALSE(Up());
    EXPECT_EQ(Remembered(), (std::vector<int32_t>{103105, 103106, 103205, 103206, 0}));
    // The keys that the confirm button just wrote are read back by Show, which ties the writing
    // side to the reading side.
    Notice()->Show(0.0f);
    EXPECT_FALSE(Up());
}

TEST_F(NoticeNewWeaponTest, ACardTapMarksItRaisesTheBodyAndTheBackKeyClosesWithoutRemembering) {
    Notice()->Show(0.0f);
    driver.RunFor(0.6, 0.05f);
    // The height is taken before the first tap, because both later checks measure from it: two
    // taps must end at y + kRaise, not at y + 2 * kRaise.
    const float y = Notice()->_rtContainer->anchoredPosition().y;
    EXPECT_TRUE(Find("Slots/Slot_1/Finger")->activeSelf());
    TapOn("Slots/Slot_1");
    driver.RunFor(0.6, 0.05f);
    // The mark belongs to the tapped card alone, while the finger hint disappears from all four
    // cards after a single tap.
    for (int32_t i = 0; i < 4; ++i) {
        const std::string card = "Slots/Slot_" + std::to_string(i);
        EXPECT_EQ(Find(card + "/Selected")->activeSelf(), i == 1) << card;
        EXPECT_FALSE(Find(card + "/Finger")->activeSelf()) << card;
    }
    EXPECT_TRUE(Manager().IsShowPanel(EUIPanelType::WeaponDetail_3));
    EXPECT_FLOAT_EQ(Notice()->_rtContainer->anchoredPosition().y, y + UIPanel_NoticeNewWeapon::kRaise);
    // A second tap aims at the same height.
    TapOn("Slots/Slot_2");
    driver.RunFor(0.6, 0.05f);
    EXPECT_FLOAT_EQ(Notice()->_rtContainer->anchoredPosition().y, y + UIPanel_NoticeNewWeapon::kRaise);

    auto* detail = dynamic_cast<UIPanel_Weapon_Detail*>(Manager().FindPanel(EUIPanelType::WeaponDetail_3));
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->pWeapon(), nullptr);
    EXPECT_EQ(detail->pWeapon()->GetKey(), Notice()->pTableInfos()[1]->_key)
        << "the first card tapped; the detail view covers the second tap";
    EXPECT_FALSE(detail->_menus->activeSelf()) << "a display weapon";

    // The back key as the game scene hands it to the panels: first the detail view above,
    // then the notice.
    TapOn("ToggleDontShow");
    // The expectation inside the listener makes each press count: a panel must take it, so a press
    // that closes nothing fails the test. The half second between the presses lets the detail view
    // go before the notice is asked.
    engine::ui::EventSystem::AddBackListener([this] { EXPECT_TRUE(Manager().HideByBackButton()); });
    tap::PressBack();
    driver.RunFor(0.5, 0.05f);
    EXPECT_FALSE(Manager().IsShowPanel(EUIPanelType::WeaponDetail_3));
    EXPECT_TRUE(Up());
    tap::PressBack();
    driver.RunFor(0.5, 0.05f);
    EXPECT_FALSE(Up());
    EXPECT_EQ(Remembered(), std::vector<int32_t>(5, 0));
}

// The event and the language are both set before Show, so this covers a notice that comes up with
// them in force, not one that is changed while it is showing.
TEST_F(NoticeNewWeaponTest, TheEventButtonShowsWhileTheChanceUpEventRunsAndTheTextsFollowTheLanguage) {
    EventInfo event;
    event._type = EEventType::WeaponChanceUp;
    event._remainTime = 3600;
    event._param_1 = kListed[0];  // the featured weapon, which the event's popup shows
    GameData::Instance()._events.push_back(event);
    TableManager::SetLanguage(ELanguage::Korean);
    Notice()->Show(0.0f);
    driver.RunFor(0.6, 0.05f);
    EXPECT_TRUE(Find("BtnEvent")->activeSelf());
    // Comparing with the table alone would also pass if the language change had no effect, as both
    // sides would then be English. The next check, that the title differs from the English one,
    // rules that out.
    EXPECT_EQ(TextAt("Title"), TableManager::GetString(UIPanel_NoticeNewWeapon::kTextTitle));
    EXPECT_NE(TextAt("Title"), "New weapons have arrived!");
    EXPECT_NE(TextAt("BtnEvent/Text"), "Event");
    TapOn("BtnEvent");
    EXPECT_TRUE(Manager().IsShowPanel(EUIPanelType::Event_WeaponChanceUp));
    auto* popup =
        dynamic_cast<UIPanel_Event_WeaponChanceUp*>(Manager().GetPanel(EUIPanelType::Event_WeaponChanceUp));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->_gbjBtnShortcut->activeSelf()) << "opened from the notice, its shortcut works";
    EXPECT_TRUE(Up()) << "the notice stays under the event's popup";
    EXPECT_EQ(popup->_caller, EUIPanelType::NoticeNewWeapon);
    // Without a running event the popup hides itself.
    GameData::Instance()._events.clear();
    // Init runs again on the popup that is already open, now with an empty event list, and the
    // half second gives it time to hide.
    popup->Init(EUIPanelType::NoticeNewWeapon);
    driver.RunFor(0.5, 0.05f);
    EXPECT_FALSE(Manager().IsShowPanel(EUIPanelType::Event_WeaponChanceUp));
}

}  // namespace
