/*
 * Turns numbers into text by way of one decimal form and fills the items of composite format
 * strings. A number becomes a digit string with a decimal exponent, exact for integers and for
 * floats under a precision or pattern, shortest round-trip for default float text; rounding and
 * layout then work on characters alone. FormatArgs parses the braces and hands each item to
 * FormatValue, which sends numbers on to FormatNumber. That picks a standard layout or the custom
 * path, where a pattern is split into sections, tokenized, measured and rendered, in that order.
 * Errors travel back as a failed Result, and no state outlives a call.
 */
#include "engine/base/Format.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/Text.h"

namespace engine::text {
namespace {

// Highest precision accepted after a standard letter: "F99" parses, "F100" fails.
constexpr int kMaxPrecision = 99;
// Caps both the alignment width and the argument index. It is tested after each digit, so the
// int64_t accumulators stop long before they could overflow.
constexpr int kMaxAlignment = 1000000;

// A decimal number 0.d1d2d3... x 10^scale. `digits` has no leading or trailing
// zeros; zero is an empty digit string (which may still be negative zero).
struct Decimal {
    bool negative = false;
    bool floating = false;  // floats keep the sign of a value rounded to zero
    std::string digits;
    // Place of the decimal point counted from the first digit: "125" is 1.25 with scale 1, 12500
    // with scale 5 and 0.0125 with scale -1.
    int scale = 0;
};

// Restores the digit invariant after digits were written or cut. Each leading zero dropped moves
// the point, so scale falls with it, while trailing zeros go without touching scale: "0750" with
// scale 2 becomes "75" with scale 1, still 7.5.
void Normalize(Decimal& d) {
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.scale -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Gives zero a single form, so an empty digit string is the whole test for it.
    if (d.digits.empty()) d.scale = 0;
}

// Sign and magnitude come apart so that the lowest signed integers fit as well. 1200 is written as
// "1200" with scale 4 and normalized to "12" with scale 4; DigitAt supplies the lost zeros later.
Decimal FromMagnitude(uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    d.digits.assign(buf, r.ptr);
    d.scale = static_cast<int>(d.digits.size());
    Normalize(d);
    return d;
}

// The exact decimal value of a finite double: every binary fraction ends in
// decimal after as many digits as it has fraction bits.
Decimal Exact(double x) {
    Decimal d;
    d.floating = true;
    d.negative = std::signbit(x);
    const double ax = std::fabs(x);
    // Leaves before the bit loop below, which would never end on a zero mantissa. The sign is
    // already set, so negative zero survives.
    if (ax == 0) return d;
    int e = 0;
    const double f = std::frexp(ax, &e);
    // frexp yields f in [0.5, 1), so f * 2^53 is a whole number holding the full mantissa.
    // Stripping its trailing zero bits makes -e2 the count of fraction bits: for 0.75, m shrinks
    // to 3 and e2 ends at -2, so two decimals are exact.
    auto m = static_cast<uint64_t>(std::ldexp(f, 53));
    int e2 = e - 53;
    while ((m & 1) == 0) m >>= 1, ++e2;
    const int fraction = e2 < 0 ? -e2 : 0;
    // The largest double has 309 integer digits, so 400 leaves room for them and the point on top
    // of the fraction.
    std::string buf(400 + static_cast<size_t>(fraction), '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::fixed, fraction);
    buf.resize(static_cast<size_t>(r.ptr - buf.data()));
    const size_t dot = buf.find('.');
    // Without a point the whole text is integer digits. "0.75" gives scale 1 and digits "075",
    // which Normalize turns into "75" with scale 0.
    d.scale = static_cast<int>(dot == std::string::npos ? buf.size() : dot);
    if (dot != std::string::npos) buf.erase(dot, 1);
    d.digits = std::move(buf);
    Normalize(d);
    return d;
}

// The shortest digits that read back as the same value.
template <class Float>
Decimal Shortest(Float x) {
    Decimal d;
    d.floating = true;
    d.negative = std::signbit(x);
    if (x == 0) return d;
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that identify the value within its
    // own type. A float must therefore arrive as float; widened to double, 0.1f would need many
    // more digits.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    int exponent = 0;
    // from_chars takes a minus sign but no plus, so a '+' is stepped over by hand.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // Scientific text has one digit before the point and a Decimal has none, hence the added one:
    // 150 reads "1.5e+02" and becomes "15" with scale 3.
    d.scale = exponent + 1;
    Normalize(d);
    return d;
}

// Keeps `pos` leading digits, rounding half away from zero.
void RoundTo(Decimal& d, int pos) {
    // The cut lies left of even the first digit, so the value is under a tenth of the last kept
    // unit and rounds to zero: 0.04 with no decimals has scale -1 and pos -1.
    if (pos < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    if (static_cast<size_t>(pos) >= d.digits.size()) return;
    // The first dropped digit alone decides, as ties go up in magnitude. pos may be 0 here: 0.5
    // has scale 0, keeps no digits and becomes "1" with scale 1.
    const bool up = d.digits[static_cast<size_t>(pos)] >= '5';
    d.digits.resize(static_cast<size_t>(pos));
    if (up) {
        // Carries leftwards through nines. 9.75 at pos 1 keeps "9", which turns to '0' and runs
        // off the front, so a '1' goes before it and scale grows from 1 to 2. Normalized, that is
        // "1" with scale 2, or 10.
        int i = pos - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    Normalize(d);
}

// Indexes outside the stored digits read as '0'. That covers the stripped zeros of 1200 as well as
// the zero after the point in 0.05, whose first decimal has index -1.
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && static_cast<size_t>(index) < d.digits.size() ? d.digits[static_cast<size_t>(index)]
                                                                      : '0';
}

// Values below one give "0" here. Render wants no digit in that case, so it tests the scale before
// calling.
std::string IntegerPart(const Decimal& d) {
    if (d.scale <= 0) return "0";
    std::string s;
    for (int i = 0; i < d.scale; ++i) s.push_back(DigitAt(d, i));
    return s;
}

std::string Group(const std::string& integer) {
    std::string out;
    const size_t n = integer.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(integer[i]);
        // A comma follows when the digits still to come are a nonzero multiple of three: in
        // "1234567", six remain after '1' and three after '4'.
        if (i + 1 < n && (n - 1 - i) % 3 == 0) out.push_back(',');
    }
    return out;
}

// A float keeps its sign even when rounding has emptied its digits: -0.001 under "F2" prints
// "-0.00". Custom decides the sign by its own rule.
bool ShowsSign(const Decimal& d) {
    return d.negative && (d.floating || !d.digits.empty());
}

// Works on its own copy, as rounding changes it. After RoundTo the scale must be read afresh,
// because a carry can raise it. 2.675 under "F2" gives "2.67", since the stored double is slightly
// below 2.675.
std::string Fixed(Decimal d, int decimals, bool grouped) {
    RoundTo(d, d.scale + decimals);
    std::string out = ShowsSign(d) ? "-" : "";
    const std::string integer = IntegerPart(d);
    out += grouped ? Group(integer) : integer;
    if (decimals > 0) {
        out.push_back('.');
        for (int j = 0; j < decimals; ++j) out.push_back(DigitAt(d, d.scale + j));
    }
    return out;
}

// General format: fixed notation unless the exponent passes `maxDigits` or is below -5.
std::string General(const Decimal& d, int maxDigits) {
    std::string out = ShowsSign(d) ? "-" : "";
    if (d.digits.empty()) return out + "0";
    // Scale is the exponent plus one, so 0.0001 (scale -3) stays in fixed notation and 0.00001
    // (scale -4) prints "1E-05". With maxDigits at 15, 10^15 has scale 16 and prints "1E+15".
    if (d.scale > maxDigits || d.scale < -3) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        const int exponent = d.scale - 1;
        out += exponent < 0 ? "E-" : "E+";
        const std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        // The exponent has at least two digits.
        if (e.size() < 2) out.push_back('0');
        return out + e;
    }
    if (d.scale <= 0) {
        out += "0.";
        // A negative scale is the number of zeros between the point and the first digit: 0.0025 is
        // "25" with scale -2.
        out.append(static_cast<size_t>(-d.scale), '0');
        return out + d.digits;
    }
    out += IntegerPart(d);
    if (d.digits.size() > static_cast<size_t>(d.scale)) {
        out.push_back('.');
        out.append(d.digits, static_cast<size_t>(d.scale));
    }
    return out;
}

// ---- custom formats ("0.#", "#,##0.00", "0%", sections split by ';') ----

std::vector<std::string_view> Sections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    // The quote character that is open, or 0. Inside quotes ';' and backslash are plain text, just
    // as Tokenize reads them. A quote that never closes swallows the rest and is left for Tokenize
    // to reject.
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            // Steps over the escaped character, so an escaped ';' does not split.
            ++i;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    // Pushed even when empty, so there is at least one section and Custom can index the first
    // unchecked. The views point into the caller's format.
    sections.push_back(format.substr(start));
    return sections;
}

enum class Tok { Zero, Hash, Point, Comma, Percent, PerMille, Literal };
struct Token {
    Tok kind;
    std::string text;  // literals only
};

// Bytes without a meaning of their own become one-byte literals, so UTF-8 text passes through
// Render byte by byte and comes out whole.
Result<std::vector<Token>> Tokenize(std::string_view section) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        switch (c) {
            case '0':
                tokens.push_back({Tok::Zero, {}});
                break;
            case '#':
                tokens.push_back({Tok::Hash, {}});
                break;
            case '.':
                tokens.push_back({Tok::Point, {}});
                break;
            case ',':
                tokens.push_back({Tok::Comma, {}});
                break;
            case '%':
                tokens.push_back({Tok::Percent, {}});
                break;
            case '\'':
            case '"': {
                const size_t end = section.find(c, i + 1);
                if (end == std::string_view::npos)
                    return Result<std::vector<Token>>::Fail("unclosed quote in number format");
                tokens.push_back({Tok::Literal, std::string(section.substr(i + 1, end - i - 1))});
                // Leaves i on the closing quote; the loop's own increment moves past it.
                i = end;
                break;
            }
            case '\\':
                // A backslash that ends the section has nothing to escape and yields no token.
                if (i + 1 < section.size()) tokens.push_back({Tok::Literal, std::string(1, section[++i])});
                break;
            case 'E':
            case 'e':
                // An 'E' means an exponent only if a '0' follows, directly or after a sign.
                // "0.0E+0" is refused, while the letters of "0 pieces" are literals.
                if (i + 1 < section.size() &&
                    (section[i + 1] == '0' || ((section[i + 1] == '+' || section[i + 1] == '-') &&
                                               i + 2 < section.size() && section[i + 2] == '0')))
                    return Result<std::vector<Token>>::Fail("exponent number formats are not supported");
                tokens.push_back({Tok::Literal, std::string(1, c)});
                break;
            default:
                if (section.substr(i, 3) == "\xE2\x80\xB0") {  // per mille sign
                    tokens.push_back({Tok::PerMille, {}});
                    i += 2;
                } else {
                    tokens.push_back({Tok::Literal, std::string(1, c)});
                }
        }
    }
    return tokens;
}

// Measured over the whole section before a digit is placed, because Custom needs the scale shift
// and the number of decimals in order to round first.
struct Layout {
    int intPlaces = 0;   // digit placeholders before the point
    int minInt = 0;      // integer digits always shown (from the first '0')
    int fracPlaces = 0;  // digit placeholders after the point
    int minFrac = 0;     // fraction digits always shown (up to the last '0')
    bool grouped = false;
    int scaleShift = 0;  // decimal exponent change from %, per mille and scaling commas
    int pointAt = -1;    // token index of the decimal point
};

// One pass over the tokens. "#,##0.00" gives four integer places, the first '0' at place 3 and so
// minInt 1, grouping on, and two fixed decimals.
Layout Analyze(const std::vector<Token>& tokens) {
    Layout l;
    int firstZero = -1;
    int lastPlaceholder = -1;  // token index of the last placeholder before the point
    int pendingCommas = 0;     // commas right after the last integer placeholder
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Tok k = tokens[i].kind;
        const bool placeholder = k == Tok::Zero || k == Tok::Hash;
        if (l.pointAt < 0) {
            if (placeholder) {
                // A comma turns out to mean grouping once another integer placeholder follows it.
                // Commas still pending after the walk scale the value instead.
                if (pendingCommas > 0 && l.intPlaces > 0) l.grouped = true;
                pendingCommas = 0;
                if (k == Tok::Zero && firstZero < 0) firstZero = l.intPlaces;
                ++l.intPlaces;
                lastPlaceholder = static_cast<int>(i);
            } else if (k == Tok::Comma) {
                if (lastPlaceholder >= 0) ++pendingCommas;
            } else if (k == Tok::Point) {
                l.pointAt = static_cast<int>(i);
            } else if (k == Tok::Literal) {
                // A literal ends a run of scaling commas.
                if (pendingCommas > 0 && l.intPlaces > 0) l.grouped = true;
                pendingCommas = 0;
            }
        } else if (placeholder) {
            ++l.fracPlaces;
            // Overwritten by each later '0', so "0.#0" shows two decimals at all times.
            if (k == Tok::Zero) l.minFrac = l.fracPlaces;
        }
        if (k == Tok::Percent) l.scaleShift += 2;
        if (k == Tok::PerMille) l.scaleShift += 3;
    }
    // Each pending comma divides by a thousand: "0,," shifts by -6 and shows 5000000 as "5".
    l.scaleShift -= 3 * pendingCommas;
    if (firstZero >= 0) l.minInt = l.intPlaces - firstZero;
    return l;
}

// Copies digits and never rounds, so d must already be shifted and rounded to the layout's
// fraction places.
std::string Render(const std::vector<Token>& tokens, const Layout& l, const Decimal& d, bool sign) {
    // Empty below one, so "#.##" shows 0.5 as ".5"; a '0' before the point brings the digit back
    // through minInt.
    std::string integer = d.scale > 0 ? IntegerPart(d) : "";
    if (static_cast<int>(integer.size()) < l.minInt)
        integer.insert(0, static_cast<size_t>(l.minInt) - integer.size(), '0');
    // Filled for each placeholder, then trimmed of trailing zeros down to minFrac: 1.5 under
    // "0.0#" goes from "50" to "5".
    std::string fraction;
    for (int j = 0; j < l.fracPlaces; ++j) fraction.push_back(DigitAt(d, d.scale + j));
    while (static_cast<int>(fraction.size()) > l.minFrac && fraction.back() == '0') fraction.pop_back();

    std::string out = sign ? "-" : "";
    const int n = static_cast<int>(integer.size());
    int intSeen = 0, fracSeen = 0;
    // Groups are counted from the right end of the digits, not from the placeholders, so literals
    // between digits do not shift the commas.
    auto emitDigit = [&](int index) {
        out.push_back(integer[static_cast<size_t>(index)]);
        if (l.grouped && index + 1 < n && (n - 1 - index) % 3 == 0) out.push_back(',');
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const bool afterPoint = l.pointAt >= 0 && static_cast<int>(i) > l.pointAt;
        switch (t.kind) {
            case Tok::Zero:
            case Tok::Hash:
                if (!afterPoint) {
                    // Digits beyond the placeholders all go at the first one.
                    const int index = n - l.intPlaces + intSeen;
                    if (intSeen == 0)
                        for (int k = 0; k < index; ++k) emitDigit(k);
                    if (index >= 0) emitDigit(index);
                    ++intSeen;
                } else {
                    if (fracSeen < static_cast<int>(fraction.size()))
                        out.push_back(fraction[static_cast<size_t>(fracSeen)]);
                    ++fracSeen;
                }
                break;
            case Tok::Point:
                if (static_cast<int>(i) != l.pointAt) break;
                // Without integer placeholders the integer digits still show, before the point.
                if (l.intPlaces == 0)
                    for (int k = 0; k < n; ++k) emitDigit(k);
                // A fraction trimmed to nothing takes the point with it: 2 under "0.#" is "2".
                if (!fraction.empty()) out.push_back('.');
                break;
            case Tok::Comma:
                break;
            case Tok::Percent:
                out.push_back('%');
                break;
            case Tok::PerMille:
                out += "\xE2\x80\xB0";
                break;
            case Tok::Literal:
                out += t.text;
                break;
        }
    }
    return out;
}

Result<std::string> Custom(const Decimal& value, std::string_view format) {
    const auto sections = Sections(format);
    // Zero asks for the third section and a negative value for the second; a section that is
    // absent or empty falls back to the first.
    auto pick = [&](const Decimal& d) -> size_t {
        if (d.digits.empty() && sections.size() > 2 && !sections[2].empty()) return 2;
        if (d.negative && !d.digits.empty() && sections.size() > 1 && !sections[1].empty()) return 1;
        return 0;
    };
    size_t section = pick(value);
    // The second pass serves values that round to zero. -0.2 under "0;(0);none" starts in the
    // second section, rounds to zero and is rendered again as "none". The new section can have
    // other places and scaling, so it is tokenized and measured anew.
    for (int pass = 0; pass < 2; ++pass) {
        auto tokens = Tokenize(sections[section]);
        if (!tokens) return Result<std::string>::Fail(tokens.error());
        const Layout layout = Analyze(*tokens);
        // Each pass starts from the unrounded value, so digits lost in the first pass do not
        // affect the second.
        Decimal d = value;
        if (!d.digits.empty()) d.scale += layout.scaleShift;
        RoundTo(d, d.scale + layout.fracPlaces);
        // A value that rounds to zero takes the zero section, when there is one.
        if (pass == 0 && d.digits.empty() && !value.digits.empty() && pick(d) != section) {
            section = pick(d);
            continue;
        }
        // Only the first section prints a minus sign; a shown zero has none.
        const bool sign = section == 0 && d.negative && !d.digits.empty();
        return Render(*tokens, layout, d, sign);
    }
    return Result<std::string>::Fail("number format could not be applied");
}

// ---- standard formats ----

struct Standard {
    char letter = 0;  // upper case; 0 when the format is custom
    int precision = -1;
};

// A single letter with nothing but digits after it is standard, so "N0" is standard while "0.0"
// and "km" are custom. A lone unknown letter also counts as standard and is refused later, in
// FormatNumber.
Result<Standard> ParseStandard(std::string_view format) {
    Standard s;
    if (format.empty()) {
        s.letter = 'G';
        return s;
    }
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return s;
    if (format.size() > 1) {
        for (char k : format.substr(1))
            if (k < '0' || k > '9') return s;  // custom
        int precision = 0;
        for (char k : format.substr(1)) {
            // The limit is tested after each digit, so a long run of digits cannot overflow the
            // int.
            precision = precision * 10 + (k - '0');
            if (precision > kMaxPrecision) return Result<Standard>::Fail("number format precision above 99");
        }
        s.precision = precision;
    }
    s.letter = static_cast<char>(c >= 'a' ? c - 32 : c);
    return s;
}

std::string NonFinite(double x) {
    if (std::isnan(x)) return "NaN";
    return x < 0 ? "-Infinity" : "Infinity";
}

struct Number {
    Decimal exact;  // integers only; floats convert on demand
    bool integer = false;
    bool single = false;  // float rather than double
    // Widening a float to double loses nothing, so FormatNumber can cast it back before asking for
    // the shortest digits.
    double raw = 0;
};

Result<std::string> FormatNumber(const Number& n, std::string_view format) {
    auto standard = ParseStandard(format);
    if (!standard) return Result<std::string>::Fail(standard.error());
    // Has to precede the conversions, which need a finite value. The pattern is ignored: NaN under
    // "0.00" prints "NaN".
    if (!n.integer && !std::isfinite(n.raw)) return NonFinite(n.raw);
    const int p = standard->precision;
    const char letter = standard->letter;
    if (!n.integer && (letter == 'G' || letter == 'R') && (p <= 0 || letter == 'R')) {
        const Decimal d = n.single ? Shortest(static_cast<float>(n.raw)) : Shortest(n.raw);
        // The limit grows with the digits the value needs. The float 16777216 needs eight and
        // prints in full, while 1e7f has one digit and scale 8, above 7, and prints "1E+07".
        return General(d, std::max(static_cast<int>(d.digits.size()), n.single ? 7 : 15));
    }
    const Decimal exact = n.integer ? n.exact : Exact(n.raw);
    switch (letter) {
        case 0:
            return Custom(exact, format);
        case 'F':
            return Fixed(exact, p < 0 ? 2 : p, false);
        case 'N':
            return Fixed(exact, p < 0 ? 2 : p, true);
        case 'D': {
            if (!n.integer) return Result<std::string>::Fail("format \"D\" needs an integer");
            // Padding counts digits and not the sign: -42 under "D5" is "-00042".
            std::string digits = IntegerPart(exact);
            if (static_cast<int>(digits.size()) < p)
                digits.insert(0, static_cast<size_t>(p) - digits.size(), '0');
            return (exact.negative ? "-" : "") + digits;
        }
        case 'G':
        case 'R': {
            // The maximum as limit keeps an integer of any length out of exponent notation.
            if (n.integer && p <= 0) return General(exact, std::numeric_limits<int>::max());
            Decimal d = exact;
            // Here p counts significant digits from the front, whatever the scale. 1234.5 under
            // "G2" keeps "12" with scale 4, which is above 2, and prints "1.2E+03".
            RoundTo(d, p);
            return General(d, p);
        }
        default:
            return Result<std::string>::Fail("unknown number format \"" + std::string(format) + "\"");
    }
}

Number ToNumber(const Arg::Value& v) {
    Number n;
    if (const auto* i = std::get_if<int32_t>(&v)) {
        n.integer = true;
        // Widened to 64 bits before negation, because the lowest int32_t has no positive
        // counterpart.
        n.exact = FromMagnitude(static_cast<uint64_t>(*i < 0 ? -static_cast<int64_t>(*i) : *i), *i < 0);
    } else if (const auto* l = std::get_if<int64_t>(&v)) {
        n.integer = true;
        // Unsigned subtraction wraps by definition, so the lowest int64_t yields 2^63 without
        // signed overflow.
        const uint64_t magnitude = *l < 0 ? 0 - static_cast<uint64_t>(*l) : static_cast<uint64_t>(*l);
        n.exact = FromMagnitude(magnitude, *l < 0);
    } else if (const auto* u = std::get_if<uint32_t>(&v)) {
        n.integer = true;
        n.exact = FromMagnitude(*u, false);
    } else if (const auto* f = std::get_if<float>(&v)) {
        n.single = true;
        n.raw = *f;
    } else if (const auto* d = std::get_if<double>(&v)) {
        n.raw = *d;
    }
    return n;
}

}  // namespace

Result<std::string> FormatValue(const Arg& value, std::string_view format) {
    const auto& v = value.value();
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* b = std::get_if<bool>(&v)) return std::string(*b ? "True" : "False");
    return FormatNumber(ToNumber(v), format);
}

// Parses and formats in one pass from the left; the first error discards the text built so far.
Result<std::string> FormatArgs(std::string_view format, std::span<const Arg> args) {
    using R = Result<std::string>;
    std::string out;
    out.reserve(format.size() + 16);
    const size_t n = format.size();
    auto fail = [&](size_t at, const std::string& why) {
        return R::Fail("bad format string at " + std::to_string(at) + ": " + why);
    };
    for (size_t i = 0; i < n;) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return fail(i, "unescaped '}'");
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // Kept so that errors found further on still report where the item's brace opened.
        const size_t itemStart = i++;
        if (i >= n || format[i] < '0' || format[i] > '9')
            return fail(itemStart, "format item without an index");
        int64_t index = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + (format[i++] - '0');
            if (index > kMaxAlignment) return fail(itemStart, "index too large");
        }
        while (i < n && format[i] == ' ') ++i;
        int64_t width = 0;
        bool left = false;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            if (i < n && format[i] == '-') left = true, ++i;
            if (i >= n || format[i] < '0' || format[i] > '9')
                return fail(itemStart, "alignment without a number");
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                width = width * 10 + (format[i++] - '0');
                if (width > kMaxAlignment) return fail(itemStart, "alignment too large");
            }
            while (i < n && format[i] == ' ') ++i;
        }
        std::string spec;
        if (i < n && format[i] == ':') {
            ++i;
            while (i < n) {
                const char k = format[i];
                if (k == '{') {
                    if (i + 1 < n && format[i + 1] == '{') {
                        spec.push_back('{');
                        i += 2;
                        continue;
                    }
                    return fail(i, "'{' inside a format item");
                }
                if (k == '}') {
                    // A doubled brace is matched before a closing one, so in "{0:N0}}}" the spec
                    // becomes "N0}" and the third brace ends the item.
                    if (i + 1 < n && format[i + 1] == '}') {
                        spec.push_back('}');
                        i += 2;
                        continue;
                    }
                    break;
                }
                spec.push_back(k);
                ++i;
            }
        }
        if (i >= n || format[i] != '}') return fail(itemStart, "unclosed format item");
        ++i;
        // Checked per item as it is met; arguments that no item names are no error.
        if (static_cast<size_t>(index) >= args.size())
            return fail(itemStart, "no argument " + std::to_string(index) + " (" +
                                       std::to_string(args.size()) + " given)");
        auto text = FormatValue(args[static_cast<size_t>(index)], spec);
        if (!text) return fail(itemStart, text.error());
        // Zero or negative when the text fills the width or exceeds it; it is then written whole,
        // never cut.
        const int64_t pad = width - Length(*text);
        if (pad > 0 && !left) out.append(static_cast<size_t>(pad), ' ');
        out += *text;
        if (pad > 0 && left) out.append(static_cast<size_t>(pad), ' ');
    }
    return out;
}

std::string ToString(int32_t value) {
    return std::to_string(value);
}
std::string ToString(int64_t value) {
    return std::to_string(value);
}
std::string ToString(uint32_t value) {
    return std::to_string(value);
}
std::string ToString(bool value) {
    return value ? "True" : "False";
}
std::string ToString(float value) {
    // An empty format parses as 'G', which has no failing path for a float, so the result is
    // dereferenced without a check.
    return *FormatValue(Arg(value), {});
}
std::string ToString(double value) {
    return *FormatValue(Arg(value), {});
}

}  // namespace engine::text
