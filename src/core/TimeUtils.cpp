/*
 * Makes 32-bit timestamps shifted to local time and turns second counts into display text. One
 * family of formatters shows the largest whole unit through LargestUnit, with unit names from the
 * string table; another shows clock digits through MinSec and HourMinSec. DaysHoursOr joins the
 * two, switching to a unit from one hour up. The public formatters differ mainly in separator,
 * suffix and what they give for zero or negative input, so check those before swapping one for
 * another.
 */
#include "core/TimeUtils.h"

#include "engine/base/Num.h"
#include "tables/TableManager.h"

namespace {
constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
constexpr int64_t kMinute = 60;

int32_t ToStamp(int64_t seconds) {
    return engine::num::TruncToInt32(static_cast<double>(seconds));
}

// The count of the largest unit and that unit's string key.
std::pair<int64_t, int32_t> LargestUnit(int64_t t) {
    // Tested from the largest unit down, and the remainder is dropped: 90000 gives 1 day and 3599
    // gives 59 minutes. Anything below a minute, 0 included, counts as seconds.
    if (t >= kDay) return {t / kDay, TimeUtils::kKeyDay};
    if (t >= kHour) return {t / kHour, TimeUtils::kKeyHour};
    if (t >= kMinute) return {t / kMinute, TimeUtils::kKeyMinute};
    return {t, TimeUtils::kKeySecond};
}

std::string Two(int64_t v) {
    // Expects v >= 0, as a minus sign would land after the padding zero; the callers handle
    // negative times first.
    return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string MinSec(int32_t t, std::string_view sep) {
    // Whole hours are left out, so 3725 gives "02" and "05".
    return Two((t % 3600) / 60) + std::string(sep) + Two(t % 60);
}

std::string HourMinSec(int32_t t, std::string_view sep) {
    // Hours do not wrap at 24: 90000 gives 25 hours. Padding is a minimum width, so 100 hours
    // takes three digits.
    return Two(t / 3600) + std::string(sep) + MinSec(t, sep);
}

// Days or hours with their unit once the time reaches them, else minutes and seconds.
std::string DaysHoursOr(int32_t t, std::string_view sep) {
    if (t >= kDay) return std::to_string(t / kDay) + TableManager::GetString(TimeUtils::kKeyDay);
    if (t >= kHour) return std::to_string(t / kHour) + TableManager::GetString(TimeUtils::kKeyHour);
    return MinSec(t, sep);
}
}  // namespace

int32_t TimeUtils::GetCurrentTimestamp() {
    const int64_t now = engine::time::NowUnix();
    // The local offset is added, so this is not plain Unix time: at offset +9 h it runs 32400
    // ahead. Stamps compared with it need the same shift.
    return ToStamp(now + engine::time::LocalOffsetAt(now));
}

int32_t TimeUtils::GetTimestamp(const engine::time::DateTime& dateTime) {
    // Reads the fields as if they were UTC, so a DateTime holding local wall time gives a stamp
    // comparable with GetCurrentTimestamp.
    return ToStamp(engine::time::FromUtc(dateTime));
}

int32_t TimeUtils::GetTimestampSubtract(const engine::time::DateTime& a, const engine::time::DateTime& b) {
    // Subtracts in 64 bits and narrows only the difference, which is negative when a is earlier
    // than b.
    return ToStamp(engine::time::FromUtc(a) - engine::time::FromUtc(b));
}

std::string TimeUtils::GetRemainTimeString(int64_t t, std::optional<std::string_view> noSuffix) {
    if (t <= 0) return TableManager::GetString(kKeyNoTime);
    const auto [count, unit] = LargestUnit(t);
    std::string out = std::to_string(count) + TableManager::GetString(unit);
    // Only the presence of noSuffix counts; its text is not read, so even an empty view drops the
    // suffix.
    if (!noSuffix) out += TableManager::GetString(kKeySuffix);
    return out;
}

std::string TimeUtils::GetRemainTimeString(int32_t, int32_t endStamp) {
    // The first argument is ignored and the current time is taken here. Widening endStamp first
    // keeps the subtraction from overflowing 32 bits and selects the 64-bit overload.
    return GetRemainTimeString(int64_t{endStamp} - GetCurrentTimestamp());
}

std::string TimeUtils::GetRemainTimeString_Simple(int64_t t) {
    // Zero is not treated as over here: it shows as 0 with the seconds unit, and only negative
    // times give empty text.
    if (t < 0) return {};
    const auto [count, unit] = LargestUnit(t);
    return std::to_string(count) + TableManager::GetString(unit);
}

std::string TimeUtils::GetRemainTimeString_2(int32_t t) {
    return t < 1 ? "00:00" : DaysHoursOr(t, ":");
}
std::string TimeUtils::GetRemainTimeString_3(int32_t t) {
    return t < 1 ? "00 : 00" : DaysHoursOr(t, " : ");
}
std::string TimeUtils::GetRemainTimeString_6(int32_t t) {
    return t < 1 ? "" : DaysHoursOr(t, ":");
}
std::string TimeUtils::GetRemainTimeString_4(int32_t t) {
    return t < 1 ? "00:00" : MinSec(t, ":");
}
std::string TimeUtils::GetRemainTimeString_9(int32_t t) {
    return t < 1 ? "00 : 00" : MinSec(t, " : ");
}

std::string TimeUtils::GetRemainTimeString_5(int32_t t) {
    if (t < 0) return "00:00:00";
    // The hour part appears only from 3600 on: 3599 gives "59:59" and 3600 gives "01:00:00".
    return t >= kHour ? HourMinSec(t, ":") : MinSec(t, ":");
}

std::string TimeUtils::GetRemainTimeString_7(int32_t t) {
    return t < 0 ? "00 : 00 : 00" : HourMinSec(t, " : ");
}
std::string TimeUtils::GetRemainTimeString_8(int32_t t) {
    return t < 0 ? "00:00:00" : HourMinSec(t, ":");
}

std::string TimeUtils::GetRemainTimeString_10(int64_t t) {
    // Times under a minute give empty text, so the seconds unit never shows here: 59 gives
    // nothing, 7300 gives 2 and the hour unit.
    if (t < kMinute) return {};
    const auto [count, unit] = LargestUnit(t);
    return std::to_string(count) + " " + TableManager::GetString(unit);
}

std::string TimeUtils::GetRemainTimeString_11(int64_t t) {
    if (t < 0) return std::to_string(t) + " " + TableManager::GetString(kKeySecond);
    const auto [count, unit] = LargestUnit(t);
    return std::to_string(count) + " " + TableManager::GetString(unit);
}
