#pragma once
// Wall-clock time: Unix seconds from a settable clock, civil date-times in the
// local zone, UTC or Korea Standard Time (+09:00, no daylight saving), and the
// "yyyy-MM-dd HH:mm:ss" style formats.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine::time {

// A civil date and time, without a zone.
struct DateTime {
    int32_t year = 1970;
    int32_t month = 1;  // 1..12
    int32_t day = 1;    // 1..31
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    bool operator==(const DateTime&) const = default;
};

constexpr int32_t kKstOffsetSeconds = 9 * 3600;
// Instants are kept inside the years 0001..9999.
constexpr int64_t kMinUnix = -62135596800;  // 0001-01-01 00:00:00 UTC
constexpr int64_t kMaxUnix = 253402300799;  // 9999-12-31 23:59:59 UTC

// The clock: current Unix time in milliseconds. Defaults to the system clock.
void SetClock(std::function<int64_t()> unixMillis);
void UseSystemClock();
// A fixed clock for tests, moved only by SetNow/Advance.
void SetNow(int64_t unixSeconds);
void Advance(int64_t seconds);

int64_t NowUnix();
int64_t NowUnixMillis();

// The local zone: a fixed offset from UTC, or the machine's zone (the default),
// whose offset may change over the year.
void SetLocalOffset(int32_t secondsEastOfUtc);
void UseMachineZone();
int32_t LocalOffsetAt(int64_t unixSeconds);

// Instants to civil times and back, in UTC, a fixed offset, KST or the local zone.
DateTime ToUtc(int64_t unixSeconds);
int64_t FromUtc(const DateTime& utc);
DateTime ToOffset(int64_t unixSeconds, int32_t offsetSeconds);
int64_t FromOffset(const DateTime& civil, int32_t offsetSeconds);
DateTime ToKst(int64_t unixSeconds);
int64_t FromKst(const DateTime& kst);
DateTime ToLocal(int64_t unixSeconds);
// A local time that a zone change skips or repeats resolves to the earlier offset.
int64_t FromLocal(const DateTime& local);
DateTime NowLocal();

DateTime KstToUtc(const DateTime& kst);
DateTime UtcToKst(const DateTime& utc);

// Whether the fields name a real date and time (0001..9999, days of the month, leap years).
bool IsValid(const DateTime& t);
int32_t DaysInMonth(int32_t year, int32_t month);

// Formats with the tokens yyyy, MM, dd, HH, mm, ss; other characters are copied,
// text in '...' or "..." and a character after '\' literally. Any other run of
// the date letters y M d H h m s f t z K g is an error.
Result<std::string> Format(const DateTime& t, std::string_view pattern);
// "yyyy-MM-dd HH:mm:ss" and "MM.dd".
std::string ToDateTimeText(const DateTime& t);
std::string ToMonthDayText(const DateTime& t);

// Reads a text written in `pattern` exactly. A missing time is 00:00:00, a
// missing year the current local year, a pattern without any date today's local
// date, and a missing month or day 1.
Result<DateTime> Parse(std::string_view text, std::string_view pattern);

constexpr std::string_view kDateTimePattern = "yyyy-MM-dd HH:mm:ss";
constexpr std::string_view kMonthDayPattern = "MM.dd";

}  // namespace engine::time
