/*
 * Checks the remaining-time texts and the local clock stamps of TimeUtils. The fixture first puts
 * the unit letters, the suffix and the ended text into the text table, and the expected strings
 * below are built from those rows. The two table tests run each input through a family of
 * formatters, with one expected column per formatter, and stream the input so a failure names its
 * row. The last test sets the engine's clock and local offset before it reads any stamp.
 */
#include "core/TimeUtils.h"
#include "engine/base/Time.h"
#include "fixtures/CleanWorld.h"
#include "tables/_991_text.h"

namespace {

class TimeUtilsTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        // The unit texts in the default language.
        const std::pair<int32_t, const char*> texts[] = {
            {TimeUtils::kKeyNoTime, "Ended"}, {TimeUtils::kKeyDay, "d"},    {TimeUtils::kKeyHour, "h"},
            {TimeUtils::kKeyMinute, "m"},     {TimeUtils::kKeySecond, "s"}, {TimeUtils::kKeySuffix, " left"}};
        // A row that fails to add ends SetUp, and gtest then skips the test body, so a missing
        // text is not reported as a formatter failure.
        for (const auto& [key, text] : texts) {
            _991_text::Values row;
            row._key = key;
            row._korean = text;
            ASSERT_TRUE(_991_text::Add(std::move(row)));
        }
    }
};

// One of each unit, 90061 seconds, so a text that shows the largest unit has to drop three
// non-zero smaller ones.
constexpr int64_t kDayHourMinSec = 86400 + 3600 + 60 + 1;

TEST_F(TimeUtilsTest, LargestUnitTexts) {
    struct Case {
        int64_t t;
        const char* plain;
        const char* simple;
        const char* ten;
        const char* eleven;
    };
    // Units are cut, not rounded: 3599 is 59 minutes and 59 seconds and reads as 59m. Days are the
    // top unit, so 400 days stay 400d.
    const Case cases[] = {
        {-5, "Ended", "", "", "-5 s"},
        {0, "Ended", "0s", "", "0 s"},
        {59, "59s left", "59s", "", "59 s"},
        {60, "1m left", "1m", "1 m", "1 m"},
        {3599, "59m left", "59m", "59 m", "59 m"},
        {3600, "1h left", "1h", "1 h", "1 h"},
        {kDayHourMinSec, "1d left", "1d", "1 d", "1 d"},
        {400LL * 86400, "400d left", "400d", "400 d", "400 d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeUtils::GetRemainTimeString(c.t), c.plain) << c.t;
        EXPECT_EQ(TimeUtils::GetRemainTimeString_Simple(c.t), c.simple) << c.t;
        EXPECT_EQ(TimeUtils::GetRemainTimeString_10(c.t), c.ten) << c.t;
        EXPECT_EQ(TimeUtils::GetRemainTimeString_11(c.t), c.eleven) << c.t;
    }
    // Any switch text drops the suffix and is not written itself.
    EXPECT_EQ(TimeUtils::GetRemainTimeString(3600, std::string_view("1")), "1h");
    EXPECT_EQ(TimeUtils::GetRemainTimeString(3600, std::string_view("")), "1h");
    // The ended text has no suffix in the plain form either, so the switch text changes nothing
    // here.
    EXPECT_EQ(TimeUtils::GetRemainTimeString(0, std::string_view("1")), "Ended");
}

TEST_F(TimeUtilsTest, ClockTexts) {
    struct Case {
        int32_t t;
        const char* two;
        const char* three;
        const char* four;
        const char* five;
        const char* six;
        const char* seven;
        const char* eight;
        const char* nine;
    };
    // Columns two, three and six change to the largest unit from 3600 on. Four and nine drop the
    // hours instead: 3725 is 1 h, 2 min and 5 s and leaves 02:05. Five, seven and eight let the
    // hours run past a day, so 90061 gives 25:01:01 and 360000 gives 100 hours.
    const Case cases[] = {
        {-1, "00:00", "00 : 00", "00:00", "00:00:00", "", "00 : 00 : 00", "00:00:00", "00 : 00"},
        {0, "00:00", "00 : 00", "00:00", "00:00", "", "00 : 00 : 00", "00:00:00", "00 : 00"},
        {59, "00:59", "00 : 59", "00:59", "00:59", "00:59", "00 : 00 : 59", "00:00:59", "00 : 59"},
        {3599, "59:59", "59 : 59", "59:59", "59:59", "59:59", "00 : 59 : 59", "00:59:59", "59 : 59"},
        {3600, "1h", "1h", "00:00", "01:00:00", "1h", "01 : 00 : 00", "01:00:00", "00 : 00"},
        {3725, "1h", "1h", "02:05", "01:02:05", "1h", "01 : 02 : 05", "01:02:05", "02 : 05"},
        {90061, "1d", "1d", "01:01", "25:01:01", "1d", "25 : 01 : 01", "25:01:01", "01 : 01"},
        {360000, "4d", "4d", "00:00", "100:00:00", "4d", "100 : 00 : 00", "100:00:00", "00 : 00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeUtils::GetRemainTimeString_2(c.t), c.two) << c.t;
        EXPECT_EQ(TimeUtils::GetRemainTimeString_3(c.t), c.three) << c.t;
        EXPECT_EQ(TimeUtils::GetRemainTimeString_4(c.t), c.four) << c.t;
        EXPECT_EQ(TimeUtils::GetRemainTimeString_5(c.t), c.five) << c.t;
        EXPECT_EQ(TimeUtils::GetRemainTimeString_6(c.t), c.six) << c.t;
        EXPECT_EQ(TimeUtils::GetRemainTimeString_7(c.t), c.seven) << c.t;
        EXPECT_EQ(TimeUtils::GetRemainTimeString_8(c.t), c.eight) << c.t;
        EXPECT_EQ(TimeUtils::GetRemainTimeString_9(c.t), c.nine) << c.t;
    }
}

TEST_F(TimeUtilsTest, StampsCountLocalWallClockSeconds) {
    engine::time::SetLocalOffset(9 * 3600);
    engine::time::SetNow(1700000000);
    EXPECT_EQ(TimeUtils::GetCurrentTimestamp(), 1700000000 + 9 * 3600);
    // The calendar fields are counted as they stand, one day plus one second, although the
    // nine-hour offset is still set.
    EXPECT_EQ(TimeUtils::GetTimestamp({1970, 1, 2, 0, 0, 1}), 86401);
    // 2024 is a leap year, so 29 February lies between the two dates and makes the gap two days.
    EXPECT_EQ(TimeUtils::GetTimestampSubtract({2024, 3, 1, 0, 0, 0}, {2024, 2, 28, 0, 0, 0}), 2 * 86400);
    // The end stamp against the same local clock; the start stamp is not used.
    EXPECT_EQ(TimeUtils::GetRemainTimeString(0, 1700000000 + 9 * 3600 + 7200), "2h left");
}

}  // namespace
