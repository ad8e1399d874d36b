#pragma once
// The shared palette: colour texts for rich-text tags and colour values for tints.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Math.h"

// A colour of four bytes.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class GlobalColors {
public:
    static inline const std::string _hex_white = "#FFFFFFFF";
    static inline const std::string _hex_greenLight = "#3DE51CFF";
    static inline const std::string _hex_red = "#F20909FF";
    static inline const std::string _hex_yellow = "#E1E100FF";
    static inline const std::string _hex_orange = "#FF7F00FF";
    static inline const std::string _hex_relicOption_Normal = "#808080FF";
    static inline const std::string _hex_relicOption_Magic = "#297fd7FF";
    static inline const std::string _hex_relicOption_Rare = "#a029d7FF";
    static inline const std::string _hex_relicOption_Unique = "#d7293bFF";
    static inline const std::string _hex_relicOption_Legend = "#d77f29FF";
    static inline const std::string _hex_relicOption_Set = "#29d75cFF";

    static const engine::Color _greenLight;
    static const engine::Color _red;
    static const engine::Color _dark;
    static const engine::Color _default_asset_amount;
    static const engine::Color _private_chat;
    static const engine::Color _orange;
    static const engine::Color _slotEquipEffect;
    static const engine::Color _slotWhite;
    static const engine::Color _skillMin;
    static const engine::Color _skillMax;
    static const engine::Color _relicOption_Normal;
    static const engine::Color _relicOption_Magic;
    static const engine::Color _relicOption_Rare;
    static const engine::Color _relicOption_Unique;
    static const engine::Color _relicOption_Legend;
    static const engine::Color _relicOption_Set;

    // "0x" and "#" are dropped; six or eight hexadecimal digits (alpha 255 with six).
    // Shorter texts read their missing digits as 0 and non-digits read as 0.
    static engine::Color HexToColor(std::string_view hex);
    static std::string ColorToHex(engine::Color color);
    static std::string Color32ToHex(Color32 color);
};
