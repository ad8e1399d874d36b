// The event records and attendance counters played against the devserver over HTTP:
// what each fetch stores, which claims the server takes in turn and which it refuses
// (leaving the account unchanged), and the day clock that moves them on.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/platform/Device.h"
#include "fixtures/EventRoad.h"
#include "net/WebClient.h"
#include "quests/Attendance.h"
#include "quests/MailData.h"
#include "shop/ShopRecords.h"
#include "state/GameData.h"
#include "tables/_133_Attendance_ComboAttendance.h"
#include "tables/_133_Attendance_DayAttendance.h"

namespace {

// EventRoadTest supplies the controls these tests share. Act and Control change the devserver's
// side, Ask sends one client request and gives back whether it was taken, and Mails counts the
// mailbox. A test usually seeds counters with Act and then logs in again, so that the client
// downloads what was seeded.
class EventRecords : public testing_support::EventRoadTest {
protected:
    void SetUp() override {
        // The base SetUp has to come first, since LogIn works on what it prepares. A fatal
        // assertion inside LogIn returns only from LogIn, so the wrapper is what stops SetUp, and
        // the test body with it.
        EventRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LogIn());
    }
    // Fetched on each call, so a check made after a reply reads the current stores.
    static GameData& Game() { return GameData::Instance(); }
};

// A day can be claimed when it is exactly one past _reward_index and no greater than _day_count.
// The test tries claims on both sides of that rule, then moves the server one day on and tries
// again.
TEST_F(EventRecords, SevenDayRecordCountsLoginDaysAndTakesOnlyTheNextDay) {
    // Pinning the rest of the day to 3600 s makes the timer sum below exact, and lets a later
    // advance of 3700 s cross exactly one midnight.
    ASSERT_TRUE(Act("server_day", {{"remain", "3600"}}));
    ASSERT_TRUE(Act("event", {{"type", "3"}}));
    // The relogin comes after the event is started, because a login during the event is what
    // counts a day.
    ASSERT_NO_FATAL_FAILURE(Relogin());
    const EventInfo* seven = Game().GetEvent(EEventType::Seven);
    ASSERT_NE(seven, nullptr);

    // A timer 0.25 s past when the reply comes gets the rest of the day plus 10 s.
    Game().pEventSeven_remainTime(-0.25);
    ASSERT_TRUE(Ask([&](auto cb) { client->GetEventSeven(cb); }));
    // Traced: -0.25 + 3600 + 10 = 3609.75. The reply's time is added to the overrun instead of
    // replacing it, so the quarter second already spent is not given back.
    EXPECT_DOUBLE_EQ(Game().pEventSeven_remainTime(), 3609.75);
    auto record = Game().pEventSeven();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->_rewards.size(), 7u);
    EXPECT_EQ(record->_rewards.back()._index, 7);
    EXPECT_EQ(record->_day_count, 1) << "the login of the event's first day";
    EXPECT_EQ(record->_reward_index, 0);
    // The record must carry the same period as the entry in the event list, so both agree on when
    // the event runs.
    EXPECT_EQ(record->_begin, seven->_begin);
    EXPECT_EQ(record->_end, seven->_end);

    // Counted before the claims, so the single extra mail expected afterwards also shows that the
    // three refused claims send none.
    const size_t mails = Mails();
    struct Claim {
        int32_t index;
        bool taken;
    };
    // Traced from one counted day and nothing taken: 3 and 2 are out of turn, 1 is next and moves
    // the index to 1, and the second 1 is a repeat.
    for (const Claim c : {Claim{3, false}, Claim{2, false}, Claim{1, true}, Claim{1, false}}) {
        SCOPED_TRACE(c.index);
        // Read before the request, because an accepted claim overwrites it. A refused claim has to
        // leave this value standing.
        const int32_t before = Game().pEventSeven()->_reward_index;
        EXPECT_EQ(Ask([&](auto cb) { client->GetEventSevenReward(c.index, cb); }), c.taken);
        EXPECT_EQ(Game().pEventSeven()->_reward_index, c.taken ? c.index : before);
    }
    EXPECT_EQ(Mails(), mails + 1) << "the claimed day arrives by mail";

    // The next server day's login counts day 2; a refetch reads what the server kept.
    ASSERT_TRUE(Act("server_day", {{"advance", "3700"}}));
    // 3700 s against the 3600 s left puts the server 100 s into the next day, so this login is the
    // first of day 2.
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_TRUE(Ask([&](auto cb) { client->GetEventSeven(cb); }));
    EXPECT_EQ(Game().pEventSeven()->_day_count, 2);
    EXPECT_EQ(Game().pEventSeven()->_reward_index, 1);
    // Day 2 now meets both conditions: it follows the taken day 1 and two days are counted.
    EXPECT_TRUE(Ask([&](auto cb) { client->GetEventSevenReward(2, cb); }));

    // Without a running seven-day event nothing is taken.
    ASSERT_TRUE(Act("event", {{"off", "1"}}));
    // Five counted days and two taken would make day 3 the next valid claim, so the refusal can
    // only come from the event's period, which is set to be over.
    ASSERT_TRUE(
        Act("event", {{"type", "3"}, {"day_count", "5"}, {"day_reward", "2"}, {"end", "1"}, {"begin", "0"}}));
    EXPECT_FALSE(Ask([&](auto cb) { client->GetEventSevenReward(3, cb); }));
}

// Two days are counted and none taken, so both can be claimed within one server day, one after the
// other, while day 3 stays out of reach.
TEST_F(EventRecords, NewUserClaimsRefuseTakenAndUnreachedDays) {
    ASSERT_TRUE(Act("event", {{"type", "4"}, {"day_count", "2"}, {"day_reward", "0"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // Checked before GetEventNewUser is called: the login alone must not mark the event as done
    // while days are open.
    EXPECT_FALSE(Game().pEventNewUser()._isDone);
    ASSERT_TRUE(Ask([&](auto cb) { client->GetEventNewUser(cb); }));
    ASSERT_EQ(Game().pEventNewUser()._rewards.size(), 7u);
    // The item list keeps its full length of three even where an entry is empty, so an item's
    // position in the row stays fixed.
    EXPECT_EQ(Game().pEventNewUser()._rewards[0]._items.size(), 3u) << "empty entries kept";
    const size_t mails = Mails();
    struct Claim {
        int32_t index;
        bool taken;
    };
    // Traced: 1 is taken, 1 again is a repeat, 3 exceeds the two counted days, 2 is taken, 2 again
    // is a repeat. The refused 3 in the middle must not disturb the claim of 2 that follows.
    for (const Claim c :
         {Claim{1, true}, Claim{1, false}, Claim{3, false}, Claim{2, true}, Claim{2, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Ask([&](auto cb) { client->GetEventNewUserReward(c.index, cb); }), c.taken);
    }
    EXPECT_EQ(Game().pEventNewUser()._reward_index, 2);
    // Five requests, two accepted, hence two mails.
    EXPECT_EQ(Mails(), mails + 2);
    // The index above could come from the client's own handling of the claims. Fetching the record
    // again shows the server's value.
    ASSERT_TRUE(Ask([&](auto cb) { client->GetEventNewUser(cb); }));
    EXPECT_EQ(Game().pEventNewUser()._reward_index, 2) << "the server kept both days";
}

TEST_F(EventRecords, PaymentRecordHoldsThePointsAndTheSteps) {
    ASSERT_TRUE(Act("event", {{"type", "2"}, {"point", "90"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_TRUE(Ask([&](auto cb) { client->GetEventPayment(cb); }));
    auto record = Game().pEventPayment();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->_point, 90);
    ASSERT_FALSE(record->_rewards.empty());
    EXPECT_EQ(record->_begin, Game().GetEvent(EEventType::Payment)->_begin);
    // A step counts as complete once its amount is no greater than the points, so an amount of 0
    // would be complete with no payment at all.
    for (const auto& step : record->_rewards) EXPECT_GT(step._amount_point, 0);
}

// Daily, combo and special rewards each have a count of what was reached and a mark of what was
// taken. The seeds leave one special reward and one combo row open and the daily claim two days
// behind, so accepted and refused claims can be tried for each kind.
TEST_F(EventRecords, AttendanceClaimsFollowTheServerCountersAndTheDayClock) {
    // 100 s are left, so the advance of 200 s near the end lands 100 s into the following day.
    ASSERT_TRUE(Act("server_day", {{"remain", "100"}}));
    ASSERT_TRUE(Act("attendance", {{"day_count", "3"},
                                   {"day_reward", "1"},
                                   {"combo_count", "33"},
                                   {"combo_reward", "26"},
                                   {"special_count", "1"},
                                   {"special_reward", "0"}}));
    // The reply arrives through a callback, so frames are run until it has set the status. Status
    // 1 is success, and value_or(0) turns a reply that never came into a failed comparison instead
    // of an exception.
    auto get = [&] {
        std::optional<int32_t> status;
        client->GetAttendance(false, [&](int32_t s) { status = s; });
        EXPECT_TRUE(RunUntil([&] { return status.has_value(); }));
        EXPECT_EQ(status.value_or(0), 1);
    };
    get();
    // Bound by reference, so the checks below see each change a later reply makes to the counters.
    Attendance& a = Game().pAttendance();
    EXPECT_EQ(a._dayCount, 3);
    EXPECT_DOUBLE_EQ(a._remainTime, 100);
    // The table lists count from 0, so the row for day N is days[N - 1].
    const auto& days = _133_Attendance_DayAttendance::_list();
    const auto& combos = _133_Attendance_ComboAttendance::_list();
    ASSERT_EQ(days.size(), 24u) << "a claim of day 24 ends the cycle";
    ASSERT_EQ(combos.size(), 5u);

    // A raw claim the client's lax check lets through: refused, nothing changes.
    EXPECT_FALSE(Ask([&](auto cb) { client->TakeAttendanceDaily(*days[3], cb); }));
    // days[3] is day 4, while three days are counted and only day 1 is taken. The refused claim
    // must leave the mark at 1.
    EXPECT_EQ(a._dayReward, 1);
    // days[1] is day 2, the one after the taken day 1 and within the three counted.
    EXPECT_TRUE(Ask([&](auto cb) { client->TakeAttendanceDaily(*days[1], cb); }));
    EXPECT_EQ(a._dayReward, 2);

    // Counted after the daily claim, so the two mails expected below belong to the combo and
    // special claims alone.
    const size_t mails = Mails();
    EXPECT_FALSE(Ask([&](auto cb) { client->TakeAttendanceCombo(*combos[3], cb); })) << "taken already";
    // The combo mark of 26 covers combos[3]. The row after it needs 33 days, which the seeded
    // count just reaches.
    EXPECT_TRUE(Ask([&](auto cb) { client->TakeAttendanceCombo(*combos[4], cb); }));
    // Taking the last row sets count and mark back to 0 together. Were the mark kept at 33, the
    // rows of the next cycle would read as taken.
    EXPECT_EQ(a._comboCount, 0) << "the last combo row ends the cycle";
    EXPECT_EQ(a._comboReward, 0);
    EXPECT_TRUE(Ask([&](auto cb) { client->TakeAttendanceSpecial(cb); }));
    // One special reward was reached, and the claim before this one used it up.
    EXPECT_FALSE(Ask([&](auto cb) { client->TakeAttendanceSpecial(cb); }));
    EXPECT_EQ(Mails(), mails + 2) << "the ticket row and the special reward are mailed";

    // Past midnight one refresh brings the next login day.
    ASSERT_TRUE(Act("server_day", {{"advance", "200"}}));
    get();
    // No login happens here: the refresh itself counts the new day, 3 + 1 = 4, and leaves the
    // taken mark at 2.
    EXPECT_EQ(a._dayCount, 4);
    EXPECT_EQ(a._dayReward, 2);
    EXPECT_EQ(a._comboCount, 1) << "a new streak after the ended cycle";
}

// A refresh that fails must not be repeated on every tick. The test fails two in a row, reads the
// wait set after each, and lets the third through.
TEST_F(EventRecords, AFailedAttendanceRefreshIsSentAgainAfterADoublingWait) {
    ASSERT_NO_FATAL_FAILURE(Relogin());
    // The server answers the next two attendance requests with game status -7. The count matches
    // the two turns of the loop, so the third refresh is answered normally.
    ASSERT_TRUE(Control({{"action", "fail"},
                         {"key", "/get_attendance"},
                         {"mode", "game_status"},
                         {"status", "-7"},
                         {"count", "2"}}));
    Attendance& a = Game().pAttendance();
    // Each run-out sends one refresh; each failure waits twice as long as the last.
    for (double wait : {60.0, 120.0}) {
        SCOPED_TRACE(wait);
        // Setting the timer below 0 by hand stands for a wait that has run out, so the test need
        // not run a minute or two of frames.
        a._remainTime = -1;
        Game().Tick_Slow();
        // The tick raises this flag when it sends, and it falls once the reply is handled. That
        // makes it the sign to wait for, on failure as well as on success.
        EXPECT_TRUE(a._isRequestToServer);
        ASSERT_TRUE(RunUntil([&] { return !a._isRequestToServer; }));
        // The tolerance of a second allows for frames run during the wait that have already
        // counted some of the new time down.
        EXPECT_NEAR(a._remainTime, wait, 1.0);
    }
    a._remainTime = -1;
    Game().Tick_Slow();
    ASSERT_TRUE(RunUntil([&] { return !a._isRequestToServer; }));
    EXPECT_GE(a._dayCount, 1) << "the third refresh reads the counters";
    // A success clears the stored wait, so the doubling does not carry on from 120 s.
    EXPECT_EQ(a._retryWait, 0);
}

// The client counts the rest of the day down by itself and asks the server only when it reaches
// the end. The test checks that nothing is sent early, and that exactly one request follows.
TEST_F(EventRecords, TheDaysRestRunsOutOnTheSlowTickAndOneRefreshBringsTheNextDay) {
    ASSERT_TRUE(Act("server_day", {{"remain", "100"}}));
    ASSERT_TRUE(Act("attendance", {{"day_count", "3"}, {"day_reward", "1"}}));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    std::optional<int32_t> status;
    // Fetched explicitly, so the countdown starts from a known 100 s instead of whatever the login
    // left.
    client->GetAttendance(false, [&](int32_t s) { status = s; });
    ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
    Attendance& a = Game().pAttendance();
    ASSERT_EQ(a._dayCount, 3);
    ASSERT_DOUBLE_EQ(a._remainTime, 100);
    ASSERT_TRUE(Act("server_day", {{"advance", "200"}}));  // 100 s into the next day

    // Only the slow tick moves the client's copy of the day's rest on.
    int sent = 0;
    bool asking = false;
    // Counts requests by the moment the flag goes up. One request can stay open over many ticks,
    // so false, true, true, false must add 1, and asking remembers the last state for that.
    auto tick = [&] {
        Game().Tick_Slow();
        if (a._isRequestToServer && !asking) ++sent;
        asking = a._isRequestToServer;
    };
    // Down to the day's last second: frames that ran while the controls were answered
    // count too, so the seconds are counted on the client's own copy.
    for (int second = 0; second < 200 && a._remainTime > 1.0; ++second) {
        // Each turn plays one second and then ticks. The bound of 200 turns ends the loop even if
        // the timer should never fall.
        driver.RunFrame(1.0f);
        tick();
    }
    EXPECT_GT(a._remainTime, 0.0);
    EXPECT_EQ(sent, 0) << "a second of the day is left";
    EXPECT_EQ(a._dayCount, 3);
    // Whole-second frames are added only until the request goes out. After that only the frames of
    // the wait itself run, so little of the new day is spent before the reply.
    ASSERT_TRUE(RunUntil([&] {
        if (sent == 0) driver.RunFrame(1.0f);
        tick();
        return a._dayCount == 4;
    }));
    // Further ticks after the reply would show a second request, if the old run-out still counted.
    for (int frame = 0; frame < 20; ++frame) tick();
    EXPECT_EQ(sent, 1) << "one refresh for the day that ran out";
    EXPECT_FALSE(a._isRequestToServer);
    EXPECT_EQ(a._dayReward, 1);
    // The server stands about 100 s into the new day, so roughly 86400 - 100 = 86300 s remain. The
    // bound leaves some 300 s for the frames run here.
    EXPECT_GT(a._remainTime, 86000) << "the new day's rest, counting down again";
}

// All counters are seeded, each kind is claimed once, and the full set is compared before and
// after a relogin. A counter kept only in the client's memory would differ in the second reading.
TEST_F(EventRecords, EveryCounterReadsTheSameAfterARelogin) {
    ASSERT_TRUE(Act("server_day", {{"remain", "3600"}}));
    ASSERT_TRUE(Act("event", {{"type", "3"}}));
    ASSERT_TRUE(Act("event", {{"type", "4"}, {"day_count", "3"}, {"day_reward", "0"}}));
    ASSERT_TRUE(Act("event", {{"type", "2"}, {"point", "90"}}));
    ASSERT_TRUE(Act("attendance", {{"day_count", "3"},
                                   {"day_reward", "1"},
                                   {"combo_count", "12"},
                                   {"combo_reward", "5"},
                                   {"special_count", "2"},
                                   {"special_reward", "0"}}));
    // The assertions return only from this lambda, so every call is wrapped in
    // ASSERT_NO_FATAL_FAILURE to end the test too.
    auto fetchAll = [&] {
        std::optional<int32_t> status;
        client->GetAttendance(false, [&](int32_t s) { status = s; });
        ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
        ASSERT_EQ(*status, 1);
        ASSERT_TRUE(Ask([&](auto cb) { client->GetEventSeven(cb); }));
        ASSERT_TRUE(Ask([&](auto cb) { client->GetEventNewUser(cb); }));
        ASSERT_TRUE(Ask([&](auto cb) { client->GetEventPayment(cb); }));
    };
    // Flattens the stores into named numbers, so one comparison covers them all and a failure
    // shows which name differs. An absent record adds no names, so a record lost in the relogin
    // also makes the maps unequal.
    auto counters = [&] {
        std::map<std::string, std::int64_t> c;
        const Attendance& a = Game().pAttendance();
        c["day_count"] = a._dayCount, c["day_reward"] = a._dayReward;
        c["combo_count"] = a._comboCount, c["combo_reward"] = a._comboReward;
        c["special_count"] = a._specialCount, c["special_reward"] = a._specialReward;
        // The cast drops the fraction, so the time left is compared in whole seconds.
        c["remain_time"] = static_cast<std::int64_t>(a._remainTime);
        if (auto seven = Game().pEventSeven()) {
            c["seven.day_count"] = seven->_day_count, c["seven.reward_index"] = seven->_reward_index;
            // Type and count share one number: type 3 with count 50 gives 3000050. The two stay
            // apart as long as the count is below 1000000.
            for (const auto& r : seven->_rewards)
                c["seven." + std::to_string(r._index)] =
                    static_cast<std::int64_t>(r._itemType) * 1'000'000 + r._count;
        }
        const auto& fresh = Game().pEventNewUser();
        c["new.done"] = fresh._isDone, c["new.day_count"] = fresh._day_count;
        c["new.reward_index"] = fresh._reward_index;
        // For the new-user event only the number of rows is compared, not their items.
        c["new.rows"] = static_cast<std::int64_t>(fresh._rewards.size());
        if (auto pay = Game().pEventPayment()) {
            c["pay.point"] = pay->_point;
            for (size_t i = 0; i < pay->_rewards.size(); ++i)
                c["pay." + std::to_string(i)] = pay->_rewards[i]._amount_point;
        }
        return c;
    };
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(fetchAll());
    // A claim of each kind moves its counter.
    const auto& days = _133_Attendance_DayAttendance::_list();
    const auto& combos = _133_Attendance_ComboAttendance::_list();
    // The seeds make these rows the next ones: day 2 after day 1, and the 12-day combo after the
    // mark of 5, with exactly 12 days counted.
    ASSERT_TRUE(Ask([&](auto cb) { client->TakeAttendanceDaily(*days[1], cb); }));
    ASSERT_TRUE(Ask([&](auto cb) { client->TakeAttendanceCombo(*combos[1], cb); }));
    ASSERT_TRUE(Ask([&](auto cb) { client->TakeAttendanceSpecial(cb); }));
    ASSERT_TRUE(Ask([&](auto cb) { client->GetEventSevenReward(1, cb); }));
    ASSERT_TRUE(Ask([&](auto cb) { client->GetEventNewUserReward(1, cb); }));
    // Fetched again after the claims, so the values stored in before come from the server's
    // answers and not from what the claims changed locally.
    ASSERT_NO_FATAL_FAILURE(fetchAll());
    const auto before = counters();
    EXPECT_EQ(before.at("day_reward"), 2);
    EXPECT_EQ(before.at("combo_reward"), 12);
    EXPECT_EQ(before.at("special_reward"), 1);
    EXPECT_EQ(before.at("seven.reward_index"), 1);
    EXPECT_EQ(before.at("new.reward_index"), 1);
    EXPECT_EQ(before.at("pay.point"), 90);

    // The same server day: a restart's login and download read back every counter.
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_NO_FATAL_FAILURE(fetchAll());
    // Map equality compares names as well as values, so an extra or missing entry fails as surely
    // as a changed number.
    EXPECT_EQ(counters(), before);
}

}  // namespace
