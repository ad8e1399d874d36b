#include <string>

#include "core/Hangul.h"
#include "core/HangulHelper.h"
#include "engine/base/Text.h"
#include "fixtures/CleanWorld.h"

namespace {

using HangulLibrary::Hangul;

class HangulTest : public testing_support::CleanWorld {
protected:
    const HangulHelper& helper() { return HangulHelper::Instance(); }
};

// Types the keys into a fresh automaton ('<' is backspace); the text after each key.
std::vector<std::string> Type(std::string& text, std::u16string_view keys, Hangul& automaton) {
    std::vector<std::string> steps;
    for (char16_t key : keys) {
        automaton.Input(text, key == u'<' ? char16_t{8} : key);
        steps.push_back(text);
    }
    return steps;
}

TEST_F(HangulTest, KeyStrokeAutomaton) {
    struct Case {
        const char* start;
        std::u16string_view keys;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {"", u"rksk", {"ᄀ", "가", "간", "가나"}},
        {"", u"ekfrk", {"ᄃ", "다", "달", "닭", "달가"}},
        {"", u"rhk", {"ᄀ", "고", "과"}},
        {"", u"rhh", {"ᄀ", "고", "고ᅩ"}},
        {"", u"rk1s", {"ᄀ", "가", "가1", "가1ᄂ"}},  // a digit restarts composition
        {"", u"rk sk", {"ᄀ", "가", "가 ", "가 ᄂ", "가 나"}},
        {"", u"RkEk", {"ᄁ", "까", "까ᄄ", "까따"}},  // ㄸ never closes a syllable
        {"", u"Rk", {"ᄁ", "까"}},
        {"", u"GKS", {"ᄒ", "하", "한"}},  // upper case of plain keys is lowered
        {"", u"dkssud", {"ᄋ", "아", "안", "안ᄂ", "안녀", "안녕"}},
        {"", u"ekfr<", {"ᄃ", "다", "달", "닭", "달"}},
        {"", u"rhk<k", {"ᄀ", "고", "과", "고", "과"}},
        {"", u"rksk<", {"ᄀ", "가", "간", "가나", "간"}},
        {"", u"rksk<k", {"ᄀ", "가", "간", "가나", "간", "가나"}},
        {"", u"rk<<<", {"ᄀ", "가", "ᄀ", "", ""}},
        {"",
         u"ek tk<",
         {"ᄃ", "다", "다 ", "다 ᄉ", "다 사", "다 ᄉ"}},  // no syllable before: a lone initial
        {"", u"dlfr<", {"ᄋ", "이", "일", "읽", "일"}},
    };
    for (const auto& c : cases) {
        Hangul automaton;
        std::string text = c.start;
        EXPECT_EQ(Type(text, c.keys, automaton), c.steps) << std::string(c.keys.begin(), c.keys.end());
    }
}

TEST_F(HangulTest, BackspaceCarriesTheInitialBackIntoAFinal) {
    // 각 + 사, backspace on 사: ㄱ can take ㅅ, so the ㅅ returns as the compound ㄳ.
    Hangul automaton;
    std::string text;
    Type(text, u"rkrtk", automaton);
    ASSERT_EQ(text, "각사");
    Type(text, u"<", automaton);
    EXPECT_EQ(text, "갃");
    // 갈 + 다: ㄹ takes a second consonant, but not ㄷ, so the initial stays a lone one.
    Hangul other;
    std::string second;
    Type(second, u"rkfek<", other);
    EXPECT_EQ(second, "갈ᄃ");
}

TEST_F(HangulTest, Particles) {
    struct Case {
        const char* word;
        const char* subject;
        const char* topic;
        const char* object;
        const char* direction;
    };
    const Case cases[] = {
        {"선생님", "이", "은", "을", "으로"},
        {"나", "가", "는", "를", "로"},
        {"서울", "이", "은", "을", "으로"},  // a final ㄹ counts like any final
        {"힣", "이", "은", "을", "으로"},
        {"검123", "이", "은", "을", "으로"},  // trailing digits: the last syllable decides
        {"나abc ", "가", "는", "를", "로"},
        {"_나", "가", "는", "를", "로"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(helper().GetPostString3(c.word), c.subject) << c.word;
        EXPECT_EQ(helper().GetPostString2(c.word), c.topic) << c.word;
        EXPECT_EQ(helper().GetPostString4(c.word), c.object) << c.word;
        EXPECT_EQ(helper().GetPostString1(c.word), c.direction) << c.word;
    }
    EXPECT_EQ(helper().GetPostString3(" 검 ", true), " 검 이");  // the untrimmed word
    EXPECT_EQ(helper().GetPostString3("", true), "이");          // code 0: remainder -16 is not 0
}

TEST_F(HangulTest, SyllablesAndKeys) {
    EXPECT_EQ(helper().GetUnicode(" \n각"), 0xAC01);
    EXPECT_EQ(helper().GetUnicode("  "), 0);
    EXPECT_EQ(helper().GetCho("닭"), 3);
    EXPECT_EQ(helper().GetJung("닭"), 0);
    EXPECT_EQ(helper().GetJong("닭"), 9);
    EXPECT_EQ(helper().GetChar(3, 0, 9), "닭");
    EXPECT_TRUE(helper().IsHangul("가_힣"));
    EXPECT_FALSE(helper().IsHangul("가a"));
    EXPECT_FALSE(helper().IsHangul("_가"));
    EXPECT_FALSE(helper().IsHangul("ㄱ"));

    EXPECT_EQ(helper().GetDuem("녀"), "여");
    EXPECT_EQ(helper().GetDuem("락"), "낙");
    EXPECT_EQ(helper().GetDuem("리"), "이");
    EXPECT_EQ(helper().GetDuem("가"), std::nullopt);
    EXPECT_EQ(helper().GetDuem("a"), std::nullopt);

    int32_t first = -7, last = -7;
    helper().DivideDoubleJong(9, first, last);  // ㄺ
    EXPECT_EQ(std::pair(first, last), std::pair(8, 1));
    helper().DivideDoubleJung(19, first, last);  // ㅢ
    EXPECT_EQ(std::pair(first, last), std::pair(18, 20));
    helper().DivideDoubleJung(0, first, last);
    EXPECT_EQ(std::pair(first, last), std::pair(18, 20));

    // Every single jamo's key agrees with the key of its index.
    for (int32_t cho = 0; cho < 19; ++cho) {
        const std::string jamo =
            engine::text::Substring(engine::text::ToUtf8(HangulHelper::CHOSUNG_STRING), cho, 1);
        EXPECT_EQ(helper().KrToChar(jamo), helper().codeChoToChar(cho)) << cho;
    }
    for (int32_t jung = 0; jung < 21; ++jung) {
        const std::string jamo =
            engine::text::Substring(engine::text::ToUtf8(HangulHelper::JUNGSUNG_STRING), jung, 1);
        const char key = helper().codeJungToChar(jung);
        EXPECT_EQ(helper().KrToChar(jamo), key == '.' ? '\0' : key) << jung;
    }
    EXPECT_EQ(helper().codeChoToChar(10), 'T');
    EXPECT_EQ(helper().codeJungToChar(5), 'p');
    EXPECT_EQ(helper().codeJongToChar(0), '\0');
    EXPECT_EQ(helper().codeJongToChar(3), '.');
    EXPECT_EQ(helper().codeJongToChar(99), '.');
    EXPECT_EQ(helper().KrToChar("가"), '\0');
}

}  // namespace
