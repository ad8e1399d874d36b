/*
 * Converts colours between hexadecimal text and engine values, and sets the palette constants
 * during static initialisation. Reading strips the prefixes and takes two digits per channel;
 * writing gives "#" and eight upper-case digits in the order red, green, blue, alpha. A float
 * colour is cut to bytes first, so both writers share one formatter. Static initialisers in other
 * files have no fixed order against these constants and cannot count on them.
 */
#include "core/GlobalColors.h"

#include "engine/base/Num.h"

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}
uint8_t ByteAt(std::string_view s, size_t at) {
    const int hi = at < s.size() ? HexDigit(s[at]) : 0;
    const int lo = at + 1 < s.size() ? HexDigit(s[at + 1]) : 0;
    return static_cast<uint8_t>(hi * 16 + lo);
}
std::string RemoveAll(std::string s, std::string_view what) {
    // `what` must not be empty: an empty text would be found again and again without shortening
    // `s`.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
    return s;
}
uint8_t ChannelByte(float channel) {
    // Toward zero to an unsigned integer, keeping the low 8 bits.
    const int64_t whole = engine::num::TruncToInt64(static_cast<double>(channel * 255.0f));
    // 1.0 gives 255 and 0.5 gives 127 (127.5 cut). Values outside 0 to 1 wrap rather than clamp:
    // 2.0 gives 510, kept as 254.
    return static_cast<uint8_t>(static_cast<uint64_t>(whole) & 0xFFu);
}
}  // namespace

engine::Color GlobalColors::HexToColor(std::string_view hex) {
    const std::string s = RemoveAll(RemoveAll(std::string(hex), "0x"), "#");
    // Alpha is read from exactly eight digits; seven or nine leave it at 255. "#C17A50" gives 193,
    // 122, 80 and 255.
    const uint8_t alpha = s.size() == 8 ? ByteAt(s, 6) : 255;
    return engine::Color::FromBytes(ByteAt(s, 0), ByteAt(s, 2), ByteAt(s, 4), alpha);
}

std::string GlobalColors::ColorToHex(engine::Color c) {
    return Color32ToHex({ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), ChannelByte(c.a)});
}

std::string GlobalColors::Color32ToHex(Color32 c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (uint8_t v : {c.r, c.g, c.b, c.a}) {
        out += kDigits[v >> 4];
        out += kDigits[v & 0xF];
    }
    return out;
}

const engine::Color GlobalColors::_greenLight = HexToColor("#3DE51CFF");
const engine::Color GlobalColors::_red = HexToColor("#F20909FF");
const engine::Color GlobalColors::_dark = HexToColor("#4B4B4BFF");
const engine::Color GlobalColors::_default_asset_amount = HexToColor("#C17A50");
const engine::Color GlobalColors::_private_chat = HexToColor("#558dbb");
const engine::Color GlobalColors::_orange = HexToColor("#FFB900FF");
const engine::Color GlobalColors::_slotEquipEffect = HexToColor("#797DA3FF");
const engine::Color GlobalColors::_slotWhite = engine::Color::white();
const engine::Color GlobalColors::_skillMin = engine::Color::white();
const engine::Color GlobalColors::_skillMax = engine::Color(1.0f, 0.49803922f, 0.0f, 1.0f);
// The header's texts are defined earlier in this unit, so they are already built when these lines
// read them.
const engine::Color GlobalColors::_relicOption_Normal = HexToColor(_hex_relicOption_Normal);
const engine::Color GlobalColors::_relicOption_Magic = HexToColor(_hex_relicOption_Magic);
const engine::Color GlobalColors::_relicOption_Rare = HexToColor(_hex_relicOption_Rare);
const engine::Color GlobalColors::_relicOption_Unique = HexToColor(_hex_relicOption_Unique);
const engine::Color GlobalColors::_relicOption_Legend = HexToColor(_hex_relicOption_Legend);
const engine::Color GlobalColors::_relicOption_Set = HexToColor(_hex_relicOption_Set);
