// The relic screen played against the devserver over HTTP through its buttons: the lists
// and their groups, the slot counter and the bought slots, equip and repair from the cards,
// the reinforce caption, and the bulk break-down with its question, its ticks and its
// single request, with both sides alike after a new login.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/BigIntegerUtils.h"
#include "core/GlobalColors.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/RelicServerRoad.h"
#include "fixtures/Toast.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "relics/screens/UICom_Relic_Detail.h"
#include "relics/screens/UICom_Relic_Group.h"
#include "relics/screens/UICom_Relic_Slot.h"
#include "relics/screens/UIPanel_Relic.h"
#include "relics/screens/UIPanel_Relic_AskDisassemble.h"
#include "relics/screens/UIPanel_Relic_Detail.h"
#include "relics/screens/UIPanel_Relic_Option.h"
#include "relics/screens/UIPanel_Relic_Reinforce.h"
#include "relics/screens/UIPanel_Relic_Unity.h"
#include "tables/_101_global_value.h"
#include "tables/_120_relic.h"
#include "tables/_122_relic_option.h"
#include "ui/UICom_ItemTaken_Slot.h"
#include "ui/UIPanel_ItemTaken.h"
#include "ui/UIPanel_MenuController.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_PriceBox.h"

namespace {

namespace tap = engine::ui::test;
using RelicPtr = std::shared_ptr<RelicInfo>;
using EItemType = Table_Enums::EItemType;

constexpr int64_t kFirst = 1;  // the new account's 120001, slot 0, equipped

// Reads the first value of a row in the global value table. Prices and percentages compared
// through it follow the shipped table, whereas tests that write the number out, such as the 100
// gems for a slot, have to be edited when the table changes.
int64_t GV(int32_t key) {
    return _101_global_value::Value1(key);
}

// Base fixture of the relic screen tests. Its helpers read the views of the tab now on screen, so
// they need Open to have succeeded: Screen() is dereferenced without a null test in List, SlotText
// and most call sites. Server state is changed with Seed and Grant, and the client learns of it at
// the next Download.
class RelicScreen : public testing_support::RelicServerRoadTest {
protected:
    // An ASSERT leaves only the function it stands in, so a failure inside the base SetUp would
    // let this one run on. The HasFatalFailure test stops here instead of seeding an account that
    // was never set up.
    void SetUp() override {
        RelicServerRoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_TRUE(Seed({{"action", "contents_lock"}, {"content_id", "17"}, {"lock", "0"}, {"taken", "1"}}));
        // The round 1000 is the starting balance behind later sums, such as 900 gems after a slot
        // bought for 100, or 1000 minus a repair price.
        for (const char* name : {"gem", "relic_point", "relic_stone"})
            ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", name}, {"value", "1000"}}));
    }

    // A login and the title's downloads.
    void Download() {
        // Brings the client level with the server: login first, then the player and weapons, then
        // the relics. Call it after Seed or Grant and before asking for Relic(id), which looks
        // only at what the client holds. It may be called again while the relic screen is open.
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        std::optional<bool> relics;
        client->GetRelics([&](bool ok) { relics = ok; });
        // The optional separates "no answer yet" from "answered with failure". It must be known to
        // hold a value before the next line reads it, so the wait is asserted first.
        ASSERT_TRUE(RunUntil([&] { return relics.has_value(); }));
        ASSERT_TRUE(*relics);
    }

    // Bottom menu, then its relic button.
    void Open() {
        // The cast gives null both when no panel comes back and when it is of another type, so the
        // one assertion covers both.
        auto* menu = dynamic_cast<UIPanel_MenuController*>(ui->ShowPanel(EUIPanelType::MenuController));
        ASSERT_NE(menu, nullptr);
        driver.RunFor(0.5, 0.05f);
        ASSERT_TRUE(menu->_gbjBtn_Relic->activeInHierarchy());
        tap::Tap(menu->_gbjBtn_Relic.Get());
        driver.RunFor(0.5, 0.05f);
        // Stops the test here if the tap did not bring up the relic screen, since the helpers
        // below would go through a null pointer.
        ASSERT_NE(Screen(), nullptr);
    }
    static UIPanel_Relic* Screen() { return UIPanel_Relic::Shown(); }
    // Taps a button the way a player can: a null or hidden one fails the test instead of being
    // tapped. Three frames then run so that the tap is handled before the caller checks anything.
    // As an ASSERT leaves only this function, callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    // The argument is evaluated before the null test, so a chain such as Card(id)->... needs its
    // own check first.
    void Press(engine::SceneObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name();
        tap::Tap(button);
        driver.RunFrames(3);
    }
    // Until the client's queue is empty and every answer has come.
    void Settle() {
        // The result of the wait is not asserted, so a queue that never empties shows up in the
        // checks after the call. The extra frames let the screens redraw from the answer.
        RunUntil([&] { return client->IsAllTaskDone(); });
        driver.RunFrames(3);
    }
    // Gives null when no tab is active. The helpers built on it do not test for that, so a tab has
    // to be showing.
    static UICom_Relic_Groups* List() {
        UICom_Relic_Tab* tab = Screen()->ActiveTab();
        return tab ? tab->pGroups() : nullptr;
    }
    // Finds a group by slot number whether it is shown or hidden, so a result other than null does
    // not prove that the player sees it. Use ShownGroups for that.
    static UICom_Relic_Group* Group(int32_t slot) {
        for (const auto& g : List()->pGroups())
            if (g->pSlot() == slot) return g.Get();
        return nullptr;
    }
    // Finds the card of a relic by its server id on the active tab. Null means that the relic is
    // not listed there or that its group is folded, because a folded group holds no cards. Cards
    // without a relic are skipped. After an action that redraws the list, look the card up again
    // instead of keeping the pointer.
    static UICom_Relic_Slot* Card(int64_t id) {
        for (const auto& g : List()->pGroups())
            for (const auto& s : g->pSlots())
                if (s && s->pRelic() && s->pRelic()->pServerID() == id) return s.Get();
        return nullptr;
    }
    // Returns the slot numbers of the visible groups in list order. Callers compare it with a
    // vector, so the order from top to bottom is checked along with the members.
    static std::vector<int32_t> ShownGroups() {
        std::vector<int32_t> slots;
        for (const auto& g : List()->pGroups())
            if (g->gameObject()->activeSelf()) slots.push_back(g->pSlot());
        return slots;
    }
    // FindPanel can hand back a panel that exists but is hidden, so IsShow decides. That lets a
    // test use null to prove that the question has closed.
    UIPanel_Relic_AskDisassemble* Ask() {
        auto* ask =
            dynamic_cast<UIPanel_Relic_AskDisassemble*>(ui->FindPanel(EUIPanelType::Relic_AskDisassemble));
        return ask && ask->IsShow() ? ask : nullptr;
    }
    static std::string SlotText() { return Screen()->_textSlotCount->text(); }
};

// Walks the three tabs with nothing held, then grants three relics and checks the list's layout to
// the pixel. The sums rest on a top margin of 4, a gap of 16 after each group, and a group height
// of 38 plus 106 per card.
TEST_F(RelicScreen, EmptyListsShowTheNoteAndTwoGroupsStackFromTheTop) {
    // The new account's only relic broken down, so nothing is held.
    std::optional<bool> gone;
    // The download has to come before the break-down, because Relic(kFirst) is looked up among the
    // relics the client already holds.
    ASSERT_NO_FATAL_FAILURE(Download());
    client->DisassembleRelics({Relic(kFirst)}, [&](bool ok) { gone = ok; });
    ASSERT_TRUE(RunUntil([&] { return gone.has_value(); }));
    ASSERT_TRUE(*gone);
    // The break-down went straight through the client object and not through the screen, so the
    // relic list is fetched again before it is expected to be empty.
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(Relics().pRelics().empty());
    ASSERT_NO_FATAL_FAILURE(Open());
    for (auto* button :
         {Screen()->_gbjBtnInven.Get(), Screen()->_gbjBtnStorage.Get(), Screen()->_gbjBtnBroken.Get()}) {
        ASSERT_NO_FATAL_FAILURE(Press(button));
        SCOPED_TRACE(button->name());
        EXPECT_TRUE(ShownGroups().empty());
        EXPECT_TRUE(List()->_gbjEmpty->activeSelf());
        // With no groups only the margins are left: 4 above and 16 below make 20.
        EXPECT_FLOAT_EQ(List()->pRTGroups()->sizeDelta().y, 20);
    }

    // Two of slot 6 and one of slot 2, stored: group 6 first, then group 2 below the gap.
    for (const char* key : {"120007", "120017", "120003"}) Grant({{"data_key", key}});
    // The grants exist only on the server until this download. The tab is then pressed to draw the
    // list from the new relics.
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnStorage.Get()));
    EXPECT_EQ(ShownGroups(), (std::vector<int32_t>{6, 2}));
    EXPECT_FALSE(List()->_gbjEmpty->activeSelf());
    // Two cards give 38 + 2 * 106 = 250. The height is kept in a variable because the next group's
    // position and the total are both built on it.
    const float six = Group(6)->pRT()->sizeDelta().y;
    EXPECT_FLOAT_EQ(six, 38 + 2 * 106);
    EXPECT_FLOAT_EQ(Group(6)->pRT()->anchoredPosition().y, -4);
    // Group 2 starts below the top margin, group 6 and one gap: 4 + 250 + 16 = 270, negative
    // because y grows upwards.
    EXPECT_FLOAT_EQ(Group(2)->pRT()->anchoredPosition().y, -(4 + six + 16));
    // Group 2 has a single card, so it is 38 + 106 = 144 high. The total is 4 + 250 + 16 + 144 +
    // 16 = 430.
    EXPECT_FLOAT_EQ(List()->pRTGroups()->sizeDelta().y, 4 + six + 16 + 144 + 16);
    // Cards at 42 + 106 k below their group's top, the better row first.
    ASSERT_EQ(Group(6)->pSlots().size(), 2u);
    EXPECT_FLOAT_EQ(Group(6)->pSlots()[0]->pRT()->anchoredPosition().y, -42);
    EXPECT_FLOAT_EQ(Group(6)->pSlots()[1]->pRT()->anchoredPosition().y, -148);
    EXPECT_EQ(Group(6)->pSlots()[0]->pRelic()->pTableInfo()->_key, 120007);
}

// Follows the slot counter through its whole range: filled to 3 of 3, one slot bought to make 4,
// then the maximum of 6 seeded and filled. The steps build on each other, as the relics equipped
// in one part take up slots in the next.
TEST_F(RelicScreen, OpensOnTheEquippedTabCountsSlotsAndSellsOneMore) {
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Screen()->_inven->IsShow());
    EXPECT_FALSE(Screen()->_storage->IsShow());
    EXPECT_FALSE(Screen()->_gbjDisassembleMenu->activeSelf());
    // The new account wears its one relic and has three slots. Both numbers are the starting point
    // for the counts further down.
    EXPECT_EQ(SlotText(), "1 / 3");
    EXPECT_EQ(Screen()->_textRelicPoint->text(), "1000");
    // Bulk break-down is locked for a new account until its content opens.
    EXPECT_FALSE(Screen()->_gbjBtnDisassemble->activeSelf());
    Game().pContentsLockData().Unlock(contents_lock::ELockType::_relic_allDisassemble);
    // No frame runs between the unlock and this check, so the button has to appear within the
    // Unlock call itself and not at some later update.
    EXPECT_TRUE(Screen()->_gbjBtnDisassemble->activeSelf());

    // Stored relics equipped from their cards until every slot is taken.
    const int64_t a = Grant({{"data_key", "120002"}});
    const int64_t b = Grant({{"data_key", "120003"}});
    const int64_t c = Grant({{"data_key", "120004"}});
    // One download after the three grants is enough, and the screen stays open over it. The
    // storage tab is pressed next so that its cards are drawn from the fresh list.
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnStorage.Get()));
    // Only two of the three stored relics are equipped. Together with the account's own they fill
    // the three slots, and the third is kept for the refusal.
    for (int64_t id : {a, b}) {
        ASSERT_NE(Card(id), nullptr) << id;
        ASSERT_NO_FATAL_FAILURE(Press(Card(id)->_gbjBtnEquip.Get()));
        Settle();
        EXPECT_TRUE(ServerRelic(id)["is_equiped"].get<bool>());
        EXPECT_EQ(Card(id), nullptr) << "the stored list redrew without it";
    }
    EXPECT_EQ(SlotText(), "3 / 3");

    // Every slot taken: the refusal offers a slot for GV(101141) = 100 gems.
    ASSERT_NO_FATAL_FAILURE(Press(Card(c)->_gbjBtnEquip.Get()));
    ASSERT_NE(Box(), nullptr);
    // The box joins two strings with an empty line: the refusal itself, which later appears alone
    // as a toast, and the offer with its price filled in.
    EXPECT_EQ(Box()->_label->text(),
              TableManager::GetString(99101384) + "\n\n" + TableManager::GetString(99101583, 100));
    // The client alone knows that the slots are full, so neither the refused equip nor the
    // purchase may reach the server before the player has answered.
    EXPECT_TRUE(client->pRequests().empty());
    // The event log may already hold entries from earlier steps. Its length is noted so that the
    // purchase can be shown to add exactly one.
    const size_t logged = engine::services::Analytics::Events().size();
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    Settle();
    const auto& events = engine::services::Analytics::Events();
    ASSERT_EQ(events.size(), logged + 1);
    EXPECT_EQ(events.back().name, "spend_virtual_currency");
    // The parameters are compared as a vector, so their order counts, and the amounts must be
    // 64-bit integers to match. The level sent is the current stage.
    EXPECT_EQ(events.back().params, (std::vector<engine::services::AnalyticsParam>{
                                        {"virtual_currency_name", std::string("Gem")},
                                        {"value", int64_t{100}},
                                        {"source", std::string("AddSlot")},
                                        {"level", static_cast<int64_t>(Game().GetStageCur())}}));
    // 1000 gems less the 100 for the slot. Client and server are checked separately, since each
    // keeps its own balance.
    EXPECT_EQ(Game().GetGem(), 900);
    EXPECT_EQ(Server()["asset"]["gem"], 900);
    EXPECT_EQ(Relics().pRelicSlotMax(), 4);
    EXPECT_EQ(Server()["relic"]["relic_slot_max"], 4);
    EXPECT_EQ(SlotText(), "3 / 4");
    EXPECT_FALSE(ServerRelic(c)["is_equiped"].get<bool>()) << "the refused equip is not repeated";

    // At the most slots the add-slot button goes and a refused equip only shows the toast.
    ASSERT_TRUE(Seed({{"action", "set_relic_slot_max"}, {"slot_max", "6"}}));
    for (const char* key : {"120005", "120006", "120011"}) Grant({{"data_key", key}});
    ASSERT_NO_FATAL_FAILURE(Download());
    // The button is checked after two frames, which gives the open screen time to take in the new
    // maximum.
    driver.RunFrames(2);
    EXPECT_FALSE(Screen()->_gbjBtnAddSlot->activeSelf());
    // 120005, 120006 and one 120011 fill the six; the 120011 of slot 0 is one kind too many.
    for (const auto& r : std::vector<RelicPtr>(Relics().pRelics())) {
        // Three slots are free and four kinds lie in storage, so the count test leaves one card
        // over. A kind that is already worn is skipped as well, because pressing equip on it opens
        // the compare screen instead. The loop walks a copy of the relic list, so a change made by
        // an answer cannot disturb it.
        if (r->pIsEquiped() || RelicManager::GetEquipCount() >= 6 ||
            RelicManager::GetEquip(r->pTableInfo()->_key))
            continue;
        ASSERT_NE(Card(r->pServerID()), nullptr);
        ASSERT_NO_FATAL_FAILURE(Press(Card(r->pServerID())->_gbjBtnEquip.Get()));
        Settle();
    }
    ASSERT_EQ(RelicManager::GetEquipCount(), 6);
    EXPECT_EQ(SlotText(), "6 / 6");
    // Finds the one card whose kind is not worn by looking, instead of naming it, so the test does
    // not depend on the order in which the loop filled the slots.
    UICom_Relic_Slot* left = nullptr;
    for (const auto& g : List()->pGroups())
        for (const auto& s : g->pSlots())
            if (s && !RelicManager::GetEquip(s->pRelic()->pTableInfo()->_key)) left = s.Get();
    ASSERT_NE(left, nullptr);
    ASSERT_NO_FATAL_FAILURE(Press(left->_gbjBtnEquip.Get()));
    // With no further slot for sale there is nothing to ask, so the box must be absent. The text
    // of the toast equals the first half of the earlier box.
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99101384));
    EXPECT_TRUE(client->pRequests().empty());
}

// Checks the buttons on the cards themselves, without the detail screen: level 9 can still be
// reinforced, level 10 shows its mark instead, and a broken card is repaired with relic points.
TEST_F(RelicScreen, BrokenCardsRepairAtOnceAndEquippedCardsShowTheirChance) {
    const int64_t broken = Grant({{"data_key", "120002"}, {"broken", "1"}});
    // Levels 9 and 10 stand on either side of the limit. Both relics are granted as equipped, and
    // with the account's own they fill the three slots.
    const int64_t nine = Grant({{"data_key", "120003"}, {"reinforce", "9"}, {"equipped", "1"}});
    const int64_t ten = Grant({{"data_key", "120004"}, {"reinforce", "10"}, {"equipped", "1"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());

    UICom_Relic_Slot* card = Card(nine);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->_gbjBtnReinforce->activeInHierarchy());
    EXPECT_FALSE(card->_gbjMax->activeSelf());
    // The caption has two lines, with the chance in its own colour on the second. The whole string
    // is compared, so a change to the tag or the line break fails here too.
    EXPECT_EQ(card->_textReinforcePercent->text(), TableManager::GetString(99101921) + "\n<color=#ebfbff>" +
                                                       std::to_string(GV(101205)) + "%</color>");
    ASSERT_NE(Card(ten), nullptr);
    EXPECT_TRUE(Card(ten)->_gbjMax->activeInHierarchy());
    EXPECT_FALSE(Card(ten)->_gbjBtnReinforce->activeSelf());

    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnBroken.Get()));
    ASSERT_NE(Card(broken), nullptr);
    // The price is taken from the same function the game uses, so the test checks that the price
    // is applied, not how high it is.
    const int64_t price = RelicManager::GetRepairNeedRelicPoint(Card(broken)->pRelic().get());
    ASSERT_GT(price, 0);
    // Too few relic points: the toast, and nothing sent.
    Game().SetRelicPoint(price - 1);
    // One point below the price is the closest amount that must be refused. Only the client's
    // balance was lowered; the server still has 1000, so the refusal has to come from the client's
    // own check.
    ASSERT_NO_FATAL_FAILURE(Press(Card(broken)->_gbjBtnRepairRelicPoint.Get()));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99101582));
    EXPECT_TRUE(client->pRequests().empty());
    // Puts the client back to the server's 1000, so that both sides should end at the same 1000 -
    // price.
    Game().SetRelicPoint(1000);
    ASSERT_NO_FATAL_FAILURE(Press(Card(broken)->_gbjBtnRepairRelicPoint.Get()));
    // Has to be checked before Settle, which waits until the queue is empty again.
    EXPECT_FALSE(client->pRequests().empty()) << "sent without a question";
    Settle();
    EXPECT_FALSE(Relic(broken)->pIsBroken());
    EXPECT_FALSE(ServerRelic(broken)["is_broken"].get<bool>());
    EXPECT_EQ(Game().GetRelicPoint(), 1000 - price);
    EXPECT_EQ(Server()["asset"]["relic_point"], 1000 - price);
}

// Drives one card object through its read-only forms: a held relic at its level, the same relic as
// it would be one level higher, and a table row that nobody owns. It then checks when a normal
// list card opens the detail screen.
TEST_F(RelicScreen, ReadOnlyCardsPreviewTheNextLevelAndDrawARelicKind) {
    const int64_t nine = Grant({{"data_key", "120003"}, {"reinforce", "9"}, {"options", "122002"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    // The card is created from its template directly on the canvas, outside any list, so that each
    // Init call can be checked without a tab redrawing it.
    engine::SceneObject* made =
        engine::resources::Instantiate(UICom_Relic_Slot::kTemplatePath, ui->pRTCanvas_1()->gameObject());
    auto* card = made->GetComponent<UICom_Relic_Slot>();
    const RelicPtr relic = Relic(nine);
    // With false the card shows the relic as it is. With true, further down, it shows the level
    // after a successful reinforce.
    card->Init_WithReinforce(relic, false);
    EXPECT_EQ(card->_textReinforce->text(), "9");
    EXPECT_TRUE(card->_gbjLayout_2->activeSelf());
    EXPECT_FALSE(card->_gbjLayout_1->activeSelf());
    // Slot names lie one after another in the string table, so the id is the base plus the slot
    // number. 120003 belongs to slot 2.
    EXPECT_EQ(card->_textSlotName->text(), TableManager::GetString(99101569 + 2));
    // A card used as a picture must not react to taps or offer buttons, otherwise it would open
    // screens from inside another one.
    EXPECT_FALSE(card->_btn->interactable());
    for (auto* hidden : {card->_gbjReinforce.Get(), card->_gbjBtnEquip.Get(), card->_gbjBtnRepair.Get()})
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name();

    // The next level: "M", light green, and the main option grown one step, highlighted.
    card->Init_WithReinforce(relic, true);
    // A level 9 relic previews level 10, the top, which is shown as a letter instead of a number.
    EXPECT_EQ(card->_textReinforce->text(), "M");
    EXPECT_EQ(card->_textReinforce->color(), GlobalColors::_greenLight);
    const RelicOption& main = relic->pOptions().front();
    // The parameters are copied because the first one is changed below. Writing to the relic's own
    // values would alter the option that the card is compared with.
    std::vector<float> next(main.pOption().pParams().begin(), main.pOption().pParams().end());
    const auto* row = relic->pTableInfo();
    // Only the first parameter grows with the level. The row's add and rate fields give the step,
    // and 10 is the level being previewed.
    next[0] = RelicManager::GetReinforceValue(next[0], row->_option_add, row->_option_rate, 10);
    EXPECT_EQ(card->_textOption->text(), RelicManager::GetOptionDesc(main.pDesc(), next, true));
    // Without this line a card that went on showing the level 9 value could go unnoticed if the
    // step were zero.
    EXPECT_NE(card->_textOption->text(), RelicManager::GetOptionDesc(main));

    // A set kind that is not owned, dimmed.
    const auto* set = _120_relic::GetItem(120101);
    ASSERT_NE(set, nullptr);
    // This Init takes a table row in place of a relic, so the card has no server id and pRelic
    // must be null. The second argument dims it. As the same object showed a relic before, the
    // badge check also proves that the old state is cleared.
    card->Init(set, true);
    EXPECT_EQ(card->pRelic(), nullptr);
    EXPECT_EQ(card->_textOptionGrades[1]->text(), TableManager::GetString(99101581));
    EXPECT_TRUE(card->_gbjDim->activeSelf());
    EXPECT_FALSE(card->_gbjReinforceBadge->activeSelf());
    // For a kind that is not held, the main option is the row's base value with the other
    // parameters zero, since there is no level to add to it.
    const float base[] = {set->_option_base, 0, 0};
    EXPECT_EQ(card->_textOption->text(),
              RelicManager::GetOptionDesc(TableManager::GetString(set->_ex), base, false));
    // Removed before the relic screen opens, so that the loose card cannot lie on the canvas among
    // the views tapped next.
    engine::DestroyImmediate(made);

    // A list card opens the detail screen, unless the ticks are shown.
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnStorage.Get()));
    ASSERT_NE(Card(nine), nullptr);
    // While the tick buttons show, a tap on the card's body must not open the detail screen. The
    // same tap is repeated with them off, which proves that it was the mode that held it back.
    Card(nine)->ShowDisassembleBtns(true);
    ASSERT_NO_FATAL_FAILURE(Press(Card(nine)->_btn->gameObject()));
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::Relic_Detail));
    Card(nine)->ShowDisassembleBtns(false);
    ASSERT_NO_FATAL_FAILURE(Press(Card(nine)->_btn->gameObject()));
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::Relic_Detail));
}

// Adds what the bulk break-down needs: its content unlocked and room for six equipped relics, so
// that several groups can hold worn relics at once.
class RelicBreakDown : public RelicScreen {
protected:
    void SetUp() override {
        RelicScreen::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Seed({{"action", "contents_lock"}, {"content_id", "29"}, {"lock", "0"}, {"taken", "1"}}));
        ASSERT_TRUE(Seed({{"action", "set_relic_slot_max"}, {"slot_max", "6"}}));
    }
    // Ticks a card through its own select button. Press fails on a hidden button, so the
    // break-down mode must be on, and the last check expects the card to end up ticked.
    void Tick(int64_t id) {
        ASSERT_NE(Card(id), nullptr) << id;
        ASSERT_NO_FATAL_FAILURE(Press(Card(id)->_gbjBtnSelect.Get()));
        ASSERT_TRUE(Card(id)->GetIsDisassembleChecked());
    }
    // Collects the ticks from the cards of the active tab, in list order. A card scrolled out of
    // view still counts, as it stays in its group, but a folded group has no cards and adds
    // nothing.
    static std::vector<int64_t> Ticked() {
        std::vector<int64_t> ids;
        for (const auto& g : List()->pGroups())
            for (const auto& s : g->pSlots())
                if (s->GetIsDisassembleChecked()) ids.push_back(s->pRelic()->pServerID());
        return ids;
    }
    // Reads the question's amounts in a fixed order: relic points, then the pieces for Magic,
    // Rare, Unique, Legend, Set and SetHonor. Expected lists must use the same order. The question
    // has to be showing, because the result of Ask() is not tested here.
    std::vector<std::string> Amounts() {
        std::vector<std::string> out;
        UIPanel_Relic_AskDisassemble* ask = Ask();
        for (auto* t : {&ask->_textRelicPoint, &ask->_textRelicPiece_Magic, &ask->_textRelicPiece_Rare,
                        &ask->_textRelicPiece_Unique, &ask->_textRelicPiece_Legend, &ask->_textRelicPiece_Set,
                        &ask->_textRelicPiece_SetHonor})
            out.push_back((*t)->text());
        return out;
    }
};

// Follows a break-down from the ticks through the question and the reward list to both balances,
// then repeats it with a relic the server has already lost, and closes with a fresh login to
// compare the two sides.
TEST_F(RelicBreakDown, TickedRelicsOfOtherGroupsGoInOneRequestAndTheFoldedGroupStays) {
    // Equipped: 120001 (slot 0), a slot-6 honor relic of grade Legend, a Rare of slot 2.
    const int64_t honor = Grant({{"data_key", "120201"}, {"option_grade", "5"}, {"equipped", "1"}});
    // Three relics are worn in three groups, and a fourth is kept in storage for the failing
    // request at the end.
    const int64_t rare = Grant({{"data_key", "120013"}, {"option_grade", "3"}, {"equipped", "1"}});
    const int64_t stored = Grant({{"data_key", "120022"}, {"option_grade", "2"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Screen()->_gbjBtnDisassemble->activeSelf());

    // Group 6 folded, then the mode: the other two groups' relics ticked.
    ASSERT_NO_FATAL_FAILURE(Press(Group(6)->_gbjBtnFold.Get()));
    // Folding takes the cards away instead of hiding them, so Card and Ticked find nothing in this
    // group. That is what keeps its relic out of the request.
    EXPECT_TRUE(Group(6)->pSlots().empty());
    EXPECT_FLOAT_EQ(Group(6)->_rtArrow->gameObject()->localEulerAngles().z, 0);
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnDisassemble.Get()));
    EXPECT_TRUE(Screen()->_gbjDisassembleMenu->activeSelf());
    // Nothing ticked: the toast, and the mode stays.
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnDisassembleConfirm.Get()));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99102701));
    EXPECT_EQ(Ask(), nullptr);
    EXPECT_TRUE(Screen()->_gbjDisassembleMenu->activeSelf());
    driver.RunFor(3, 0.1f);  // the toast gone from over the buttons
    ASSERT_NO_FATAL_FAILURE(Tick(kFirst));
    ASSERT_NO_FATAL_FAILURE(Tick(rare));
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnDisassembleConfirm.Get()));
    ASSERT_NE(Ask(), nullptr);
    // Relic points by row grade (1 and 2), pieces by option grade: Normal none, Rare.
    const int64_t pieces = GV(101583);
    // 120001 has no option grade that pays pieces, so its share is relic points alone. The Rare
    // relic adds its points and the one batch of pieces, which stands third in the order used by
    // Amounts.
    const std::vector<std::string> want = {BigIntegerUtils::ConvertToUserAssetString(GV(101206) + GV(101207)),
                                           "0",
                                           BigIntegerUtils::ConvertToUserAssetString(pieces),
                                           "0",
                                           "0",
                                           "0",
                                           "0"};
    EXPECT_EQ(Amounts(), want);

    // A double tap on confirm while the request waits: one request.
    Ask()->OnBtnConfirm();
    // The handler is called directly because Press would run frames between the taps, and the
    // first request could be answered in that time. Two calls in a row leave no frame between
    // them, which is the case to be guarded.
    Ask()->OnBtnConfirm();
    EXPECT_EQ(client->pRequests().size(), 1u);
    Settle();
    auto* popup = dynamic_cast<UIPanel_ItemTaken*>(ui->FindPanel(EUIPanelType::ItemTaken));
    ASSERT_TRUE(popup && popup->IsShow());
    EXPECT_EQ(popup->_textTitle->text(), TableManager::GetString(99101395));
    // The popup keeps more slot views than it needs, so only the active ones count as listed
    // rewards.
    std::vector<std::string> listed;
    for (const auto& slot : popup->_slots)
        if (slot->gameObject()->activeSelf()) listed.push_back(slot->_textCount->text());
    EXPECT_EQ(listed.size(), 2u) << "relic points and Rare pieces only";
    // Adds the amounts promised by the question to the seeded 1000. The pieces are compared
    // without a starting sum because the account had none.
    EXPECT_EQ(Game().GetRelicPoint(), 1000 + GV(101206) + GV(101207));
    EXPECT_EQ(Game().GetRelicPiece_Rare(), pieces);
    for (int64_t id : {kFirst, rare}) {
        EXPECT_EQ(Relic(id), nullptr) << id;
        // ServerRelic gives a null value for an id that the account does not hold, so this shows
        // that the server really removed it.
        EXPECT_TRUE(ServerRelic(id).is_null()) << id;
    }
    // Only the relic in the folded group is still worn, out of the six seeded slots.
    EXPECT_EQ(SlotText(), "1 / 6");
    EXPECT_NE(Relic(honor), nullptr) << "the folded group's relic stays";
    EXPECT_EQ(Ask(), nullptr);
    EXPECT_FALSE(Screen()->_gbjDisassembleMenu->activeSelf());
    // The list was redrawn after the break-down. A fold is a choice of the player and has to
    // outlast that.
    EXPECT_TRUE(Group(6)->pFolded());
    // The reward popup is closed so that the next taps reach the relic screen behind it.
    popup->Hide(true);

    // A stored relic the server no longer holds: the request fails; the question and the tick stay.
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnStorage.Get()));
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnDisassemble.Get()));
    ASSERT_NO_FATAL_FAILURE(Tick(stored));
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnDisassembleConfirm.Get()));
    ASSERT_NE(Ask(), nullptr);
    std::optional<bool> elsewhere;
    // The relic is broken down behind the open question. This call changes the server, while the
    // manager's list keeps the relic, as the later check on Relic(stored) shows. The question
    // therefore asks for something the server will refuse.
    client->DisassembleRelics({Relic(stored)}, [&](bool ok) { elsewhere = ok; });
    ASSERT_TRUE(RunUntil([&] { return elsewhere.has_value(); }));
    // Read after the break-down behind the screen, so that the comparison below concerns only the
    // failed request.
    const int64_t points = Game().GetRelicPoint();
    driver.RunFor(0.6, 0.05f);  // the box popped in on real time
    // Earlier steps may have recorded boxes. With the record emptied, the count of one belongs to
    // the failed request alone.
    roadUI.boxes.clear();
    ASSERT_NO_FATAL_FAILURE(Press(Ask()->_gbjBtnConfirm.Get()));
    Settle();
    ASSERT_EQ(roadUI.boxes.size(), 1u);
    // rfind with a start position of 0 can match only at the beginning, so this tests the prefix
    // and leaves the error number open.
    EXPECT_EQ(roadUI.boxes[0].text.rfind("ERROR CODE : ", 0), 0u) << roadUI.boxes[0].text;
    EXPECT_NE(Ask(), nullptr);
    // A failed request must change nothing: the question, the tick, the points and the relic all
    // stay, so the player can try again or cancel.
    EXPECT_EQ(Ticked(), std::vector<int64_t>{stored});
    EXPECT_EQ(Game().GetRelicPoint(), points);
    EXPECT_NE(Relic(stored), nullptr);
    ASSERT_NO_FATAL_FAILURE(Press(Ask()->_gbjBtnCancel.Get()));
    EXPECT_EQ(Ask(), nullptr);
    EXPECT_EQ(Ticked(), std::vector<int64_t>{stored}) << "cancel keeps the ticks";

    // A new login: both sides hold the same relics, currencies, slots and book.
    ASSERT_NO_FATAL_FAILURE(Download());
    // The state is read once and used for all the comparisons below, so they all refer to the same
    // moment.
    const nlohmann::json state = Server();
    // Sets are compared because the two sides need not list the relics in the same order.
    std::set<int64_t> client_ids, server_ids;
    for (const auto& r : Relics().pRelics()) client_ids.insert(r->pServerID());
    for (const auto& r : state["relic"]["relics"]) server_ids.insert(r["id"].get<int64_t>());
    EXPECT_EQ(client_ids, server_ids);
    // Comparing the sides with each other would also pass if both were wrong in the same way, so
    // the one surviving relic is named as well.
    EXPECT_EQ(client_ids, (std::set<int64_t>{honor}));
    EXPECT_EQ(Game().GetRelicPoint(), state["asset"]["relic_point"].get<int64_t>());
    EXPECT_EQ(Game().GetRelicPiece_Rare(), state["asset"]["relic_piece_rare"].get<int64_t>());
    EXPECT_EQ(Game().GetGem(), state["asset"]["gem"].get<int64_t>());
    EXPECT_EQ(Relics().pRelicSlotMax(), state["relic"]["relic_slot_max"].get<int32_t>());
    // Only the keys of the collection are compared. It has to match the server even for the kinds
    // that were just broken down.
    std::set<int32_t> book;
    for (const auto& [key, owned] : Relics().pDicCollection()) book.insert(key);
    std::set<int32_t> serverBook;
    for (const auto& k : state["relic"]["collection_relic"]) serverBook.insert(k["data_key"].get<int32_t>());
    EXPECT_EQ(book, serverBook);
}

// Shows what ends a selection and what does not: changing the tab ends mode and ticks, folding a
// group clears the ticks but keeps the mode, and scrolling leaves both alone.
TEST_F(RelicBreakDown, TabsAndFoldsClearTicksAndScrollingKeepsThem) {
    std::vector<int64_t> ids;
    // Twelve cards of one kind make a group 38 + 12 * 106 = 1310 high, long enough for the first
    // card to leave the view when the list moves by 1000.
    for (int i = 0; i < 12; ++i) ids.push_back(Grant({{"data_key", "120002"}}));
    // Belongs to slot 0, so there is a second group that can be folded without touching the ticked
    // card.
    const int64_t other = Grant({{"data_key", "120011"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnStorage.Get()));
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnDisassemble.Get()));
    ASSERT_NO_FATAL_FAILURE(Tick(ids[0]));
    // Another tab and back: the mode and every tick are gone.
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnBroken.Get()));
    EXPECT_FALSE(Screen()->_gbjDisassembleMenu->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnStorage.Get()));
    EXPECT_TRUE(Ticked().empty());
    // _gbjCheck comes and goes with the mode, not with the tick: it is hidden here because the
    // mode ended. After the fold below it is active again although nothing is ticked, so use
    // Ticked() for the selection itself.
    EXPECT_FALSE(Card(ids[0])->_gbjCheck->activeSelf());

    // Folding another group redraws every list: the ticks go, the mode's buttons stay.
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnDisassemble.Get()));
    ASSERT_NO_FATAL_FAILURE(Tick(ids[0]));
    ASSERT_NO_FATAL_FAILURE(Press(Group(0)->_gbjBtnFold.Get()));
    EXPECT_TRUE(Ticked().empty());
    EXPECT_TRUE(Card(ids[0])->_gbjCheck->activeSelf());
    // The card of the folded group is gone, which confirms that the fold itself took effect and
    // not only the redraw.
    EXPECT_EQ(Card(other), nullptr);

    // The first card scrolled out of view and back: hidden meanwhile, still ticked.
    ASSERT_NO_FATAL_FAILURE(Tick(ids[0]));
    // The pointer is kept across the scroll on purpose. The list must hide and show this same
    // card; one built anew would have lost its tick.
    UICom_Relic_Slot* first = Card(ids[0]);
    auto* content = List()->pRTGroups();
    content->SetAnchoredPosition({0, 1000});
    // The content was moved by code, so the handler for a scroll is called by hand to make the
    // list decide again which cards are in view.
    List()->OnChangedScrollValue();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    // The last of the twelve lies 42 + 11 * 106 = 1208 below its group's top, so after a move of
    // 1000 it is in view while the first has left it.
    EXPECT_TRUE(Group(1)->pSlots().back()->gameObject()->activeSelf());
    content->SetAnchoredPosition({0, 0});
    List()->OnChangedScrollValue();
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(Ticked(), std::vector<int64_t>{ids[0]});
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnDisassembleConfirm.Get()));
    ASSERT_NE(Ask(), nullptr);
    // The points for a single relic of the first row grade. Had the ticks cleared earlier come
    // back, the sum would be higher.
    EXPECT_EQ(Amounts()[0], BigIntegerUtils::ConvertToUserAssetString(GV(101206)));
}

}  // namespace

// ---------------------------------------------------------------- the detail screen

class RelicDetail : public RelicScreen {
protected:
    // Extends the base set-up with two more unlocks. The same early return is needed, as a failed
    // assertion in the parent does not stop this function.
    void SetUp() override {
        RelicScreen::SetUp();
        if (HasFatalFailure()) return;
        // The break-down and reinforce buttons have their own locks, closed on a new account.
        for (const char* id : {"31", "32"})
            ASSERT_TRUE(Seed({{"action", "contents_lock"}, {"content_id", id}, {"lock", "0"}}));
    }
    static UIPanel_Relic_Detail* Detail() { return UIPanel_Relic_Detail::Shown(); }
    static UIPanel_Relic_DetailCompare* Compare() { return UIPanel_Relic_DetailCompare::Shown(); }
    // The card of that relic on the tab (0 equipped, 1 stored, 2 broken), then its face.
    void OpenDetail(int32_t tab, int64_t id) {
        // The array follows the tab numbers used by the callers and the index is not checked, so
        // tab must be 0, 1 or 2. The relic screen has to be open, and the relic must be listed on
        // that tab or the card is not found.
        engine::SceneObject* tabs[3] = {Screen()->_gbjBtnInven.Get(), Screen()->_gbjBtnStorage.Get(),
                                        Screen()->_gbjBtnBroken.Get()};
        ASSERT_NO_FATAL_FAILURE(Press(tabs[tab]));
        driver.RunFor(0.3, 0.05f);
        UICom_Relic_Slot* card = Card(id);
        ASSERT_NE(card, nullptr) << id;
        ASSERT_NO_FATAL_FAILURE(Press(card->_btn->gameObject()));
        ASSERT_NE(Detail(), nullptr);
        // Compares pointers, not contents: the detail screen has to hold the very object that the
        // manager holds, so that a change to it is seen in both places.
        ASSERT_EQ(Detail()->pRelic(), Relic(id));
    }
    // Lists the visible buttons in the fixed order of this loop, and expected lists must be
    // written in the same order. activeInHierarchy is used so that a hidden menu also hides the
    // buttons inside it.
    static std::vector<std::string> ShownButtons() {
        std::vector<std::string> names;
        UIPanel_Relic_Detail* d = Detail();
        for (auto* b :
             {d->_gbjBtnEquip.Get(), d->_gbjBtnUnequip.Get(), d->_gbjBtnReinforce.Get(),
              d->_gbjBtnRepair_Gem.Get(), d->_gbjBtnRepair_RelicPoint.Get(), d->_gbjBtnDisassemble.Get()})
            if (b->activeInHierarchy()) names.push_back(b->name());
        return names;
    }
    using Names = std::vector<std::string>;

    // A new login: every relic with its level, state and options, and every relic
    // currency, as the server holds them.
    void ExpectSameAfterLogin() {
        // Throws away what the client believes and fetches it again, so a mistake in the client's
        // own bookkeeping cannot make the comparison pass. Client-only changes to balances made by
        // a test are overwritten here as well.
        ASSERT_NO_FATAL_FAILURE(Download());
        const nlohmann::json state = Server();
        // With equal counts, finding each server id on the client means that neither side has a
        // relic the other lacks.
        ASSERT_EQ(Relics().pRelics().size(), state["relic"]["relics"].size());
        for (const auto& held : state["relic"]["relics"]) {
            const int64_t id = held["id"].get<int64_t>();
            SCOPED_TRACE(id);
            const RelicPtr relic = Relic(id);
            ASSERT_NE(relic, nullptr);
            EXPECT_EQ(relic->pTableInfo()->_key, held["data_key"].get<int32_t>());
            EXPECT_EQ(relic->pReinforce(), held["reinforce"].get<int32_t>());
            EXPECT_EQ(relic->pIsBroken(), held["is_broken"].get<bool>());
            EXPECT_EQ(relic->pIsEquiped(), held["is_equiped"].get<bool>());
            // Options are compared by their description, so type and value must both agree. The
            // client's list starts at 1 because entry 0 is the main option, which comes from the
            // relic's own row and not from the server's option fields.
            std::vector<std::string> mine, theirs;
            for (size_t i = 1; i < relic->pOptions().size(); ++i)
                mine.push_back(RelicManager::GetOptionDesc(relic->pOptions()[i]));
            // The server keeps up to six option keys. A missing key reads as 0, has no row in the
            // table and is left out, so gaps do not upset the comparison.
            for (int i = 0; i < 6; ++i)
                if (const auto* row =
                        _122_relic_option::GetItem(held.value("option_" + std::to_string(i), 0)))
                    theirs.push_back(
                        RelicManager::GetOptionDesc(RelicOption(relic->pTableInfo()->_slot, row)));
            EXPECT_EQ(mine, theirs);
        }
        EXPECT_EQ(Game().GetGem(), state["asset"]["gem"].get<int64_t>());
        EXPECT_EQ(Game().GetObsidian(), state["asset"]["obsidian"].get<int64_t>());
        EXPECT_EQ(Game().GetRelicPoint(), state["asset"]["relic_point"].get<int64_t>());
        EXPECT_EQ(Game().GetRelicStone(), state["asset"]["relic_stone"].get<int64_t>());
    }
};

// Runs four relics through the detail screen with the reinforce lock open and closed. The lock may
// remove the reinforce button only; the relic at level 10 and the broken one show the same buttons
// either way.
TEST_F(RelicDetail, ButtonsFollowTheStateAndTheReinforceLock) {
    const int64_t ten = Grant({{"data_key", "120004"}, {"reinforce", "10"}, {"equipped", "1"}});
    const int64_t stored = Grant({{"data_key", "120003"}, {"reinforce", "3"}});
    const int64_t broken = Grant({{"data_key", "120002"}, {"broken", "1"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    // unlocked and locked are the expected button names in the order of ShownButtons, and tab is
    // the number taken by OpenDetail.
    struct Case {
        int32_t tab;
        int64_t id;
        Names unlocked, locked;
    };
    const Case cases[] = {
        {0, kFirst, {"BtnUnequip", "BtnReinforce", "BtnDisassemble"}, {"BtnUnequip", "BtnDisassemble"}},
        {0, ten, {"BtnUnequip", "BtnDisassemble"}, {"BtnUnequip", "BtnDisassemble"}},
        // Below level 10 an unequipped, unbroken relic is offered the reinforce screen.
        {1, stored, {"BtnEquip", "BtnReinforce", "BtnDisassemble"}, {"BtnEquip", "BtnDisassemble"}},
        {2,
         broken,
         {"BtnRepairGem", "BtnRepairRelicPoint", "BtnDisassemble"},
         {"BtnRepairGem", "BtnRepairRelicPoint", "BtnDisassemble"}},
    };
    // The lock table is written directly so that the lock can also be closed again. Unlock, used
    // in other tests, goes one way only.
    auto& locks = Game().pContentsLockData()._dicLock;
    for (bool locked : {false, true}) {
        locks[contents_lock::ELockType::_relicDetail_reinforce] = locked;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "relic " << c.id << (locked ? " locked" : ""));
            ASSERT_NO_FATAL_FAILURE(OpenDetail(c.tab, c.id));
            EXPECT_EQ(ShownButtons(), locked ? c.locked : c.unlocked);
            const RelicPtr relic = Relic(c.id);
            // Each state has its own captions: both repair prices when broken, the chance when the
            // level is below 10. At level 10 there is no chance to show, so neither branch
            // applies.
            if (relic->pIsBroken()) {
                EXPECT_EQ(Detail()->_textRepairGem->text(), BigIntegerUtils::ConvertToUserAssetString(
                                                                RelicManager::GetRepairNeedGem(relic.get())));
                EXPECT_EQ(Detail()->_textRepairRelicPoint->text(),
                          BigIntegerUtils::ConvertToUserAssetString(
                              RelicManager::GetRepairNeedRelicPoint(relic.get())));
            } else if (relic->pReinforce() < 10) {
                EXPECT_EQ(Detail()->_textReinforcePercent->text(),
                          TableManager::GetString(99101584,
                                                  RelicManager::GetReinforcePercent(relic->pReinforce())));
            }
            // The next round taps a tab on the relic screen, so the detail screen must be out of
            // the way first.
            ASSERT_NO_FATAL_FAILURE(Press(Detail()->_gbjBtnClose.Get()));
            EXPECT_EQ(Detail(), nullptr);
        }
    }
    // Looking at relics and closing them again is the client's business alone, so after eight
    // visits nothing may have been sent.
    EXPECT_TRUE(client->pRequests().empty());
}

// Compares a relic without random options with one that has a single option. The same view parts
// are used for both, so the second visit also shows that the placeholder is taken away again.
TEST_F(RelicDetail, RandomOptionsShowOrThePlaceholderAndTheChangeButtonFollowsItsLock) {
    const int64_t plain = Grant({{"data_key", "120003"}});
    const int64_t magic = Grant({{"data_key", "120013"}, {"option_grade", "2"}, {"options", "122002"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    auto& locks = Game().pContentsLockData()._dicLock;
    // Locked before the screens open, so that the first look at the change button is in the closed
    // state.
    locks[contents_lock::ELockType::_relicDetail_changeOption] = true;
    ASSERT_NO_FATAL_FAILURE(Open());

    ASSERT_NO_FATAL_FAILURE(OpenDetail(1, plain));
    // The reference is used again after the screen has been closed and reopened. That works
    // because the panel and its parts are kept and shown again.
    const relic_detail::Side& side = Detail()->pSide();
    EXPECT_TRUE(side.placeholder->activeInHierarchy());
    EXPECT_FALSE(side.options->gameObject()->activeInHierarchy());
    EXPECT_FALSE(side.set->gameObject()->activeInHierarchy());
    EXPECT_FALSE(side.collectionNote->activeInHierarchy());
    for (const auto& line : side.options->_textOptions) EXPECT_EQ(line->text(), "");
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_gbjBtnClose.Get()));

    ASSERT_NO_FATAL_FAILURE(OpenDetail(1, magic));
    EXPECT_FALSE(side.placeholder->activeInHierarchy());
    ASSERT_TRUE(side.options->gameObject()->activeInHierarchy());
    const RelicPtr relic = Relic(magic);
    ASSERT_EQ(relic->pOptions().size(), 2u);
    EXPECT_EQ(side.options->_textOptions[0]->text(), RelicManager::GetOptionDesc(relic->pOptions()[1]));
    EXPECT_NE(side.options->_textOptions[0]->text(), "");
    EXPECT_EQ(side.options->_textOptions[1]->text(), "");
    EXPECT_FALSE(side.options->_gbjBtnChangeOption->activeSelf());
    // Opened while the screen shows: the button comes at once.
    Game().pContentsLockData().Unlock(contents_lock::ELockType::_relicDetail_changeOption);
    // A single frame is allowed, so the open screen has to notice the unlock itself, without being
    // shown again.
    driver.RunFrames(1);
    EXPECT_TRUE(side.options->_gbjBtnChangeOption->activeInHierarchy());
}

// Tests the price from both sides: a balance equal to it is accepted and falls to zero, a balance
// one lower is refused.
TEST_F(RelicDetail, RelicPointRepairTakesExactlyTheCostAndRefusesOnePointLess) {
    const int64_t first = Grant({{"data_key", "120002"}, {"broken", "1"}});
    // Two broken relics of one kind have the same price, so the amount worked out for the first
    // also serves for the refusal on the second.
    const int64_t second = Grant({{"data_key", "120002"}, {"broken", "1"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    // The price can be asked only once the relic is downloaded, so the balance is seeded
    // afterwards and needs a second download.
    const int64_t price = RelicManager::GetRepairNeedRelicPoint(Relic(first).get());
    ASSERT_GT(price, 0);
    ASSERT_TRUE(
        Seed({{"action", "set_currency"}, {"currency", "relic_point"}, {"value", std::to_string(price)}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());

    ASSERT_NO_FATAL_FAILURE(OpenDetail(2, first));
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_gbjBtnRepair_RelicPoint.Get()));
    EXPECT_FALSE(client->pRequests().empty()) << "sent without a question";
    Settle();
    // The screen redraws once the note of the repair is read.
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    driver.RunFor(1.5, 0.05f);  // until the box has faded and lets taps through
    EXPECT_FALSE(Relic(first)->pIsBroken());
    EXPECT_FALSE(ServerRelic(first)["is_broken"].get<bool>());
    // Nothing is left over on either side, which proves that the full price was taken exactly
    // once.
    EXPECT_EQ(Game().GetRelicPoint(), 0);
    EXPECT_EQ(Server()["asset"]["relic_point"], 0);
    // Repaired and back on, the screen offers unequip and reinforce instead.
    ASSERT_NE(Detail(), nullptr);
    // Repairing does more than mend here: the relic comes back worn, so the screen must offer
    // unequip where equip might be expected.
    ASSERT_TRUE(Relic(first)->pIsEquiped());
    EXPECT_EQ(ShownButtons(), (Names{"BtnUnequip", "BtnReinforce", "BtnDisassemble"}));
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_gbjBtnClose.Get()));

    Game().SetRelicPoint(price - 1);
    // The client now has one point too few. The refusal is its own, and its text differs from the
    // one the list card uses for the same lack.
    ASSERT_NO_FATAL_FAILURE(OpenDetail(2, second));
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_gbjBtnRepair_RelicPoint.Get()));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99101587));
    EXPECT_TRUE(client->pRequests().empty());
    EXPECT_TRUE(Relic(second)->pIsBroken());
}

// Unlike the repair with relic points, gems are spent only after a question. Without enough gems
// the price box must not even open.
TEST_F(RelicDetail, GemRepairAsksWithThePriceBoxFirst) {
    const int64_t broken = Grant({{"data_key", "120002"}, {"broken", "1"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(OpenDetail(2, broken));
    const int64_t price = RelicManager::GetRepairNeedGem(Relic(broken).get());
    ASSERT_GT(price, 0);
    // One gem short on the client only. The full 1000 is put back before the second press, which
    // should then reach the price box.
    Game().SetGem(price - 1);
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_gbjBtnRepair_Gem.Get()));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99101463));
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::PriceBox));
    Game().SetGem(1000);
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_gbjBtnRepair_Gem.Get()));
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::PriceBox));
    EXPECT_TRUE(client->pRequests().empty()) << "nothing before the answer";
}

// Pressing equip while a relic of the same kind is worn opens the compare screen. Its swap takes
// the worn relic off and then puts the other on, and the test covers both the full swap and one
// that fails in between.
TEST_F(RelicDetail, CompareSwapsInTwoRequestsAndAFailedEquipLeavesSideOneOff) {
    const int64_t worn = Grant({{"data_key", "120003"}, {"equipped", "1"}});
    // Three relics of the same kind, one of them worn. The second replaces it, and the third is
    // then used for the failing swap.
    const int64_t candidate = Grant({{"data_key", "120003"}, {"option_grade", "2"}, {"options", "122002"}});
    const int64_t second = Grant({{"data_key", "120003"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnStorage.Get()));
    ASSERT_NE(Card(candidate), nullptr);
    ASSERT_NO_FATAL_FAILURE(Press(Card(candidate)->_gbjBtnEquip.Get()));
    ASSERT_NE(Compare(), nullptr);
    // Side 1 shows the worn relic and side 2 the one from the storage. The swap takes off side 1,
    // so mixing the two up would reverse its effect.
    EXPECT_EQ(Compare()->pRelic(), Relic(worn));
    EXPECT_EQ(Compare()->pRelic2(), Relic(candidate));
    EXPECT_TRUE(client->pRequests().empty());
    ASSERT_NO_FATAL_FAILURE(Press(Compare()->_gbjBtnEquip.Get()));
    // Two requests, the second sent from the first one's answer.
    Settle();
    // The first wait can end between the two requests, when the queue is empty for a moment. The
    // second one covers the request sent from that answer.
    Settle();
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99101836));
    EXPECT_EQ(Compare(), nullptr);
    EXPECT_FALSE(Relic(worn)->pIsEquiped());
    EXPECT_TRUE(Relic(candidate)->pIsEquiped());
    EXPECT_FALSE(ServerRelic(worn)["is_equiped"].get<bool>());
    EXPECT_TRUE(ServerRelic(candidate)["is_equiped"].get<bool>());

    // The equip step refused: side 1 is off on both sides, and the screen stays.
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnStorage.Get()));
    driver.RunFor(0.3, 0.05f);
    ASSERT_NE(Card(second), nullptr);
    ASSERT_NO_FATAL_FAILURE(Press(Card(second)->_gbjBtnEquip.Get()));
    ASSERT_NE(Compare(), nullptr);
    // Makes only the equip call fail, and only once. The unequip before it still succeeds, which
    // leaves the swap half done.
    ASSERT_TRUE(Seed({{"action", "fail"},
                      {"key", "/equip_relic"},
                      {"mode", "game_status"},
                      {"status", "-9"},
                      {"count", "1"}}));
    ASSERT_NO_FATAL_FAILURE(Press(Compare()->_gbjBtnEquip.Get()));
    Settle();
    Settle();
    // Depending on how the refusal is reported, a box may lie over the screen. It is answered if
    // it is there, so that the checks below do not depend on it.
    if (Box()) {
        ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    }
    EXPECT_NE(Compare(), nullptr);
    // The state after the half-done swap: the old relic was already taken off, the new one never
    // went on, and the client shows the same as the server instead of the old state.
    EXPECT_FALSE(Relic(candidate)->pIsEquiped());
    EXPECT_FALSE(Relic(second)->pIsEquiped());
    EXPECT_FALSE(ServerRelic(candidate)["is_equiped"].get<bool>());
    EXPECT_FALSE(ServerRelic(second)["is_equiped"].get<bool>());
}

// Checks the detail screen's set view with two pieces worn and a third only owned. Being worn is
// what counts: the owned piece is drawn like one that is missing.
TEST_F(RelicDetail, SetViewLightsATierPerEquippedPieceAndItsPiecesRetargetTheScreen) {
    const int64_t a = Grant({{"data_key", "120101"}, {"equipped", "1"}, {"reinforce", "4"}});
    const int64_t b = Grant({{"data_key", "120102"}, {"equipped", "1"}});
    Grant({{"data_key", "120103"}});  // owned, not equipped: a piece not in force
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(OpenDetail(0, a));
    const relic_detail::Side& side = Detail()->pSide();
    ASSERT_TRUE(side.set->gameObject()->activeInHierarchy());
    EXPECT_FALSE(side.options->gameObject()->activeInHierarchy());
    EXPECT_FALSE(side.placeholder->activeInHierarchy());

    // The list of pieces comes from the table by set type and sets the order in which the views
    // are compared.
    const auto* pieces = RelicManager::GetSetList(Relic(a)->pTableInfo()->_type);
    ASSERT_NE(pieces, nullptr);
    std::vector<UICom_Relic_Detail_SetSlot*> shown;
    // The view has a fixed stock of piece slots, so those this set does not need are inactive and
    // left out before the counts are compared.
    for (const auto& s : side.set->pSetSlots())
        if (s->gameObject()->activeSelf()) shown.push_back(s.Get());
    ASSERT_EQ(shown.size(), pieces->size());
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        const int32_t key = (*pieces)[i]->_key;
        // 120103 counts as not worn although the account owns it. Its view therefore has no relic,
        // is dimmed and shows a black icon.
        const bool worn = key == 120101 || key == 120102;
        EXPECT_EQ(shown[i]->pRelic() != nullptr, worn);
        EXPECT_EQ(shown[i]->_gbjDim->activeSelf(), !worn);
        const engine::Color icon = worn ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
        EXPECT_EQ(shown[i]->_imgIcon->color(), icon);
    }
    EXPECT_EQ(shown[0]->_textReinforce->text(), "4");
    const auto& tiers = RelicManager::pSetOptions().at(Relic(a)->pTableInfo()->_type);
    // Stops at whichever is smaller, the tiers in the table or the text lines the view has, so
    // neither index runs past its end.
    for (size_t k = 0; k < tiers.size() && k < UICom_Relic_Detail_Set::kTiers; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NE(side.set->_textSetOptions[k]->text(), "");
        // Two worn pieces light the tiers with index 0 and 1. The others keep their text but stay
        // dark.
        EXPECT_EQ(side.set->_textSetOptions[k]->color(),
                  k < 2 ? GlobalColors::_greenLight : GlobalColors::_dark);
    }

    // A worn piece re-targets the screen to that relic, one not worn to its row without menus.
    ASSERT_NO_FATAL_FAILURE(Press(shown[1]->_imgIconFrame->gameObject()));
    // The screen stays open and changes its subject, so Detail() is asked again instead of relying
    // on an older pointer.
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Detail()->pRelic(), Relic(b));
    EXPECT_TRUE(Detail()->_gbjMenu->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Press(shown[2]->_imgIconFrame->gameObject()));
    ASSERT_NE(Detail(), nullptr);
    // The tapped piece is not worn, so the screen shows its table row. Without a relic there is
    // nothing to equip or reinforce, which is why the menu disappears.
    EXPECT_EQ(Detail()->pRelic(), nullptr);
    EXPECT_FALSE(Detail()->_gbjMenu->activeSelf());
    EXPECT_TRUE(Detail()->pSlot()->_gbjDim->activeSelf());
    EXPECT_TRUE(side.set->gameObject()->activeInHierarchy());
    EXPECT_TRUE(client->pRequests().empty());
}

// Opens the detail screen directly, without the relic screen, and feeds it table rows as the
// collection does. Such rows have no relic behind them, so there are no menu and no random
// options.
TEST_F(RelicDetail, CollectionRowsDimKindsNeverOwnedAndOfferNoMenu) {
    const int64_t set = Grant({{"data_key", "120101"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    auto* detail = dynamic_cast<UIPanel_Relic_Detail*>(ui->ShowPanel(EUIPanelType::Relic_Detail));
    ASSERT_NE(detail, nullptr);
    const relic_detail::Side& side = detail->pSide();
    struct Case {
        int32_t key;
        // dim stands for a kind never owned, note for the collection's remark, and setView for the
        // view that takes the remark's place on a set piece.
        bool dim, note, setView;
    };
    // 120001 is the new account's own relic; 120005 was never owned.
    for (const Case& c : {Case{120001, false, true, false}, Case{120005, true, true, false},
                          Case{120101, false, false, true}}) {
        SCOPED_TRACE(c.key);
        // The same panel is given one row after another, so every round also checks that nothing
        // remains from the previous one. The set piece must come last, because the loop below
        // reads the set view it leaves behind.
        detail->Init(_120_relic::GetItem(c.key), UIPanel_Relic_Detail::EOwnerType::Collection);
        EXPECT_EQ(detail->pRelic(), nullptr);
        EXPECT_FALSE(detail->_gbjMenu->activeSelf());
        EXPECT_EQ(detail->pSlot()->_gbjDim->activeSelf(), c.dim);
        EXPECT_EQ(side.collectionNote->activeSelf(), c.note);
        EXPECT_EQ(side.set->gameObject()->activeSelf(), c.setView);
        EXPECT_FALSE(side.placeholder->activeSelf());
        EXPECT_FALSE(side.options->gameObject()->activeSelf());
    }
    // In the set view only the piece in the collection is undimmed.
    for (const auto& s : side.set->pSetSlots()) {
        // Unused piece views have no row worth reading, so they are skipped before pTableInfo is
        // used.
        if (!s->gameObject()->activeSelf()) continue;
        SCOPED_TRACE(s->pTableInfo()->_key);
        EXPECT_EQ(s->_gbjDim->activeSelf(), s->pTableInfo()->_key != Relic(set)->pTableInfo()->_key);
    }
}

// ---------------------------------------------------------------- reinforce and its result

class RelicReinforceScreen : public RelicDetail {
protected:
    static UIPanel_Relic_Reinforce* Reinforce() { return UIPanel_Relic_Reinforce::Shown(); }
    static UIPanel_Relic_Reinforce_Result* Result() { return UIPanel_Relic_Reinforce_Result::Shown(); }
    // The server's and then the client's obsidian and relic stones.
    void Currencies(int64_t obsidian, int64_t stones) {
        // The server is seeded first and the client then downloads, so both start with the same
        // amounts and the later sums hold for both. Look up the relic pointer after this call, as
        // the tests below do.
        ASSERT_TRUE(Seed(
            {{"action", "set_currency"}, {"currency", "obsidian"}, {"value", std::to_string(obsidian)}}));
        ASSERT_TRUE(Seed(
            {{"action", "set_currency"}, {"currency", "relic_stone"}, {"value", std::to_string(stones)}}));
        ASSERT_NO_FATAL_FAILURE(Download());
    }
    // Fixes the outcome of a reinforce on the server, where the result is decided. The tests call
    // it again before each attempt that needs a certain result.
    void Force(const char* outcome) {
        ASSERT_TRUE(Seed({{"action", "force_relic_reinforce"}, {"outcome", outcome}}));
    }
    // The question answered yes, then the result screen until its view shows.
    void Attempt() {
        // Goes through one whole attempt and leaves the result view open. It does not judge the
        // outcome, so it serves for successes and failures alike; the caller checks and closes the
        // view. The 3.5 seconds outlast the progress display.
        ASSERT_NO_FATAL_FAILURE(Press(Reinforce()->_gbjBtnReinforce.Get()));
        ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
        Settle();
        ASSERT_NE(Result(), nullptr);
        driver.RunFor(3.5, 0.05f);
        ASSERT_FALSE(Result()->pInProgress());
    }
    // Builds the expected caption, the cost and then what is held. The colour tag surrounds the
    // cost alone; callers pass green when the balance is enough and red when it is not.
    static std::string Cost(int64_t cost, int64_t held, const std::string& colour) {
        return "<color=" + colour + ">" + BigIntegerUtils::ConvertToUserAssetString(cost) + "</color> / " +
               BigIntegerUtils::ConvertToUserAssetString(held);
    }
};

// Takes the values on both sides of each border: 80 and 79 separate green from yellow, 51 and 50
// separate yellow from red. 100 and 0 are the ends of the range.
TEST_F(RelicReinforceScreen, QuestionColoursTheChanceByItsBand) {
    struct Case {
        int32_t percent;
        const std::string& colour;
    };
    for (const Case& c : {Case{100, GlobalColors::_hex_greenLight}, Case{80, GlobalColors::_hex_greenLight},
                          Case{79, GlobalColors::_hex_yellow}, Case{51, GlobalColors::_hex_yellow},
                          Case{50, GlobalColors::_hex_red}, Case{0, GlobalColors::_hex_red}}) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(UIPanel_Relic_Reinforce::ChanceColor(c.percent), c.colour);
    }
}

// Plays a forced failure from the question to the paid repair. Three screens lie on top of one
// another here, and the test watches which of them may react or redraw at each step.
TEST_F(RelicReinforceScreen, AFailedAttemptBreaksTheRelicAndTheGemRepairKeepsTheScreen) {
    const int64_t id = Grant({{"data_key", "120003"},
                              {"reinforce", "9"},
                              {"equipped", "1"},
                              {"option_grade", "2"},
                              {"options", "122001,122002,122003"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    // The costs depend on the level, so they are read from the downloaded relic and then seeded as
    // the exact balance. One attempt is affordable and leaves zero.
    const int64_t obsidian = RelicManager::GetReinforceNeedObsidian(Relic(id).get());
    const int64_t stones = RelicManager::GetReinforceNeedRelicStone(Relic(id).get());
    ASSERT_GT(obsidian, 0);
    ASSERT_GT(stones, 0);
    ASSERT_NO_FATAL_FAILURE(Currencies(obsidian, stones));
    // The outcome is set before any screen opens, so the attempt made later cannot succeed by
    // luck.
    ASSERT_NO_FATAL_FAILURE(Force("fail"));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(OpenDetail(0, id));
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_gbjBtnReinforce.Get()));
    ASSERT_NE(Reinforce(), nullptr);
    const RelicPtr relic = Relic(id);
    ASSERT_EQ(Reinforce()->pRelic(), relic);

    // Exactly one attempt's costs: both light green; the level-9 chance.
    const int32_t percent = RelicManager::GetReinforcePercent(9);
    const std::string obsidianText = Cost(obsidian, obsidian, GlobalColors::_hex_greenLight);
    const std::string stoneText = Cost(stones, stones, GlobalColors::_hex_greenLight);
    EXPECT_EQ(Reinforce()->_textObsidianCost->text(), obsidianText);
    EXPECT_EQ(Reinforce()->_textRelicStoneCost->text(), stoneText);
    EXPECT_EQ(Reinforce()->_textChance->text(), TableManager::GetString(99101595, percent));
    // The card is fitted to a width of 640 less a margin of 24, which makes 616.
    EXPECT_FLOAT_EQ(Reinforce()->pSlotBefore()->pRT()->sizeDelta().x, 640 - 24);
    EXPECT_EQ(Reinforce()->pSlotAfter()->_textReinforce->text(), "M");

    // The question names the chance, the relic-point repair and the chance's colour.
    ASSERT_NO_FATAL_FAILURE(Press(Reinforce()->_gbjBtnReinforce.Get()));
    ASSERT_NE(Box(), nullptr);
    const std::string repair =
        BigIntegerUtils::ConvertToUserAssetString(RelicManager::GetRepairNeedRelicPoint(relic.get()));
    // This text takes three values: the chance, the price of the repair that a failure would call
    // for, and the colour of the chance's band.
    EXPECT_EQ(Box()->_label->text(),
              TableManager::GetString(99101594, BigIntegerUtils::ConvertToUserAssetString(percent), repair,
                                      UIPanel_Relic_Reinforce::ChanceColor(percent)));
    EXPECT_TRUE(client->pRequests().empty()) << "nothing before the answer";

    // A paused game: the progress still runs on real time, and back reaches nothing below.
    engine::Time::SetTimeScale(0);
    // With the time scale at 0 only unscaled time moves on. A progress display driven by game time
    // would never finish here.
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    Settle();
    ASSERT_NE(Result(), nullptr);
    EXPECT_TRUE(Result()->pInProgress());
    int passed = 0;
    // Stands in for the game's own handling of the back key and counts the presses that no screen
    // took. The result screen must take each one without closing, so the count has to stay at
    // zero.
    const int listener = engine::ui::EventSystem::AddBackListener([&] {
        if (!UIManager::Instance()->HideByBackButton()) ++passed;
    });
    // Five presses at half a second each take 2.5 seconds, still within the progress display. The
    // further 0.8 below carry it past its end.
    for (int i = 0; i < 5; ++i) {
        tap::PressBack();
        driver.RunFor(0.5, 0.05f);
    }
    EXPECT_NE(Result(), nullptr);
    EXPECT_TRUE(Result()->pInProgress());
    EXPECT_NE(Reinforce(), nullptr);
    EXPECT_NE(Detail(), nullptr);
    EXPECT_EQ(passed, 0);
    driver.RunFor(0.8, 0.05f);
    ASSERT_NE(Result(), nullptr);
    EXPECT_FALSE(Result()->pInProgress());
    EXPECT_TRUE(Result()->_gbjFail->activeSelf());
    EXPECT_FALSE(Result()->_gbjSuccess->activeSelf());
    // The level named is the one the relic had before the attempt, because a failure does not
    // lower it.
    EXPECT_EQ(Result()->_textFailLevel->text(), TableManager::GetString(99101597, 9));
    // The listener refers to a local variable of this test, so it has to be removed before that
    // variable goes out of scope.
    engine::ui::EventSystem::RemoveBackListener(listener);
    // The time scale is global. Left at 0, it would stop scaled time for the rest of this test and
    // for those after it.
    engine::Time::SetTimeScale(1);

    // Broken, off and paid for on both sides; the screen below still shows the old amounts.
    EXPECT_TRUE(relic->pIsBroken());
    // The pointer taken before the attempt shows the new state, so the answer was written into the
    // existing relic object.
    EXPECT_FALSE(relic->pIsEquiped());
    const nlohmann::json held = ServerRelic(id);
    EXPECT_TRUE(held["is_broken"].get<bool>());
    EXPECT_FALSE(held["is_equiped"].get<bool>());
    EXPECT_EQ(held["reinforce"], 9);
    const nlohmann::json state = Server();
    // Exactly one attempt's costs were seeded, so the failed attempt must leave nothing: it is
    // paid for in full.
    EXPECT_EQ(state["asset"]["obsidian"], 0);
    EXPECT_EQ(state["asset"]["relic_stone"], 0);
    EXPECT_EQ(Game().GetObsidian(), 0);
    EXPECT_EQ(Game().GetRelicStone(), 0);
    // The screen below redraws only when the result closes. Until then it keeps the captions
    // recorded before the attempt.
    EXPECT_EQ(Reinforce()->_textObsidianCost->text(), obsidianText);
    EXPECT_EQ(Reinforce()->_textRelicStoneCost->text(), stoneText);

    // The failure view's gem repair asks with its price box; the reinforce screen stays on it.
    const int64_t gems = RelicManager::GetRepairNeedGem(relic.get());
    EXPECT_EQ(Result()->_textRepairGem->text(), BigIntegerUtils::ConvertToUserAssetString(gems));
    EXPECT_EQ(Result()->_textRepairRelicPoint->text(), repair);
    // Too few relic points: the toast in the middle, and nothing sent.
    Game().SetRelicPoint(RelicManager::GetRepairNeedRelicPoint(relic.get()) - 1);
    // One point short on the client only. The result screen has its own text for this and shows it
    // in the middle, unlike the toasts at the bottom checked elsewhere.
    ASSERT_NO_FATAL_FAILURE(Press(Result()->_gbjBtnRepair_RelicPoint.Get()));
    auto* toasts = dynamic_cast<UIPanel_SimpleMsg*>(ui->FindPanel(EUIPanelType::SimpleMsg));
    ASSERT_NE(toasts, nullptr);
    // The message panel has one item for each position, so the place on the screen is the index.
    const auto& middle = toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Middle)];
    EXPECT_TRUE(middle._gbj->activeSelf());
    EXPECT_EQ(middle._text->text(), TableManager::GetString(99101598));
    EXPECT_TRUE(client->pRequests().empty());
    // Back to the server's 1000, so that the client's balance does not differ when the state is
    // compared again.
    Game().SetRelicPoint(1000);
    driver.RunFor(3, 0.1f);  // the toast gone from over the buttons
    ASSERT_NO_FATAL_FAILURE(Press(Result()->_gbjBtnRepair_Gem.Get()));
    auto* price = dynamic_cast<UIPanel_PriceBox*>(ui->FindPanel(EUIPanelType::PriceBox));
    ASSERT_TRUE(price && price->IsShow());
    EXPECT_EQ(price->_textMsg->text(), TableManager::GetString(99101599));
    // The box has one button for each kind of payment, and ButtonIndex finds the one for gems.
    const auto& button = price->_btns[static_cast<size_t>(UIPanel_PriceBox::ButtonIndex(EAssetType::Gem))];
    EXPECT_EQ(button._textPriceTitle->text(), TableManager::GetString(99101600));
    driver.RunFor(0.5, 0.05f);
    ASSERT_NO_FATAL_FAILURE(Press(button._gbj.Get()));
    Settle();
    // The note of the repair read, and faded so that taps pass again.
    ASSERT_NO_FATAL_FAILURE(AnswerBox(true));
    driver.RunFor(1.5, 0.05f);
    // The repair closes the result view and leaves the reinforce screen on the same relic. An
    // unrepaired failure closes both, as the next test shows.
    EXPECT_EQ(Result(), nullptr);
    ASSERT_NE(Reinforce(), nullptr);
    EXPECT_EQ(Reinforce()->pRelic(), relic);
    EXPECT_FALSE(relic->pIsBroken());
    EXPECT_FALSE(ServerRelic(id)["is_broken"].get<bool>());
    // Only the repair was paid in gems, so the seeded 1000 falls by exactly its price on both
    // sides.
    EXPECT_EQ(Game().GetGem(), 1000 - gems);
    EXPECT_EQ(Server()["asset"]["gem"], 1000 - gems);
    // Now the costs meet what is left: nothing, in red.
    EXPECT_EQ(Reinforce()->_textObsidianCost->text(), Cost(obsidian, 0, GlobalColors::_hex_red));
    ASSERT_NO_FATAL_FAILURE(Press(Reinforce()->_gbjBtnReinforce.Get()));
    // Both currencies are at zero, and the message differs from the one shown when only the stones
    // are short. The lack of obsidian is therefore reported first.
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99101403));
    EXPECT_EQ(Box(), nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectSameAfterLogin());
}

// Starts two levels below the top, so the first success must refresh the reinforce screen and the
// second must close it. A refused attempt at the top and an unrepaired failure follow.
TEST_F(RelicReinforceScreen, SuccessesRefreshBelowTheTopAndCloseTheScreenAtIt) {
    const int64_t id = Grant({{"data_key", "120003"}, {"reinforce", "8"}, {"equipped", "1"}});
    // Far more than the attempts cost, so no caption or refusal about money can get in the way. It
    // also contains the download that brings the granted relic to the client.
    ASSERT_NO_FATAL_FAILURE(Currencies(1000000, 1000000));
    ASSERT_NO_FATAL_FAILURE(Open());
    UICom_Relic_Slot* card = Card(id);
    ASSERT_NE(card, nullptr);
    ASSERT_NO_FATAL_FAILURE(Press(card->_gbjBtnReinforce.Get()));
    ASSERT_NE(Reinforce(), nullptr);
    const RelicPtr relic = Relic(id);

    for (int32_t level : {9, 10}) {
        SCOPED_TRACE(level);
        ASSERT_NO_FATAL_FAILURE(Force("success"));
        ASSERT_NO_FATAL_FAILURE(Attempt());
        EXPECT_TRUE(Result()->_gbjSuccess->activeSelf());
        EXPECT_EQ(Result()->_textSuccessLevel->text(), TableManager::GetString(99101596, level));
        // The pointer was taken before the loop, so this also checks that the relic object is
        // updated in place.
        EXPECT_EQ(relic->pReinforce(), level);
        EXPECT_EQ(ServerRelic(id)["reinforce"], level);
        ASSERT_NO_FATAL_FAILURE(Press(Result()->_gbjBtnClose.Get()));
        EXPECT_EQ(Result(), nullptr);
        // Below the top the screen shows the chance and level of the next attempt. At 10 there is
        // no next attempt, so it must be gone together with the result.
        if (level < 10) {
            ASSERT_NE(Reinforce(), nullptr) << "refreshed for the next level";
            EXPECT_EQ(Reinforce()->_textChance->text(),
                      TableManager::GetString(99101595, RelicManager::GetReinforcePercent(level)));
            EXPECT_EQ(Reinforce()->pSlotBefore()->_textReinforce->text(), std::to_string(level));
        } else {
            EXPECT_EQ(Reinforce(), nullptr);
        }
    }

    // A forged attempt at the top level is refused by the server and changes nothing.
    const int64_t obsidian = Server()["asset"]["obsidian"].get<int64_t>();
    // The request is sent through the client directly, since the screen no longer offers it. That
    // leaves the limit to the server alone, and its obsidian balance shows that nothing was
    // charged.
    std::optional<bool> answered;
    client->RelicReinforce(id, [&](bool ok, bool) { answered = ok; });
    ASSERT_TRUE(RunUntil([&] { return answered.has_value(); }));
    EXPECT_FALSE(*answered);
    EXPECT_EQ(ServerRelic(id)["reinforce"], 10);
    EXPECT_EQ(Server()["asset"]["obsidian"], obsidian);

    // A failure not repaired closes the reinforce screen with its result.
    const int64_t other = Grant({{"data_key", "120013"}, {"reinforce", "5"}});
    // Fetches the relic granted a moment ago. The relic screen is still open beneath, so
    // OpenDetail can go straight to the storage tab.
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(OpenDetail(1, other));
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->_gbjBtnReinforce.Get()));
    ASSERT_NE(Reinforce(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Force("fail"));
    ASSERT_NO_FATAL_FAILURE(Attempt());
    EXPECT_TRUE(Result()->_gbjFail->activeSelf());
    ASSERT_NO_FATAL_FAILURE(Press(Result()->_gbjBtnClose.Get()));
    EXPECT_EQ(Result(), nullptr);
    // Without a repair the relic stays broken and cannot be reinforced, so the screen behind the
    // result closes along with it.
    EXPECT_EQ(Reinforce(), nullptr);
    EXPECT_TRUE(Relic(other)->pIsBroken());
    ASSERT_NO_FATAL_FAILURE(ExpectSameAfterLogin());
}

// ---------------------------------------------------------------- option change

class RelicOptionScreen : public RelicDetail {
protected:
    // Adds the unlock for changing options to those of the detail screen, because the tests reach
    // the option screen through a button there.
    void SetUp() override {
        RelicDetail::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Seed({{"action", "contents_lock"}, {"content_id", "30"}, {"lock", "0"}}));
    }
    static UIPanel_Relic_Option* Options() { return UIPanel_Relic_Option::Shown(); }
    // From the relic screen's storage tab through the detail screen's change button.
    void OpenOptions(int64_t id) {
        // The relic must be in storage, as tab 1 is fixed here. It also needs at least one random
        // option, since the change button sits in the view that is hidden without them.
        ASSERT_NO_FATAL_FAILURE(OpenDetail(1, id));
        ASSERT_NO_FATAL_FAILURE(Press(Detail()->pSide().options->_gbjBtnChangeOption.Get()));
        ASSERT_NE(Options(), nullptr);
        ASSERT_EQ(Options()->pRelic(), Relic(id));
    }
    // Returns one entry for each visible line, true when it is locked. The state is read from the
    // unlock button, which shows only on a locked line.
    static std::vector<bool> Locked() {
        std::vector<bool> locked;
        for (const auto& item : Options()->_items)
            if (item._gbj->activeSelf()) locked.push_back(item._btnUnlock->activeSelf());
        return locked;
    }
    // Returns six keys whatever the relic has, with 0 for an empty place, so a position means the
    // same line before and after a roll.
    static std::vector<int32_t> ServerKeys(const nlohmann::json& relic) {
        std::vector<int32_t> keys;
        for (int i = 0; i < 6; ++i) keys.push_back(relic.value("option_" + std::to_string(i), 0));
        return keys;
    }
};

// Takes a relic with three options through locking, a paid roll, unlocking and reopening. Locks
// raise the price and protect their lines, and at least one line must stay free.
TEST_F(RelicOptionScreen, LocksKeepTheirLinesAndTheLastFreeLineCannotBeLocked) {
    const int64_t id =
        Grant({{"data_key", "120003"}, {"option_grade", "2"}, {"options", "122001,122002,122003"}});
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "obsidian"}, {"value", "1000000"}}));
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(OpenOptions(id));
    const RelicPtr relic = Relic(id);
    // The pointer is used up to the end, even after the screen has been closed and opened again,
    // because the same panel is shown once more.
    UIPanel_Relic_Option* screen = Options();
    EXPECT_EQ(Locked(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(screen->_items[3]._gbj->activeSelf());
    for (size_t i = 0; i < 3; ++i) {
        // Line i shows option i + 1, since entry 0 is the main option, which cannot be changed and
        // is not listed.
        EXPECT_EQ(screen->_items[i]._text->text(), RelicManager::GetOptionDesc(relic->pOptions()[i + 1]));
        EXPECT_EQ(screen->_items[i]._text->color(), GlobalColors::_greenLight);
    }
    // Compares both price captions with the cost for the given number of locks. The calls below
    // pass the count the screen should have at that point.
    auto prices = [&](int32_t locks) {
        EXPECT_EQ(screen->_textObsidian->text(),
                  BigIntegerUtils::ConvertToUserAssetString(
                      RelicManager::GetOptionChangeNeedObsidian(relic.get(), locks)));
        EXPECT_EQ(screen->_textGem->text(), BigIntegerUtils::ConvertToUserAssetString(
                                                RelicManager::GetOptionChangeNeedGem(relic.get(), locks)));
    };
    prices(0);

    // Two locks take; the third would leave nothing to roll.
    ASSERT_NO_FATAL_FAILURE(Press(screen->_items[0]._btnLock.Get()));
    ASSERT_NO_FATAL_FAILURE(Press(screen->_items[1]._btnLock.Get()));
    EXPECT_EQ(screen->LockCount(), 2);
    EXPECT_EQ(screen->_items[0]._text->color(), GlobalColors::_dark);
    prices(2);
    // The refused press must change neither the locks nor the prices, which is why both are
    // checked again after the toast.
    ASSERT_NO_FATAL_FAILURE(Press(screen->_items[2]._btnLock.Get()));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99101589));
    EXPECT_EQ(Locked(), (std::vector<bool>{true, true, false}));
    prices(2);

    // Obsidian: sent at once; only the free line is rolled, on both sides alike.
    const std::vector<std::string> before = {screen->_items[0]._text->text(),
                                             screen->_items[1]._text->text()};
    // The server's keys before the roll are the reference for the two locked lines.
    const std::vector<int32_t> held = ServerKeys(ServerRelic(id));
    const int64_t price = RelicManager::GetOptionChangeNeedObsidian(relic.get(), 2);
    ASSERT_NO_FATAL_FAILURE(Press(screen->_gbjBtnChange_Obsidian.Get()));
    EXPECT_EQ(Box(), nullptr);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::PriceBox));
    EXPECT_FALSE(client->pRequests().empty()) << "sent without a question";
    Settle();
    const std::vector<int32_t> rolled = ServerKeys(ServerRelic(id));
    EXPECT_EQ(rolled[0], held[0]);
    EXPECT_EQ(rolled[1], held[1]);
    // Only a filled line is required. The test does not ask for a different key, so it does not
    // depend on what the roll brings.
    EXPECT_NE(rolled[2], 0);
    for (size_t i = 0; i < 3; ++i) {
        // Builds the option from the server's key and compares the descriptions, which shows that
        // the client took over the rolled line and did not make up its own.
        const RelicOption server(relic->pTableInfo()->_slot, _122_relic_option::GetItem(rolled[i]));
        EXPECT_EQ(RelicManager::GetOptionDesc(relic->pOptions()[i + 1]), RelicManager::GetOptionDesc(server))
            << i;
    }
    EXPECT_EQ(screen->_items[0]._text->text(), before[0]);
    EXPECT_EQ(screen->_items[1]._text->text(), before[1]);
    EXPECT_EQ(screen->_items[2]._text->text(), RelicManager::GetOptionDesc(relic->pOptions()[3]));
    // Locks outlast a roll, so the player can go on rolling the same free line. The price
    // therefore stays that for two locks.
    EXPECT_EQ(Locked(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(screen->_items[1]._text->color(), GlobalColors::_dark);
    prices(2);
    EXPECT_EQ(Game().GetObsidian(), 1000000 - price);
    EXPECT_EQ(Server()["asset"]["obsidian"], 1000000 - price);

    // Unlocking lowers the price; gems at exactly the price ask first.
    ASSERT_NO_FATAL_FAILURE(Press(screen->_items[1]._btnUnlock.Get()));
    EXPECT_EQ(screen->_items[1]._text->color(), GlobalColors::_greenLight);
    prices(1);
    // Exactly the price is enough to reach the question. The balance one gem lower, set further
    // down, must get the toast instead. Both change the client only.
    Game().SetGem(RelicManager::GetOptionChangeNeedGem(relic.get(), 1));
    ASSERT_NO_FATAL_FAILURE(Press(screen->_gbjBtnChange_Gem.Get()));
    EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::PriceBox));
    EXPECT_TRUE(client->pRequests().empty());
    // The price box is closed without an answer, so nothing is bought and the screen below can be
    // tapped again.
    ui->HidePanel(EUIPanelType::PriceBox, true);
    Game().SetGem(RelicManager::GetOptionChangeNeedGem(relic.get(), 1) - 1);
    driver.RunFor(3, 0.1f);  // the toast gone
    ASSERT_NO_FATAL_FAILURE(Press(screen->_gbjBtnChange_Gem.Get()));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99101463));
    EXPECT_TRUE(client->pRequests().empty());

    // Reopened from the detail screen: every lock is released.
    ASSERT_NO_FATAL_FAILURE(Press(screen->_gbjBtnClose.Get()));
    ASSERT_NE(Detail(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Press(Detail()->pSide().options->_gbjBtnChangeOption.Get()));
    ASSERT_NE(Options(), nullptr);
    EXPECT_EQ(Locked(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(screen->_items[0]._text->color(), GlobalColors::_greenLight);
    prices(0);
    // The gem balance was changed on the client alone. The login inside this call brings back the
    // server's figure, so the comparison is not upset by it.
    ASSERT_NO_FATAL_FAILURE(ExpectSameAfterLogin());
}

// ---------------------------------------------------------------- effect summary

class RelicSummary : public RelicScreen {
protected:
    // Null when the summary is not showing. SummaryGroup and Lines do not test for that, so open
    // it first.
    static UIPanel_Relic_Unity* Summary() { return UIPanel_Relic_Unity::Shown(); }
    static UICom_Relic_Unity_Group* SummaryGroup(int32_t slot) {
        for (const auto& g : Summary()->pGroups())
            if (g->pSlot() == slot) return g.Get();
        return nullptr;
    }
    // Gives the texts of the lines in use. Spare lines kept for reuse are not included, so an
    // empty result means that the slot has no effects. The slot must be one of 0 to 6, otherwise
    // there is no group to read.
    static std::vector<std::string> Lines(int32_t slot) {
        std::vector<std::string> texts;
        for (auto* line : SummaryGroup(slot)->ShownOptions()) texts.push_back(line->_text->text());
        return texts;
    }
    // Turns a fraction into the whole percentage used in the texts, for example 0.2 into 20.
    static std::string Percent(int32_t text, float value) {
        return TableManager::GetString(text, engine::num::RoundToInt32(value * 100));
    }
    // The first option is the main one, and its first parameter is the value that grows with the
    // level.
    static float MainValue(int64_t id) { return Relic(id)->pOptions().front().pOption().pParams()[0]; }
};

// Wears several relics and checks that the summary adds equal effects within a slot, leaves out a
// broken relic and keeps the slots apart. Layout and a second show after a change follow.
TEST_F(RelicSummary, LinesSumEachOptionTypeOfTheWholeRelicsOnTheirSlotOnly) {
    // Four relics will be worn, counting the account's own, which is one more than the three slots
    // of a new account.
    ASSERT_TRUE(Seed({{"action", "set_relic_slot_max"}, {"slot_max", "6"}}));
    // Two defence relics of slot 1, a broken third one, and a damage relic of all slots.
    const int64_t a = Grant({{"data_key", "120002"}, {"equipped", "1"}});
    const int64_t b = Grant({{"data_key", "120012"}, {"equipped", "1"}});
    Grant({{"data_key", "120022"}, {"broken", "1"}});
    const int64_t all = Grant({{"data_key", "120007"}, {"equipped", "1"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnUnity.Get()));
    ASSERT_NE(Summary(), nullptr);
    EXPECT_TRUE(Summary()->pIsFade());

    std::vector<int32_t> order;
    for (const auto& g : Summary()->pGroups()) order.push_back(g->pSlot());
    // Slot 6 leads the list because its effects count for all slots; the others follow in number
    // order.
    EXPECT_EQ(order, (std::vector<int32_t>{6, 0, 1, 2, 3, 4, 5}));
    // A single line with the sum, not one per relic. The broken relic of the same slot would show
    // as a higher number.
    EXPECT_EQ(Lines(1), (std::vector<std::string>{Percent(99102915, MainValue(a) + MainValue(b))}));
    EXPECT_EQ(Lines(6), (std::vector<std::string>{Percent(99102920, MainValue(all))}));
    // The effect for all slots must stay in its own group and not be repeated in the others.
    for (int32_t slot : {0, 2, 3, 4, 5})
        for (const std::string& line : Lines(slot))
            EXPECT_NE(line, Percent(99102920, MainValue(all))) << "slot " << slot;
    EXPECT_TRUE(Lines(3).empty());
    EXPECT_EQ(SummaryGroup(3)->_textTitle->text(), TableManager::GetString(99101433 + 3));
    // The titles follow the slot numbers, as the id is 99101433 + 6.
    EXPECT_EQ(SummaryGroup(6)->_textTitle->text(), TableManager::GetString(99101439));

    // Eleven layout passes after the show: groups stacked 5 apart, empty ones title-high.
    driver.RunFrames(15);
    // Fifteen frames have passed but the counter stands at 11, so the layout work ends by itself.
    EXPECT_EQ(Summary()->pRefreshedPositionFrame(), 11);
    float y = 0;
    for (const auto& g : Summary()->pGroups()) {
        SCOPED_TRACE(g->pSlot());
        const float lines = static_cast<float>(g->ShownOptions().size());
        EXPECT_FLOAT_EQ(g->pRT()->sizeDelta().y, 46 + lines * UICom_Relic_Unity_Group::kLineHeight);
        EXPECT_FLOAT_EQ(g->pRT()->anchoredPosition().y, -y);
        // Adds up the height and gap of each group to get the next position. An empty group is 46
        // high, so the one after it starts 51 lower. The total also contains the gap after the
        // last group.
        y += g->pRT()->sizeDelta().y + 5;
    }
    EXPECT_FLOAT_EQ(Summary()->_rtGroups->sizeDelta().y, y);

    // Changes elsewhere show at the next show, with the views reused.
    const size_t made = SummaryGroup(1)->pOptions().size();
    // The summary is closed before the change, so the new values can only come from showing it
    // again.
    ASSERT_NO_FATAL_FAILURE(Press(Summary()->_gbjBtnCancel.Get()));
    driver.RunFor(0.5, 0.05f);
    std::optional<bool> off;
    RelicManager::Unequip(Relic(b), [&](bool ok) { off = ok; });
    ASSERT_TRUE(RunUntil([&] { return off.has_value(); }));
    ASSERT_TRUE(*off);
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnUnity.Get()));
    ASSERT_NE(Summary(), nullptr);
    EXPECT_EQ(Lines(1), (std::vector<std::string>{Percent(99102915, MainValue(a))}));
    // One of the two relics is off, yet the number of line views is the same: the second show
    // filled the existing views and made no more.
    EXPECT_EQ(SummaryGroup(1)->pOptions().size(), made);
    EXPECT_LT(Summary()->pRefreshedPositionFrame(), 11) << "the layout passes start again";
}

// Puts options into the client's set table by hand, so that types the granted relics do not have
// can be checked. The second half feeds a single line with one type after another.
TEST_F(RelicSummary, SetOptionsJoinTheirSlotAndEachTypeReadsItsOwnWay) {
    using T = Table_Enums::EOptionType;
    ASSERT_NO_FATAL_FAILURE(Download());
    // Set options in force on slot 4: the same type twice merges parameter by parameter.
    auto& held = Relics().pSetOptions()[4][Table_Enums::ERelicSetType::None];
    // These values exist on the client only. They are added after the download and before the
    // summary is shown, which is when it reads them. Slot 4 has no worn relic, so its lines come
    // from these options alone.
    const float gold[] = {0.1f, 0.3f};
    const float mp[] = {12.4f};
    const float lv[] = {0.015f, 0.2f};
    held.emplace_back(4, T::GoldUpCut, gold, "");
    held.emplace_back(4, T::GoldUpCut, gold, "");
    held.emplace_back(4, T::Mp, mp, "");
    held.emplace_back(4, T::LvAtt, lv, "");
    held.emplace_back(4, T::CoolTimeCut, gold, "");
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Press(Screen()->_gbjBtnUnity.Get()));
    ASSERT_NE(Summary(), nullptr);
    const auto lines = SummaryGroup(4)->ShownOptions();
    ASSERT_EQ(lines.size(), 4u) << "one line per type, the cool-down one without a text";
    EXPECT_EQ(lines[0]->_text->text(), TableManager::GetString(99102935, 20, 90));
    EXPECT_EQ(lines[1]->_text->text(), TableManager::GetString(99102929, 12));
    EXPECT_EQ(lines[2]->_text->text(), TableManager::GetString(99103131, 2, 20));
    EXPECT_EQ(lines[3]->_text->text(), "");
    // Takes the invented options out again once the lines are read. The reference held above is no
    // longer valid after this.
    Relics().pSetOptions()[4].clear();

    // The types with a second number from the bundled values; halves round to even.
    struct Case {
        T type;
        float x0;
        std::string text;
    };
    // Worked roundings: 0.125 gives 12.5 and then 12, 0.135 gives 13.5 and then 14, and 2.5 gives
    // 2. The two types without a text come last, so the line still has words in it that they must
    // remove.
    const Case cases[] = {
        {T::Cri, 0.125f, TableManager::GetString(99102928, 12, 50)},
        {T::DefCut, 0.135f, TableManager::GetString(99102927, 14, 60)},
        {T::DamRes, 0.01f, TableManager::GetString(99102926, 1, 50)},
        {T::CriRes, 0.01f, TableManager::GetString(99102925, 1, 50)},
        {T::Mp, 2.5f, TableManager::GetString(99102929, 2)},
        {T::HpRegen, 0.5f, ""},
        {T::CoolTimeCut, 0.5f, ""},
    };
    UICom_Relic_Unity_Option* line = lines[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A reused line: a type without a text empties it.
        const float sums[10] = {c.x0};
        // The array has ten places and only the first is filled; the rest are zero, so a second
        // number in the text cannot come from it.
        line->Init(c.type, sums);
        EXPECT_EQ(line->_text->text(), c.text);
    }
}

// Starts one stone short to get the refusal, then has exactly enough for a sure attempt. The
// question is answered with no, so the relic must end as it began.
TEST_F(RelicReinforceScreen, ASureChanceAsksWithoutTheRepairAndARefusalSendsNothing) {
    const int64_t id = Grant({{"data_key", "120003"}, {"equipped", "1"}});
    ASSERT_NO_FATAL_FAILURE(Download());
    const int64_t stones = RelicManager::GetReinforceNeedRelicStone(Relic(id).get());
    // Plenty of obsidian and one stone too few, so the refusal can only be about the stones.
    ASSERT_NO_FATAL_FAILURE(Currencies(1000000, stones - 1));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Press(Card(id)->_gbjBtnReinforce.Get()));
    ASSERT_NE(Reinforce(), nullptr);
    EXPECT_EQ(Reinforce()->_textRelicStoneCost->text(), Cost(stones, stones - 1, GlobalColors::_hex_red));
    ASSERT_NO_FATAL_FAILURE(Press(Reinforce()->_gbjBtnReinforce.Get()));
    EXPECT_EQ(testing_support::BottomToast(), TableManager::GetString(99101592));
    EXPECT_EQ(Box(), nullptr);

    // Level 0 never fails: the question leaves out the repair; cancelled, nothing is sent.
    ASSERT_EQ(RelicManager::GetReinforcePercent(0), 100);
    // The client's balance is raised while the screen is open. Its cost caption must change from
    // red to green by itself within the two frames.
    Game().SetRelicStone(stones);
    driver.RunFrames(2);
    EXPECT_EQ(Reinforce()->_textRelicStoneCost->text(), Cost(stones, stones, GlobalColors::_hex_greenLight));
    driver.RunFor(3, 0.1f);  // the toast gone
    ASSERT_NO_FATAL_FAILURE(Press(Reinforce()->_gbjBtnReinforce.Get()));
    ASSERT_NE(Box(), nullptr);
    // This text takes only the chance and its colour. The one for a chance below 100 also names
    // the price of a repair.
    EXPECT_EQ(Box()->_label->text(), TableManager::GetString(99101593, "100", GlobalColors::_hex_greenLight));
    ASSERT_NO_FATAL_FAILURE(AnswerBox(false));
    EXPECT_TRUE(client->pRequests().empty());
    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(Relic(id)->pReinforce(), 0);
}
