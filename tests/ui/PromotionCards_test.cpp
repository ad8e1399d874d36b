// The promotion cards' goods layouts, colour schemes, remaining-info text and the empty card
// of an unknown product; and the functional cards' values, level bar, buy states and line
// spacing, on the bundled rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TimeUtils.h"
#include "engine/frame/TestDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/Screens.h"
#include "progression/AbilityData.h"
#include "shop/ShopRecords.h"
#include "shop/UICom_Shop_Functional.h"
#include "shop/UIPanel_Package_Collection.h"
#include "shop/UIPanel_Shop.h"
#include "shop/UIPanel_Shop_PakageDetail.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"

namespace {

using Table_Enums::EItemType;
using Table_Enums::EShopType;
using Card = UICom_Package_Collection_Item;
using Item = UICom_Shop_Functional_Item;

// Shared base of the card tests: a clean world with started screens, the promotion list under the
// test's control, and helpers that open the popup and read back where its goods ended up.
class PromotionCards : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        // An ASSERT inside a helper only leaves that helper. The wrapper makes a failed start end
        // SetUp too, before anything uses a ui pointer that was not filled in.
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        GameData::Instance().Init(true);
    }
    // Replaces the whole promotion list with the given products. The popup builds one card per
    // entry in the same order, so card i belongs to ids[i]; the tests call this before Open.
    static void Run(std::vector<std::string> ids) {
        auto& list = GameData::Instance()._shopPromotions;
        list.clear();
        for (auto& id : ids) list.push_back(ShopPromotion{id, 10, 1000, {}, {}});
    }
    // Gives null when the manager has no such panel to show, which callers assert on. The two
    // frames let the cards run their first updates before a test reads them.
    UIPanel_Package_Collection* Open() {
        auto* popup =
            dynamic_cast<UIPanel_Package_Collection*>(ui->ShowPanel(EUIPanelType::Package_Collection));
        driver.RunFrames(2);
        return popup;
    }
    // Where each line of the card went: "<layout>/<spot>" or "<area>", with its type and days.
    struct Line {
        std::string at;
        EItemType type;
        bool daily;
        bool operator==(const Line&) const = default;
    };
    // Reads the layout back from the scene tree: the parent of each goods item tells where the
    // card put it. The order is that of the card's own item list.
    static std::vector<Line> Lines(const Card& card) {
        std::vector<Line> out;
        for (const auto& ref : card.pProductItems()) {
            engine::SceneObject* parent = ref->gameObject()->parent();
            std::string at = parent->name();
            // The rfind call with position 0 is a starts-with test. Spot names such as ItemRt_0
            // repeat in every layout, so the layout's name goes in front, giving
            // "Goods_3/ItemRt_0"; areas without numbered spots keep just their own name.
            if (at.rfind("ItemRt_", 0) == 0) at = parent->parent()->name() + "/" + at;
            out.push_back({at, ref->_item_key, ref->_gbjDaily->activeSelf()});
        }
        return out;
    }

    UIManager* ui = nullptr;
    engine::frame::TestDriver driver;
};

TEST_F(PromotionCards, EachCardLaysItsGoodsOutByHowManyThereAreAndWhetherTheyComeDaily) {
    struct Case {
        const char* product;
        std::vector<Line> lines;
    };
    // The goods in the order the bundled products list them: the product with n goods uses the
    // first n, so the one with three expects Gem, Gold, Obsidian.
    const std::vector<EItemType> eight = {
        EItemType::Gem,        EItemType::Gold,       EItemType::Obsidian,   EItemType::WeaponStone_1,
        EItemType::RelicStone, EItemType::HonorPoint, EItemType::RelicPoint, EItemType::Random_ego_ticket};
    std::vector<Case> cases;
    // Builds the eight plain cases: n goods belong in layout Goods_n, one per spot from 0 to n -
    // 1, none of them daily. The product is filled in afterwards from the list below.
    for (size_t n = 1; n <= 8; ++n) {
        Case c{nullptr, {}};
        for (size_t i = 0; i < n; ++i)
            c.lines.push_back(
                {"Goods_" + std::to_string(n) + "/ItemRt_" + std::to_string(i), eight[i], false});
        cases.push_back(std::move(c));
    }
    const char* goods[8] = {"promo_goods_1_aos", "promo_goods_2_aos", "promo_goods_3_aos",
                            "promo_goods_4_aos", "promo_goods_5_aos", "promo_goods_6_aos",
                            "promo_goods_7_aos", "promo_goods_8_aos"};
    // Joins names and cases by index, so this must run while the list holds just the eight plain
    // cases, in order of their number of goods.
    for (size_t n = 0; n < 8; ++n) cases[n].product = goods[n];
    cases.push_back({"promo_daily_aos", {{"DailyIsone", EItemType::Gem, true}}});
    // The daily line first, then the goods line, both under the single-daily layout.
    cases.push_back({"promo_daily_pair_aos",
                     {{"DailyIsone", EItemType::Gem, true}, {"DailyIsone", EItemType::Gold, false}}});
    // Several daily lines use the "Daily" area and the rest go to "Goods". Gem appears in both, so
    // the two kinds must not be merged by item type.
    cases.push_back({"promo_mixed_aos",
                     {{"Daily", EItemType::Gem, true},
                      {"Daily", EItemType::Obsidian, true},
                      {"Goods", EItemType::Gem, false},
                      {"Goods", EItemType::Gold, false}}});
    std::vector<std::string> ids;
    for (const Case& c : cases) ids.push_back(c.product);
    Run(ids);
    UIPanel_Package_Collection* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->pItems().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].product);
        const Card& card = *popup->pItems()[i];
        EXPECT_EQ(Lines(card), cases[i].lines);
        size_t shownLayouts = 0;
        // Adds up the active flags. A plain card must show exactly one numbered layout, and the
        // three cards with daily goods, from index 8 on, none, or two layouts would overlap.
        for (const auto& layout : card._rtLocation_Goods) shownLayouts += layout->gameObject()->activeSelf();
        EXPECT_EQ(shownLayouts, i < 8 ? 1u : 0u);
    }
}

TEST_F(PromotionCards, TheColourSchemeStopsAtTheLastAndAnUnknownProductLeavesAnEmptyCard) {
    Run({"promo_goods_2_aos", "promo_goods_8_aos", "no_such_product"});
    // Gives the unknown product a purchase record, so the empty card has data it could trip over
    // when it works out its remaining count and sold-out state.
    GameData::Instance().pPurchaseInfos().push_back(PurchaseInfo{"no_such_product", 9});
    UIPanel_Package_Collection* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->pItems().size(), 3u);
    const Card& second = *popup->pItems()[0];
    const Card& eighth = *popup->pItems()[1];
    // The row's colour number is an index into the card's schemes: 1 picks the second, while 7 is
    // beyond the three there are and is held at the last, index 2.
    EXPECT_EQ(second._textName->color(), second._colorNameTex[1]) << "row colour 1";
    EXPECT_EQ(eighth._textName->color(), eighth._colorNameTex.back()) << "row colour 7, three schemes";
    EXPECT_EQ(eighth._nameOutline, eighth._colorNameOutline.back());

    // The unknown product still gets a card, which keeps cards and promotions aligned by index,
    // but without a table row it has no goods and no buy button.
    Card& empty = *popup->pItems()[2];
    EXPECT_EQ(empty.pTableInfo(), nullptr);
    EXPECT_TRUE(empty.pProductItems().empty());
    EXPECT_FALSE(empty._gbjBtnPurchase->activeSelf());
    // Runs the card's updates for a while and then a forced refresh; both must cope with the
    // missing row and leave the remaining info hidden.
    driver.RunFor(3.0, 0.25f);
    popup->Refresh(true);
    EXPECT_FALSE(empty.pSoldOut());
    EXPECT_TRUE(empty.pRemainCountString().empty());
    EXPECT_FALSE(empty._gbjRemain->activeSelf());
    empty.OnBtnPurchase();  // nothing to buy
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::MessageBox));
}

TEST_F(PromotionCards, TheRemainingInfoJoinsTimeAndCountOnlyWhenBothAreSet) {
    // 5 a purchase limit and no time; a limited window of 9,000,000 s shows no time; a
    // pension shows its time once its countdown moves.
    Run({"promo_goods_2_aos", "promo_flash_aos", "pension_2"});
    GameData& game = GameData::Instance();
    // 9,000,000 s is a little over 104 days (86,400 s each), past the 100 days from which no time
    // is shown.
    game.pShopLimited() = {ShopLimited{"promo_flash_aos", 0, 9000000}};
    // Starts the pension at 0, so its card has neither time nor count and the info area has to
    // stay hidden.
    game.pPension_pakage19(0);
    UIPanel_Package_Collection* popup = Open();
    ASSERT_NE(popup, nullptr);
    const Card& limit = *popup->pItems()[0];
    const Card& flash = *popup->pItems()[1];
    const Card& pension = *popup->pItems()[2];
    EXPECT_EQ(limit._textRemain->text(), "5 left");
    EXPECT_TRUE(limit._gbjRemain->activeSelf());
    EXPECT_FALSE(flash._gbjRemain->activeSelf()) << "100 days and more";
    EXPECT_FALSE(pension._gbjRemain->activeSelf()) << "no limit, no time";

    // Changes the countdown while the popup is open and calls no Refresh: the card has to notice
    // it in its own update within two frames.
    game.pPension_pakage19(3 * 3600);
    driver.RunFrames(2);
    EXPECT_EQ(pension._textRemain->text(),
              TableManager::GetString(Card::kTextRemainTime, TimeUtils::GetRemainTimeString_11(3 * 3600)));
}

TEST_F(PromotionCards, ALimitedCardWithALimitShowsTimeThenCount) {
    Run({"package_12_aos"});  // limited, 2 a day, its time shown
    GameData::Instance().pShopLimited() = {ShopLimited{"package_12_aos", 0, 100}};
    // The recorded id ends in a space, yet the purchase has to count for the product: 2 a day less
    // 1 bought leaves the "1 left" expected below.
    GameData::Instance().pPurchaseInfos().push_back(PurchaseInfo{"package_12_aos ", 1});
    UIPanel_Package_Collection* popup = Open();
    ASSERT_NE(popup, nullptr);
    const Card& card = *popup->pItems()[0];
    // The window was set to 100, and 99 is what the card shows once Open has run its frames. The
    // colour tag wraps the time alone; the slash and the count follow outside it.
    EXPECT_EQ(card._textRemain->text(),
              "<color=#FFC000FF>" +
                  TableManager::GetString(Card::kTextRemainTime, TimeUtils::GetRemainTimeString_11(99)) +
                  "</color>/1 left");
}

// ---- the functional cards

class FunctionalCards : public PromotionCards {
protected:
    // Opens the shop, switches to the functional tab and runs two frames before handing the page
    // out. Levels, rows and account state have to be prepared before this call for the cards to
    // show them.
    UICom_Shop_Functional* OpenPage() {
        auto* shop = dynamic_cast<UIPanel_Shop*>(ui->ShowPanel(EUIPanelType::Shop));
        if (!shop) return nullptr;
        shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Functional, false);
        driver.RunFrames(2);
        return shop->GetShopItem<UICom_Shop_Functional>();
    }
    // Searches by row key, because the page sorts its cards by their order column and the position
    // says nothing about the key. Gives null when no card has that key.
    static Item* Of(UICom_Shop_Functional* page, int32_t key) {
        for (const auto& card : page->pItems())
            if (card->pTableInfo()->_key == key) return card.Get();
        return nullptr;
    }
};

TEST_F(FunctionalCards, TheEffectOfEachTypeRoundsHalvesToEven) {
    struct Case {
        EShopType type;
        float v, p;
        bool isFloat;
        float current, next;
        int32_t currentInt, nextInt;
    };
    // R stands for rounding, v for the current value and p for the gain of the next level. Chances
    // become percent, and the gain is rounded on its own: 0.03 and 0.025 give 3 + 2 = 5, whereas
    // rounding the sum 5.5 would give 6.
    const Case cases[] = {
        {EShopType::FastRatio, 1.5f, 0.01f, true, 1.5f, 1.51f, 0, 0},
        {EShopType::BoxGoldAdd, 0.2f, 0.1f, true, 0.2f, 0.2f + 0.1f, 0, 0},
        {EShopType::StagePassChance_1, 0.03f, 0.025f, false, 0, 0, 3, 5},  // 3 + R(2.5) = 3 + 2
        {EShopType::GoldDrop, 0.125f, 0.035f, false, 0, 0, 12, 16},        // R(12.5) = 12, R(3.5) = 4
        {EShopType::OffStageSpeed, 0, 0.01f, false, 0, 0, 0, 1},
        {EShopType::MineTimeMinus, 120, 60, false, 0, 0, 120, 180},
        {EShopType::MineTimeMinus, 0, 0.5f, false, 0, 0, 0, 0},  // R(0 + 0.5)
        {EShopType::MazeTimeMinus, 60, 60, false, 0, 0, 60, 120},
        {EShopType::MazeTimeMinus, 0, 1.5f, false, 0, 0, 0, 2},  // 0 + R(1.5)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const auto e = Item::EffectOf(c.type, c.v, c.p);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->isFloat, c.isFloat);
        // Only the pair that matches isFloat carries a meaning; the zeros in the other columns are
        // fillers and are not compared.
        if (c.isFloat) {
            EXPECT_EQ(e->current, c.current);
            EXPECT_EQ(e->next, c.next);
        } else {
            EXPECT_EQ(e->currentInt, c.currentInt);
            EXPECT_EQ(e->nextInt, c.nextInt);
        }
    }
    // Types without an effect, among them a number past the last type tried below, give an empty
    // result instead of a zero, so callers can tell "no effect" from "adds nothing".
    EXPECT_FALSE(Item::EffectOf(EShopType::None, 1, 1).has_value());
    EXPECT_FALSE(Item::EffectOf(static_cast<EShopType>(18), 1, 1).has_value());

    // The spacing: tight for these types in English, for fewer in the other languages.
    std::vector<int> tightEnglish, tightOther;
    // Tries every type from 0 to 17 and collects those with the tight spacing of 0.8. The second
    // list is contained in the first: a type that is tight in other languages is tight in English
    // too.
    for (int t = 0; t <= 17; ++t) {
        if (Item::LineSpacingOf(static_cast<EShopType>(t), true) == 0.8f) tightEnglish.push_back(t);
        if (Item::LineSpacingOf(static_cast<EShopType>(t), false) == 0.8f) tightOther.push_back(t);
    }
    EXPECT_EQ(tightEnglish, (std::vector<int>{7, 8, 9, 10, 11, 13, 15, 16, 17}));
    EXPECT_EQ(tightOther, (std::vector<int>{11, 15, 16, 17}));
}

TEST_F(FunctionalCards, CardsShowTheirOrderLevelPriceAndBuyState) {
    GameData& game = GameData::Instance();
    AbilityData& ability = game.pAbilityData();
    // A stage-jump chance of 0.03 whose level adds 0.025: "3" now, "5" next.
    auto* jump = _128_shop_Functionality::GetItem(2);
    ASSERT_NE(jump, nullptr);
    // Writes into the loaded row itself, which the card reads for its next value. The half percent
    // is chosen so that the card's text also shows the rounding to even.
    jump->_shop_params[1] = 0.025f;
    ability.ApplyShopItemBuff(EShopType::StagePassChance_1, {0, 0.03f, 0}, 0);
    // Level 3 of the game speed costs 150 + 3 x 50.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ability.AddShopItemLevel(1));
    // The mine ticket row at its top.
    auto* mine = _128_shop_Functionality::GetItem(15);
    for (int i = 0; i < mine->_max_lv; ++i) ASSERT_TRUE(ability.AddShopItemLevel(15));
    // Account level 16.
    game.SetStageBest(15 * static_cast<int32_t>(_101_global_value::GetItem(101076)->_value1));
    game.RefreshAccountLevel();
    ASSERT_EQ(game.GetAccountLevel(), 16);
    // A row without levels is full from the start.
    auto* maze = _128_shop_Functionality::GetItem(16);
    // Level 0 of 0 is the edge case of the bar: a plain division would be 0 / 0, so the card must
    // treat the row as complete, with a full bar and the maximum sign.
    maze->_max_lv = 0;

    UICom_Shop_Functional* page = OpenPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->pItems().size(), 17u);
    // Neighbours may share the same order value, so the check asks for no decrease rather than a
    // strict rise.
    for (size_t i = 1; i < page->pItems().size(); ++i)
        EXPECT_LE(page->pItems()[i - 1]->pTableInfo()->_order, page->pItems()[i]->pTableInfo()->_order);
    EXPECT_EQ(page->_textTitle->text(), TableManager::GetString(UICom_Shop_Functional::kTextTitle));

    Item* fast = Of(page, 1);
    EXPECT_EQ(fast->_textLevel->text(), "LV.3 / 50");
    EXPECT_EQ(fast->_textPrice->text(), "300");
    EXPECT_FLOAT_EQ(fast->_sliderLevel->value(), 3.0f / 50.0f);
    EXPECT_EQ(fast->_imgLevelFill->color(), Item::kColorBelowMax);
    EXPECT_TRUE(fast->_gbjBtnPurchase->activeSelf());

    // The chance goes into the text as whole percent numbers, 3 now and 5 next, the same pair the
    // effect test works out.
    EXPECT_EQ(Of(page, 2)->_textDesc->text(), TableManager::GetString(jump->_ex, 3, 5));
    Item* top = Of(page, 15);
    EXPECT_TRUE(top->_gbjMax->activeSelf());
    EXPECT_FALSE(top->_gbjBtnPurchase->activeSelf());
    EXPECT_EQ(top->_imgLevelFill->color(), Item::kColorMax);
    // At the top there is no next value, so the row's other text is used with the total alone:
    // every level is worth 60.
    EXPECT_EQ(top->_textDesc->text(), TableManager::GetString(mine->_ex_max, mine->_max_lv * 60));
    Item* none = Of(page, 16);
    EXPECT_FLOAT_EQ(none->_sliderLevel->value(), 1.0f);
    EXPECT_TRUE(none->_gbjMax->activeSelf());
    EXPECT_EQ(none->_textLevel->text(), "LV.0 / 0");
    // Account level 16 is below row 17's condition: the lock, not the buy button.
    Item* locked = Of(page, 17);
    EXPECT_TRUE(locked->_gbjNeedLevel->activeSelf());
    EXPECT_FALSE(locked->_gbjBtnPurchase->activeSelf());
    EXPECT_FALSE(locked->_gbjMax->activeSelf());
    // The row asks for account level 17 and the account has 16, one short, so this also pins the
    // edge of the condition. The text names the level needed, not the one reached.
    EXPECT_EQ(locked->_textNeedLevel->text(), TableManager::GetString(Item::kTextNeedLevel, 17));
}

}  // namespace
