/*
 * Supplies the current time, converts between Unix seconds and civil dates, and reads and writes
 * dates by pattern. The clock and the local zone live in one Clock behind State(), so a setter
 * affects every later NowUnix, ToLocal, FromLocal and NowLocal, and also a Parse that has to fill
 * in today's date. Zone conversions add or subtract an offset around CivilFromSeconds and
 * SecondsFromCivil, which know nothing of zones. Format and Parse both run their pattern through
 * Compile, so it means the same in both directions.
 */
#include "engine/base/Time.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>

#include "engine/base/World.h"

namespace engine::time {
namespace {

// The setters keep at most one of source and fixedMillis set; with neither, time comes from the
// system clock. The zone is independent of both.
struct Clock {
    std::function<int64_t()> source;  // empty: the system clock
    std::optional<int64_t> fixedMillis;
    std::optional<int32_t> localOffset;  // empty: the machine's zone
};

// The first use also registers a callback that restores the defaults. Static initialization runs
// once, so it is registered once. The callback calls State() itself and so must not run before
// this initialization has finished.
Clock& State() {
    static Clock clock = [] {
        world::RegisterReset("time", [] { State() = Clock{}; });
        return Clock{};
    }();
    return clock;
}

int64_t SystemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Plain division truncates towards zero, which would put times before 1970 on the wrong day:
    // -1 / 86400 is 0, but the floor is -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the end.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0 and 1 January gives 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days. 1970-01-01 has era 4 and doe 135080; 584388 + 135080 -
    // 719468 gives 0.
    return era * 146097 + doe - 719468;
}

DateTime CivilFromSeconds(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, 86400);
    // The floor above keeps this in 0..86399. Second -1 is day -1 with 86399 left, or 1969-12-31
    // 23:59:59.
    const int64_t rest = seconds - days * 86400;
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year within the
    // era, 0..399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    DateTime t;
    // January and February get back the year that counting from March took away.
    t.year = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
    t.month = static_cast<int32_t>(m);
    t.day = static_cast<int32_t>(d);
    t.hour = static_cast<int32_t>(rest / 3600);
    t.minute = static_cast<int32_t>(rest / 60 % 60);
    t.second = static_cast<int32_t>(rest % 60);
    return t;
}

// Fields aren't validated. Hours, minutes and seconds past their range carry over, so 24:00:00
// equals 00:00:00 of the next day. Widening to 64 bits comes before the multiplications.
int64_t SecondsFromCivil(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + int64_t{t.hour} * 3600 + int64_t{t.minute} * 60 +
           t.second;
}

int64_t ClampInstant(int64_t unix) {
    return std::clamp(unix, kMinUnix, kMaxUnix);
}

int32_t MachineOffsetAt(int64_t unix) {
    const auto t = static_cast<std::time_t>(unix);
    std::tm local{};
    // If the instant can't be converted, the zone is taken as UTC.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

// Includes letters that Compile doesn't support, so that "hh" is reported as an error rather than
// copied as text.
bool IsDateLetter(char c) {
    switch (c) {
        case 'y':
        case 'M':
        case 'd':
        case 'H':
        case 'h':
        case 'm':
        case 's':
        case 'f':
        case 'F':
        case 't':
        case 'z':
        case 'K':
        case 'g':
            return true;
        default:
            return false;
    }
}

// One piece of a pattern: a field token or literal text.
struct Piece {
    char field = 0;  // 'y', 'M', 'd', 'H', 'm', 's'; 0 for literal text
    // Number of digits Parse reads for the field; Format pads to the same widths.
    int width = 0;
    std::string literal;
};

// Splits a pattern into fields and literal runs, and fails at the first thing it can't accept.
Result<std::vector<Piece>> Compile(std::string_view pattern) {
    using R = Result<std::vector<Piece>>;
    std::vector<Piece> pieces;
    auto literal = [&](std::string_view text) {
        // Neighbouring literal characters, quoted or not, join into one piece; a new one starts
        // only at the beginning or after a field.
        if (pieces.empty() || pieces.back().field != 0) pieces.push_back({});
        pieces.back().literal += text;
    };
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            // Only the same kind of quote closes the text, so "it's" in double quotes works. A
            // backslash inside quotes is an ordinary character.
            const size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) return R::Fail("unclosed quote in date pattern");
            literal(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) return R::Fail("date pattern ends with '\\'");
            literal(pattern.substr(i + 1, 1));
            i += 2;
        } else if (IsDateLetter(c)) {
            size_t run = 1;
            while (i + run < pattern.size() && pattern[i + run] == c) ++run;
            // The run takes in every equal letter that follows: "yyyyMMdd" is three fields, while
            // "MMM" is an error.
            const bool known = (c == 'y' && run == 4) ||
                               (run == 2 && (c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's'));
            if (!known) return R::Fail("unsupported date token \"" + std::string(run, c) + "\"");
            pieces.push_back({c, static_cast<int>(run), {}});
            i += run;
        } else {
            literal(pattern.substr(i, 1));
            ++i;
        }
    }
    return pieces;
}

void AppendNumber(std::string& out, int32_t value, int width) {
    // Widened so that the lowest int32_t can be negated. The sign goes in front of the padding, so
    // -5 at width 4 gives "-0005"; longer numbers aren't cut.
    std::string digits = std::to_string(value < 0 ? -int64_t{value} : int64_t{value});
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    if (value < 0) out.push_back('-');
    out += digits;
}

}  // namespace

// An empty function selects the system clock, which is how UseSystemClock works. Dropping the
// fixed time matters, because it would otherwise win over the source.
void SetClock(std::function<int64_t()> unixMillis) {
    State().source = std::move(unixMillis);
    State().fixedMillis.reset();
}
void UseSystemClock() {
    SetClock({});
}
void SetNow(int64_t unixSeconds) {
    State().source = {};
    State().fixedMillis = unixSeconds * 1000;
}
void Advance(int64_t seconds) {
    auto& s = State();
    // Freezes a running clock at its present reading before moving it. This must come before the
    // source is cleared, or the reading would come from the system clock instead.
    if (!s.fixedMillis) s.fixedMillis = NowUnixMillis();
    s.source = {};
    *s.fixedMillis += seconds * 1000;
}

int64_t NowUnixMillis() {
    const auto& s = State();
    if (s.fixedMillis) return *s.fixedMillis;
    return s.source ? s.source() : SystemMillis();
}
int64_t NowUnix() {
    // Rounds down, so -1 ms belongs to second -1, not 0.
    return FloorDiv(NowUnixMillis(), 1000);
}

void SetLocalOffset(int32_t secondsEastOfUtc) {
    State().localOffset = secondsEastOfUtc;
}
void UseMachineZone() {
    State().localOffset.reset();
}
int32_t LocalOffsetAt(int64_t unixSeconds) {
    const auto& s = State();
    return s.localOffset ? *s.localOffset : MachineOffsetAt(unixSeconds);
}

DateTime ToUtc(int64_t unixSeconds) {
    return CivilFromSeconds(ClampInstant(unixSeconds));
}
int64_t FromUtc(const DateTime& utc) {
    return SecondsFromCivil(utc);
}
DateTime ToOffset(int64_t unixSeconds, int32_t offsetSeconds) {
    // The clamp limits the instant, not the civil result: kMaxUnix with +9 hours gives 10000-01-01
    // 08:59:59, which IsValid rejects.
    return CivilFromSeconds(ClampInstant(unixSeconds) + offsetSeconds);
}
int64_t FromOffset(const DateTime& civil, int32_t offsetSeconds) {
    return SecondsFromCivil(civil) - offsetSeconds;
}
DateTime ToKst(int64_t unixSeconds) {
    return ToOffset(unixSeconds, kKstOffsetSeconds);
}
int64_t FromKst(const DateTime& kst) {
    return FromOffset(kst, kKstOffsetSeconds);
}
DateTime ToLocal(int64_t unixSeconds) {
    // Clamped before the offset lookup, so the lookup and the conversion use the same instant.
    const int64_t unix = ClampInstant(unixSeconds);
    return ToOffset(unix, LocalOffsetAt(unix));
}

int64_t FromLocal(const DateTime& local) {
    // Reading the civil time as UTC misses the true instant only by the zone offset, so looking a
    // day to each side finds the offsets around a nearby change.
    const int64_t asUtc = SecondsFromCivil(local);
    // Try the offsets in force a day around; keep those that map back to the same civil time.
    const int32_t before = LocalOffsetAt(asUtc - 86400);
    const int32_t after = LocalOffsetAt(asUtc + 86400);
    // The larger offset gives the earlier instant, so it is tried first. For a repeated 01:30 with
    // offsets -4 h and -5 h, this picks 05:30 UTC over 06:30.
    const int32_t offsets[] = {std::max(before, after), std::min(before, after)};
    for (int32_t offset : offsets) {
        const int64_t unix = asUtc - offset;
        if (LocalOffsetAt(unix) == offset) return unix;
    }
    // With a jump from -5 h to -4 h at 02:00, the skipped 02:30 becomes 07:30 UTC, which ToLocal
    // shows as 03:30.
    return asUtc - before;  // a skipped time: read it with the offset before the change
}

DateTime NowLocal() {
    return ToLocal(NowUnix());
}
DateTime KstToUtc(const DateTime& kst) {
    return ToUtc(FromKst(kst));
}
DateTime UtcToKst(const DateTime& utc) {
    return ToKst(FromUtc(utc));
}

int32_t DaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 leaves no valid day for a bad month and keeps the index below in bounds.
    if (month < 1 || month > 12) return 0;
    // 2000 is a leap year, 1900 isn't.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool IsValid(const DateTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// Only the pattern can make this fail; the fields of t are printed unchecked, so month 13 comes
// out as "13".
Result<std::string> Format(const DateTime& t, std::string_view pattern) {
    auto pieces = Compile(pattern);
    if (!pieces) return Result<std::string>::Fail(pieces.error());
    std::string out;
    for (const Piece& p : *pieces) {
        switch (p.field) {
            case 0:
                out += p.literal;
                break;
            case 'y':
                AppendNumber(out, t.year, 4);
                break;
            case 'M':
                AppendNumber(out, t.month, 2);
                break;
            case 'd':
                AppendNumber(out, t.day, 2);
                break;
            case 'H':
                AppendNumber(out, t.hour, 2);
                break;
            case 'm':
                AppendNumber(out, t.minute, 2);
                break;
            case 's':
                AppendNumber(out, t.second, 2);
                break;
        }
    }
    return out;
}

std::string ToDateTimeText(const DateTime& t) {
    // Dereferenced without a check because the constant pattern holds only supported tokens and
    // plain separators.
    return *Format(t, kDateTimePattern);
}
std::string ToMonthDayText(const DateTime& t) {
    return *Format(t, kMonthDayPattern);
}

Result<DateTime> Parse(std::string_view text, std::string_view pattern) {
    using R = Result<DateTime>;
    auto pieces = Compile(pattern);
    if (!pieces) return R::Fail(pieces.error());
    DateTime t{};
    t.hour = t.minute = t.second = 0;
    bool hasYear = false, hasMonth = false, hasDay = false;
    // Stays at or below text.size(), since it moves only past characters that matched; that keeps
    // the substr calls in range.
    size_t at = 0;
    for (const Piece& p : *pieces) {
        if (p.field == 0) {
            if (text.substr(at, p.literal.size()) != p.literal)
                return R::Fail("\"" + std::string(text) + "\" does not match \"" + std::string(pattern) +
                               "\"");
            at += p.literal.size();
            continue;
        }
        int32_t value = 0;
        // Takes exactly the field's width in digits, with no sign: "7" fails for MM where "07"
        // passes. Four digits at most can't overflow value.
        for (int k = 0; k < p.width; ++k, ++at) {
            if (at >= text.size() || text[at] < '0' || text[at] > '9')
                return R::Fail("\"" + std::string(text) + "\" does not match \"" + std::string(pattern) +
                               "\"");
            value = value * 10 + (text[at] - '0');
        }
        switch (p.field) {
            case 'y':
                t.year = value, hasYear = true;
                break;
            case 'M':
                t.month = value, hasMonth = true;
                break;
            case 'd':
                t.day = value, hasDay = true;
                break;
            case 'H':
                t.hour = value;
                break;
            case 'm':
                t.minute = value;
                break;
            case 's':
                t.second = value;
                break;
        }
    }
    if (at != text.size())
        return R::Fail("\"" + std::string(text) + "\" has text after \"" + std::string(pattern) + "\"");
    // Today's month and day are used only when the pattern has neither, even if it has a year;
    // with just one of them, the other stays 1. "Today" follows the settable clock and zone.
    if (!hasYear || (!hasMonth && !hasDay)) {
        const DateTime today = NowLocal();
        if (!hasYear) t.year = today.year;
        if (!hasMonth && !hasDay) t.month = today.month, t.day = today.day;
    }
    // Comes after the filling in, because validity can depend on it: "02.29" read with "MM.dd"
    // passes only when the current year is a leap year.
    if (!IsValid(t)) return R::Fail("\"" + std::string(text) + "\" is not a valid date and time");
    return t;
}

}  // namespace engine::time
