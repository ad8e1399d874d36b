/*
 * Implements searching, cutting, splitting, case mapping and number parsing on UTF-8 text. The
 * text functions share one path: decode the arguments with ToUtf16, work on code units, and encode
 * the result with ToUtf8. Positions are therefore UTF-16 indexes, and malformed bytes come back as
 * U+FFFD even when the operation changes nothing else. The TryParse overloads skip that path and
 * read bytes directly through ParseInteger and ParseFloating, since the syntax they accept is
 * ASCII.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/Text.h"

namespace engine::text {
namespace {
bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Clamps [start, start + count) to a text of `size` units.
void Clamp(size_t size, int64_t& start, int64_t& count) {
    // Start is clamped first because the room left for count depends on it. With 5 units, start -2
    // and count 3 become 0 and 3: the units before the text don't shorten the count. 64-bit values
    // let callers pass INT32_MAX as a count.
    const auto n = static_cast<int64_t>(size);
    start = std::clamp<int64_t>(start, 0, n);
    count = std::clamp<int64_t>(count, 0, n - start);
}

// The predicate returns true for units to remove. If every unit matches, the front loop brings b
// up to e and the back loop stops at once, leaving an empty piece.
template <class Keep>
std::string TrimWith(std::string_view s, bool front, bool back, Keep isTrimmed) {
    const std::u16string w = ToUtf16(s);
    size_t b = 0, e = w.size();
    if (front)
        while (b < e && isTrimmed(w[b])) ++b;
    if (back)
        while (e > b && isTrimmed(w[e - 1])) --e;
    return ToUtf8(std::u16string_view(w).substr(b, e - b));
}

// Joins surrogate pairs before mapping, so characters outside the BMP are mapped as whole code
// points. A lone half is passed to map by itself.
template <class MapFn>
std::string MapCase(std::string_view s, MapFn map) {
    std::u16string w = ToUtf16(s);
    std::u16string out;
    out.reserve(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        char32_t cp = w[i];
        if (IsHigh(w[i]) && i + 1 < w.size() && IsLow(w[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            ++i;
        }
        cp = map(cp);
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return ToUtf8(out);
}

// Only zero-length pieces count as empty; a piece made of spaces is kept.
void Push(std::vector<std::string>& parts, std::u16string_view piece, SplitOptions options) {
    if (piece.empty() && options == SplitOptions::RemoveEmptyEntries) return;
    parts.push_back(ToUtf8(piece));
}

// '\t' to '\r' is 0x09..0x0D. Unlike IsWhiteSpace this is ASCII only, so a number next to a
// no-break space fails to parse.
bool IsParseSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result is a view into the caller's characters, so it lives no longer than they do.
std::string_view TrimParseSpace(std::string_view s) {
    while (!s.empty() && IsParseSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsParseSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Folds only A-Z, by adding 32; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// Checks the range before each step, so the arithmetic can't overflow. Digits gather in a local,
// and `out` keeps its zero until the whole text has been accepted.
template <class Int>
bool ParseInteger(std::string_view s, Int& out) {
    out = 0;
    s = TrimParseSpace(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Catches blank text and a bare sign, which would otherwise pass as zero.
    if (s.empty()) return false;
    // Accumulate towards the negative side, which holds one more value.
    Int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const Int digit = c - '0';
        // Division truncates towards zero, which gives the lowest value that can still take this
        // digit. For int32_t at -214748364, digit 8 has the limit -214748364 and passes, while 9
        // has -214748363 and fails.
        if (value < (std::numeric_limits<Int>::min() + digit) / 10) return false;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart: "2147483648" stops here for int32_t, while
        // "-2147483648" is accepted.
        if (value == std::numeric_limits<Int>::min()) return false;
        value = -value;
    }
    out = value;
    return true;
}

// Handles the named values first, then copies the number into `clean` without sign or commas while
// checking its syntax. from_chars converts that copy, and the sign is applied last.
template <class Float>
bool ParseFloating(std::string_view s, Float& out) {
    out = 0;
    s = TrimParseSpace(s);
    // Compared before the sign is split off, so "-NaN" is not accepted.
    if (EqualsIgnoreCase(s, "NaN")) {
        out = std::numeric_limits<Float>::quiet_NaN();
        return true;
    }
    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "Infinity")) {
        out = negative ? -std::numeric_limits<Float>::infinity() : std::numeric_limits<Float>::infinity();
        return true;
    }
    // Rebuild a plain "digits[.digits][e[-]digits]" for from_chars.
    std::string clean;
    clean.reserve(body.size());
    size_t i = 0;
    int digits = 0;
    // Holds -1 while only zeros were seen, the 1-based place of the first nonzero integer digit
    // ("0012" gives 3), or 0 if that digit is in the fraction.
    int firstSignificant = -1;  // decimal exponent estimate, to tell overflow from underflow
    int intDigits = 0;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        if (c >= '0' && c <= '9') {
            clean.push_back(c);
            ++digits, ++intDigits;
            if (c != '0' && firstSignificant < 0) firstSignificant = intDigits;
        } else if (c == ',' && digits > 0) {
            continue;
        } else {
            break;
        }
    }
    int leadingFractionZeros = 0;
    if (i < body.size() && body[i] == '.') {
        clean.push_back('.');
        ++i;
        for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
            clean.push_back(body[i]);
            ++digits;
            if (firstSignificant < 0) {
                if (body[i] == '0')
                    ++leadingFractionZeros;
                else
                    firstSignificant = 0;
            }
        }
    }
    // A digit on either side of the point is enough, so "5." and ".5" pass but "." doesn't.
    if (digits == 0) return false;
    long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) clean.push_back(body[i++]);
        const size_t expStart = i;
        for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
            clean.push_back(body[i]);
            // The cap keeps this estimate below one million however many digits follow; `clean`
            // still receives them all.
            if (exponent < 100000) exponent = exponent * 10 + (body[i] - '0');
        }
        if (i == expStart) return false;
        // The character just before the exponent digits is '-', '+' or the 'e' itself.
        if (clean[clean.size() - (i - expStart) - 1] == '-') exponent = -exponent;
    }
    if (i != body.size()) return false;
    // A zero mantissa is settled before conversion, so "0e999" is zero whatever its exponent, and
    // "-0" keeps its sign.
    if (firstSignificant < 0) {
        out = negative ? -Float(0) : Float(0);
        return true;
    }
    Float value{};
    const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (end != clean.data() + clean.size()) return false;
    // from_chars reports both overflow and underflow with this code and leaves value untouched.
    // The magnitude tells them apart: "1e400" gives 1 + 400 = 401 and fails, while "1e-400" gives
    // -399 and becomes zero.
    if (ec == std::errc::result_out_of_range) {
        // Position of the leading digit relative to the decimal point.
        const long magnitude =
            (firstSignificant > 0 ? intDigits - firstSignificant + 1 : -leadingFractionZeros) + exponent;
        if (magnitude > 0) return false;  // too large for the type
        value = 0;
    } else if (ec != std::errc()) {
        return false;
    }
    if (std::isinf(value)) return false;
    out = negative ? -value : value;
    return true;
}
}  // namespace

std::string Substring(std::string_view s, int32_t start, int32_t count) {
    const std::u16string w = ToUtf16(s);
    int64_t b = start, n = count;
    Clamp(w.size(), b, n);
    return ToUtf8(std::u16string_view(w).substr(static_cast<size_t>(b), static_cast<size_t>(n)));
}

std::string Substring(std::string_view s, int32_t start) {
    // INT32_MAX stands for "to the end", because Clamp cuts it to what is left.
    return Substring(s, start, INT32_MAX);
}

std::string Left(std::string_view s, int32_t count) {
    return Substring(s, 0, count);
}

std::string LeftWhole(std::string_view s, int32_t count) {
    const std::u16string w = ToUtf16(s);
    int64_t b = 0, n = count;
    Clamp(w.size(), b, n);
    auto end = static_cast<size_t>(n);
    // For "a" plus an emoji (3 units) and count 2, the cut falls between the halves and moves back
    // to 1. A lone high half at the cut stays, since no low half follows it.
    if (end > 0 && end < w.size() && IsHigh(w[end - 1]) && IsLow(w[end])) --end;
    return ToUtf8(std::u16string_view(w).substr(0, end));
}

bool IsWhiteSpace(char16_t u) {
    if (u == 0x20 || (u >= 0x09 && u <= 0x0D) || u == 0x85 || u == 0xA0) return true;
    // Quick exit for most Latin text: no other white space lies below U+1680. Zero-width
    // characters such as U+200B don't count.
    if (u < 0x1680) return false;
    return u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F ||
           u == 0x205F || u == 0x3000;
}

std::string Trim(std::string_view s) {
    return TrimWith(s, true, true, IsWhiteSpace);
}
std::string TrimStart(std::string_view s) {
    return TrimWith(s, true, false, IsWhiteSpace);
}
std::string TrimEnd(std::string_view s) {
    return TrimWith(s, false, true, IsWhiteSpace);
}

std::string Trim(std::string_view s, std::string_view units) {
    if (units.empty()) return Trim(s);
    const std::u16string set = ToUtf16(units);
    // Matching is by unit, so a surrogate pair in `units` matches either of its halves separately.
    return TrimWith(s, true, true, [&](char16_t u) { return set.find(u) != std::u16string::npos; });
}

std::string ToLowerInvariant(std::string_view s) {
    // The lambda selects the char32_t overload; the overloaded name alone wouldn't let MapCase
    // deduce its parameter type.
    return MapCase(s, [](char32_t cp) { return ToLowerInvariant(cp); });
}
std::string ToUpperInvariant(std::string_view s) {
    return MapCase(s, [](char32_t cp) { return ToUpperInvariant(cp); });
}

bool Contains(std::string_view s, std::string_view value) {
    return IndexOf(s, value) >= 0;
}

bool StartsWith(std::string_view s, std::string_view value) {
    const std::u16string w = ToUtf16(s), v = ToUtf16(value);
    // substr shortens the count at the end of the text, so a text shorter than v simply compares
    // unequal.
    return std::u16string_view(w).substr(0, v.size()) == v;
}

bool EndsWith(std::string_view s, std::string_view value) {
    const std::u16string w = ToUtf16(s), v = ToUtf16(value);
    // The size test must come first, or the unsigned subtraction would wrap.
    return w.size() >= v.size() && std::u16string_view(w).substr(w.size() - v.size()) == v;
}

int32_t IndexOf(std::string_view s, std::string_view value, int32_t start) {
    const std::u16string w = ToUtf16(s), v = ToUtf16(value);
    // start may equal the size: an empty value is found there, anything else gives -1.
    if (start < 0 || static_cast<size_t>(start) > w.size()) return -1;
    const size_t at = w.find(v, static_cast<size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

std::string Replace(std::string_view s, std::string_view oldValue, std::string_view newValue) {
    const std::u16string w = ToUtf16(s), from = ToUtf16(oldValue), to = ToUtf16(newValue);
    // An empty pattern matches at every position without moving pos, so the loop below would not
    // end.
    if (from.empty()) return ToUtf8(w);
    std::u16string out;
    size_t pos = 0;
    // The search resumes after the match in the source text, so inserted text isn't scanned again:
    // replacing "aa" with "b" in "aaa" gives "ba".
    for (size_t at; (at = w.find(from, pos)) != std::u16string::npos; pos = at + from.size()) {
        out.append(w, pos, at - pos);
        out += to;
    }
    out.append(w, pos);
    return ToUtf8(out);
}

std::vector<std::string> Split(std::string_view s, std::string_view separators, SplitOptions options) {
    const std::u16string w = ToUtf16(s), set = ToUtf16(separators);
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        const bool cut = set.empty() ? IsWhiteSpace(w[i]) : set.find(w[i]) != std::u16string::npos;
        if (!cut) continue;
        Push(parts, std::u16string_view(w).substr(from, i - from), options);
        from = i + 1;
    }
    // The tail is pushed even without a final separator. ",a," gives "", "a", "", and an empty
    // text gives one empty piece unless empties are removed.
    Push(parts, std::u16string_view(w).substr(from), options);
    return parts;
}

std::vector<std::string> SplitOn(std::string_view s, std::string_view separator, SplitOptions options) {
    const std::u16string w = ToUtf16(s), sep = ToUtf16(separator);
    std::vector<std::string> parts;
    if (sep.empty()) {
        Push(parts, w, options);
        return parts;
    }
    size_t from = 0;
    // Matches don't overlap: "a---b" split on "--" gives "a" and "-b".
    for (size_t at; (at = w.find(sep, from)) != std::u16string::npos; from = at + sep.size())
        Push(parts, std::u16string_view(w).substr(from, at - from), options);
    Push(parts, std::u16string_view(w).substr(from), options);
    return parts;
}

bool TryParse(std::string_view s, int32_t& out) {
    return ParseInteger(s, out);
}
bool TryParse(std::string_view s, int64_t& out) {
    return ParseInteger(s, out);
}
bool TryParse(std::string_view s, float& out) {
    // The range is that of the target type: "1e39" fails as a float but parses as a double.
    return ParseFloating(s, out);
}
bool TryParse(std::string_view s, double& out) {
    return ParseFloating(s, out);
}

}  // namespace engine::text
