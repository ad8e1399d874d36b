/*
 * Checks the conversion between colour texts and values in both directions, including both
 * prefixes, either letter case and channels that do not fit a byte.
 */
#include "core/GlobalColors.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalColors, TextsAndValuesConvert) {
    const engine::Color six = GlobalColors::HexToColor("#C17A50");
    // Six digits carry no alpha, so it becomes 255; C1, 7A and 50 are 193, 122 and 80.
    EXPECT_EQ(six, engine::Color::FromBytes(193, 122, 80, 255));
    EXPECT_EQ(GlobalColors::HexToColor("0x3DE51CFF"), GlobalColors::_greenLight);
    EXPECT_EQ(GlobalColors::HexToColor("#297fd7FF"), GlobalColors::HexToColor("#297FD7FF"));

    EXPECT_EQ(GlobalColors::ColorToHex(GlobalColors::_skillMax), "#FF7F00FF");
    EXPECT_EQ(GlobalColors::ColorToHex({0.5f, 0.5f, 0.5f, 1.0f}), "#7F7F7FFF");  // toward zero: 127
    EXPECT_EQ(GlobalColors::ColorToHex(GlobalColors::_relicOption_Magic), "#297FD7FF");
    // 2.0 * 255 is 510, or 0x1FE, and its low byte is FE.
    EXPECT_EQ(GlobalColors::ColorToHex({2.0f, 0.0f, 0.0f, 1.0f}), "#FE0000FF");  // 510 keeps its low byte
    // Small bytes keep their leading zero, and an alpha of 0 is still written.
    EXPECT_EQ(GlobalColors::Color32ToHex({1, 171, 255, 0}), "#01ABFF00");

    // The value orange and the text orange differ on purpose.
    EXPECT_EQ(GlobalColors::ColorToHex(GlobalColors::_orange), "#FFB900FF");
    EXPECT_EQ(GlobalColors::_hex_orange, "#FF7F00FF");
    EXPECT_EQ(GlobalColors::ColorToHex(GlobalColors::_private_chat), "#558DBBFF");
}

}  // namespace
