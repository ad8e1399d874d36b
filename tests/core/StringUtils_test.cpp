#include "core/StringUtils.h"
#include "fixtures/CleanWorld.h"
#include "tables/_992_StringFilter_Curse.h"
#include "tables/_992_StringFilter_Name.h"

namespace {

class StringUtilsTest : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_TRUE(_992_StringFilter_Curse::Add(_992_StringFilter_Curse::Values{"fool", "**"}));
        ASSERT_TRUE(_992_StringFilter_Curse::Add(_992_StringFilter_Curse::Values{"바보", "♡♡"}));
        ASSERT_TRUE(
            _992_StringFilter_Curse::Add(_992_StringFilter_Curse::Values{"Caps", "x"}));  // never matches
        ASSERT_TRUE(_992_StringFilter_Name::Add(_992_StringFilter_Name::Values{"admin"}));
    }
};

TEST_F(StringUtilsTest, CleansTypedText) {
    struct Case {
        const char* in;
        bool keepCommas;
        const char* out;
    };
    const Case cases[] = {
        {"  Kim Min  Su ", false, "KimMinSu"},
        {"it's \"a\" \\`test`", false, "it＇s〃a〃￦｀test｀"},
        {"a,b.c=(d)@#$!", false, "a，b．c＝（d）＠＃＄！"},
        {"a,b", true, "a,b"},
        {"selectSELECT Select", false, "SELECTSelect"},
        {"dr"
         "drop"
         "op",
         false, "drop"},  // a word formed by a removal stays
        {"updatetabledeletealtercreatetruncate", false, ""},
        {"용사😀👍🀄🟠x\xEF\xBF\xBD", false, "용사x"},  // U+1F000..U+1F7FF and U+FFFD
        {"비🤖밀", false, "비🤖밀"},                      // U+1F916 is outside the emoji pattern
        {"\tTab\t", false, "Tab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::ReplaceWrongCharacter(c.in, c.keepCommas), c.out) << c.in;
}

TEST_F(StringUtilsTest, ForbiddenWordsInMixedScripts) {
    EXPECT_FALSE(StringUtils::CheckCursedText("You FOOL"));
    EXPECT_FALSE(StringUtils::CheckCursedText("너 바보야"));
    EXPECT_TRUE(StringUtils::CheckCursedText("Caps lock"));  // keys are used as written
    EXPECT_TRUE(StringUtils::CheckCursedText("good 친구"));
    EXPECT_FALSE(StringUtils::CheckCursedName("xAdminx"));
    EXPECT_TRUE(StringUtils::CheckCursedName("fool"));  // names use the other list

    // The typed case stays outside the replaced words; capitals are replaced too.
    EXPECT_EQ(StringUtils::ReplaceCursedText("Hey FOOL, 바보 and fOoL!"), "Hey **, ♡♡ and **!");
    EXPECT_EQ(StringUtils::ReplaceCursedText("Nothing Here"), "Nothing Here");
    EXPECT_EQ(StringUtils::ReplaceCursedText("😀fool😀"), "😀**😀");  // indexes count UTF-16 units
}

TEST_F(StringUtilsTest, FilterRowsThatCannotWork) {
    struct Case {
        const char* key;
        const char* to;
        bool usable;
    };
    const Case cases[] = {
        {"fool", "**", true},      {"fool", "", true},        {"", "**", false},
        {"fool", "fool", false},   {"fool", "a FOOL", false},  // any letter case
        {"바보", "♡바보♡", false}, {"Caps", "caps", false},    // a word that never matches is no excuse
        {"ab", "bbaa", true},                                  // refused by nothing: the budget ends it
    };
    for (const auto& c : cases) {
        const std::string problem = StringUtils::CurseRowProblem(c.key, c.to);
        EXPECT_EQ(problem.empty(), c.usable) << c.key << " -> " << c.to << ": " << problem;
    }
    EXPECT_FALSE(StringUtils::NameRowProblem("").empty());
    EXPECT_TRUE(StringUtils::NameRowProblem("admin").empty());
}

TEST_F(StringUtilsTest, FiltersSkipRowsThatCannotWork) {
    ASSERT_TRUE(_992_StringFilter_Curse::Add(_992_StringFilter_Curse::Values{"", "#"}));
    ASSERT_TRUE(_992_StringFilter_Curse::Add(_992_StringFilter_Curse::Values{"dumb", "not DUMB"}));
    ASSERT_TRUE(_992_StringFilter_Name::Add(_992_StringFilter_Name::Values{""}));

    EXPECT_TRUE(StringUtils::CheckCursedName("Hero"));  // an empty word would refuse every name
    EXPECT_TRUE(StringUtils::CheckCursedText("Hero"));
    EXPECT_TRUE(StringUtils::CheckCursedText("dumb"));  // the skipped row refuses nothing either
    EXPECT_FALSE(StringUtils::CheckCursedName("admin"));
    EXPECT_EQ(StringUtils::ReplaceCursedText("a dumb fool"), "a dumb **");
    EXPECT_EQ(StringUtils::ReplaceCursedText("Hero"), "Hero");
}

TEST_F(StringUtilsTest, AMaskThatMakesNewHitsStops) {
    // "ab" to "bbaa" leaves no "ab" of its own, but "aab" grows without end through the letters
    // around each mask.
    ASSERT_TRUE(_992_StringFilter_Curse::Add(_992_StringFilter_Curse::Values{"ab", "bbaa"}));
    const std::string out = StringUtils::ReplaceCursedText("aab fool");
    EXPECT_NE(out.find("bb"), std::string::npos) << out;
    EXPECT_LT(out.size(), 64u) << out;
}

TEST_F(StringUtilsTest, SpecialCharactersInNames) {
    struct Case {
        const char* name;
        bool special;
    };
    const Case cases[] = {
        {"Player123", false}, {"용사님", false},    {"Ünïcødé", false}, {"勇者", false},
        {"two words", true},  {"ㄱ자", true},       {"ㅏ", true},       {"name!", true},
        {"😀", true},          {"e\xCC\x81", false},  // a letter with a combining mark
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::CheckingSpecialText(c.name), c.special) << c.name;
}

}  // namespace
