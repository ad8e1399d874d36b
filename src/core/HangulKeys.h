#pragma once
// The keys of the two-set Korean keyboard that type each initial, medial and
// final of a syllable, by its index in the syllable block; a compound takes two.
#include <array>
#include <string_view>

namespace HangulKeys {
inline constexpr std::string_view kCho = "rRseEfaqQtTdwWczxvg";
inline constexpr std::array<std::string_view, 21> kJung{"k",  "o",  "i",  "O",  "j",  "p",  "u",
                                                        "P",  "h",  "hk", "ho", "hl", "y",  "n",
                                                        "nj", "np", "nl", "b",  "m",  "ml", "l"};
// Index 0 is the syllable without a final.
inline constexpr std::array<std::string_view, 28> kJong{
    "",   "r",  "R", "rt", "s",  "sw", "sg", "e", "f", "fr", "fa", "fq", "ft", "fx",
    "fv", "fg", "a", "q",  "qt", "t",  "T",  "d", "w", "c",  "z",  "x",  "v",  "g"};
}  // namespace HangulKeys
