/*
 * Composes Korean syllables from Latin keys typed one at a time, rewriting the end of the text as
 * each syllable grows. Input converts the text to UTF-16 and passes the key to Key or Backspace.
 * Key runs a state machine that waits for an initial (Cho), a vowel (Jung) or a final (Jong), and
 * can hand one key on through several states. Backspace works out the parts from the last
 * character and restores the state so that typing can continue. The state describes the end of the
 * text, so the same text must come back on the next call, or InitState must run first.
 */
#include "core/Hangul.h"

#include "core/HangulHelper.h"
#include "core/HangulKeys.h"
#include "engine/base/Text.h"

namespace HangulLibrary {
namespace {
using HangulKeys::kCho;
using HangulKeys::kJong;
using HangulKeys::kJung;

// Typed keys (UTF-16) against a key entry (ASCII letters).
bool SameKeys(std::u16string_view typed, std::string_view keys) {
    if (typed.size() != keys.size()) return false;
    for (size_t i = 0; i < keys.size(); ++i)
        if (typed[i] != static_cast<char16_t>(keys[i])) return false;
    return true;
}

constexpr char16_t kBackspace = 8;
// 19 initials, 21 vowels and 28 finals (none included) fill the 11172 code points from here to
// kSyllableLast.
constexpr int32_t kSyllableFirst = 0xAC00;
constexpr int32_t kSyllableLast = 0xD7A3;

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsSyllable(char16_t c) {
    return c >= kSyllableFirst && c <= kSyllableLast;
}
// ㅗ, ㅜ and ㅡ can take a second vowel.
bool OpensCompoundVowel(int32_t jung) {
    return jung == 8 || jung == 13 || jung == 18;
}
// ㄱ, ㄴ, ㄹ and ㅂ can take a second consonant.
bool OpensCompoundFinal(int32_t jong) {
    return jong == 1 || jong == 4 || jong == 8 || jong == 17;
}
}  // namespace

char16_t Hangul::Filter(char16_t key) {
    // E, O, P, Q, R, T and W are absent because Shift gives them letters of their own on the
    // two-set layout: ㄸ, ㅒ, ㅖ, ㅃ, ㄲ, ㅆ and ㅉ. The other capitals mean the same as their small
    // letters.
    constexpr std::u16string_view kLowered = u"ABCDFGHIJKLMNSUVXYZ";
    return kLowered.find(key) != std::u16string_view::npos ? static_cast<char16_t>(key - u'A' + u'a') : key;
}

int32_t Hangul::CheckCho(char16_t key) {
    // Without this test the narrowing below could turn another character into a key: 0x0172 would
    // become 0x72, 'r'.
    if (key > 0x7F) return -1;
    const size_t at = kCho.find(static_cast<char>(key));
    return at == std::string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t Hangul::CheckJung(std::u16string_view keys) {
    for (size_t i = 0; i < kJung.size(); ++i)
        if (SameKeys(keys, kJung[i])) return static_cast<int32_t>(i);
    return -1;
}

int32_t Hangul::CheckJong(std::u16string_view keys) {
    if (keys.empty()) return -1;
    // Entry 0 stands for no final, so the search starts at 1 and a failed match is -1, never 0.
    for (size_t i = 1; i < kJong.size(); ++i)
        if (SameKeys(keys, kJong[i])) return static_cast<int32_t>(i);
    return -1;
}

char16_t Hangul::GetSingleJa(int32_t cho) {
    return static_cast<char16_t>(KIYEOK + cho);
}
char16_t Hangul::GetSingleMo(int32_t jung) {
    return static_cast<char16_t>(A + jung);
}

char16_t Hangul::GetCompleteChar() const {
    // Initial 18, vowel 0 and final 4 give GA + 10584 + 0 + 4, which is 한 when GA is 가. A final of
    // -1 or 0 adds nothing.
    return static_cast<char16_t>(GA + _cho * 588 + _jung * 28 + (_jong < 0 ? 0 : _jong));
}

void Hangul::InitState() {
    _last_state = _state;
    _state = State::Cho;
    _cho = _jung = _jong = -1;
    ClearKeys();
    _jungPossible = _jongPossible = false;
}

void Hangul::SetState(State state) {
    _last_state = _state;
    _state = state;
}

void Hangul::ClearKeys() {
    _jungFirst = _jongFirst = _jongLast = JUNG_INIT_CHAR;
}

void Hangul::WriteSyllable(std::u16string& text) const {
    // The syllable being composed is the last unit of the text, so it is replaced, not appended.
    if (!text.empty()) text.pop_back();
    text.push_back(GetCompleteChar());
}

void Hangul::Input(std::string& text, char16_t key) {
    std::u16string units = engine::text::ToUtf16(text);
    key = Filter(key);
    if (key == kBackspace)
        Backspace(units);
    else
        Key(units, key);
    text = engine::text::ToUtf8(units);
}

void Hangul::Key(std::u16string& text, char16_t key) {
    if (!IsAsciiLetter(key)) {
        // Any other character ends the composition, so the next letter starts afresh instead of
        // changing what stands before it.
        _cho = _jung = _jong = -1;
        ClearKeys();
        SetState(State::Cho);
        text.push_back(key);
        return;
    }
    const int32_t consonant = CheckCho(key);
    const int32_t vowel = CheckJung(std::u16string_view(&key, 1));
    // Each pass handles the key in the current state; `again` hands it to the next state.
    for (bool again = true; again;) {
        again = false;
        switch (_state) {
            case State::Cho:
                _cho = consonant;
                SetState(State::Jung);
                if (consonant >= 0)
                    text.push_back(GetSingleJa(consonant));
                else
                    again = true;
                // A vowel with no initial is passed on with `_cho` at -1, which tells the Jung
                // state to write it alone.
                break;
            case State::Jung:
                if (_jung < 0) {
                    if (consonant >= 0) {
                        // A second consonant leaves the first standing as it is and opens a new
                        // syllable.
                        SetState(State::Cho);
                        again = true;
                    } else if (_cho < 0) {
                        text.push_back(GetSingleMo(vowel));
                        SetState(State::Cho);
                        _jung = -1;
                    } else {
                        _jung = vowel;
                        _jungFirst = key;
                        WriteSyllable(text);
                        // ㅗ, ㅜ and ㅡ stay in this state to wait for a second vowel; the others go
                        // straight on to the final.
                        if (OpensCompoundVowel(vowel))
                            _jungPossible = true;
                        else
                            SetState(State::Jong);
                    }
                } else {
                    const char16_t pair[2] = {_jungFirst, key};
                    const int32_t compound = CheckJung(std::u16string_view(pair, 2));
                    // The vowel is finished whether or not the pair joins. ㅗ then ㅏ turns 고 into
                    // 과; a key that does not pair is tried as a final.
                    SetState(State::Jong);
                    if (compound >= 0) {
                        _jung = compound;
                        WriteSyllable(text);
                    } else {
                        again = true;
                    }
                }
                break;
            case State::Jong:
                if (_jong < 0) {
                    const int32_t final = CheckJong(std::u16string_view(&key, 1));
                    if (final >= 0) {
                        _jong = final;
                        WriteSyllable(text);
                        _jongFirst = key;
                        if (OpensCompoundFinal(final)) _jongPossible = true;
                    } else if (vowel >= 0) {
                        SetState(State::Jung);
                        // A vowel that cannot join the syllable is written alone, so the parts are
                        // cleared before the Jung state sees it.
                        _cho = _jung = -1;
                        again = true;
                    } else {
                        // ㄸ, ㅃ and ㅉ never close a syllable.
                        _jongPossible = false;
                        // Zero shows no final, yet is no longer "none so far", so the next pass
                        // takes the consonant branch and opens a new syllable.
                        _jong = 0;
                        again = true;
                    }
                } else if (_jongPossible) {
                    // Cleared before the pair is tried, so a key that does not join falls through
                    // to the branches below on the next pass.
                    _jongPossible = false;
                    const char16_t pair[2] = {_jongFirst, key};
                    const int32_t compound = CheckJong(std::u16string_view(pair, 2));
                    if (compound >= 0) {
                        _jongLast = key;
                        _jong = compound;
                        WriteSyllable(text);
                    } else {
                        again = true;
                    }
                } else if (consonant >= 0) {
                    ClearKeys();
                    _jung = _jong = -1;
                    _jungPossible = false;
                    SetState(State::Cho);
                    again = true;
                } else {
                    // The last consonant moves on to open the next syllable.
                    char16_t moving;
                    // 각 then ㅏ gives 가가: the only final moves. 값 then ㅏ gives 갑사: the first half,
                    // ㅂ, stays and the second, ㅅ, moves.
                    if (_jongLast == JONG_INIT_CHAR) {
                        _jong = -1;
                        moving = _jongFirst;
                    } else {
                        _jong = CheckJong(std::u16string_view(&_jongFirst, 1));
                        moving = _jongLast;
                    }
                    // Must come before `_cho` changes, since it rewrites the old syllable from the
                    // current parts.
                    WriteSyllable(text);
                    _cho = CheckCho(moving);
                    text.push_back(GetSingleJa(_cho));
                    ClearKeys();
                    _jungPossible = false;
                    _jung = _jong = -1;
                    // The moved consonant now stands as an initial with no vowel, so the next pass
                    // joins the pending vowel to it.
                    SetState(State::Jung);
                    again = true;
                }
                break;
        }
    }
}

void Hangul::Backspace(std::u16string& text) {
    if (text.empty()) return;
    const char16_t c = text.back();
    const auto& helper = HangulHelper::Instance();
    if (IsSyllable(c)) {
        // Undoes the sum in GetCompleteChar: for 한 the offset 10588 gives initial 18, vowel 0 and
        // final 4.
        const int32_t cho = (c - GA) / 588;
        const int32_t jung = ((c - GA) % 588) / 28;
        const int32_t jong = ((c - GA) % 588) % 28;
        if (jong >= 1) {
            text.pop_back();
            _cho = cho;
            _jung = jung;
            if (helper.IsDoubleJong(jong)) {
                int32_t first = jong, last = jong;
                helper.DivideDoubleJong(jong, first, last);
                _jong = first;
                // The remaining half is kept as a key so that the pair can form again: 값 becomes
                // 갑, and ㅅ makes it 값 once more.
                _jongFirst = static_cast<char16_t>(helper.codeJongToChar(first));
            } else {
                _jong = -1;
                _jongFirst = JONG_INIT_CHAR;
            }
            _jongLast = JONG_INIT_CHAR;
            _jongPossible = true;
            SetState(State::Jong);
            text.push_back(GetCompleteChar());
            return;
        }
        if (helper.IsDoubleJung(jung)) {
            text.pop_back();
            int32_t first = jung, last = jung;
            helper.DivideDoubleJung(jung, first, last);
            _cho = cho;
            _jung = first;
            _jong = -1;
            // 과 becomes 고 and waits in the Jung state, where another ㅏ can pair with the restored
            // ㅗ.
            _jungFirst = static_cast<char16_t>(helper.codeJungToChar(first));
            _jungPossible = true;
            SetState(State::Jung);
            text.push_back(GetCompleteChar());
            return;
        }
        text.pop_back();
        const char16_t initialKey = static_cast<char16_t>(helper.codeChoToChar(cho));
        const char16_t prev = text.empty() ? 0 : text.back();
        const int32_t prevJong = IsSyllable(prev) ? ((prev - GA) % 588) % 28 : -1;
        // The initial stays alone when there is no syllable before it, or when that syllable's
        // final cannot take a second consonant.
        if (!IsSyllable(prev) || (prevJong != 0 && !OpensCompoundFinal(prevJong))) {
            text.push_back(GetSingleJa(cho));
            _cho = cho;
            _jung = _jong = -1;
            ClearKeys();
            _jungPossible = _jongPossible = false;
            SetState(State::Jung);
            return;
        }
        // The previous syllable is composed again and takes the initial back as its final.
        _cho = (prev - GA) / 588;
        _jung = ((prev - GA) % 588) / 28;
        _jong = prevJong;
        // An open vowel goes back to the Jung state, which passes a consonant on to Jong when it
        // does not pair.
        if (OpensCompoundVowel(_jung)) {
            SetState(State::Jung);
            _jungPossible = true;
        } else {
            SetState(State::Jong);
        }
        if (prevJong == 0) {
            _jungFirst = static_cast<char16_t>(helper.codeJungToChar(_jung));
            _jong = -1;
            _jongFirst = _jongLast = JONG_INIT_CHAR;
            _jongPossible = false;
        } else {
            // With a final in place the vowel can no longer grow, so this replaces the state
            // chosen above.
            SetState(State::Jong);
            _jongFirst = static_cast<char16_t>(helper.codeJongToChar(prevJong));
            _jongLast = JONG_INIT_CHAR;
            _jongPossible = true;
        }
        // Replaying the initial lets Key decide: 가나 becomes 간 and 달가 becomes 닭, while in 각나 the ㄴ
        // does not pair with ㄱ and stands alone.
        Key(text, initialKey);
        return;
    }
    text.pop_back();
    // Without the reset, the next vowel would join the deleted initial and WriteSyllable would
    // overwrite the character before it.
    if (c >= KIYEOK && c <= KIYEOK + CHO_COUNT - 1) InitState();
}

}  // namespace HangulLibrary
