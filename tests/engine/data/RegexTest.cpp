/*
 * Fixes how the regex wrapper over PCRE2 behaves for its callers. Patterns and most inputs are
 * UTF-8, but matching works on UTF-16 code units, so indexes, offsets and "." all count units.
 * Compile returns a result with either a Regex or an error text; a compiled Regex then serves
 * IsMatch, Match, Matches, Replace and Split. The tests go from character handling through compile
 * errors, groups, empty matches, replacement and splitting to options and a match that has to be
 * cut off.
 */
#include "engine/data/Regex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

using engine::regex::Options;
using engine::regex::Regex;

// For patterns expected to compile; those meant to fail call Regex::Compile directly.
Regex Must(std::string_view pattern, Options options = Options::None) {
    auto compiled = Regex::Compile(pattern, options);
    EXPECT_TRUE(compiled.ok()) << compiled.error();
    return *compiled;
}

TEST(Regex, EmojiPatternWorksOnSurrogateUnits) {
    const Regex emoji = Must("\\uD83D[\\uDC00-\\uDFFF]|\\uD83C[\\uDC00-\\uDFFF]|\\uFFFD");
    // 😀 is D83D DE00 and 🌟 is D83C DF1F, so the first two branches remove both halves of each. The
    // three bytes at the end are U+FFFD, taken by the third branch.
    EXPECT_EQ(emoji.Replace("hi😀there🌟!\xEF\xBF\xBD", ""), "hithere!");
    EXPECT_EQ(emoji.Replace("robot 🤖", ""), "robot 🤖");  // U+1F916: high half D83E, outside the pattern
    const Regex pair = Must("[\\uD800-\\uDBFF][\\uDC00-\\uDFFF]");
    EXPECT_EQ(pair.Matches("a😀b🤖").size(), 2u);

    // "." takes one code unit, so an emoji is two characters and indexes count units.
    EXPECT_EQ(Must(".").Matches("😀").size(), 2u);
    EXPECT_FALSE(Must("^.$").IsMatch("😀"));
    EXPECT_TRUE(Must("^..$").IsMatch("😀"));
    EXPECT_EQ(Must("b").Match("😀b").index, 2);
}

TEST(Regex, UnicodeCategoriesAndHangulRanges) {
    // The class is negated and IsMatch searches anywhere, so true means that at least one unit is
    // not a letter, mark or number.
    const Regex special = Must("[^\\p{L}\\p{M}\\p{N}]");
    const Regex loneJamo = Must("[ㄱ-ㅎㅏ-ㅣ]");
    struct Case {
        const char* text;
        bool special;
        bool jamo;
    };
    // U+3164 is itself in a letter category, so the last text matches neither pattern.
    const Case cases[] = {
        {"가나다abc123", false, false},
        {"Ünïcødé", false, false},
        {"e\xCC\x81", false, false},  // e + combining acute: a mark
        {"٣٤", false, false},         // Arabic-Indic digits
        {"a b", true, false},
        {"name!", true, false},
        {"😀", true, false},  // surrogate units are neither letters nor digits
        {"ㄱ", false, true},
        {"abcㅣ", false, true},
        {"ㅤ", false, false},  // U+3164, the filler just past the vowels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(special.IsMatch(c.text), c.special);
        EXPECT_EQ(loneJamo.IsMatch(c.text), c.jamo);
    }
    EXPECT_EQ(Must("[^가-힣_]").Replace("가나_다abc힣 ", ""), "가나_다힣");
    EXPECT_EQ(Must("\\w+").Match("  한국어_1 ").Text(), "한국어_1");
}

TEST(Regex, CompileErrorsGiveReasonAndPosition) {
    const std::pair<const char*, const char*> cases[] = {
        {"a(b", "missing closing parenthesis at offset 3"},
        {"[a-", "missing terminating ] for character class at offset 3"},
        {"\\u00G1", "\\u at offset 2"},  // not four hex digits: no translation, PCRE2 refuses \u
        {"\\u0041(", "missing closing parenthesis at offset 7"},  // offsets count the pattern as written
        {"가(", "missing closing parenthesis at offset 2"},
        {"x{2,1}", "numbers out of order"},
        {"(*UTF)a", "UTF is disabled"},
        {"\xFF", "pattern is not valid UTF-8"},
    };
    for (auto [pattern, error] : cases) {
        SCOPED_TRACE(pattern);
        auto compiled = Regex::Compile(pattern);
        ASSERT_FALSE(compiled.ok());
        EXPECT_NE(compiled.error().find(error), std::string::npos) << compiled.error();
    }
    // An escaped backslash before "u" is a backslash, not an escape.
    EXPECT_TRUE(Must("^\\\\u0041$").IsMatch("\\u0041"));
    EXPECT_TRUE(Must("^\\u0041\\u00e9$").IsMatch("Aé"));
}

TEST(Regex, MatchGivesGroupsAndPositions) {
    const Regex re = Must("(?<key>\\w+)=(\\d+)?;");
    const auto m = re.Match("x; gold=;  soul=12;");
    ASSERT_TRUE(m.success);
    EXPECT_EQ(m.Text(), "gold=;");
    EXPECT_EQ(m.index, 3);
    // Group 0 is the whole match, so two groups give three entries. A group that took no part
    // stays in the list with success false, which keeps the numbering steady.
    ASSERT_EQ(m.groups.size(), 3u);
    EXPECT_EQ(m.groups[1].Text(), "gold");
    EXPECT_FALSE(m.groups[2].success);
    EXPECT_EQ(re.GroupCount(), 2);
    EXPECT_EQ(re.GroupNumber("key"), 1);
    EXPECT_EQ(re.GroupNumber("nope"), -1);

    // The first match covers units 3 to 8, so a search from 9 finds the second one.
    const auto next = re.Match(u"x; gold=;  soul=12;", 9);
    ASSERT_TRUE(next.success);
    EXPECT_EQ(next.groups[2].Text(), "12");
    EXPECT_FALSE(re.Match("nothing here").success);
    // A start beyond the end of the text gives no match rather than an error.
    EXPECT_FALSE(re.Match(u"gold=;", 99).success);
}

TEST(Regex, EmptyMatchesAdvanceByOneUnit) {
    const Regex star = Must("x*");
    std::vector<int> at;
    for (const auto& m : star.Matches("abc")) at.push_back(m.index);
    EXPECT_EQ(at, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(star.Replace("abc", "-"), "-a-b-c-");
    // "aaa" is matched whole at 0, then an empty match is found at 3, right where the first ended:
    // two replacements.
    EXPECT_EQ(Must("a*").Replace("aaa", "-"), "--");
    // Empty at 0, "aaa" from 1, empty at 4 before the c, and empty at 5 at the end.
    EXPECT_EQ(Must("a*").Replace("baaac", "<$&>"), "<>b<aaa><>c<>");
}

TEST(Regex, ReplacementReferences) {
    const Regex re = Must("(\\w+)@(?<host>\\w+)");
    const std::string input = "to: ann@home, bob@work";
    // Braces end a group number, so "${1}0" is group 1 followed by a zero, while "$10" asks for
    // group ten. References to groups that do not exist stay in the output as written. "$`" and
    // "$'" are cut from the original input, so the second match still sees ann@home before it.
    const std::pair<const char*, const char*> cases[] = {
        {"$2:$1", "to: home:ann, work:bob"},
        {"${host}/${1}0", "to: home/ann0, work/bob0"},
        {"$$1", "to: $1, $1"},
        {"[$&]", "to: [ann@home], [bob@work]"},
        {"$3|$10|${nope}|${}|$", "to: $3|$10|${nope}|${}|$, $3|$10|${nope}|${}|$"},
        {"$+", "to: home, work"},
        {"<$`>", "to: <to: >, <to: ann@home, >"},
        {"<$'>", "to: <, bob@work>, <>"},
        {"$_", "to: to: ann@home, bob@work, to: ann@home, bob@work"},
    };
    for (auto [replacement, expected] : cases) {
        SCOPED_TRACE(replacement);
        EXPECT_EQ(re.Replace(input, replacement), expected);
    }
    EXPECT_EQ(re.Replace(input, "X", 1), "to: X, bob@work");
    // A limit of 0 means no replacements, not an unlimited number.
    EXPECT_EQ(re.Replace(input, "X", 0), input);
}

TEST(Regex, SplitKeepsCapturedPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Must("\\d").Split("a1b2c"), (V{"a", "b", "c"}));
    EXPECT_EQ(Must("(\\d)").Split("a1b2c"), (V{"a", "1", "b", "2", "c"}));
    // Only the group that matched adds a piece; the other branch's group leaves no empty string
    // behind.
    EXPECT_EQ(Must("(-)|(\\+)").Split("a-b+c"), (V{"a", "-", "b", "+", "c"}));
    EXPECT_EQ(Must(",").Split(",a,,"), (V{"", "a", "", ""}));
    // The empty pattern matches at 0, 1, 2 and 3, and four cuts make five pieces, the outer two
    // empty.
    EXPECT_EQ(Must("").Split("abc"), (V{"", "a", "b", "c", ""}));
    EXPECT_EQ(Must("z").Split("abc"), (V{"abc"}));
}

TEST(Regex, Options) {
    EXPECT_TRUE(Must("^select$", Options::IgnoreCase).IsMatch("SeLeCt"));
    EXPECT_FALSE(Must("^select$").IsMatch("SeLeCt"));
    EXPECT_TRUE(Must("^éж$", Options::IgnoreCase).IsMatch("ÉЖ"));
    EXPECT_EQ(Must("^\\w+$", Options::Multiline).Matches("one\ntwo").size(), 2u);
    EXPECT_FALSE(Must("a.b").IsMatch("a\nb"));
    EXPECT_TRUE(Must("a.b", Options::Singleline).IsMatch("a\nb"));
    EXPECT_TRUE(Must("a.b").IsMatch("a\rb"));  // only "\n" ends a line
    // Plain parentheses stop capturing under this option, so only the named group is counted.
    EXPECT_EQ(Must("(a)(?<n>b)", Options::ExplicitCapture).GroupCount(), 1);
    EXPECT_TRUE(Must("a b # note", Options::IgnorePatternWhitespace).IsMatch("ab"));
}

TEST(Regex, RunawayBacktrackingIsLoggedNotFatal) {
    engine::log::Capture log;
    // Sixty letters can be split into ones and twos in a Fibonacci-sized number of ways, and the
    // final "b" makes every one fail. The engine gives up instead; IsMatch then answers false, and
    // only the logged error tells this apart from an ordinary mismatch.
    const Regex re = Must("^(a|aa)+$");
    EXPECT_FALSE(re.IsMatch(std::string(60, 'a') + "b"));
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "regex: matching"));
}

}  // namespace
