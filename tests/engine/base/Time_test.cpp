/*
 * Checks calendar conversion, fixed time zones, the replaceable clock, and formatting and parsing
 * of dates. Unix seconds are the common ground: UTC, KST and local times convert to and from them.
 * The clock and local offset are global state, so tests set them before reading the current time
 * or parsing text that lacks a year or a day, and world::Reset brings the system clock back.
 */
#include <gtest/gtest.h>

#include "engine/base/Time.h"
#include "engine/base/World.h"
#include "fixtures/CleanWorld.h"

namespace {
namespace tm = engine::time;
using tm::DateTime;

class TimeTest : public testing_support::CleanWorld {};

TEST_F(TimeTest, CivilConversionsAtKnownInstants) {
    // The rows cover the epoch, leap days (2000 is a leap year because 400 divides it), the second
    // before 1970, and both ends of the supported range.
    const struct {
        int64_t unix;
        DateTime utc;
    } cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {951782400, {2000, 2, 29, 0, 0, 0}},
        {1709251199, {2024, 2, 29, 23, 59, 59}},
        {-1, {1969, 12, 31, 23, 59, 59}},
        {tm::kMinUnix, {1, 1, 1, 0, 0, 0}},
        {tm::kMaxUnix, {9999, 12, 31, 23, 59, 59}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tm::ToUtc(c.unix), c.utc) << c.unix;
        EXPECT_EQ(tm::FromUtc(c.utc), c.unix) << c.unix;
    }
    EXPECT_EQ(tm::ToUtc(INT64_MAX), (DateTime{9999, 12, 31, 23, 59, 59}));  // held in range
}

TEST_F(TimeTest, KstIsNineHoursAheadWithoutDaylightSaving) {
    const DateTime utc{2024, 12, 31, 20, 30, 0};
    const DateTime kst{2025, 1, 1, 5, 30, 0};
    // 20:30 plus nine hours is 29:30, so the result rolls over into the next day, month and year.
    EXPECT_EQ(tm::UtcToKst(utc), kst);
    EXPECT_EQ(tm::KstToUtc(kst), utc);
    // Mid-summer and mid-winter give the same offset.
    for (const DateTime t : {DateTime{2024, 7, 1, 12, 0, 0}, DateTime{2024, 1, 1, 12, 0, 0}}) {
        EXPECT_EQ(tm::FromKst(t), tm::FromUtc(t) - 9 * 3600);
        EXPECT_EQ(tm::KstToUtc(tm::UtcToKst(t)), t);
    }
    // Going back nine hours from 03:00 on 1 March lands on 29 February, as 2024 is a leap year.
    EXPECT_EQ(tm::KstToUtc({2024, 3, 1, 3, 0, 0}), (DateTime{2024, 2, 29, 18, 0, 0}));
}

TEST_F(TimeTest, ClockAndLocalZoneAreSettable) {
    tm::SetNow(1700000000);
    tm::SetLocalOffset(-5 * 3600);
    EXPECT_EQ(tm::NowUnix(), 1700000000);
    // 1700000000 is 22:13:20 UTC, and five hours less gives 17:13:20.
    EXPECT_EQ(tm::NowLocal(), (DateTime{2023, 11, 14, 17, 13, 20}));
    tm::Advance(3600);
    EXPECT_EQ(tm::NowUnix(), 1700003600);
    EXPECT_EQ(tm::FromLocal({2023, 11, 14, 18, 13, 20}), 1700003600);
    // The clock function returns milliseconds: -1500 is -1.5 seconds, which plain integer division
    // would turn into -1.
    tm::SetClock([] { return int64_t{-1500}; });
    EXPECT_EQ(tm::NowUnix(), -2);  // floors, as whole seconds before the epoch
    engine::world::Reset();
    EXPECT_GT(tm::NowUnix(), 1700000000);  // back on the system clock
}

TEST_F(TimeTest, FormatsAndParsesBack) {
    const DateTime t{2024, 3, 5, 7, 8, 9};
    EXPECT_EQ(tm::ToDateTimeText(t), "2024-03-05 07:08:09");
    EXPECT_EQ(tm::ToMonthDayText(t), "03.05");
    // Quoted text in a pattern is copied as it stands. The refused patterns below show that
    // unsupported letter groups and an unclosed quote give an error.
    EXPECT_EQ(*tm::Format(t, "yyyy/MM/dd HH'h'mm"), "2024/03/05 07h08");
    EXPECT_EQ(*tm::Format({12, 1, 1, 0, 0, 0}, "yyyy"), "0012");
    EXPECT_FALSE(tm::Format(t, "yy-MM").ok());
    EXPECT_FALSE(tm::Format(t, "hh:mm tt").ok());
    EXPECT_FALSE(tm::Format(t, "'open").ok());

    auto back = tm::Parse("2024-03-05 07:08:09", tm::kDateTimePattern);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, t);

    // Text without a year takes it from the clock, so the clock must be set first. A time alone
    // also takes the current month and day, while parts of the time that are left out become 0.
    tm::SetNow(tm::FromUtc({2028, 6, 1, 12, 0, 0}));
    tm::SetLocalOffset(0);
    auto monthDay = tm::Parse("02.29", tm::kMonthDayPattern);  // 2028 is a leap year
    ASSERT_TRUE(monthDay.ok()) << monthDay.error();
    EXPECT_EQ(*monthDay, (DateTime{2028, 2, 29, 0, 0, 0}));
    EXPECT_EQ(*tm::Parse("13:45", "HH:mm"), (DateTime{2028, 6, 1, 13, 45, 0}));
}

TEST_F(TimeTest, ParseRejectsWhatDoesNotFit) {
    // Each text misses the pattern or the calendar in one respect, such as a trailing space, a
    // single-digit month or 29 February in a common year.
    const char* bad[] = {
        "2024-03-05 07:08",
        "2024-03-05 07:08:09 ",
        "2024-3-05 07:08:09",
        "2024-13-01 00:00:00",
        "2023-02-29 00:00:00",
        "2024-04-31 00:00:00",
        "2024-01-01 24:00:00",
        "2024-01-01 00:60:00",
        "0000-01-01 00:00:00",
        "2024/01/01 00:00:00",
        "",
        "2024-01-01 0a:00:00",
    };
    for (const char* text : bad) {
        auto r = tm::Parse(text, tm::kDateTimePattern);
        EXPECT_FALSE(r.ok()) << text;
        EXPECT_FALSE(r.error().empty());
    }
    EXPECT_FALSE(tm::Parse("03.05", "MM.dd tt").ok());
}
}  // namespace
