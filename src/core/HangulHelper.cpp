/*
 * Splits and builds syllables by arithmetic on their code: the offset from hangulStartCode is cho
 * * 588 + jung * 28 + jong, where 588 is 21 medials times 28 finals. The particle and
 * initial-sound methods rest on the same split, taking the final or the initial of one syllable
 * and choosing from it. Decoding goes through GetUnicode, which looks at one UTF-16 unit, so of a
 * longer text just the first character counts. The key lookups use tables instead and share no
 * state but a map built once.
 */
#include "core/HangulHelper.h"

#include <algorithm>
#include <map>

#include "core/HangulKeys.h"
#include "engine/base/Text.h"
#include "engine/data/Regex.h"

namespace {
namespace text = engine::text;

using HangulKeys::kCho;
using HangulKeys::kJong;
using HangulKeys::kJung;

std::u16string Units(std::string_view s) {
    return text::ToUtf16(s);
}

// An empty entry gives '.' just as a two-key compound does, so a caller that treats final 0
// differently has to test for it first.
char SingleKey(std::string_view keys) {
    return keys.size() == 1 ? keys[0] : '.';
}

const std::map<std::u16string, char>& JamoKeys() {
    static const std::map<std::u16string, char> keys = [] {
        // The two strings run in parallel, 33 characters each: a jamo and its key stand at the
        // same position, so an edit to one needs the same edit to the other.
        const std::u16string_view jamo =
            u"ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔㅃㅉㄸㄲㅆㅒㅖㅁㄴㅇㄹㅎㅗㅓㅏㅣㅋㅌㅊㅍㅠㅜㅡ";
        const std::string_view letters = "qwertyuiopQWERTOPasdfghjklzxcvbnm";
        std::map<std::u16string, char> made;
        for (size_t i = 0; i < jamo.size(); ++i) made.emplace(std::u16string(1, jamo[i]), letters[i]);
        return made;
    }();
    return keys;
}
}  // namespace

int32_t HangulHelper::GetUnicode(std::string_view s) const {
    for (char16_t unit : Units(s))
        if (unit != u' ' && unit != u'\n') return unit;
    return 0;
}

// The text must start with a syllable, as nothing checks it here. For 한 (54620) the offset is
// 10588: initial 10588 / 588 = 18, remainder 4, hence medial 4 / 28 = 0 and final 4 % 28 = 4. An
// empty text would give initial -74.
int32_t HangulHelper::GetCho(std::string_view s) const {
    return (GetUnicode(s) - hangulStartCode) / 588;
}
int32_t HangulHelper::GetJung(std::string_view s) const {
    return ((GetUnicode(s) - hangulStartCode) % 588) / 28;
}
int32_t HangulHelper::GetJong(std::string_view s) const {
    return ((GetUnicode(s) - hangulStartCode) % 588) % 28;
}

std::string HangulHelper::GetChar(int32_t cho, int32_t jung, int32_t jong) const {
    return GetChar(hangulStartCode + cho * 588 + jung * 28 + jong);
}

std::string HangulHelper::GetChar(int32_t code) const {
    return text::ToUtf8(std::u16string(1, static_cast<char16_t>(code)));
}

bool HangulHelper::IsHangul(std::string_view s) const {
    if (s.empty()) return false;
    // A space or line feed fails this loop, so GetUnicode below skips nothing and sees the true
    // first unit. That last test is what rejects a text starting with "_".
    for (char16_t unit : Units(s))
        if (unit != u'_' && (unit < hangulStartCode || unit > hangulEndCode)) return false;
    const int32_t u = GetUnicode(s);
    return u >= hangulStartCode && u <= hangulEndCode;
}

std::string HangulHelper::PostString(std::string_view word, bool full, std::string_view afterFinal,
                                     std::string_view afterVowel) const {
    std::u16string rest = Units(text::Trim(word));
    std::u16string last;
    // Walks back from the end to the nearest complete syllable, so closing punctuation does not
    // decide the particle: "책!" is judged by 책, whose final is 1, and with `full` becomes "책!은".
    while (!rest.empty()) {
        last.assign(1, rest.back());
        if (IsHangul(text::ToUtf8(last))) break;
        rest.pop_back();
    }
    const int32_t u = last.empty() ? 0 : last[0];
    // Below the syllable block the remainder is negative, hence not 0: such a word
    // takes the particle that follows a final consonant.
    const int32_t jong = ((u - hangulStartCode) % 588) % 28;
    const std::string_view particle = jong != 0 ? afterFinal : afterVowel;
    return full ? std::string(word) + std::string(particle) : std::string(particle);
}

std::string HangulHelper::GetPostString1(std::string_view w, bool full) const {
    return PostString(w, full, "으로", "로");
}
std::string HangulHelper::GetPostString2(std::string_view w, bool full) const {
    return PostString(w, full, "은", "는");
}
std::string HangulHelper::GetPostString3(std::string_view w, bool full) const {
    return PostString(w, full, "이", "가");
}
std::string HangulHelper::GetPostString4(std::string_view w, bool full) const {
    return PostString(w, full, "을", "를");
}

// Works on the first syllable and returns that one alone, without the rest of the text. 로 splits
// into 5, 8, 0; medial 8 is in the third list, so the initial becomes 2 and the result is 노.
// Medial and final are carried over unchanged.
std::optional<std::string> HangulHelper::GetDuem(std::string_view s) const {
    const int32_t u = GetUnicode(s);
    if (u < hangulStartCode || u > hangulEndCode) return std::nullopt;
    const int32_t cho = (u - hangulStartCode) / 588;
    const int32_t jung = ((u - hangulStartCode) % 588) / 28;
    const int32_t jong = ((u - hangulStartCode) % 588) % 28;
    auto among = [jung](std::initializer_list<int32_t> vowels) {
        return std::find(vowels.begin(), vowels.end(), jung) != vowels.end();
    };
    constexpr int32_t kNieun = 2, kRieul = 5, kIeung = 11;
    int32_t to = -1;
    if (cho == kNieun && among({6, 12, 17, 20}))
        to = kIeung;
    else if (cho == kRieul && among({2, 6, 7, 12, 17, 20}))
        to = kIeung;
    else if (cho == kRieul && among({0, 1, 8, 11, 13, 18}))
        to = kNieun;
    if (to < 0) return std::nullopt;
    return GetChar(to, jung, jong);
}

bool HangulHelper::IsDoubleJung(int32_t index) const {
    return std::find(std::begin(doubleJungList), std::end(doubleJungList), index) != std::end(doubleJungList);
}

bool HangulHelper::IsDoubleJong(int32_t index) const {
    return std::find(std::begin(doubleJongList), std::end(doubleJongList), index) != std::end(doubleJongList);
}

// Both parts are medial indices again: 9 (ㅘ) gives 8 (ㅗ) and 0 (ㅏ). The cases have to match
// doubleJungList, or IsDoubleJung would promise a split that leaves the outputs untouched.
void HangulHelper::DivideDoubleJung(int32_t index, int32_t& first, int32_t& last) const {
    switch (index) {
        case 9:
            first = 8, last = 0;
            break;
        case 10:
            first = 8, last = 1;
            break;
        case 11:
            first = 8, last = 20;
            break;
        case 14:
            first = 13, last = 4;
            break;
        case 15:
            first = 13, last = 5;
            break;
        case 16:
            first = 13, last = 20;
            break;
        case 19:
            first = 18, last = 20;
            break;
        default:
            break;
    }
}

// Both parts are numbered as finals, not as initials: 5 (ㄵ) gives 4 (ㄴ) and 22 (ㅈ), although ㅈ has
// index 12 as an initial. The cases have to match doubleJongList.
void HangulHelper::DivideDoubleJong(int32_t index, int32_t& first, int32_t& last) const {
    switch (index) {
        case 3:
            first = 1, last = 19;
            break;
        case 5:
            first = 4, last = 22;
            break;
        case 6:
            first = 4, last = 27;
            break;
        case 9:
            first = 8, last = 1;
            break;
        case 10:
            first = 8, last = 16;
            break;
        case 11:
            first = 8, last = 17;
            break;
        case 12:
            first = 8, last = 19;
            break;
        case 13:
            first = 8, last = 25;
            break;
        case 14:
            first = 8, last = 26;
            break;
        case 15:
            first = 8, last = 27;
            break;
        case 18:
            first = 17, last = 19;
            break;
        default:
            break;
    }
}

// The whole text must be one jamo of the map; a composed syllable, two jamo or a compound such as
// ㅘ gives '\0'.
char HangulHelper::KrToChar(std::string_view jamo) const {
    const auto& keys = JamoKeys();
    const auto it = keys.find(Units(jamo));
    return it == keys.end() ? '\0' : it->second;
}

char HangulHelper::codeChoToChar(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(kCho.size()) ? kCho[index] : '.';
}

char HangulHelper::codeJungToChar(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(kJung.size()) ? SingleKey(kJung[index]) : '.';
}

char HangulHelper::codeJongToChar(int32_t index) const {
    // Must come before the table lookup, where the empty entry of index 0 would turn into '.'.
    if (index == 0) return '\0';
    return index > 0 && index < static_cast<int32_t>(kJong.size()) ? SingleKey(kJong[index]) : '.';
}
