/*
 * Converts between UTF-8 and UTF-16 and answers questions about UTF-8 text without building a
 * converted copy. Decode is the one reader of UTF-8: ToUtf16, IsValidUtf8 and Length step through
 * their input with it, so they agree on what counts as malformed. Append is its counterpart, which
 * ToUtf8 calls once per code point. No state outlives a call.
 */
#include "engine/base/Text.h"

#include <cstdint>

namespace engine::text {
namespace {
// Also a legal character in its own right, so this value alone doesn't prove an error; IsValidUtf8
// looks at the bytes consumed as well.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`; on a malformed sequence returns U+FFFD and
// consumes one byte.
char32_t Decode(std::string_view s, size_t& i) {
    // Needs i < s.size(). Every path moves i forward, which is what ends the callers' loops.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    // Smallest code point that needs this length. C0 80 decodes to 0, below 0x80, so the check
    // after the loop refuses it as overlong.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + len > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Skipping just the lead byte lets a valid character right after it survive: E2 41
            // gives U+FFFD, then 'A'.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += len;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // An upper bound: one to three bytes give one unit, four bytes give two, and a bad byte gives
    // one.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = Decode(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose top bits 0x3D give D83D and low ten bits 0x200 give
            // DE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            Append(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            Append(out, kReplacement);
        } else {
            Append(out, u);
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        // Replies and saves are mostly ASCII: those bytes need no decoding.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t at = i;
        const char32_t cp = Decode(bytes, i);
        if (cp == kReplacement) {
            // A literal U+FFFD is three bytes; a replacement for a bad byte consumed one.
            if (i - at != 3) return false;
        }
    }
    return true;
}

}  // namespace engine::text

namespace engine::text {

int32_t Length(std::string_view s) {
    int64_t units = 0;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i, ++units;
            continue;
        }
        // Matches the size of ToUtf16(s), replacements included, without allocating.
        units += Decode(s, i) >= 0x10000 ? 2 : 1;
    }
    // The 64-bit count is capped here, so a huge text can't turn into a negative length.
    return units > INT32_MAX ? INT32_MAX : static_cast<int32_t>(units);
}

}  // namespace engine::text
