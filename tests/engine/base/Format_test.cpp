/*
 * Checks how numbers and other values turn into text: by default, through number formats, through
 * custom patterns and inside composite format strings. The tests go through tables of a value, a
 * format and the exact text expected. Composite items use the same number formats and add argument
 * index, alignment and brace escapes. A bad format or a missing argument must come back as an
 * error result with a message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Format.h"

namespace {
using engine::text::Arg;
using engine::text::Format;
using engine::text::FormatValue;
using engine::text::ToString;

TEST(DefaultText, DoublesAreShortestRoundTripWithExponentSwitch) {
    const double inf = std::numeric_limits<double>::infinity();
    // The text is the shortest that reads back as the same double. Exponent form starts at 1E+15
    // and below 0.0001, with a sign and at least two exponent digits. Negative zero keeps its
    // sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3.5, "3.5"},        {12.25, "12.25"},
        {0.1, "0.1"},        {1.0 / 3, "0.3333333333333333"},
        {-1.5, "-1.5"},      {100, "100"},
        {-60, "-60"},        {1e14, "100000000000000"},
        {1e15, "1E+15"},     {123456789012345680000.0, "1.2345678901234568E+20"},
        {0.0001, "0.0001"},  {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"}, {1.7976931348623157e308, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},  {0.0, "0"},
        {-0.0, "-0"},        {inf, "Infinity"},
        {-inf, "-Infinity"}, {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToString(c.value), c.text) << c.text;
}

TEST(DefaultText, FloatsUseSinglePrecisionDigits) {
    // Floats need digits of their own: 1/3 as a float widened to double would print as
    // 0.3333333432674408. 1e7 and 16777216 have the same number of places, but the second stays
    // plain because all eight of its digits are needed.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f / 3, "0.33333334"},
        {0.1f, "0.1"},
        {3.5f, "3.5"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {16777216.0f, "16777216"},
        {1e-5f, "1E-05"},
        {3.4028235e38f, "3.4028235E+38"},
        {-0.0f, "-0"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToString(c.value), c.text) << c.text;
}

TEST(DefaultText, IntegersAndBooleans) {
    EXPECT_EQ(ToString(int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(ToString(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ToString(uint32_t{4294967295u}), "4294967295");
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(*Format("{0} {1} {2}", false, "text", std::string_view("view")), "False text view");
}

// Ties go away from zero here, so 2.5 gives 3, where RoundHalfEven in Num gives 2. The exact
// binary value decides what a tie is: 2.675f is stored slightly below 2.675 and gives 2.67. A
// carry may add a digit, as in 10.000 and 1,000.
TEST(NumberFormat, RoundsExactValueHalfAwayFromZero) {
    // F and N without a number mean two decimals. D5 pads the digits to five and does not count
    // the minus. G3 keeps three significant digits. Texts and booleans ignore a number format.
    const struct {
        Arg value;
        const char* format;
        const char* text;
    } cases[] = {
        {2.5, "F0", "3"},
        {3.5, "F0", "4"},
        {-2.5, "F0", "-3"},
        {0.125, "F2", "0.13"},
        {1.005, "F2", "1.00"},  // just below 1.005 in binary
        {2.675f, "F2", "2.67"},
        {1234.5678, "F1", "1234.6"},
        {0.0005, "F3", "0.001"},
        {9.9999, "F3", "10.000"},
        {1e20, "F0", "100000000000000000000"},
        {0.0, "F3", "0.000"},
        {-0.0, "F2", "-0.00"},
        {-0.001, "F2", "-0.00"},
        {5, "F2", "5.00"},
        {-7, "F1", "-7.0"},
        {1234.5, "F", "1234.50"},
        {1234567, "N0", "1,234,567"},
        {-1234.5, "N0", "-1,235"},
        {999.5, "N0", "1,000"},
        {123, "N0", "123"},
        {1234.5, "N", "1,234.50"},
        {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
        {42, "D5", "00042"},
        {-42, "D5", "-00042"},
        {1234.5678, "G3", "1.23E+03"},
        {std::nan(""), "F2", "NaN"},
        {-std::numeric_limits<float>::infinity(), "N0", "-Infinity"},
        {"text", "F2", "text"},
        {true, "N0", "True"},
    };
    for (const auto& c : cases) {
        auto text = FormatValue(c.value, c.format);
        ASSERT_TRUE(text.ok()) << c.format << ": " << text.error();
        EXPECT_EQ(*text, c.text) << c.format << " -> " << c.text;
    }
}

// Unlike F2, which writes -0.001 as -0.00, a custom pattern drops the minus once the shown digits
// are all zero.
TEST(NumberFormat, CustomPatterns) {
    // A 0 forces a digit and a # shows one only when needed, so 0.5 under #.## has no leading
    // zero. The percent sign multiplies by 100: 0.256 becomes 25.6 and then 26%. Semicolons part
    // the sections for positive, negative and zero; 0.001 rounds to zero and takes the third. When
    // the negative section is left blank, the first one is used with a minus.
    const struct {
        Arg value;
        const char* format;
        const char* text;
    } cases[] = {
        {1.25, "0.#", "1.3"},
        {1.0, "0.#", "1"},
        {-1.25, "0.#", "-1.3"},
        {-0.04, "0.#", "0"},  // a shown zero carries no sign
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {1.5, ".00", "1.50"},
        {0.5, ".00", ".50"},
        {-1234.5, "#,#.0", "-1,234.5"},
        {1.005, "0.00", "1.00"},
        {2.5f, "0.00", "2.50"},
        {1234567.89, "#,##0", "1,234,568"},
        {0, "#,##0", "0"},
        {-1234, "#,##0", "-1,234"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.256, "0%", "26%"},
        {5, "00", "05"},
        {1234567, "#,##0,", "1,235"},  // a comma before the point scales by 1000
        {5551234567LL, "(###) ###-####", "(555) 123-4567"},
        {3, "0'x'", "3x"},
        {-5, "0;(0);zero", "(5)"},
        {0, "0;(0);zero", "zero"},
        {0.001, "0;(0);zero", "zero"},
        {7, "0;(0);zero", "7"},
        {-5, "0;;zero", "-5"},
    };
    for (const auto& c : cases) {
        auto text = FormatValue(c.value, c.format);
        ASSERT_TRUE(text.ok()) << c.format << ": " << text.error();
        EXPECT_EQ(*text, c.text) << c.format << " -> " << c.text;
    }
}

TEST(CompositeFormat, ItemsAlignmentAndBraces) {
    EXPECT_EQ(*Format("{0}/{1}", 3, 10), "3/10");
    EXPECT_EQ(*Format("{1}{0}{1}", "a", "b"), "bab");
    // A positive width pads on the left and a negative one on the right.
    EXPECT_EQ(*Format("[{0,5}]", "abc"), "[  abc]");
    EXPECT_EQ(*Format("[{0,-5}]", "abc"), "[abc  ]");
    // The number is formatted first, 2.25 to 2.3, and the result is then padded to six places.
    EXPECT_EQ(*Format("[{0, 6:F1}]", 2.25), "[   2.3]");
    // The width is a minimum; longer text is never cut.
    EXPECT_EQ(*Format("[{0,2}]", "long"), "[long]");
    EXPECT_EQ(*Format("[{0,4}]", "\xF0\x9F\x98\x80"), "[  \xF0\x9F\x98\x80]");  // the emoji is two units
    // Doubled braces give one literal brace, so this reads as an opening brace, the item and a
    // closing brace.
    EXPECT_EQ(*Format("{{{0}}}", 7), "{7}");
    EXPECT_EQ(*Format("{{0}}"), "{0}");
    // 99.96 rounds to 100.0 at one decimal, and the # then drops the trailing zero.
    EXPECT_EQ(*Format("Lv.{0:N0} ({1:0.#}%)", 12345, 99.96f), "Lv.12,345 (100%)");
    EXPECT_EQ(*Format("no items"), "no items");
}

TEST(CompositeFormat, MalformedFormatsAndMissingArgumentsAreErrors) {
    // Each format gets the single argument 1.5, so {1} fails for want of a second one. The rest
    // fail on syntax, an unknown letter, too large a precision, an exponent pattern or an unclosed
    // quote.
    const char* bad[] = {"{",     "}",   "{0",     "{0,}",     "{a}",      "{ 0}",   "{0:F1",
                         "a } b", "{1}", "{0:Q2}", "{0:F100}", "{0:0E+0}", "{0:0'x}"};
    for (const char* format : bad) {
        auto text = Format(format, 1.5);
        EXPECT_FALSE(text.ok()) << format;
        EXPECT_FALSE(text.error().empty()) << format;
    }
    // D takes whole numbers only, so a double is an error, even though 42 passes with D5 above.
    EXPECT_FALSE(FormatValue(1.5, "D").ok());
    EXPECT_FALSE(Format("{0}").ok());
}
}  // namespace
