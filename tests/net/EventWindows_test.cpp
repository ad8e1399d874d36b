// The event list and the seven-day, new-user and payment windows played against the
// devserver over HTTP through their buttons: which entries the list shows, which day can
// be claimed, and what the windows show of the records the server keeps.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/UIPanel_HUD.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/EventRoad.h"
#include "fixtures/Screens.h"
#include "net/WebClient.h"
#include "quests/Attendance.h"
#include "quests/MailData.h"
#include "quests/UIPanel_Attendance.h"
#include "shop/UIPanel_Event.h"
#include "shop/UIPanel_Event_Seven.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

namespace tap = engine::ui::test;

// Adds the screens to the event fixture, so the tests can press the real buttons and read what the
// panels show. Ask remains for requests the windows would not send.
class EventWindows : public testing_support::EventRoadTest {
protected:
    void SetUp() override {
        EventRoadTest::SetUp();
        // StartScreens fills ui, which is null until then, so it has to run before anything here
        // uses the panels.
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        ASSERT_NO_FATAL_FAILURE(LogIn());
    }
    // Requires the object to be active along with all its parents, so a test cannot press a button
    // the player would not see. The two frames afterwards let the tap's handlers run.
    void Tap(engine::SceneObject* o) {
        ASSERT_TRUE(o && o->activeInHierarchy());
        tap::Tap(o);
        driver.RunFrames(2);
    }
    // The message box's last text, answered; empty without one.
    std::string TakeBox() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->GetPanel(EUIPanelType::MessageBox));
        // No panel, a hidden panel and a panel without messages all give an empty string, so a
        // missing box shows up as a failed text comparison.
        if (!box || !ui->IsShowPanel(EUIPanelType::MessageBox) || box->Messages().empty()) return {};
        // Copied before the box is answered, so the returned text does not depend on what closing
        // does to the message list.
        const std::string text = box->Messages().back()._msg;
        box->OnBtnConfirm(false);
        driver.RunFor(1.0);  // the box hides before the window takes taps again
        return text;
    }
    // Null both for a hidden panel and for one of another type, which lets the call serve as a
    // wait condition.
    template <class P>
    P* Shown(EUIPanelType type) {
        return ui->IsShowPanel(type) ? dynamic_cast<P*>(ui->GetPanel(type)) : nullptr;
    }
    UIManager* ui = nullptr;
};

// Two days are counted and none taken. Both of those slots look reached, but only day 1 is next,
// which is the difference the taps below test.
TEST_F(EventWindows, TheListLeadsToTheSevenDayWindowWhereOnlyTheNextDayIsClaimed) {
    ASSERT_TRUE(Act("event", {{"type", "3"}, {"day_count", "2"}, {"day_reward", "0"}}));
    ASSERT_TRUE(Act("event", {{"type", "4"}, {"day_count", "2"}, {"day_reward", "0"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    auto* list = dynamic_cast<UIPanel_Event*>(ui->ShowPanel(EUIPanelType::Event));
    ASSERT_NE(list, nullptr);
    driver.RunFrames(2);
    std::vector<EEventType> shown;
    // The list holds entries for events that are not running too, so only the active ones are
    // collected, in the order they stand.
    for (auto& e : list->_events)
        if (e && e->gameObject()->activeSelf()) shown.push_back(e->pEventtype());
    // The download's own payment event shows too; no chance-up runs.
    EXPECT_EQ(shown, (std::vector<EEventType>{EEventType::NewUser, EEventType::Seven, EEventType::Payment}));

    // Entry 1 is the seven-day event, second in the order just checked.
    ASSERT_NO_FATAL_FAILURE(Tap(list->_events[1]->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return Shown<UIPanel_Event_Seven>(EUIPanelType::Event_Seven) != nullptr; }));
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::Event)) << "choosing an entry closes the list";
    auto* window = Shown<UIPanel_Event_Seven>(EUIPanelType::Event_Seven);
    auto slots = window->ShownSlots();
    ASSERT_EQ(slots.size(), 6u) << "six day slots and the final slot";
    EXPECT_TRUE(slots[0]->_gbjNew->activeSelf());
    EXPECT_TRUE(slots[1]->_gbjNew->activeSelf()) << "reached, so it pulses, but it is not next";
    // Day 3 lies beyond the two counted days, so its slot is dimmed.
    EXPECT_TRUE(slots[2]->_gbjDim->activeSelf());
    EXPECT_FALSE(window->_lastSlot->_gbjBtn->activeSelf());

    const size_t mails = Mails();
    // Day 2 is reached but day 1 is still open, so the tap brings a message instead of a claim.
    // The mail count further down confirms that only one day was sent.
    ASSERT_NO_FATAL_FAILURE(Tap(slots[1]->_btn->gameObject()));
    EXPECT_EQ(TakeBox(), TableManager::GetString(99102521));
    ASSERT_NO_FATAL_FAILURE(Tap(slots[0]->_btn->gameObject()));
    // The claim is answered over HTTP, so the test waits for the record to change before it looks
    // for the box.
    ASSERT_TRUE(RunUntil([&] { return GameData::Instance().pEventSeven()->_reward_index == 1; }));
    driver.RunFrames(2);
    EXPECT_EQ(TakeBox(), TableManager::GetString(99102524));
    EXPECT_TRUE(RunUntil([&] { return GameData::Instance().pMailData().pMails().size() == mails + 1; }))
        << "the claimed day arrives by mail";
    // The slots are asked for again after the claim, so the checks read the window as it is now.
    slots = window->ShownSlots();
    EXPECT_TRUE(slots[0]->_gbjCheck->activeSelf());
    EXPECT_FALSE(slots[0]->_gbjNew->activeSelf());

    // Past the client: a day out of turn is the server's to refuse.
    EXPECT_FALSE(Ask([&](auto cb) { client->GetEventSevenReward(3, cb); }));
    EXPECT_EQ(GameData::Instance().pEventSeven()->_reward_index, 1);
}

// Five days are counted and two taken, so the final slot must still show its inactive button and
// caption.
TEST_F(EventWindows, TheFinalSlotWaitsForEveryDay) {
    ASSERT_TRUE(Act("event", {{"type", "3"}, {"day_count", "5"}, {"day_reward", "2"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // The window is opened directly and not from the list, so the record it shows is fetched
    // first.
    ASSERT_TRUE(Ask([&](auto cb) { client->GetEventSeven(cb); }));
    auto* window = dynamic_cast<UIPanel_Event_Seven*>(ui->ShowPanel(EUIPanelType::Event_Seven));
    ASSERT_NE(window, nullptr);
    driver.RunFrames(2);
    UICom_Event_Seven_LastSlot* last = window->_lastSlot.Get();
    EXPECT_FALSE(last->_gbjBtn->activeSelf());
    EXPECT_TRUE(last->_gbjBtn_Deactived->activeSelf());
    EXPECT_EQ(last->_textBtnDeactived->text(), TableManager::GetString(99101704));
    const auto slots = window->ShownSlots();
    ASSERT_EQ(slots.size(), 6u);
    // Slot N - 1 shows day N: day 2 is taken, day 3 is next, and day 4 is within the five counted.
    EXPECT_TRUE(slots[1]->_gbjCheck->activeSelf());
    EXPECT_TRUE(slots[2]->_gbjNew->activeSelf()) << "day 3 is next";
    EXPECT_TRUE(slots[3]->_gbjNew->activeSelf()) << "reached days pulse too";
}

TEST_F(EventWindows, NewUserRowsShowTheirButtonsAndTheServerRefusesATakenDay) {
    ASSERT_TRUE(Act("event", {{"type", "4"}, {"day_count", "2"}, {"day_reward", "1"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_TRUE(Ask([&](auto cb) { client->GetEventNewUser(cb); }));
    auto* list = dynamic_cast<UIPanel_Event*>(ui->ShowPanel(EUIPanelType::Event));
    ASSERT_NE(list, nullptr);
    // Entry 0 is the new-user event. Its record was fetched above, and the window is expected
    // right after the tap.
    ASSERT_NO_FATAL_FAILURE(Tap(list->_events[0]->gameObject()));
    auto* window = Shown<UIPanel_Event_NewUser>(EUIPanelType::Event_NewUser);
    ASSERT_NE(window, nullptr);
    ASSERT_GE(window->_Items.size(), 3u);
    struct Row {
        bool on, complete;
    };
    // The button is on when the row's day is at most the count of 2, and the complete mark shows
    // when it is at most the taken 1. Row 1 meets both, row 2 only the first, row 3 neither.
    const Row expected[] = {{true, true}, {true, false}, {false, false}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i + 1);
        auto* row = window->_Items[i].Get();
        EXPECT_EQ(row->_index, static_cast<int32_t>(i + 1));
        EXPECT_EQ(row->_gbjGetButton_On->activeSelf(), expected[i].on);
        // The two buttons are opposites, so a row never shows both or neither.
        EXPECT_EQ(row->_gbjGetButton_Off->activeSelf(), !expected[i].on);
        EXPECT_EQ(row->_gbjComplete->activeSelf(), expected[i].complete);
    }
    // Day 1 is taken: the client's lax check sends it, the server refuses it.
    const size_t boxes = roadUI.boxes.size();
    ASSERT_NO_FATAL_FAILURE(Tap(window->_Items[0]->_gbjGetButton_On.Get()));
    ASSERT_TRUE(RunUntil([&] { return roadUI.boxes.size() > boxes; })) << "the server's refusal";
    EXPECT_EQ(GameData::Instance().pEventNewUser()._reward_index, 1);
    // The refused claim must not block the next one: day 2 is still open and moves the mark from 1
    // to 2.
    ASSERT_NO_FATAL_FAILURE(Tap(window->_Items[1]->_gbjGetButton_On.Get()));
    ASSERT_TRUE(RunUntil([&] { return GameData::Instance().pEventNewUser()._reward_index == 2; }));
    // The open window updates its row by itself, without being shown again.
    EXPECT_TRUE(window->_Items[1]->_gbjComplete->activeSelf());
}

TEST_F(EventWindows, PaymentRowsWithinThePointsShowTheirCompleteMark) {
    ASSERT_TRUE(Act("event", {{"type", "2"}, {"point", "90"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    auto* list = dynamic_cast<UIPanel_Event*>(ui->ShowPanel(EUIPanelType::Event));
    ASSERT_NE(list, nullptr);
    // An entry keeps its place while others are hidden, so the payment event is entry 2 although
    // no new-user event was started.
    ASSERT_NO_FATAL_FAILURE(Tap(list->_events[2]->gameObject()));
    ASSERT_TRUE(
        RunUntil([&] { return Shown<UIPanel_Event_Payment>(EUIPanelType::Event_Payment) != nullptr; }));
    auto* window = Shown<UIPanel_Event_Payment>(EUIPanelType::Event_Payment);
    const auto record = GameData::Instance().pEventPayment();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(window->_texPoints->text(), TableManager::GetString(99103381, 90));
    // One row for each step in the record, in the same order, which the loop below relies on.
    ASSERT_EQ(window->_Items.size(), record->_rewards.size());
    for (size_t i = 0; i < record->_rewards.size(); ++i) {
        SCOPED_TRACE(record->_rewards[i]._amount_point);
        // The limit is inclusive: with 90 points a step of 90 is complete and a step of 91 is not.
        EXPECT_EQ(window->_Items[i]->_gbjComplete->activeSelf(), record->_rewards[i]._amount_point <= 90);
    }
}

TEST_F(EventWindows, TheHudEventButtonOpensTheListOfTheRunningEvents) {
    // Both controls come before the relogin, so the client downloads the unlocked content and the
    // running event together.
    ASSERT_TRUE(Act("contents_lock", {{"content_id", "2"}, {"lock", "0"}, {"taken", "1"}}));
    ASSERT_TRUE(Act("event", {{"type", "3"}, {"day_count", "1"}, {"day_reward", "0"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    auto* hud = dynamic_cast<UIPanel_HUD*>(ui->ShowPanel(EUIPanelType::HUD));
    ASSERT_NE(hud, nullptr);
    // Half a second in steps of 0.05 s gives the HUD time to settle before its button is pressed.
    driver.RunFor(0.5, 0.05f);
    ASSERT_NO_FATAL_FAILURE(Tap(hud->_gbjBtnEvent.Get()));
    auto* list = Shown<UIPanel_Event>(EUIPanelType::Event);
    ASSERT_NE(list, nullptr);
    std::vector<EEventType> shown;
    for (auto& e : list->_events)
        if (e && e->gameObject()->activeSelf()) shown.push_back(e->pEventtype());
    // No new-user event was started here, so the list shows the seven-day event and the download's
    // payment event only.
    EXPECT_EQ(shown, (std::vector<EEventType>{EEventType::Seven, EEventType::Payment}));
    EXPECT_FALSE(hud->_gbjEventNew->activeSelf()) << "seen";
}

// The last combo row pays out through the mailbox, and claiming it also ends the combo cycle. Both
// are checked from a single tap.
TEST_F(EventWindows, TheTicketComboRowGoesToTheMailboxWithItsBox) {
    // The one counted day is already taken, which leaves the combo row for 33 days as the open
    // claim.
    ASSERT_TRUE(
        Act("attendance",
            {{"day_count", "1"}, {"day_reward", "1"}, {"combo_count", "33"}, {"combo_reward", "26"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    std::optional<int32_t> status;
    // Fetched before the window opens, so its rows are drawn from the seeded counters.
    client->GetAttendance(false, [&](int32_t s) { status = s; });
    ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
    auto* window = dynamic_cast<UIPanel_Attendance*>(ui->ShowPanel(EUIPanelType::Attendance));
    ASSERT_NE(window, nullptr);
    driver.RunFrames(2);
    ASSERT_EQ(window->_items_Combo.size(), 5u);
    auto* ticket = window->_items_Combo[4].Get();
    // Confirms that the fifth row really holds the ticket, so a changed table fails here and not
    // in the mail check.
    ASSERT_EQ(ticket->pTableInfo()->_reward, static_cast<int32_t>(Table_Enums::EItemType::Random_ego_ticket));
    EXPECT_TRUE(window->_items_Combo[3]->_gbjCheck->activeSelf()) << "26 days: taken";
    EXPECT_FALSE(ticket->_gbjCheck->activeSelf());
    EXPECT_FALSE(ticket->_gbjDim->activeSelf()) << "33 days reached";

    const size_t mails = Mails();
    ASSERT_NO_FATAL_FAILURE(Tap(ticket->gameObject()));
    // The box appears only once the claim has been answered, so it is waited for before its text
    // is taken.
    ASSERT_TRUE(RunUntil([&] { return ui->IsShowPanel(EUIPanelType::MessageBox); }));
    EXPECT_EQ(TakeBox(), TableManager::GetString(99102524));
    EXPECT_EQ(Mails(), mails + 1) << "the ticket arrives by mail";
    EXPECT_EQ(GameData::Instance().pAttendance()._comboCount, 0) << "the last row ends the cycle";
}

}  // namespace
