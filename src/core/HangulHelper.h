#pragma once
// Hangul syllable arithmetic, particles that fit a word's last syllable, the
// initial-sound rule and the two-set keyboard keys of the jamo. Texts are UTF-8;
// their characters are UTF-16 code units.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/GenericSingleton.h"

class HangulHelper : public GenericSingleton<HangulHelper> {
public:
    static constexpr int32_t hangulStartCode = 0xAC00;
    static constexpr int32_t hangulEndCode = 0xD7A3;
    static constexpr std::u16string_view CHOSUNG_STRING = u"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
    static constexpr std::u16string_view JUNGSUNG_STRING = u"ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ";
    static constexpr int32_t doubleJungList[] = {9, 10, 11, 14, 15, 16, 19};
    static constexpr int32_t doubleJongList[] = {3, 5, 6, 9, 10, 11, 12, 13, 14, 15, 18};

    // The first code unit once spaces and line feeds are removed; 0 for nothing left.
    int32_t GetUnicode(std::string_view text) const;
    int32_t GetCho(std::string_view text) const;
    int32_t GetJung(std::string_view text) const;
    int32_t GetJong(std::string_view text) const;
    std::string GetChar(int32_t cho, int32_t jung, int32_t jong) const;
    std::string GetChar(int32_t code) const;
    // Only complete syllables (and "_"), starting with a syllable.
    bool IsHangul(std::string_view text) const;

    // Direction (으로/로), topic (은/는), subject (이/가) and object (을/를) particles;
    // with `full` the untrimmed word followed by the particle.
    std::string GetPostString1(std::string_view word, bool full = false) const;
    std::string GetPostString2(std::string_view word, bool full = false) const;
    std::string GetPostString3(std::string_view word, bool full = false) const;
    std::string GetPostString4(std::string_view word, bool full = false) const;

    // The syllable after the initial-sound rule, or none when the rule does not apply.
    std::optional<std::string> GetDuem(std::string_view text) const;

    bool IsDoubleJung(int32_t index) const;
    bool IsDoubleJong(int32_t index) const;
    // The two parts of a compound; other indices leave both outputs unchanged.
    void DivideDoubleJung(int32_t index, int32_t& first, int32_t& last) const;
    void DivideDoubleJong(int32_t index, int32_t& first, int32_t& last) const;

    // The key of a single jamo text, or '\0'.
    char KrToChar(std::string_view jamo) const;
    // The single key naming an index; '.' for compounds and indices out of range
    // (and '\0' for final 0).
    char codeChoToChar(int32_t index) const;
    char codeJungToChar(int32_t index) const;
    char codeJongToChar(int32_t index) const;

private:
    std::string PostString(std::string_view word, bool full, std::string_view afterFinal,
                           std::string_view afterVowel) const;
};
