#pragma once
// Cleaning and checking of what players type: names, guild texts, chat lines.
#include <string>
#include <string_view>

class StringUtils {
public:
    // Trim, full-width punctuation, no emoji, no spaces, no lower-case SQL words.
    static std::string ReplaceWrongCharacter(std::string_view text, bool keepCommas = false);
    static std::string ReplaceSpecialCharacter(std::string_view text, bool keepCommas = false);
    // Removes U+1F000..U+1F7FF and U+FFFD.
    static std::string ClearEmoji(std::string_view text);
    // True when the lower-cased text holds no key of the curse (name) filter.
    static bool CheckCursedText(std::string_view text);
    static bool CheckCursedName(std::string_view text);
    static std::string ReplaceCursedText(std::string_view text);
    // Why a filter row cannot be used (empty when it can): an empty word is found in every text,
    // and a replacement holding its own word, in any letter case, is found again for ever. The
    // filters skip such rows; tablegen refuses them.
    static std::string CurseRowProblem(std::string_view key, std::string_view to);
    static std::string NameRowProblem(std::string_view key);
    // True when the text holds anything but letters, marks and digits, or a lone jamo.
    static bool CheckingSpecialText(std::string_view text);
};
