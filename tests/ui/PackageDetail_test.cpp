// The package detail popup and its goods list: which lines show with what, in which row,
// the box size, and the buttons each package offers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/frame/TestDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/Screens.h"
#include "shop/Package_Rewards.h"
#include "shop/UIPanel_Shop_PakageDetail.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"

namespace {

namespace tap = engine::ui::test;
using Table_Enums::EItemType;
using Pair = Package_Rewards::Pair;

// Every test begins with the popup already shown and one frame run. A test may fill the same popup
// several times, so a later fill also has to deal with the lines the earlier one left behind.
class PackageDetail : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        // A fatal assertion inside a helper returns from that helper alone. The wrapper makes
        // SetUp stop as well, before the next line uses ui.
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        // The cast gives null both when no panel came back and when the panel has another class,
        // so one assertion covers the two cases.
        popup = dynamic_cast<UIPanel_Shop_PakageDetail*>(ui->ShowPanel(EUIPanelType::Shop_PakageDetail));
        ASSERT_NE(popup, nullptr);
        driver.RunFrames(1);
    }
    // The two arrays are matched by position and may differ in length, which one of the cases
    // below uses.
    static Package_Rewards Goods(std::vector<int32_t> types, std::vector<int32_t> counts) {
        Package_Rewards r;
        r._goods_type = std::move(types);
        r._goods_count = std::move(counts);
        return r;
    }
    // (item type, amount, row) of every shown line, in fill order.
    struct Line {
        EItemType type;
        int32_t count;
        size_t row;
        bool operator==(const Line&) const = default;
    };
    // The row is read from the scene, not from the line: a line whose parent is the second item
    // parent is in row 1, and any other parent reads as row 0.
    std::vector<Line> Lines() const {
        std::vector<Line> out;
        for (auto* line : popup->ShownItems()) {
            const size_t row = line->gameObject()->parent() == popup->_rtItemParent[1]->gameObject() ? 1 : 0;
            out.push_back({line->_item_key, line->_item_count, row});
        }
        return out;
    }
    engine::Vec2 BoxSize() const { return popup->_rtContianer->sizeDelta(); }
    // Adds an event with time passed and time remaining, so it counts as running. Call it before
    // the popup is filled.
    void RunPayment() {
        EventInfo e;
        e._type = EEventType::Payment;
        e._passedTime = 10;
        e._remainTime = 1000;
        GameData::Instance()._events.push_back(e);
    }

    engine::frame::TestDriver driver;
    UIManager* ui = nullptr;
    UIPanel_Shop_PakageDetail* popup = nullptr;
};

// Traces the merge: type 3 opens a Gem line with 100, type 4 opens Gold with 5, and the second 3
// adds 50 to the first line, giving 150 and 5 in order of first appearance. For types 56 and 53
// the second number is no amount to add up, so even two equal ability entries stay two lines. In
// the bad-type case Gold still gets 7, so dropping an entry does not shift the amounts of those
// after it.
TEST_F(PackageDetail, EqualTypesMergeIntoTheirFirstLineButSkinsAndAbilitiesStayApart) {
    struct Case {
        const char* what;
        Package_Rewards rewards;
        std::vector<Pair> pairs;
    };
    const Case cases[] = {
        {"merged", Goods({3, 4, 3}, {100, 5, 50}), {{EItemType::Gem, 150}, {EItemType::Gold, 5}}},
        {"skins apart",
         Goods({56, 56, 3}, {137001, 137002, 10}),
         {{EItemType::Skin_Item, 137001}, {EItemType::Skin_Item, 137002}, {EItemType::Gem, 10}}},
        {"abilities apart",
         Goods({53, 53}, {139001, 139001}),
         {{EItemType::Ability_Item, 139001}, {EItemType::Ability_Item, 139001}}},
        {"bad types left out", Goods({-1, 67, 0, 4}, {1, 1, 1, 7}), {{EItemType::Gold, 7}}},
        {"a short amount array reads 0", Goods({3, 4}, {9}), {{EItemType::Gem, 9}, {EItemType::Gold, 0}}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.rewards.GoodsPairs(), c.pairs) << c.what;
    // The log gathers the output of all five cases. The index 1 in the second message is that of
    // the short-array case, where two types come with one amount.
    EXPECT_TRUE(Log().Contains("Data Error : Package Reward Type is Wrong!"));
    EXPECT_TRUE(Log().Contains("has no _goods_count[1]"));
}

TEST_F(PackageDetail, AGemRowShowsOneLineInTheSmallBoxWithoutOddsEventOrPoints) {
    const auto* gem = _129_market_shop_Cash_AOS::GetItem(2);
    ASSERT_NE(gem, nullptr);
    popup->Init_AOS(*gem);
    EXPECT_EQ(Lines(), (std::vector<Line>{{EItemType::Gem, 550, 0}}));
    EXPECT_EQ(BoxSize(), (engine::Vec2{500, 650}));
    EXPECT_FALSE(popup->_gbjGaghaPercent->activeSelf());
    // RunPayment is not called in this test, so neither the event button nor the points have an
    // event to show for.
    EXPECT_FALSE(popup->_gbjBtnEvent->activeSelf());
    EXPECT_FALSE(popup->_gbjPoint->activeSelf());
    EXPECT_FALSE(popup->_gbjTextDesc_0->activeSelf());
    EXPECT_EQ(popup->_textName->text(), TableManager::GetString(gem->_name));

    // A package with goods [3, 4, 3] x [100, 5, 50]: two lines, 150 and 5, in the larger box.
    popup->InIt(Goods({3, 4, 3}, {100, 5, 50}));
    EXPECT_EQ(Lines(), (std::vector<Line>{{EItemType::Gem, 150, 0}, {EItemType::Gold, 5, 0}}));
    EXPECT_EQ(BoxSize(), (engine::Vec2{650, 684}));
}

TEST_F(PackageDetail, LinesFillRowZeroFirstAndDailyLinesArePlacedByTheirIndex) {
    Package_Rewards six = Goods({1, 3, 4, 14, 15, 16}, {1, 2, 3, 4, 5, 6});
    popup->InIt(six);
    const auto lines = Lines();
    // The loop below indexes six lines, so a wrong size has to end the test here.
    ASSERT_EQ(lines.size(), 6u);
    // Indices 0 to 4 fill row 0 and index 5 is the first in row 1.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(lines[i].row, i < 5 ? 0u : 1u) << i;
    EXPECT_EQ(popup->_rtItemParent[0]->anchoredPosition(), (engine::Vec2{0, -188}));

    // Four goods and only the second daily entry: placed by index 1, so in row 1 - the fifth
    // line, made in row 0 by the fill before, moves there.
    Package_Rewards daily = Goods({1, 3, 4, 14}, {1, 2, 3, 4});
    // Position 0 is zero in all three daily arrays and gives no line, yet it keeps its index. The
    // entry at position 1 therefore takes slot 4 + 1 = 5, which is the first slot of row 1, and
    // shows type 3 (Gem) x 50 with a badge for 30 days.
    daily._daily_type = {0, 3};
    daily._daily_count = {0, 50};
    daily._daily_days = {0, 30};
    daily._add_desc = {99282100, 0};
    popup->InIt(daily);
    EXPECT_EQ(Lines(), (std::vector<Line>{{EItemType::Obsidian, 1, 0},
                                          {EItemType::Gem, 2, 0},
                                          {EItemType::Gold, 3, 0},
                                          {static_cast<EItemType>(14), 4, 0},
                                          {EItemType::Gem, 50, 1}}));
    // The height follows the number of lines, not the rows in use: five lines give -283 even
    // though one of them sits in row 1, while six gave -188.
    EXPECT_EQ(popup->_rtItemParent[0]->anchoredPosition(), (engine::Vec2{0, -283})) << "five lines";
    EXPECT_EQ(popup->ShownItems().size(), 5u) << "the sixth line is hidden";
    auto* badge = popup->ShownItems()[4]->_textDaily.Get();
    ASSERT_TRUE(badge && badge->gameObject()->activeSelf());
    EXPECT_EQ(badge->text(), TableManager::GetString(UICom_Package_Product_Item::kTextDays, 30));
    EXPECT_FALSE(popup->ShownItems()[0]->_gbjDaily->activeSelf());
    // 100 higher than the 684 of the package without a description in the test above.
    EXPECT_EQ(BoxSize(), (engine::Vec2{650, 784})) << "with a description";
    EXPECT_TRUE(popup->_gbjTextDesc_0->activeSelf());
    // The second entry of _add_desc is 0, which leaves the second text off.
    EXPECT_FALSE(popup->_gbjTextDesc_1->activeSelf());
    EXPECT_EQ(popup->_textDesc_0->text(), TableManager::GetString(99282100));
}

TEST_F(PackageDetail, DuringThePaymentEventItShowsPointsAndTheEventButtonAndItsButtonsLeadOn) {
    // The event has to be in GameData before Init_AOS, which decides on the points and the event
    // button while it fills the popup.
    RunPayment();
    const auto* row = _129_market_shop_Package_AOS::GetItem(2);  // offers the odds of source 33
    ASSERT_NE(row, nullptr);
    popup->Init_AOS(*row);
    EXPECT_TRUE(popup->_gbjPoint->activeSelf());
    EXPECT_EQ(popup->_textPoint->text(), "+ 30");
    EXPECT_TRUE(popup->_gbjBtnEvent->activeSelf());
    ASSERT_TRUE(popup->_gbjGaghaPercent->activeSelf());
    EXPECT_EQ(popup->_gaghaType, row->_show_gagha_type);

    // A line opens the item box; the odds and event buttons open their panels.
    tap::Tap(popup->ShownItems()[0]->_gbjBtn.Get());
    driver.RunFrames(2);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::ItemInformBox));
    ui->HidePanel(EUIPanelType::ItemInformBox, true);
    tap::Tap(popup->_gbjGaghaPercent.Get());
    driver.RunFrames(2);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::Weapon_GachaPercent));
    ui->HidePanel(EUIPanelType::Weapon_GachaPercent, true);
    driver.RunFor(0.5);
    // Unlike activeSelf, this also asks the parents, so a popup that went away in the meantime is
    // noticed here and not as a missing event panel after the tap.
    ASSERT_TRUE(popup->_gbjBtnEvent->activeInHierarchy());
    tap::Tap(popup->_gbjBtnEvent.Get());
    driver.RunFrames(2);
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::Event));
    ui->HidePanel(EUIPanelType::Event, true);
    tap::Tap(popup->_gbjBtnClose.Get());
    // The shown flag may stay set while the content animates out, so the close gets half a second
    // before it is checked.
    driver.RunFor(0.5);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::Shop_PakageDetail));
}

}  // namespace
