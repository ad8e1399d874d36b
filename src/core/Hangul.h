/*
 * Keeps what one syllable in the making needs between key strokes: the current and the previous
 * state, the indices of its initial, medial and final, and the keys held for a medial or final
 * that may take two strokes. The text itself is not stored: the caller passes it to Input on each
 * call, so the state here fits just the text that the last strokes edited. Input takes UTF-8,
 * while the private steps behind it work on UTF-16 units.
 */
#pragma once
// A composition automaton of the two-set Korean keyboard: key strokes (and
// backspace, character 8) edit a text in place, composing syllables as they go.
#include <cstdint>
#include <string>
#include <string_view>

namespace HangulLibrary {

enum class State : int32_t { Cho = 0, Jung = 1, Jong = 2 };

// Indices named by the keys that type them.
enum class Cho : int32_t { None = -1, r, R, s, e, E, f, a, q, Q, t, T, d, w, W, c, z, x, v, g };
enum class Jung : int32_t { None = -1, k, o, i, O, j, p, u, P, h, hk, ho, hl, y, n, nj, np, nl, b, m, ml, l };
// Counting starts at 1 because 0 is the syllable without a final, which is not the same as None;
// the last entry, g, comes to 27, one below JONG_COUNT.
enum class Jong : int32_t {
    None = -1,
    r = 1,
    R,
    rt,
    s,
    sw,
    sg,
    e,
    f,
    fr,
    fa,
    fq,
    ft,
    fx,
    fv,
    fg,
    a,
    q,
    qt,
    t,
    T,
    d,
    w,
    c,
    z,
    x,
    v,
    g
};

class Hangul {
public:
    static constexpr int32_t KIYEOK = 4352;
    static constexpr int32_t A = 4449;
    // First code of the composed syllables: a syllable is GA + (cho * JUNG_COUNT + jung) *
    // JONG_COUNT + jong, so the indices 0, 0, 1 give 44033.
    static constexpr int32_t GA = 44032;
    static constexpr int32_t CHO_COUNT = 19;
    static constexpr int32_t JUNG_COUNT = 21;
    static constexpr int32_t JONG_COUNT = 28;
    static constexpr char16_t JUNG_INIT_CHAR = u'.';
    static constexpr char16_t JONG_INIT_CHAR = u'.';

    Hangul() { InitState(); }

    // Edits the UTF-8 text as the key stroke asks.
    void Input(std::string& text, char16_t key);

    void InitState();
    void SetState(State state);
    State LastState() const { return _last_state; }
    bool JungPossible() const { return _jungPossible; }
    State state() const { return _state; }

    static char16_t Filter(char16_t key);
    static int32_t CheckCho(char16_t key);
    static int32_t CheckJung(std::u16string_view keys);
    static int32_t CheckJong(std::u16string_view keys);
    static char16_t GetSingleJa(int32_t cho);
    static char16_t GetSingleMo(int32_t jung);
    char16_t GetCompleteChar() const;

private:
    void Key(std::u16string& text, char16_t key);
    void Backspace(std::u16string& text);
    void WriteSyllable(std::u16string& text) const;
    void ClearKeys();

    State _state = State::Cho;
    State _last_state = State::Cho;
    int32_t _cho = -1;
    int32_t _jung = -1;
    int32_t _jong = -1;
    char16_t _jungFirst = JUNG_INIT_CHAR;
    bool _jungPossible = false;
    char16_t _jongFirst = JONG_INIT_CHAR;
    char16_t _jongLast = JONG_INIT_CHAR;
    bool _jongPossible = false;
};

}  // namespace HangulLibrary
