/*
 * Checks conversion between UTF-8 and UTF-16 in both directions, and that malformed sequences turn
 * into U+FFFD.
 */
#include <gtest/gtest.h>

#include "engine/base/Text.h"

namespace {
using engine::text::IsValidUtf8;
using engine::text::ToUtf16;
using engine::text::ToUtf8;

TEST(Utf, RoundTripsAcrossPlanes) {
    const std::string mixed = "a\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80";  // a é 한 😀
    const std::u16string wide = ToUtf16(mixed);
    ASSERT_EQ(wide.size(), 5u);  // the emoji is a surrogate pair
    EXPECT_EQ(wide[3], 0xD83D);
    EXPECT_EQ(wide[4], 0xDE00);
    EXPECT_EQ(ToUtf8(wide), mixed);
}

TEST(Utf, MalformedInputIsReplacedNotTrusted) {
    struct Case {
        std::string bytes;
        size_t units;
    };
    // Each byte of these sequences is replaced on its own, so the unit count equals the byte
    // count: the two bytes of the truncated sequence give two U+FFFD.
    const Case cases[] = {
        {"\xC0\xAF", 2},          // overlong slash
        {"\xED\xA0\x80", 3},      // encoded surrogate
        {"\xF4\x90\x80\x80", 4},  // above U+10FFFF
        {"\xE2\x82", 2},          // truncated
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(IsValidUtf8(c.bytes));
        const auto wide = ToUtf16(c.bytes);
        EXPECT_EQ(wide.size(), c.units);
        for (char16_t u : wide) EXPECT_EQ(u, 0xFFFD);
    }
    // A genuine U+FFFD in the input is valid text and must not be mistaken for damage.
    EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD plain"));
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
}  // namespace
