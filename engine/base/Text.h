#pragma once
// Text helpers. Text is UTF-8 in std::string; the original's "characters" are
// UTF-16 code units, so lengths and cuts in characters go through these.
#include <string>
#include <string_view>

namespace engine::text {

// UTF-8 to UTF-16. Invalid sequences become U+FFFD, one per bad byte.
std::u16string ToUtf16(std::string_view utf8);
// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);
// Whether the bytes are well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace engine::text
