// The exchange's relic box choice popups and its result panel, through their buttons; and
// the exchange page keeping one pool of lines however often its sub-tabs switch.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "PanelFixture.h"
#include "core/GlobalColors.h"
#include "core/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "relics/RelicInfo.h"
#include "shop/UIPanel_Shop.h"
#include "shop/exchange/UIPanel_Shop_Exchange_AskBuyRelic.h"
#include "shop/exchange/UIPanel_Shop_Exchange_Taken.h"
#include "state/GameData.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "tables/_120_relic.h"
#include "tables/_130_Randombox.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

namespace tap = engine::ui::test;
using engine::SceneObject;
using Table_Enums::EItemType;
using Table_Enums::EOption_Grade;

// Fixture for the exchange popups. It loads the boot tables, because prices and relics are read
// from real rows, and offers helpers that reach widgets by their path under Container.
class ExchangePanels : public panels_test::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The load failure is printed with the assert, since a table that does not load would
        // otherwise show up only as a missing price or title.
        ASSERT_TRUE(TableManager::LoadBoot().ok()) << TableManager::LoadFailure();
        TableEnumData::Init();
        TableManager::SetLanguage(ELanguage::English);
        PreloadSounds();
        Manager();
    }
    // Past the popup's pop-in: a player taps what has opened.
    void Opened() { driver.RunFor(0.6, 0.05f); }
    // Fails on a missing or inactive object before tapping. An ASSERT leaves only this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Tap(SceneObject* o) {
        ASSERT_TRUE(o && o->activeInHierarchy()) << (o ? o->name() : "none");
        tap::Tap(o);
        driver.RunFrames(2);
    }
    void TapIn(UIPanel_Base* panel, const std::string& path) {
        ASSERT_NO_FATAL_FAILURE(Tap(panel->gameObject()->Find("Container/" + path)));
    }
    // Reads a label by its path under Container. An object without a Text component gives an empty
    // string.
    static std::string TextOf(UIPanel_Base* panel, const std::string& path) {
        auto* t = panel->gameObject()->Find("Container/" + path)->GetComponent<engine::Text>();
        return t ? t->text() : "";
    }
    // The price from the first table row of this box type. Without such a row it is 0, which the
    // caller rules out before it calculates with it.
    static int32_t Price(Table_Enums::ERandomBoxType type) {
        for (const auto* row : _130_Randombox::_list())
            if (row->_type == type) return row->_price;
        return 0;
    }
    // Lets the clicks of earlier taps end, so a sound check sees only what comes next.
    void Quiet() { driver.RunFor(2.0, 0.1f); }
    // Tells whether a button click is among the sounds. Call Quiet first, or the click of an
    // earlier tap still counts.
    static bool Clicked() {
        for (int id : Sounds())
            if (id == static_cast<int>(SoundManager::ESFX::BtnCommon)) return true;
        return false;
    }
    // The cast gives null when the shown panel is of another class, so tests check the result on
    // first use.
    UIPanel_Shop_Exchange_AskBuyRelic_2* ShowRelic2() {
        return dynamic_cast<UIPanel_Shop_Exchange_AskBuyRelic_2*>(
            Manager().ShowPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_2));
    }
    // The slot whose chosen twin shows; -1 for none, -2 for two or more.
    template <class Popup>
    static int32_t ChosenSlot(const Popup* p) {
        // Each of the seven slots has a normal and a chosen object, and exactly one of the two may
        // be active. Slots 0 to 5 are picked by the player and 6 leaves the slot to the draw. With
        // 3 and 5 both chosen, the first sets 3 and the second turns it into -2, which no further
        // slot changes back.
        int32_t chosen = -1;
        for (int32_t i = 0; i < 7; ++i) {
            const auto s = static_cast<size_t>(i);
            EXPECT_NE(p->_gbjBtnSlots[s]->activeSelf(), p->_gbjBtnSlots_Disabeld[s]->activeSelf()) << i;
            if (p->_gbjBtnSlots_Disabeld[s]->activeSelf()) chosen = chosen == -1 ? i : -2;
        }
        return chosen;
    }
};

// Walks one popup from opening to answer: the limit on the count, the choice of a slot, a confirm,
// and a cancel by the back key after opening it again.
TEST_F(ExchangePanels, TheRareBoxPopupCountsAgainstThePiecesChoosesASlotAndAnswersOnce) {
    const int64_t price = Price(Table_Enums::ERandomBoxType::Relic_Rare);
    ASSERT_GT(price, 0);
    // Pays for two boxes with 5 pieces left over, so the limit has to round down.
    GameData::Instance().SetRelicPiece_Rare(2 * price + 5);
    auto* popup = ShowRelic2();
    ASSERT_NE(popup, nullptr);
    // Collects every call in order, so a repeated answer shows up as an extra entry.
    std::vector<std::tuple<bool, int32_t, int32_t>> answers;
    auto record = [&](bool ok, int32_t count, int32_t slot) { answers.emplace_back(ok, count, slot); };
    popup->Init(false, EOption_Grade::Rare, price, record);
    Opened();
    EXPECT_EQ(TextOf(popup, "Title"),
              "<color=" + GlobalColors::_hex_relicOption_Rare + ">Rare relic box</color>");
    EXPECT_EQ(TextOf(popup, "Count"), "1 / 2");
    EXPECT_EQ(popup->_imgRelicPieceIcon->sprite(),
              ResourceManager::Instance()->GetSprite_UI("Goods_Revelry_Piece_2"));
    // 6 is preselected: unless the player picks a slot, the draw decides.
    EXPECT_EQ(ChosenSlot(popup), 6);
    EXPECT_TRUE(popup->_gbjTextDesc_3->activeSelf());

    // From 1 this would give 11; it stops at the 2 boxes the pieces pay for.
    ASSERT_NO_FATAL_FAILURE(TapIn(popup, "BtnCount_Right_10"));
    EXPECT_EQ(TextOf(popup, "Count"), "2 / 2") << "held at the most the pieces pay for";
    // The cost of the chosen count comes first and the price of one box second.
    EXPECT_EQ(TextOf(popup, "NeedRelicPiece"), std::to_string(2 * price) + " / " + std::to_string(price));
    ASSERT_NO_FATAL_FAILURE(TapIn(popup, "Slot_3"));
    EXPECT_EQ(ChosenSlot(popup), 3);
    EXPECT_FALSE(popup->_gbjTextDesc_3->activeSelf()) << "the line speaks of the draw's own slot";
    // Back to the draw's own slot, to show that the line returns and is not just hidden once.
    ASSERT_NO_FATAL_FAILURE(TapIn(popup, "Slot_6"));
    EXPECT_TRUE(popup->_gbjTextDesc_3->activeSelf());
    ASSERT_NO_FATAL_FAILURE(TapIn(popup, "Slot_3"));

    ASSERT_NO_FATAL_FAILURE(TapIn(popup, "BtnConfirm"));
    EXPECT_EQ(answers, (std::vector<std::tuple<bool, int32_t, int32_t>>{{true, 2, 3}}));
    EXPECT_FALSE(popup->IsShow());
    // The handlers are called directly because the hidden buttons can no longer be tapped. The
    // answer was already given, so neither may report again.
    popup->OnBtnConfirm();
    popup->OnBtnCancel(false);
    EXPECT_EQ(answers.size(), 1u) << "one answer per opening";

    // Opened again: count 1 and the draw's slot; the back key cancels without a click.
    popup = ShowRelic2();
    // A new Init allows one more answer and puts count and slot back, though 2 and 3 were chosen
    // before.
    popup->Init(false, EOption_Grade::Rare, price, record);
    Opened();
    EXPECT_EQ(TextOf(popup, "Count"), "1 / 2");
    EXPECT_EQ(ChosenSlot(popup), 6);
    EXPECT_TRUE(popup->_gbjTextDesc_3->activeSelf());
    // The confirm tap made a click; it has to fade before the check that the back key makes none.
    Quiet();
    // Stands in for the game's own handling of the back key, which hides the panel on top.
    const int listener =
        engine::ui::EventSystem::AddBackListener([] { UIManager::Instance()->HideByBackButton(); });
    tap::PressBack();
    driver.RunFrames(2);
    engine::ui::EventSystem::RemoveBackListener(listener);
    EXPECT_FALSE(popup->IsShow());
    EXPECT_FALSE(Clicked());
    ASSERT_EQ(answers.size(), 2u);
    // A cancel reports 0 for count and slot, not the 1 and 6 on display, so the caller must look
    // at the flag first.
    EXPECT_EQ(answers[1], std::make_tuple(false, 0, 0));
}

// Steps through both ends of the range. The popup accepts a missing callback, as nothing is
// confirmed here.
TEST_F(ExchangePanels, TheCountButtonsStepWithinOneAndTheMost) {
    // 75 pieces at 10 each pay for 7 boxes, and the last 5 stay unused.
    GameData::Instance().SetRelicPiece_Legend(75);
    auto* popup = ShowRelic2();
    ASSERT_NE(popup, nullptr);
    popup->Init(false, EOption_Grade::Legend, 10, nullptr);  // seven boxes at most
    Opened();
    struct Step {
        const char* button;
        int32_t count;
    };
    // Each step starts from the count the last one left, so the order matters. From 4, ten less
    // stops at 1; from 1, ten more stops at 7; one more at 7 changes nothing.
    const Step steps[] = {{"BtnCount_Left_1", 1},  {"BtnCount_Right_1", 2}, {"BtnCount_Right_1", 3},
                          {"BtnCount_Right_1", 4}, {"BtnCount_Left_10", 1}, {"BtnCount_Right_10", 7},
                          {"BtnCount_Right_1", 7}, {"BtnCount_Left_1", 6},  {"BtnCount_Left_10", 1}};
    for (const Step& s : steps) {
        ASSERT_NO_FATAL_FAILURE(TapIn(popup, s.button));
        // The value and the label are compared separately, since the label could lag behind the
        // count.
        EXPECT_EQ(popup->pSelectedCount(), s.count) << s.button;
        EXPECT_EQ(TextOf(popup, "Count"), std::to_string(s.count) + " / 7") << s.button;
    }
}

// A price of 0 must not be read as a free box or divided by. Despite 500 pieces the count and its
// limit are both 0, and the lower end of one box does not apply.
TEST_F(ExchangePanels, ABoxWithoutAPriceOffersNoCountAndCannotBeConfirmed) {
    GameData::Instance().SetRelicPiece_Set(500);
    auto* popup = dynamic_cast<UIPanel_Shop_Exchange_AskBuyRelic_3*>(
        Manager().ShowPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_3));
    ASSERT_NE(popup, nullptr);
    int answers = 0;
    popup->Init(false, 0, [&](bool, int32_t) { ++answers; });
    Opened();
    EXPECT_EQ(TextOf(popup, "Count"), "0 / 0");
    // The confirm button stays visible but takes no input.
    EXPECT_FALSE(popup->_gbjBtnConfirm->GetComponent<engine::Selectable>()->interactable());
    ASSERT_NO_FATAL_FAILURE(TapIn(popup, "BtnCount_Right_10"));
    ASSERT_NO_FATAL_FAILURE(TapIn(popup, "BtnCount_Left_1"));
    EXPECT_EQ(popup->pSelectedCount(), 0);
    // Taps the disabled button itself: no answer may come and the popup stays open.
    tap::Tap(popup->_gbjBtnConfirm.Get());
    driver.RunFrames(2);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(popup->IsShow());
}

// Two boxes draw on two separate stocks of set pieces. The amounts are chosen so that a mix-up
// shows: 25 / 10 and 7 / 3 both give 2, whereas swapped they would give 0 and 8.
TEST_F(ExchangePanels, TheSetBoxesTakeTheirOwnPiecesAndTheSetBoxOffersNoSlot) {
    GameData& game = GameData::Instance();
    game.SetRelicPiece_Set(25);
    game.SetRelicPiece_Set_Honor(7);
    auto* three = dynamic_cast<UIPanel_Shop_Exchange_AskBuyRelic_3*>(
        Manager().ShowPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_3));
    ASSERT_NE(three, nullptr);
    // Empty until the popup answers, so a missing call cannot pass as a false one.
    std::optional<std::pair<bool, int32_t>> answer;
    three->Init(false, 10, [&](bool ok, int32_t count) { answer = {ok, count}; });
    Opened();
    // This popup has no slots at all, which is why its answer holds only the flag and the count.
    EXPECT_EQ(three->gameObject()->Find("Container/Slot_0"), nullptr);
    EXPECT_EQ(TextOf(three, "Title"),
              "<color=" + GlobalColors::_hex_relicOption_Set + ">Set relic box</color>");
    EXPECT_EQ(TextOf(three, "Count"), "1 / 2");
    EXPECT_EQ(three->_imgRelicPieceIcon->sprite(),
              ResourceManager::Instance()->GetSprite_UI("Goods_Revelry_Piece_5"));
    ASSERT_NO_FATAL_FAILURE(TapIn(three, "BtnCount_Right_1"));
    ASSERT_NO_FATAL_FAILURE(TapIn(three, "BtnConfirm"));
    EXPECT_EQ(answer, std::make_pair(true, 2));

    // The honor set box counts the honor set pieces, in popup 2 with its slots.
    auto* two = ShowRelic2();
    // The first argument selects the honor box; the grade is Set for both, so the title, icon and
    // stock depend on this flag.
    two->Init(true, EOption_Grade::Set, 3, nullptr);
    // One frame is enough here: the texts are only read and nothing is tapped, so the pop-in need
    // not end.
    driver.RunFrames(1);
    EXPECT_EQ(TextOf(two, "Title"),
              "<color=" + GlobalColors::_hex_relicOption_Set + ">Honor set relic box</color>");
    EXPECT_EQ(TextOf(two, "Count"), "1 / 2");
    EXPECT_EQ(two->_imgRelicPieceIcon->sprite(),
              ResourceManager::Instance()->GetSprite_UI("Goods_Revelry_Piece_6"));
}

// This popup asks for a slot only, without a count or a price. It is opened twice to see one
// confirm and one cancel.
TEST_F(ExchangePanels, TheSlotPopupAnswersItsSlotOrFalse) {
    auto* popup = dynamic_cast<UIPanel_Shop_Exchange_AskBuyRelic_1*>(
        Manager().ShowPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_1));
    ASSERT_NE(popup, nullptr);
    std::vector<std::pair<bool, int32_t>> answers;
    auto record = [&](bool ok, int32_t slot) { answers.emplace_back(ok, slot); };
    popup->Init(EOption_Grade::Magic, record);
    Opened();
    EXPECT_EQ(TextOf(popup, "Title"),
              "<color=" + GlobalColors::_hex_relicOption_Magic + ">Magic relic box</color>");
    EXPECT_EQ(ChosenSlot(popup), 6);
    // Slot 0 is a real choice and must not be taken for none.
    ASSERT_NO_FATAL_FAILURE(TapIn(popup, "Slot_0"));
    EXPECT_FALSE(popup->_gbjTextDesc_2->activeSelf());
    ASSERT_NO_FATAL_FAILURE(TapIn(popup, "BtnConfirm"));
    popup = dynamic_cast<UIPanel_Shop_Exchange_AskBuyRelic_1*>(
        Manager().ShowPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_1));
    // The second opening starts at slot 6 again, although the title is kept from the first.
    popup->Init(EOption_Grade::Legend, record);  // a grade without its own title keeps the last
    Opened();
    EXPECT_EQ(ChosenSlot(popup), 6);
    EXPECT_EQ(TextOf(popup, "Title"),
              "<color=" + GlobalColors::_hex_relicOption_Magic + ">Magic relic box</color>");
    ASSERT_NO_FATAL_FAILURE(TapIn(popup, "BtnCancel"));
    // Both answers carry slot 0: the first because it was chosen, the second as the filler of a
    // cancel. Only the flag tells them apart.
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{true, 0}, {false, 0}}));
}

// Fixture for the result panel, which lists what an exchange gave, one slot for each result.
class ExchangeResult : public ExchangePanels {
protected:
    // Shows the panel through the manager. Coming from hidden this empties the list, so results
    // are added after it.
    UIPanel_Shop_Exchange_Taken* Show() {
        auto* p = dynamic_cast<UIPanel_Shop_Exchange_Taken*>(
            Manager().ShowPanel(EUIPanelType::Shop_Exchange_Taken));
        EXPECT_NE(p, nullptr);
        return p;
    }
    // Reads the count labels of the slots in use, in display order; pooled slots that are not in
    // use are left out.
    static std::vector<std::string> Counts(const UIPanel_Shop_Exchange_Taken* p) {
        std::vector<std::string> out;
        for (auto* s : p->ShownSlots()) out.push_back(s->_textCount->text());
        return out;
    }
};

// Results are appended while the panel is open, and the list is cleared only when it opens from
// hidden. Slots are kept across openings and filled again.
TEST_F(ExchangeResult, ItShowsEachResultInOrderAndStartsEmptyOnlyWhenShownFromHidden) {
    auto* panel = Show();
    ASSERT_NE(panel, nullptr);
    panel->Init("Items obtained", "Thank you");
    panel->AddItem(EItemType::Obsidian, 1);
    panel->AddItem(EItemType::RelicStone, 55);
    Opened();
    // A single item shows no number, so the 1 of Obsidian reads as an empty label.
    EXPECT_EQ(Counts(panel), (std::vector<std::string>{"", "55"}));
    EXPECT_EQ(panel->ShownSlots()[1]->_imgIcon->sprite(),
              ResourceManager::Instance()->GetSprite_ItemType(EItemType::RelicStone));
    EXPECT_EQ(panel->_textTitle->text(), "Items obtained");

    // Show reports false on an open panel and must leave the two results in place, so that several
    // exchanges can add to one list.
    EXPECT_FALSE(panel->Show()) << "already shown";
    panel->AddItem(EItemType::Gem, 3);
    EXPECT_EQ(Counts(panel), (std::vector<std::string>{"", "55", "3"})) << "appended while open";

    ASSERT_NO_FATAL_FAILURE(TapIn(panel, "BtnCancel"));
    EXPECT_FALSE(panel->IsShow());
    // Time for the hide to finish, so that the next showing really starts from hidden.
    driver.RunFor(0.5);
    panel = Show();
    panel->AddItem(EItemType::Gold, 7);
    Opened();
    EXPECT_EQ(Counts(panel), (std::vector<std::string>{"7"})) << "only the new result";
    // Three slots were made for the first opening. The second needs one, takes it from those and
    // leaves the other two unused.
    EXPECT_EQ(panel->_slots.size(), 3u) << "slots are reused";

    // Tapping a slot tells what it holds.
    ASSERT_NO_FATAL_FAILURE(Tap(panel->ShownSlots()[0]->gameObject()));
    EXPECT_TRUE(Manager().IsShowPanel(EUIPanelType::ItemInformBox));
}

// The frame follows the honor mark of the relic's table row, and the grade on the relic does not
// switch it off. A relic has no count label, and its name is what the slot passes on as
// information.
TEST_F(ExchangeResult, ARelicOfTheHonorSetShowsTheHonorFrameWhateverItsGrade) {
    auto* panel = Show();
    ASSERT_NE(panel, nullptr);
    const auto* honor = _120_relic::GetItem(120201);
    // Guards the premise: if this row lost its honor mark, the frames compared below would prove
    // nothing.
    ASSERT_TRUE(honor && honor->_is_honor == 1);
    ResourceManager* res = ResourceManager::Instance();
    // The panel stays open, so the second relic is appended and back() is the slot just filled.
    for (EOption_Grade grade : {EOption_Grade::Magic, EOption_Grade::Legend}) {
        auto relic = std::make_shared<RelicInfo>();
        relic->pTableInfo(honor);
        relic->pOptionGrade(grade);
        panel->AddItem_Relic(relic);
        const auto* slot = panel->ShownSlots().back();
        EXPECT_EQ(slot->_imgBack->sprite(), res->GetSprite_RelicBox(true, grade));
        EXPECT_EQ(slot->_textCount->text(), "");
        EXPECT_EQ(slot->_iteminformstr.desc, TableManager::GetString(honor->_name));
    }
    // Null results are ignored and leave no blank slot, so the count stays at the two relics.
    panel->AddItem_Relic(nullptr);
    panel->AddItem_Ego(nullptr);
    EXPECT_EQ(panel->ShownSlots().size(), 2u) << "nothing to show takes no slot";
}

// Looks the panel up by its type without showing it first. The cast in the lookup fails if another
// class is registered for that type.
TEST_F(ExchangeResult, TheResultPanelOwnsItsPanelType) {
    EXPECT_NE(Panel<UIPanel_Shop_Exchange_Taken>(EUIPanelType::Shop_Exchange_Taken), nullptr);
}

// Switching sub-tabs reuses the page's lines: the scene holds as many objects after
// ten thousand switches as after the first round.
TEST_F(ExchangePanels, SubTabSwitchesReuseOnePoolOfLines) {
    // The exchange page lives inside the shop panel, so the shop is opened and switched to that
    // tab before the page can be fetched.
    auto* shop = dynamic_cast<UIPanel_Shop*>(Manager().ShowPanel(EUIPanelType::Shop));
    ASSERT_NE(shop, nullptr);
    shop->OnTabBtn(UIPanel_Shop::ETabBtnType::Exchange, false);
    auto* page = shop->GetShopItem<UICom_Shop_Exchange>();
    ASSERT_NE(page, nullptr);
    using Tab = UICom_Shop_Exchange::ETabBtnType;
    // The order makes every switch in the long loop a real change of tab, also from Soul back to
    // Honor.
    const Tab tabs[] = {Tab::Honor, Tab::Relic, Tab::Weapon, Tab::Soul};
    // The first round visits each tab once, which lets the pool grow to what the longest list
    // needs. Counting before it would take that growth for a leak.
    for (Tab t : tabs) {
        page->OnTabBtn(t, false);
        driver.RunFrame();
    }
    const size_t objects = engine::scene::ObjectCount();
    // Lines are counted apart from scene objects, since the page's own list could grow while the
    // scene does not.
    const size_t lines = page->_items.size();
    for (int i = 0; i < 10000; ++i) {
        // 10000 switches are 2500 full rounds, so even one object left behind in each round would
        // show clearly.
        page->OnTabBtn(tabs[i % 4], false);
        // Destroyed objects leave the scene only once a frame has run, so without this the count
        // could include objects on their way out.
        driver.RunFrame();
    }
    EXPECT_EQ(engine::scene::ObjectCount(), objects);
    EXPECT_EQ(page->_items.size(), lines);
}

}  // namespace
