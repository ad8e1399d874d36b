// The relic family's reward list: its slots are reused in place and grow by one at the end,
// it shows the three kinds of reward, starts empty when shown, and closes by button or
// back key. It keeps the shop exchange result's panel type without taking its screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../weapons/WeaponScreenFixture.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/RelicInfo.h"
#include "relics/screens/UIPanel_Relic_Disassemble_Result.h"
#include "shop/exchange/UIPanel_Shop_Exchange_Taken.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_120_relic.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

namespace tap = engine::ui::test;
using engine::SceneObject;
using Slot = UICom_Shop_Exchange_Taken_Slot;
using Table_Enums::EItemType;
using Table_Enums::EOption_Grade;

// The weapon screens' world: the tables, English texts, the sounds and ego weapons to list.
class RelicRewardList : public weapon_test::WeaponScreenTest {
protected:
    // Builds the panel straight from its template instead of asking the manager for it, and hides
    // it at once. Show() returns true only when it opens a hidden panel, and the tests that open
    // it assert that on their first call.
    void SetUp() override {
        WeaponScreenTest::SetUp();
        SceneObject* made = engine::resources::Instantiate(UIPanel_Relic_Disassemble_Result::kTemplatePath,
                                                           Manager().pRTCanvas_2()->gameObject());
        ASSERT_NE(made, nullptr);
        made->SetActive(false);
        panel = made->GetComponent<UIPanel_Relic_Disassemble_Result>();
        ASSERT_NE(panel, nullptr);
    }
    // Lists the active slots in the order of the panel's own slot list, which need not be the
    // order of the children in the scene. Hidden slots stay in that list and are skipped here.
    std::vector<Slot*> Shown() const {
        std::vector<Slot*> out;
        for (const auto& s : panel->_slots)
            if (s && s->gameObject()->activeSelf()) out.push_back(s.Get());
        return out;
    }
    std::vector<std::string> Counts() const {
        std::vector<std::string> out;
        for (Slot* s : Shown()) out.push_back(s->_textCount->text());
        return out;
    }
    // The close test calls this twice and expects false the second time, so it relies on Sounds()
    // no longer reporting the click that the first call found.
    bool Clicked() {
        for (int id : Sounds())
            if (id == static_cast<int>(SoundManager::ESFX::BtnCommon)) return true;
        return false;
    }

    UIPanel_Relic_Disassemble_Result* panel = nullptr;
};

// One panel is carried through all the steps: three slots filled, the middle one freed and taken
// again, a fourth added, then a close and a reopen. Each step depends on the slots left by the one
// before.
TEST_F(RelicRewardList, SlotsAreReusedInPlaceAndANewOneGoesLastWithItsPlacementReset) {
    ASSERT_TRUE(panel->Show());
    panel->AddItem(EItemType::Gold, 7);
    panel->AddItem(EItemType::Gem, 3);
    panel->AddItem(EItemType::Obsidian, 12);
    ASSERT_EQ(panel->_slots.size(), 3u);
    EXPECT_EQ(Counts(), (std::vector<std::string>{"7", "3", "12"}));

    // The first hidden slot comes back where it stood, not at the end.
    Slot* middle = panel->_slots[1].Get();
    // Hides the slot object directly, leaving its entry at index 1, so the next request for a slot
    // has a gap to find between two used ones.
    middle->gameObject()->SetActive(false);
    // This also makes the slot active again, so all three are in use when the next reward is
    // added.
    EXPECT_EQ(panel->ActivateSlot(), middle);
    EXPECT_EQ(middle->gameObject()->GetSiblingIndex(), 1u);
    EXPECT_EQ(panel->_slots.size(), 3u);

    // All in use: a new one from the template, under the slot list, last, placement reset.
    SceneObject* list = panel->_rtSlots->gameObject();
    // The marker is a child that is not a slot, added behind the three slots. The new slot has to
    // land after it, which shows that it goes last among all children and not just behind the last
    // slot.
    SceneObject* marker = SceneObject::Create("Marker", list);
    Slot* last = panel->_slots[2].Get();
    panel->AddItem(EItemType::RelicStone, 55);
    ASSERT_EQ(panel->_slots.size(), 4u);
    Slot* made = panel->_slots[3].Get();
    EXPECT_NE(made, last);
    EXPECT_EQ(made->gameObject()->parent(), list);
    EXPECT_EQ(made->gameObject()->GetSiblingIndex(), list->childCount() - 1);
    EXPECT_EQ(made->gameObject()->localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(made->gameObject()->localRotation(), engine::Quaternion::identity());
    EXPECT_EQ(made->_textCount->text(), "55");
    EXPECT_NE(marker->GetSiblingIndex(), list->childCount() - 1);

    // Shown again while shown: nothing is cleared. Shown from hidden: every slot is hidden
    // and the next reward takes the first one.
    EXPECT_FALSE(panel->Show());
    // Still four: a second Show() on an open panel returns false and leaves the rewards already
    // listed in place.
    EXPECT_EQ(Shown().size(), 4u);
    panel->OnBtnCancel(false);
    driver.RunFrames(2);
    ASSERT_TRUE(panel->Show());
    // Reopening hides the four slots but does not destroy them, so the next reward uses index 0
    // again and the list stays at four.
    EXPECT_TRUE(Shown().empty());
    panel->AddItem(EItemType::Gold, 9);
    EXPECT_EQ(Shown(), std::vector<Slot*>{panel->_slots[0].Get()});
    EXPECT_EQ(panel->_slots.size(), 4u);
}

// Five add calls follow, two of them with null, and exactly three slots must show. The slots are
// filled in call order, so indexes 0, 1 and 2 are the item, the ego weapon and the relic.
TEST_F(RelicRewardList, ItemsEgoWeaponsAndRelicsEachFillASlotAndNothingTakesNone) {
    ASSERT_TRUE(panel->Show());
    panel->Init("Obtained", "From the break-down");
    EXPECT_EQ(panel->_textTitle->text(), "Obtained");
    EXPECT_EQ(panel->_textDesc->text(), "From the break-down");
    ResourceManager* res = ResourceManager::Instance();

    // A count of 1 leaves the count text empty, whereas larger counts such as 7 or 12 are written
    // out.
    panel->AddItem(EItemType::RelicStone, 1);
    WeaponInfo_Ego::Record record;
    record.weapon_key = 103101;
    record.id = 5;
    auto ego = std::make_shared<WeaponInfo_Ego>(record, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
    panel->AddItem_Ego(ego);
    const auto* relicRow = _120_relic::GetItem(120201);
    ASSERT_NE(relicRow, nullptr);
    auto relic = std::make_shared<RelicInfo>();
    relic->pTableInfo(relicRow);
    // The grade is set on the relic itself and is not read from its table row; the box sprite
    // expected below is looked up with this same grade.
    relic->pOptionGrade(EOption_Grade::Rare);
    panel->AddItem_Relic(relic);
    panel->AddItem_Ego(nullptr);
    panel->AddItem_Relic(nullptr);

    const std::vector<Slot*> slots = Shown();
    // Stops the test here if a slot is missing, because the checks below index the list directly.
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->_imgIcon->sprite(), res->GetSprite_ItemType(EItemType::RelicStone));
    EXPECT_EQ(slots[0]->_textCount->text(), "") << "a single item shows no count";
    // The expected sprites and texts are looked up from the same rows and resource manager, so the
    // test checks which lookup feeds which slot field and does not depend on particular image
    // names or wording.
    const auto* egoRow = ego->pTableInfo();
    EXPECT_EQ(slots[1]->_imgBack->sprite(),
              res->GetSprite_WeaponBox(egoRow->_is_honor == 1, egoRow->_categori, egoRow->_job));
    EXPECT_EQ(slots[1]->_imgIcon->sprite(), res->GetSprite_Weapon(103101));
    EXPECT_EQ(slots[1]->_iteminformstr.desc, TableManager::GetString(egoRow->_name));
    EXPECT_EQ(slots[2]->_imgBack->sprite(),
              res->GetSprite_RelicBox(relicRow->_is_honor == 1, EOption_Grade::Rare));
    EXPECT_EQ(slots[2]->_imgIcon->sprite(), res->GetSprite_Relic(relicRow->_key));
    EXPECT_EQ(slots[2]->_iteminformstr.desc, TableManager::GetString(relicRow->_name));
}

TEST_F(RelicRewardList, TheCloseButtonClicksAndHidesTheBackKeyHidesSilently) {
    ASSERT_TRUE(panel->Show());
    driver.RunFor(2.0, 0.1f);
    // Taps the button object found by its path in the template instead of calling OnBtnCancel, so
    // the button's link to the handler is tested too.
    tap::Tap(panel->gameObject()->Find("Container/BtnCancel"));
    driver.RunFrames(2);
    EXPECT_FALSE(panel->IsShow());
    EXPECT_TRUE(Clicked());

    driver.RunFor(2.0, 0.1f);
    ASSERT_TRUE(panel->Show());
    // The return value tells the caller that the key press was used up by this panel; the hiding
    // itself is checked after two more frames.
    EXPECT_TRUE(panel->HideByBackButton()) << "the back key is handled";
    driver.RunFrames(2);
    EXPECT_FALSE(panel->IsShow());
    EXPECT_FALSE(Clicked());
}

// Two panels report the same type here, so the type alone does not identify the screen. The
// manager has to open the one from the shop's template even though the relic panel already exists.
TEST_F(RelicRewardList, ItKeepsTheExchangeResultsTypeWhileThePanelManagerShowsTheShopsScreen) {
    EXPECT_EQ(panel->pType(), EUIPanelType::Shop_Exchange_Taken);
    EXPECT_NE(ui_panel_type::TemplatePath(EUIPanelType::Shop_Exchange_Taken),
              UIPanel_Relic_Disassemble_Result::kTemplatePath);
    UIPanel_Base* shown = Manager().ShowPanel(EUIPanelType::Shop_Exchange_Taken);
    EXPECT_NE(dynamic_cast<UIPanel_Shop_Exchange_Taken*>(shown), nullptr);
    // The cast would also accept a class derived from the shop's panel, so comparing the pointers
    // is what rules out the relic panel itself.
    EXPECT_NE(shown, panel);
}

}  // namespace
