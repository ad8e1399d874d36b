/*
 * Cleans typed text and checks it against word tables and character patterns.
 * ReplaceWrongCharacter chains the trimming, the full-width replacement and the emoji removal,
 * then drops spaces and the listed words. The curse and name checks share one template over the
 * table rows, while ReplaceCursedText rewrites hits using the curse rows. The table-based
 * functions first pass a row through its RowProblem function and skip it when a reason comes back.
 * No state is kept between calls apart from the compiled patterns.
 */
#include "core/StringUtils.h"

#include <array>
#include <utility>

#include "engine/base/Text.h"
#include "engine/data/Regex.h"
#include "tables/_992_StringFilter_Curse.h"
#include "tables/_992_StringFilter_Name.h"

namespace {
namespace text = engine::text;

// The patterns are fixed; a failure to compile them is a fault the tests catch.
engine::regex::Regex Compile(std::string_view pattern) {
    return engine::regex::Regex::Compile(pattern).value();
}

// Works on UTF-16 surrogate pairs: U+1F600 is D83D DE00 and matches the first branch, while
// U+1F900 begins with D83E and stays. The static local compiles the pattern once, on first use.
const engine::regex::Regex& EmojiPattern() {
    static const engine::regex::Regex r = Compile(R"(\uD83D[\uDC00-\uDFFF]|\uD83C[\uDC00-\uDFFF]|\uFFFD)");
    return r;
}
const engine::regex::Regex& NotLetterPattern() {
    static const engine::regex::Regex r = Compile(R"([^\p{L}\p{M}\p{N}])");
    return r;
}
const engine::regex::Regex& LoneJamoPattern() {
    static const engine::regex::Regex r = Compile("[ㄱ-ㅎㅏ-ㅣ]");
    return r;
}

// The size must equal the number of pairs, because a larger one would add empty entries and ask
// Replace to look for an empty word.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kFullWidth{{
    {"'", "＇"},
    {"\"", "〃"},
    {"\\", "￦"},
    {"`", "｀"},
    {",", "，"},
    {".", "．"},
    {"=", "＝"},
    {"(", "（"},
    {")", "）"},
    {"@", "＠"},
    {"#", "＃"},
    {"$", "＄"},
    {"!", "！"},
}};

constexpr std::array<std::string_view, 8> kSqlWords{"select", "update",   "delete", "alter",
                                                    "create", "truncate", "drop",   "table"};

// Overloaded on the row type, so that HoldsNoKey serves both tables although only curse rows have
// a replacement to check.
bool Usable(const _992_StringFilter_Curse::Values& row) {
    return StringUtils::CurseRowProblem(row._key, row._to).empty();
}
bool Usable(const _992_StringFilter_Name::Values& row) {
    return StringUtils::NameRowProblem(row._key).empty();
}

template <class Rows>
bool HoldsNoKey(std::string_view input, const Rows& rows) {
    // Only the input is lowered; the row's key is compared as stored, so it has to be in lower
    // case to be found.
    const std::string lower = text::ToLowerInvariant(input);
    for (const auto* row : rows)
        if (Usable(*row) && text::Contains(lower, row->_key)) return false;
    return true;
}
}  // namespace

std::string StringUtils::CurseRowProblem(std::string_view key, std::string_view to) {
    if (key.empty()) return "the word is empty, so it would be found in every text";
    // Both sides are lowered because ReplaceCursedText searches a lowered copy: key "ab" with
    // replacement "xABx" would be found again. An empty replacement is accepted and simply deletes
    // the word.
    if (text::Contains(text::ToLowerInvariant(to), text::ToLowerInvariant(key)))
        return "the replacement holds its own word, so the masking would never end";
    return {};
}

std::string StringUtils::NameRowProblem(std::string_view key) {
    if (key.empty()) return "the word is empty, so it would refuse every name";
    return {};
}

std::string StringUtils::ReplaceSpecialCharacter(std::string_view input, bool keepCommas) {
    std::string out(input);
    // The order of the pairs does not matter, since no replacement contains a character that
    // another pair looks for.
    for (const auto& [from, to] : kFullWidth) {
        if (keepCommas && from == ",") continue;
        out = text::Replace(out, from, to);
    }
    return out;
}

std::string StringUtils::ClearEmoji(std::string_view input) {
    return EmojiPattern().Replace(input, "");
}

std::string StringUtils::ReplaceWrongCharacter(std::string_view input, bool keepCommas) {
    std::string out = text::Trim(input);
    out = ReplaceSpecialCharacter(out, keepCommas);
    out = ClearEmoji(out);
    // Spaces go before the words, so a word split by spaces is joined and then removed. For
    // example, " drop it! " becomes "drop it！", then "dropit！", then "it！". Words are also cut out
    // of longer ones ("tablet" leaves "t"), and the result can be empty.
    out = text::Replace(out, " ", "");
    for (std::string_view word : kSqlWords) out = text::Replace(out, word, "");
    return out;
}

bool StringUtils::CheckCursedText(std::string_view input) {
    return HoldsNoKey(input, _992_StringFilter_Curse::_list());
}
bool StringUtils::CheckCursedName(std::string_view input) {
    return HoldsNoKey(input, _992_StringFilter_Name::_list());
}

std::string StringUtils::ReplaceCursedText(std::string_view input) {
    std::string out(input);
    // Rows apply in table order, each to the text the earlier rows left.
    for (const auto* row : _992_StringFilter_Curse::_list()) {
        if (!Usable(*row)) continue;
        const int32_t keyLength = text::Length(row->_key);
        // A mask can still make new hits with the letters around it ("ab" to "bbaa" grows
        // without end); a row gets no more replacements than the text had units.
        int32_t budget = text::Length(out);
        for (int32_t at = text::IndexOf(text::ToLowerInvariant(out), row->_key); at >= 0 && budget > 0;
             at = text::IndexOf(text::ToLowerInvariant(out), row->_key), --budget) {
            // The index comes from the lowered copy but cuts the original, so the surrounding
            // letters keep their case; this relies on lowering not shifting positions. With key
            // "bad" and replacement "**", "BADbad" becomes "**bad", then "****".
            out = text::Substring(out, 0, at) + row->_to + text::Substring(out, at + keyLength);
            if (out.empty()) return out;
        }
    }
    return out;
}

bool StringUtils::CheckingSpecialText(std::string_view input) {
    // Lone jamo are letters to Unicode, so the first pattern lets them pass and the second has to
    // catch them: "가" gives false, "ㅋㅋ" gives true. A space also gives true, and empty text gives
    // false.
    return NotLetterPattern().IsMatch(input) || LoneJamoPattern().IsMatch(input);
}
