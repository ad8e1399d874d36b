// The shop's exchange tab against the devserver, through its buttons: the load and the
// sub-tabs' lines, the free boxes' New badges and cooldowns, the relic lines' piece
// counts and the help pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/TimeUtils.h"
#include "engine/frame/Frame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/ExchangeRoad.h"
#include "fixtures/Screens.h"
#include "fixtures/Toast.h"
#include "shop/UIPanel_Shop.h"
#include "shop/exchange/UICom_Shop_Exchange_Help.h"
#include "shop/exchange/UICom_Shop_Exchange_Item.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MenuController.h"

namespace {

namespace tap = engine::ui::test;
using Table_Enums::ERandomBoxType;
using Tab = UICom_Shop_Exchange::ETabBtnType;

// Helpers that reduce the open exchange page to plain numbers: which boxes and headers show, and
// how the badges move. They read page, so OpenExchange must have run first.
class ExchangeRoad : public testing_support::ExchangeRoadTest {
protected:
    // Gives the box types as numbers in the order the lines are shown, so the order is compared as
    // well as the contents.
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> kinds;
        for (auto* line : page->ShownItems())
            kinds.push_back(static_cast<int32_t>(line->pTableInfo()->_type));
        return kinds;
    }
    // Gives the positions of the active currency headers, in rising order.
    std::vector<size_t> Headers() const {
        std::vector<size_t> shown;
        for (size_t i = 0; i < page->_gbjAssets.size(); ++i)
            if (page->_gbjAssets[i]->activeSelf()) shown.push_back(i);
        return shown;
    }
    // The largest scale each badge reaches over half a second, and where each rests after.
    struct Pulse {
        float peak, rest;
    };
    // Results come back in the order of the badges passed in. All badges are sampled over the same
    // frames, since pulsing them one after another would miss those that play only once.
    std::vector<Pulse> Pulses(const std::vector<engine::SceneObject*>& badges) {
        std::vector<Pulse> out;
        for (auto* b : badges) out.push_back({b->localScale().x, 0});
        // 20 frames of 0.025 s make up the half second. The scale is read after every short frame,
        // so the top of the pulse is not stepped over.
        for (int i = 0; i < 20; ++i) {
            driver.RunFrame(0.025f);
            for (size_t b = 0; b < badges.size(); ++b)
                out[b].peak = std::max(out[b].peak, badges[b]->localScale().x);
        }
        // A further second lets a single pulse finish before the resting scale is read.
        driver.RunFor(1.0, 0.05f);
        for (size_t b = 0; b < badges.size(); ++b) out[b].rest = badges[b]->localScale().x;
        return out;
    }
};

TEST_F(ExchangeRoad, ItLoadsThenOpensOnHonorAndEachSubTabShowsItsBoxesInTableOrder) {
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(OpenExchange());
    // waitsBefore marks where the record of waits stood earlier, so only those added since are
    // searched.
    const std::vector<std::pair<bool, bool>> waits(roadUI.waits.begin() + static_cast<long>(waitsBefore),
                                                   roadUI.waits.end());
    EXPECT_NE(std::find(waits.begin(), waits.end(), std::make_pair(true, true)), waits.end())
        << "the load shows the wait panel";
    EXPECT_EQ(page->pTabBtnType(), Tab::Honor);
    EXPECT_EQ(page->_textTitle->text(), TableManager::GetString(UICom_Shop_Exchange::kTextTitle));

    struct SubTab {
        Tab tab;
        std::vector<int32_t> kinds;
        std::vector<size_t> headers;
    };
    // Honor stands last although the page opens on it, so it too is checked after a real change of
    // tab and not as it was left by the opening.
    const SubTab subTabs[] = {{Tab::Relic, {6, 7, 8, 9, 10, 11, 12, 13}, {0}},
                              {Tab::Weapon, {14, 15, 24, 25}, {2, 8}},
                              {Tab::Soul, {19, 20, 21, 22, 23}, {6, 7}},
                              {Tab::Honor, {1, 2, 3, 4, 5, 18}, {1}}};
    // These box types have no help page, so their lines must hide the help button.
    const std::set<int32_t> withoutHelp = {19, 22, 23, 24};
    for (const SubTab& s : subTabs) {
        SCOPED_TRACE(static_cast<int>(s.tab));
        // The tab values start at 1 and the arrays at 0, so Honor is at index 0 and Weapon at
        // index 2.
        ASSERT_NO_FATAL_FAILURE(Tap(page->_gbjTabBtns[static_cast<size_t>(s.tab) - 1].Get()));
        EXPECT_EQ(page->pTabBtnType(), s.tab);
        EXPECT_EQ(Kinds(), s.kinds);
        EXPECT_EQ(Headers(), s.headers);
        EXPECT_TRUE(page->_gbjTabBtns_Disabled[static_cast<size_t>(s.tab) - 1]->activeSelf());
        for (auto* line : page->ShownItems()) {
            const auto kind = static_cast<int32_t>(line->pTableInfo()->_type);
            EXPECT_EQ(line->_gbjHelpBtn->activeSelf(), !withoutHelp.count(kind)) << kind;
            // Lines are reused between the tabs. A price button left active from the tab before
            // would bring the sum to 2, and a line without a price would leave it at 0.
            int shownButtons = 0;
            for (auto* b : line->PriceButtons()) shownButtons += b->activeSelf();
            EXPECT_EQ(shownButtons, 1) << "a reused line shows only its own price, kind " << kind;
        }
    }

    // The free crystal sword: its caption while no cooldown runs.
    ASSERT_NO_FATAL_FAILURE(ChooseSubTab(Tab::Weapon));
    UICom_Shop_Exchange_Item* sword = Line(ERandomBoxType::CrystalSword_1);
    ASSERT_NE(sword, nullptr);
    // While the box is free, the price label carries the free caption in place of a number.
    EXPECT_EQ(sword->_textPrice_EgoPiece->text(),
              TableManager::GetString(UICom_Shop_Exchange_Item::kTextFree));
    EXPECT_EQ(sword->_textDesc->text(),
              TableManager::GetString(UICom_Shop_Exchange_Item::kTextCrystalSwordFree,
                                      TableManager::GetString(sword->pTableInfo()->_box_name)));
}

// The same box is opened at its required level and one level below, so both sides of the limit are
// covered.
TEST_F(ExchangeRoad, TheFreeHonorBoxBadgesPulseOnceAtItsLevelAndLockOneLevelBelow) {
    const auto* row = _130_Randombox::GetItem(16);
    // The row is looked up by its number, so its type is checked before its level is used.
    ASSERT_TRUE(row && row->_type == ERandomBoxType::Honor_Total);
    // Taken from the table, so the test follows a changed level requirement without being edited.
    level = row->_condition_lv;
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(OpenExchange());
    UICom_Shop_Exchange_Item* free = Line(ERandomBoxType::Honor_Total);
    ASSERT_NE(free, nullptr);
    engine::SceneObject* tabBadge = page->_gbjTabBtnNewIcons[0].Get();
    ASSERT_TRUE(tabBadge->activeSelf());
    ASSERT_TRUE(free->_gbjBtnPurchase_New->activeSelf());
    EXPECT_FALSE(page->_gbjTabBtnNewIcons[2]->activeSelf()) << "the crystal sword's level is not reached";
    for (const Pulse& p : Pulses({tabBadge, free->_gbjBtnPurchase_New.Get()})) {
        // The badge grows to about 1.3 times its size and returns to exactly 1. A looping pulse
        // could be caught at another scale in the later reading.
        EXPECT_NEAR(p.peak, 1.3f, 0.05f);
        EXPECT_FLOAT_EQ(p.rest, 1.0f) << "once, not looping";
    }
    EXPECT_FALSE(free->_gbjNeedLevel->activeSelf());
    // The shop is closed first, so the next opening builds its state from the lower level.
    ASSERT_NO_FATAL_FAILURE(Tap(shop->_gbjBtnClose.Get()));

    level = row->_condition_lv - 1;
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(OpenExchange());
    // Looked up again after reopening, so the checks do not rest on the line found in the first
    // opening.
    free = Line(ERandomBoxType::Honor_Total);
    ASSERT_NE(free, nullptr);
    // Gives a badge the time to appear, so its absence is a result and not just an early look.
    driver.RunFor(0.5, 0.05f);
    EXPECT_FALSE(page->_gbjTabBtnNewIcons[0]->activeSelf());
    EXPECT_FALSE(free->_gbjBtnPurchase_New->activeSelf());
    EXPECT_TRUE(free->_gbjNeedLevel->activeSelf());
    EXPECT_EQ(free->_textNeedLevel->text(),
              TableManager::GetString(UICom_Shop_Exchange_Item::kTextNeedLevel, row->_condition_lv));
    // This box has no level condition, so the lock on its neighbour must not spread to it.
    UICom_Shop_Exchange_Item* honorWeapon = Line(ERandomBoxType::Honor_Weapon);
    ASSERT_NE(honorWeapon, nullptr);
    EXPECT_TRUE(honorWeapon->_gbjBtnPurchase_Honor->activeSelf()) << "a box without a level stays open";
}

// Follows one cooldown from its start to its end on an open page: the button, the two captions and
// both badges have to change over without the page being reopened.
TEST_F(ExchangeRoad, ARunningHonorCooldownHoldsTheFreeButtonUntilItRunsOut) {
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    // The 3 s wait is short enough to be played out in the test. The sword's 600 s are meant to be
    // still running when the weapon tab is read at the end.
    ASSERT_TRUE(Act("shop_exchange", {{"honor_free", "3"}, {"crystal_sword_1_free", "600"}}));
    // The refused value must not replace the 3 s set just before. The remaining time checked below
    // would be 0 otherwise.
    ASSERT_FALSE(Act("shop_exchange", {{"honor_free", "-1"}})) << "a wait below 0 is refused";
    ASSERT_NO_FATAL_FAILURE(OpenExchange());
    UICom_Shop_Exchange_Item* free = Line(ERandomBoxType::Honor_Total);
    ASSERT_NE(free, nullptr);
    // The button stays visible during the wait, so its state is read from interactable and not
    // from whether it is active.
    auto* button = free->_gbjBtnPurchase_Free->GetComponent<engine::Selectable>();
    ASSERT_GT(free->pRemainTime(), 0);
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(free->_textFree_1->gameObject()->activeSelf());
    ASSERT_TRUE(free->_textFree_2->gameObject()->activeSelf());
    EXPECT_FALSE(page->_gbjTabBtnNewIcons[0]->activeSelf());
    EXPECT_FALSE(free->_gbjBtnPurchase_New->activeSelf());

    // The line follows the account's cooldown at each slow tick, about four times a second.
    std::set<double> remains;
    // 60 frames of 1/60 s play one second. The set keeps each distinct value once, so about four
    // updates give three to five values, depending on where in the tick the loop starts.
    for (int i = 0; i < 60; ++i) {
        driver.RunFrame(1.0f / 60);
        remains.insert(free->pRemainTime());
    }
    EXPECT_GE(remains.size(), 3u);
    EXPECT_LE(remains.size(), 5u);

    std::vector<std::string> texts;
    // A caption is kept only when it differs from the last one, which leaves one entry per second
    // shown. The step of 0.25 s is short enough to see each, and 40 turns cap the loop at 10 s.
    for (int i = 0; i < 40 && !button->interactable(); ++i) {
        const std::string& t = free->_textFree_2->text();
        if (texts.empty() || texts.back() != t) texts.push_back(t);
        driver.RunFor(0.25, 0.05f);
    }
    ASSERT_TRUE(button->interactable()) << "usable once the cooldown ran out, without reopening";
    ASSERT_FALSE(texts.empty());
    // The captions are checked from their number back to 0: three collected captions must read 2,
    // 1 and 0 seconds in that order.
    for (size_t i = 0; i < texts.size(); ++i) {
        // Whole seconds left, the last second reading 0.
        const int32_t whole = static_cast<int32_t>(texts.size() - 1 - i);
        EXPECT_EQ(texts[i], TableManager::GetString(UICom_Shop_Exchange_Item::kTextHonorFreeWait,
                                                    TimeUtils::GetRemainTimeString_8(whole)));
    }
    EXPECT_TRUE(free->_textFree_1->gameObject()->activeSelf());
    EXPECT_FALSE(free->_textFree_2->gameObject()->activeSelf());
    // The badges follow the ended cooldown a little later than the button, so two frames are run
    // first.
    driver.RunFrames(2);
    EXPECT_TRUE(free->_gbjBtnPurchase_New->activeSelf());
    EXPECT_TRUE(page->_gbjTabBtnNewIcons[0]->activeSelf());
    // The line may lie outside the visible part of the list, so it is brought into view before it
    // is tapped.
    ASSERT_NO_FATAL_FAILURE(ScrollTo(free->_gbjBtnPurchase_Free.Get()));
    // The frames ran faster than the server's clock: its wait is ended by hand.
    ASSERT_TRUE(Act("shop_exchange", {{"honor_free", "0"}}));
    ASSERT_NO_FATAL_FAILURE(Tap(free->_gbjBtnPurchase_Free.Get()));
    ASSERT_TRUE(RunUntil([&] { return ui->IsShowPanel(EUIPanelType::Shop_Exchange_Taken); }))
        << "the free button takes the box";
    // The result panel is closed so that the tab buttons can be tapped again.
    ui->HidePanel(EUIPanelType::Shop_Exchange_Taken, true);
    driver.RunFrames(2);

    // The crystal sword's running cooldown: its price and the wait in its description.
    ASSERT_NO_FATAL_FAILURE(ChooseSubTab(Tab::Weapon));
    UICom_Shop_Exchange_Item* sword = Line(ERandomBoxType::CrystalSword_1);
    ASSERT_NE(sword, nullptr);
    // With the cooldown running, the price label shows the table's price where the free caption
    // stood before.
    EXPECT_EQ(sword->_textPrice_EgoPiece->text(), std::to_string(sword->pTableInfo()->_price));
    const std::string name = TableManager::GetString(sword->pTableInfo()->_box_name);
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // the box's name. The wait after it keeps changing and is not compared.
    EXPECT_EQ(sword->_textDesc->text().rfind(name, 0), 0u) << sword->_textDesc->text();
    EXPECT_NE(sword->_textDesc->text(),
              TableManager::GetString(UICom_Shop_Exchange_Item::kTextCrystalSwordFree, name));
    EXPECT_FALSE(page->_gbjTabBtnNewIcons[2]->activeSelf());
}

// The amounts lie well above, exactly at and just below the price. With a price of 10 they are 25,
// 10 and 9, so the equal case shows that owning exactly the price is enough for the normal colour.
TEST_F(ExchangeRoad, RelicLinesShowTheOwnedPiecesAgainstThePriceInTheirColour) {
    struct Case {
        ERandomBoxType type;
        const char* currency;
        int64_t owned;  // against the box's price
        const char* colour;
    };
    // Searches the table by type, since the rows are not numbered by it. The fallback is written
    // as int64_t{0} because both returns of the lambda must have the same type.
    auto price = [](ERandomBoxType type) {
        for (const auto* row : _130_Randombox::_list())
            if (row->_type == type) return static_cast<int64_t>(row->_price);
        return int64_t{0};
    };
    const Case cases[] = {
        {ERandomBoxType::Relic_Rare, "relic_piece_rare", 2 * price(ERandomBoxType::Relic_Rare) + 5,
         "#F5F2EAFF"},
        {ERandomBoxType::Relic_Unique, "relic_piece_unique", price(ERandomBoxType::Relic_Unique),
         "#F5F2EAFF"},
        {ERandomBoxType::Relic_Legend, "relic_piece_legend", price(ERandomBoxType::Relic_Legend) - 1,
         "#E23725FF"},
    };
    // Set on the server before the exchange is opened, so these are the amounts the page loads.
    for (const Case& c : cases)
        ASSERT_TRUE(Act("set_currency", {{"currency", c.currency}, {"value", std::to_string(c.owned)}}));
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(OpenExchange());
    ASSERT_NO_FATAL_FAILURE(ChooseSubTab(Tab::Relic));
    for (const Case& c : cases) {
        UICom_Shop_Exchange_Item* line = Line(c.type);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->_gbjBtnPurchase_RelicPiece->activeSelf());
        // One colour encloses the owned amount and the price together, so a shortage colours the
        // whole text. For a price of 10 and 9 owned it reads 9 / 10 in the second colour.
        EXPECT_EQ(line->_textPrice_RelicPiece->text(), std::string("<color=") + c.colour + ">" +
                                                           std::to_string(c.owned) + " / " +
                                                           std::to_string(price(c.type)) + "</color>");
    }
}

// The help button leads to one of two places: a page inside the exchange, or the separate panel
// with the weapon odds. Each case names the one its box must open.
TEST_F(ExchangeRoad, HelpOpensTheBoxsPageOrTheWeaponOdds) {
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(OpenExchange());
    struct Case {
        Tab tab;
        ERandomBoxType type;
        int page;  // -1: the weapon odds instead
    };
    const Case cases[] = {
        {Tab::Relic, ERandomBoxType::Relic_Piece_5, 3},    {Tab::Relic, ERandomBoxType::Relic_Rare, 4},
        {Tab::Weapon, ERandomBoxType::CrystalSword_11, 5}, {Tab::Honor, ERandomBoxType::Honor_Total, 6},
        {Tab::Honor, ERandomBoxType::Honor_Asset_5, 2},    {Tab::Honor, ERandomBoxType::Honor_Weapon, -1},
        {Tab::Soul, ERandomBoxType::Random_5ego, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ASSERT_NO_FATAL_FAILURE(ChooseSubTab(c.tab));
        UICom_Shop_Exchange_Item* line = Line(c.type);
        ASSERT_NE(line, nullptr);
        ASSERT_NO_FATAL_FAILURE(ScrollTo(line->_gbjHelpBtn.Get()));
        ASSERT_NO_FATAL_FAILURE(Tap(line->_gbjHelpBtn.Get()));
        // For the odds the page's own help must stay closed, so the two kinds of help never show
        // together.
        if (c.page < 0) {
            EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::Weapon_GachaPercent));
            EXPECT_FALSE(page->_gbjHelpContainer->activeSelf());
            // The honor weapon box shows a message along with the odds, which is checked before
            // the waits below give it time to go.
            if (c.type == ERandomBoxType::Honor_Weapon) {
                EXPECT_EQ(testing_support::MiddleToast(),
                          TableManager::GetString(UICom_Shop_Exchange::kTextHonorWeaponHelp));
            }
            // The odds panel loads its tables behind the wait panel, then closes by its button.
            ASSERT_TRUE(RunUntil([&] { return client->IsAllTaskDone(); }));
            driver.RunFor(0.6, 0.05f);
            ASSERT_NO_FATAL_FAILURE(Tap(
                ui->GetPanel(EUIPanelType::Weapon_GachaPercent)->gameObject()->Find("Container/BtnClose")));
            // The panel has to be gone before the next case, which begins by tapping a tab on the
            // page behind it.
            ASSERT_TRUE(RunUntil([&] { return !ui->IsShowPanel(EUIPanelType::Weapon_GachaPercent); }));
            continue;
        }
        ASSERT_TRUE(page->_gbjHelpContainer->activeSelf());
        // Every page is checked, not only the wanted one, because a page left open from an earlier
        // case would show as well.
        for (size_t i = 0; i < page->_gbjHelps.size(); ++i)
            EXPECT_EQ(page->_gbjHelps[i]->activeSelf(), static_cast<int>(i) == c.page) << i;
        ASSERT_NO_FATAL_FAILURE(Tap(page->gameObject()->Find("Help/Container/BtnClose")));
        EXPECT_FALSE(page->_gbjHelpContainer->activeSelf());
    }
    // The chance tables the help pages show, once.
    auto percent = [&](const char* path) {
        // The result of Find is used directly, so a path has to name an existing text under the
        // help container.
        return page->gameObject()
            ->Find(std::string("Help/Container/") + path)
            ->GetComponent<engine::Text>()
            ->text();
    };
    const auto* sword = _130_Randombox::GetItem(14);
    ASSERT_NE(sword, nullptr);
    // Page 5 is the one the crystal sword opens above, and its first two odds come from the first
    // two chances of row 14.
    EXPECT_EQ(percent("Page_5/Normal/Percent"), exchange_help::PercentText(sword->_chance[0]));
    EXPECT_EQ(percent("Page_5/Shine/Percent"), exchange_help::PercentText(sword->_chance[1]));
    EXPECT_EQ(percent("Page_3/Set_Honor/Percent"),
              exchange_help::PercentText(_130_Randombox::GetItem(6)->_chance[4]));
    // Chances are stored in tenths of a percent: 900 reads 90% with no decimals, and 15 reads
    // 1.5%.
    EXPECT_EQ(exchange_help::PercentText(900), " = <color=#e0c21c>90%</color>");
    EXPECT_EQ(exchange_help::PercentText(15), " = <color=#e0c21c>1.5%</color>");
}

}  // namespace
