#pragma once
// Text helpers. Text is UTF-8 in std::string; the game's "characters" are
// UTF-16 code units, so lengths, cuts and indexes in characters go through these.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// UTF-8 to UTF-16. Invalid sequences become U+FFFD, one per bad byte.
std::u16string ToUtf16(std::string_view utf8);
// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);
// Whether the bytes are well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Length in UTF-16 code units (an emoji outside the BMP counts two).
int32_t Length(std::string_view s);

// Code units [start, start + count). Out-of-range arguments are clamped to the
// text rather than failing. A cut through a surrogate pair keeps the lone half,
// which comes back as U+FFFD: the result still has `count` units.
std::string Substring(std::string_view s, int32_t start, int32_t count);
std::string Substring(std::string_view s, int32_t start);
// The first `count` units, cut like Substring (may split a pair).
std::string Left(std::string_view s, int32_t count);
// The first `count` units, stopping one unit short rather than splitting a pair.
std::string LeftWhole(std::string_view s, int32_t count);

// Unicode white space: separators of categories Zs, Zl, Zp and U+0009..U+000D, U+0085.
bool IsWhiteSpace(char16_t unit);
std::string Trim(std::string_view s);
std::string TrimStart(std::string_view s);
std::string TrimEnd(std::string_view s);
// Removes, from both ends, any code unit that occurs in `units` (white space when empty).
std::string Trim(std::string_view s, std::string_view units);

// Simple (one to one) Unicode case mapping, independent of any locale.
std::string ToLowerInvariant(std::string_view s);
std::string ToUpperInvariant(std::string_view s);
char32_t ToLowerInvariant(char32_t cp);
char32_t ToUpperInvariant(char32_t cp);

// Ordinal comparisons in code units. An empty value is found at the start.
bool Contains(std::string_view s, std::string_view value);
bool StartsWith(std::string_view s, std::string_view value);
bool EndsWith(std::string_view s, std::string_view value);
// Index in code units of the first occurrence at or after `start`, or -1.
int32_t IndexOf(std::string_view s, std::string_view value, int32_t start = 0);
// Replaces every occurrence, scanning left to right. An empty `oldValue` changes nothing.
std::string Replace(std::string_view s, std::string_view oldValue, std::string_view newValue);

enum class SplitOptions { None, RemoveEmptyEntries };
// Splits at any code unit of `separators`; with no separators, at white space.
std::vector<std::string> Split(std::string_view s, std::string_view separators,
                               SplitOptions options = SplitOptions::None);
// Splits at each occurrence of the whole `separator`; an empty one does not split.
std::vector<std::string> SplitOn(std::string_view s, std::string_view separator,
                                 SplitOptions options = SplitOptions::None);

// Invariant parsing. Integers: optional white space, an optional sign, ASCII digits.
// Floats also take a decimal point, "," thousands separators in the integer part,
// an exponent, and "NaN"/"Infinity"/"-Infinity". Out of range fails (a value too
// small for the type becomes zero). On failure `out` is zero and the result false.
bool TryParse(std::string_view s, int32_t& out);
bool TryParse(std::string_view s, int64_t& out);
bool TryParse(std::string_view s, float& out);
bool TryParse(std::string_view s, double& out);

template <class T>
std::optional<T> Parse(std::string_view s) {
    T value{};
    if (!TryParse(s, value)) return std::nullopt;
    return value;
}

}  // namespace engine::text
