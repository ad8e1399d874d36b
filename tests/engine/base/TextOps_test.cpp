/*
 * Pins down text functions that work on UTF-8 strings but count lengths and positions in UTF-16
 * code units. The tests go from measuring, cutting, searching and splitting to trimming and case
 * mapping, and end with number parsing. The shared constants give a character of one unit and one
 * of two, so that counting bytes or code points by mistake changes the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Text.h"

namespace {
using namespace engine::text;

const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, two code units
const std::string kHangul = "\xED\x95\x9C";     // U+D55C, one unit
// The UTF-8 form of U+FFFD, which stands in for half a surrogate pair, since UTF-8 cannot encode a
// lone half.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(TextUnits, LengthCountsUtf16Units) {
    EXPECT_EQ(Length(""), 0);
    EXPECT_EQ(Length("abc"), 3);
    // Four bytes but two units: the Hangul syllable takes three bytes and one unit.
    EXPECT_EQ(Length(kHangul + "a"), 2);
    EXPECT_EQ(Length("a" + kEmoji + "b"), 4);
}

TEST(TextUnits, CutsCountUnitsAndMaySplitAPair) {
    const std::string s = "a" + kEmoji + "b";  // units: a, high, low, b
    // A negative start moves to 0 and the count stays whole: {-5, 2} gives the same two units as
    // {0, 2}. A start past the end or a negative count gives an empty string.
    const struct {
        int32_t start, count;
        std::string expected;
    } cases[] = {
        {0, 1, "a"},
        {0, 3, "a" + kEmoji},
        {1, 2, kEmoji},
        {0, 2, "a" + kReplacement},  // the lone high half
        {2, 2, kReplacement + "b"},  // the lone low half
        {3, 10, "b"},                // clamped
        {-5, 2, "a" + kReplacement},
        {9, 1, ""},
        {0, -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Substring(s, c.start, c.count), c.expected) << c.start << "," << c.count;
    }
    // The half pair becomes U+FFFD, which is itself one unit, so the cut text still measures 2.
    EXPECT_EQ(Length(Left(s, 2)), 2);  // a split keeps the unit count
    EXPECT_EQ(Substring(s, 1), kEmoji + "b");
    // LeftWhole takes the limit as a maximum: the pair would end at unit 3, so a limit of 2 leaves
    // it out entirely.
    EXPECT_EQ(LeftWhole(s, 2), "a");
    EXPECT_EQ(LeftWhole(s, 3), "a" + kEmoji);
    EXPECT_EQ(LeftWhole(kHangul + kHangul, 1), kHangul);
}

TEST(TextUnits, SearchAndReplaceInUnits) {
    const std::string s = kEmoji + "ab" + kHangul + "ab";
    EXPECT_EQ(IndexOf(s, "ab"), 2);
    // The units are emoji 0-1, "ab" 2-3, Hangul 4, "ab" 5-6. Searching from 3 skips the first
    // match, and the result still counts from the start of the string.
    EXPECT_EQ(IndexOf(s, "ab", 3), 5);
    EXPECT_EQ(IndexOf(s, kHangul), 4);
    EXPECT_EQ(IndexOf(s, "zz"), -1);
    // Empty text is found right at the start position.
    EXPECT_EQ(IndexOf(s, "", 2), 2);
    EXPECT_EQ(IndexOf(s, "ab", 99), -1);
    EXPECT_TRUE(Contains(s, kHangul + "a"));
    EXPECT_FALSE(Contains("abc", "abcd"));
    EXPECT_TRUE(StartsWith(s, kEmoji));
    EXPECT_TRUE(EndsWith(s, "ab"));
    EXPECT_FALSE(EndsWith("b", "ab"));
    EXPECT_TRUE(StartsWith("x", ""));
    // Matches are taken from the left and do not overlap: the first two letters become "b" and the
    // last "a" stays.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace(s, "ab", "{0}"), kEmoji + "{0}" + kHangul + "{0}");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
}

TEST(TextUnits, SplitKeepsOrRemovesEmptyParts) {
    using V = std::vector<std::string>;
    // Split treats each character of its second argument as a separator, while SplitOn below needs
    // the whole string to match. Two separators side by side enclose one empty part.
    EXPECT_EQ(Split("a,b;;c", ",;"), (V{"a", "b", "", "c"}));
    EXPECT_EQ(Split("a,b;;c", ",;", SplitOptions::RemoveEmptyEntries), (V{"a", "b", "c"}));
    EXPECT_EQ(Split(",", ","), (V{"", ""}));
    EXPECT_EQ(Split("", ","), (V{""}));
    // With no separators given, Split falls back to white space, but SplitOn returns the text in
    // one piece.
    EXPECT_EQ(Split("a b\tc", ""), (V{"a", "b", "c"}));
    EXPECT_EQ(Split(kHangul + "|" + kEmoji, "|"), (V{kHangul, kEmoji}));
    EXPECT_EQ(SplitOn("1::2::::3", "::"), (V{"1", "2", "", "3"}));
    EXPECT_EQ(SplitOn("1::2::::3", "::", SplitOptions::RemoveEmptyEntries), (V{"1", "2", "3"}));
    EXPECT_EQ(SplitOn("abc", ""), (V{"abc"}));
}

TEST(TextCase, TrimRemovesUnicodeWhiteSpace) {
    const std::string ideographic = "\xE3\x80\x80";  // U+3000
    const std::string nbsp = "\xC2\xA0";
    const std::string zwsp = "\xE2\x80\x8B";  // U+200B is not white space
    // The last three bytes are U+2028, the line separator. The space between a and b stays because
    // only the ends are trimmed.
    EXPECT_EQ(Trim(" \t\r\n" + nbsp + "a b" + ideographic + "\xE2\x80\xA8"), "a b");
    EXPECT_EQ(TrimStart("  a  "), "a  ");
    EXPECT_EQ(TrimEnd("  a  "), "  a");
    EXPECT_EQ(Trim(zwsp + "a"), zwsp + "a");
    EXPECT_EQ(Trim(" \n "), "");
    // The second argument is a set of characters, not a prefix or suffix; an empty set means white
    // space, as the next check shows.
    EXPECT_EQ(Trim("xxaxyx", "xy"), "a");
    EXPECT_EQ(Trim(" x ", ""), "x");
}

TEST(TextCase, InvariantCaseMapsUnicodeLetters) {
    const struct {
        std::string upper, lower;
    } pairs[] = {
        {"ABC XYZ 123", "abc xyz 123"},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},                // ÉTÉ / été
        {"\xCE\xA3\xCE\x9F\xCE\xA6", "\xCF\x83\xCE\xBF\xCF\x86"},  // ΣΟΦ / σοφ
        {"\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80"},  // МИР / мир
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},                  // Deseret, outside the BMP
    };
    // Every pair is mapped in both directions. The Deseret letter takes two UTF-16 units, so
    // mapping unit by unit would leave it unchanged.
    for (const auto& p : pairs) {
        EXPECT_EQ(ToLowerInvariant(p.upper), p.lower);
        EXPECT_EQ(ToUpperInvariant(p.lower), p.upper);
    }
    // Letters without a single-letter counterpart, and the Turkish i pair, stay.
    EXPECT_EQ(ToUpperInvariant("\xC3\x9F"), "\xC3\x9F");  // ß
    EXPECT_EQ(ToUpperInvariant("\xC4\xB1"), "\xC4\xB1");  // dotless i
    EXPECT_EQ(ToLowerInvariant("\xC4\xB0"), "\xC4\xB0");  // dotted capital I
    EXPECT_EQ(ToLowerInvariant(kHangul + kEmoji), kHangul + kEmoji);
}

TEST(TextParse, IntegersLikeTryParse) {
    const struct {
        const char* text;
        bool ok;
        int64_t value;
    } cases[] = {
        {"42", true, 42},
        {" -17 ", true, -17},
        {"+5", true, 5},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1.0", false, 0},
        {"1,000", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
        {"\xEF\xBC\x91", false, 0},  // a full-width digit
    };
    for (const auto& c : cases) {
        // Starting at 99 shows that a failed parse writes 0 and does not leave the old value.
        int32_t v = 99;
        EXPECT_EQ(TryParse(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    int64_t big = 1;
    EXPECT_TRUE(TryParse("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(TryParse("9223372036854775808", big));
    EXPECT_EQ(big, 0);
    EXPECT_EQ(Parse<int32_t>("12"), 12);
    EXPECT_EQ(Parse<int32_t>("x"), std::nullopt);
}

TEST(TextParse, FloatsLikeTryParse) {
    // Floats accept a comma between digits, which the integer table refuses, but not a leading
    // one. A value too small for double becomes 0 and succeeds; one too large fails.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"3.5", true, 3.5},        {" -0.25 ", true, -0.25}, {"1e3", true, 1000},
        {"1.5E-2", true, 0.015},   {".5", true, 0.5},        {"5.", true, 5},
        {"1,234.5", true, 1234.5}, {"+2", true, 2},          {"1e-400", true, 0},
        {"1e400", false, 0},       {"", false, 0},           {".", false, 0},
        {"1e", false, 0},          {"1.2.3", false, 0},      {"abc", false, 0},
        {",5", false, 0},          {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        double v = 99;
        EXPECT_EQ(TryParse(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    float f = 0;
    EXPECT_TRUE(TryParse("0.1", f));
    EXPECT_EQ(f, 0.1f);  // rounded once, straight to float
    // 1e39 fits a double but exceeds the float maximum of about 3.4e38, so the limit follows the
    // target type.
    EXPECT_FALSE(TryParse("1e39", f));
    EXPECT_TRUE(TryParse("-Infinity", f));
    EXPECT_TRUE(std::isinf(f) && f < 0);
    EXPECT_TRUE(TryParse("NaN", f));
    // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(f));
}
}  // namespace
