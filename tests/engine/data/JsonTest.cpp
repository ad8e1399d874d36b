/*
 * Checks the JSON helpers and the MessagePack codec: what input they accept, what tree they build
 * and how they word a refusal. Parsing is tested first, against hand-written expectations and then
 * against the underlying library called directly. The readers Get, As and GetOr run on trees
 * parsed that way, and the last tests write trees out again as text or bytes. Fallible calls
 * return a result that holds either a value or an error string, so a test reads error() only where
 * it expects, or has just seen, a failure.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/data/MessagePack.h"

namespace {

namespace json = engine::json;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Both parsers must refuse each text, but the wording is compared for Parse alone.
TEST(JsonParse, RefusesBadTextWithClearError) {
    // In the first case 0xC3 opens a two-byte sequence and the closing quote is no continuation
    // byte. The first member is an owned std::string because the last text is built at run time.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"name\":\"a\xC3\"}", "not valid UTF-8"},
        {"{\"name\":\"\xED\xA0\x80\"}", "not valid UTF-8"},  // encoded surrogate
        {"[1,2,]", "syntax error"},
        {"{\"a\":1} x", "syntax error"},
        {"", "unexpected end of input"},
        {"{\"a\":\"open", "syntax error"},
        {"\"\\uD800\"", "surrogate"},
        {std::string(600, '[') + std::string(600, ']'), "nesting deeper than 512"},
    };
    for (const auto& [text, error] : cases) {
        // The deepest text is 1200 characters long, so the trace shows just its start.
        SCOPED_TRACE(text.substr(0, 40));
        auto parsed = json::Parse(text);
        ASSERT_FALSE(parsed.ok());
        EXPECT_TRUE(Has(parsed.error(), error)) << parsed.error();
        EXPECT_FALSE(json::ParseOrdered(text).ok());
    }
    // Brackets inside strings do not count towards the depth.
    EXPECT_TRUE(json::Parse("[\"" + std::string(600, '[') + "\"]").ok());
    // Exactly 512 levels still parse, so the limit itself is allowed.
    EXPECT_TRUE(json::Parse(std::string(512, '[') + std::string(512, ']')).ok());
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through floating point would
// give ...992. The keys are deliberately not in alphabetical order, so a container that sorts them
// would fail the Dump comparison.
TEST(JsonParse, KeepsSixtyFourBitIdsAndMemberOrder) {
    auto parsed = json::ParseOrdered(
        R"({"zeta":9007199254740993,"alpha":-9223372036854775808,"mid":9223372036854775807,"f":0.1})");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(*json::Get<int64_t>(*parsed, "zeta"), 9007199254740993LL);
    EXPECT_EQ(*json::Get<int64_t>(*parsed, "alpha"), INT64_MIN);
    EXPECT_EQ(*json::Get<int64_t>(*parsed, "mid"), INT64_MAX);
    EXPECT_EQ(json::Dump(*parsed),
              R"({"zeta":9007199254740993,"alpha":-9223372036854775808,"mid":9223372036854775807,"f":0.1})");
    json::OrderedJson body;
    body["cmd"] = "/login";
    body["version"] = 3;
    body["device"] = "한국어";
    EXPECT_EQ(json::Dump(body), "{\"cmd\":\"/login\",\"version\":3,\"device\":\"한국어\"}");
}

// The same tree with the same kinds of values (signed, unsigned and float kept apart).
template <class J>
bool SameTree(const J& a, const J& b) {
    // This has to come before any ==, because the library compares numbers across kinds: a signed
    // 1 equals an unsigned 1 and also 1.0.
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        // The loop below tests only ia against its end, so equal sizes are what keep ib in range.
        if (a.size() != b.size()) return false;
        // Walking both objects in step makes member order count for OrderedJson: {"a","b"} and
        // {"b","a"} differ. In Json the keys are sorted, so the order in the text has no effect.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !SameTree(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameTree(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

// Parsing takes a quick road for plain text and the library's for the rest: both must
// build what the library alone builds, and refuse what it refuses with its message.
TEST(JsonParse, BuildsWhatTheLibraryBuildsForEveryKindOfText) {
    // The numbers sit on the edges between kinds: 18446744073709551615 is the largest uint64, and
    // one more no longer fits an integer and becomes floating point. Repeated keys, surrogate
    // pairs and surrounding white space are other places where a hand-written parser can drift
    // from the library.
    const std::string cases[] = {
        R"({"status":1,"mails":[{"id":100001,"title":"#text=99101555","remain":3600.5}]})",
        R"([0,-0,1,-1,18446744073709551615,18446744073709551616,-9223372036854775809,1e2,1E-2,-1.5e+3,0.1])",
        R"({"a":1,"a":2,"b":{"a":[true,false,null]},"b":{"c":"later"}})",
        " \t\r\n{ \"spaced\" : [ 1 , 2 ] } \n",
        R"(["\"\\\/\b\f\n\r\t","\u0041\u00e9\u4e2d\ud83d\ude00","\u0000"])",
        "[\"한국어\",\"\xF0\x9F\x98\x80\",\"\xE2\x82\xAC\"]",
        "{}",
        "[]",
        "[[],{}]",
        "\"text\"",
        "12",
        "-3",
        "true",
        "null",
        "1.0",
        "1e400",
        "4.9e-324",
        "\xEF\xBB\xBF{\"bom\":1}",
        // refused, each at a different place
        "[01]",
        "[1.]",
        "[.5]",
        "[+1]",
        "[-]",
        "[1e]",
        "[tru]",
        "[nul]",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "{a:1}",
        "[\"\\x\"]",
        "[\"\\u12G4\"]",
        "[\"\\ud800\"]",
        "[\"\\udc00\"]",
        "[\"\\ud800\\u0041\"]",
        "[\"tab\there\"]",
        "[1 2]",
        "[1]]",
        "{\"a\":1}}",
        "[",
        "{",
        "\"",
        "  ",
        "NaN",
        "[Infinity]",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // The arguments mean no callback and no exceptions, so a refused text gives a discarded
        // value instead of a throw. That verdict is the expected result, which is why the table
        // holds none; a new case is just another string.
        const auto library = json::Json::parse(text, nullptr, false);
        const auto ours = json::Parse(text);
        if (library.is_discarded()) {
            EXPECT_FALSE(ours.ok());
        } else {
            // A failed ASSERT leaves the whole test, so the texts after it are not tried.
            ASSERT_TRUE(ours.ok()) << ours.error();
            EXPECT_TRUE(SameTree(*ours, library)) << ours->dump() << " against " << library.dump();
        }
        const auto libraryOrdered = json::OrderedJson::parse(text, nullptr, false);
        const auto oursOrdered = json::ParseOrdered(text);
        // Both sides must agree on acceptance before the trees are compared, since a refused parse
        // has no tree.
        ASSERT_EQ(oursOrdered.ok(), !libraryOrdered.is_discarded());
        if (oursOrdered.ok()) {
            EXPECT_TRUE(SameTree(*oursOrdered, libraryOrdered));
        }
    }
    // A refusal carries the library's own words.
    const auto refused = json::Parse("[1,2,]");
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(Has(refused.error(), "syntax error")) << refused.error();
}

// Messages are compared whole, so any change of wording shows up here. A wrong kind is reported as
// "must be ... got ...", while a number of the right kind that does not fit is reported with its
// value and the target type.
TEST(JsonGet, RefusesWrongKindsNamingKeyAndKinds) {
    const json::Json obj = *json::Parse(
        R"({"gold":"12","big":3000000000,"neg":-1,"huge":18446744073709551615,"rate":1.5,"flag":1,"nums":[1],"n":null})");
    EXPECT_EQ(json::Get<int32_t>(obj, "gold").error(), "JSON: \"gold\" must be int32, got string");
    EXPECT_EQ(json::Get<int32_t>(obj, "big").error(), "JSON: \"big\" = 3000000000 is out of range for int32");
    EXPECT_EQ(json::Get<uint32_t>(obj, "neg").error(), "JSON: \"neg\" = -1 is out of range for uint32");
    EXPECT_EQ(json::Get<int64_t>(obj, "huge").error(),
              "JSON: \"huge\" = 18446744073709551615 is out of range for int64");
    EXPECT_EQ(json::Get<int64_t>(obj, "rate").error(), "JSON: \"rate\" must be int64, got number");
    // Numbers are not taken as booleans, not even 1.
    EXPECT_EQ(json::Get<bool>(obj, "flag").error(), "JSON: \"flag\" must be boolean, got integer");
    // A null member is present with the wrong kind; only an absent key is reported as missing.
    EXPECT_EQ(json::Get<std::string>(obj, "n").error(), "JSON: \"n\" must be string, got null");
    EXPECT_EQ(json::Get<double>(obj, "missing").error(), "JSON: missing \"missing\"");
    // obj is const, so operator[] cannot insert and the key has to exist. Here the container
    // itself is wrong, and the message names the kind it has instead of a member's.
    EXPECT_EQ(json::Get<int32_t>(obj["nums"], "x").error(),
              "JSON: expected an object holding \"x\", got array");
    EXPECT_EQ(json::GetObject(obj, "nums").error(), "JSON: \"nums\" must be object, got array");
    EXPECT_EQ(json::GetArray(obj, "gold").error(), "JSON: \"gold\" must be array, got string");
    // Without a name argument the message says "value". The largest float is about 3.4e38, far
    // below 1e300.
    EXPECT_EQ(json::As<float>(json::Json(1e300)).error(), "JSON: value = 1e+300 is out of range for float");

    // What fits is read, integers widen to floating point.
    EXPECT_EQ(*json::Get<int64_t>(obj, "big"), 3000000000LL);
    EXPECT_EQ(*json::Get<uint64_t>(obj, "huge"), UINT64_MAX);
    EXPECT_EQ(*json::Get<double>(obj, "big"), 3e9);
    EXPECT_EQ(*json::Get<float>(obj, "rate"), 1.5f);
    ASSERT_TRUE(json::GetArray(obj, "nums").ok());
    // The outer star follows the pointer that the inner star takes out of the result.
    EXPECT_EQ(*json::As<int32_t>((**json::GetArray(obj, "nums"))[0], "element 0"), 1);
}

// The type of the default decides which kind is wanted: "a" holds 5, so a default of 0 returns 5
// while a default of "d" returns "d". A container that is not an object also gives the default,
// where Get would return an error.
TEST(JsonGetOr, FallsBackWhenMissingNullOrOfAnotherKind) {
    const json::OrderedJson obj = *json::ParseOrdered(R"({"a":5,"n":null,"s":"x","f":2.5})");
    EXPECT_EQ(json::GetOr(obj, "a", 0), 5);
    EXPECT_EQ(json::GetOr(obj, "missing", 7), 7);
    EXPECT_EQ(json::GetOr(obj, "n", 7), 7);
    EXPECT_EQ(json::GetOr(obj, "s", 7), 7);
    EXPECT_EQ(json::GetOr(obj, "s", "d"), "x");
    EXPECT_EQ(json::GetOr(obj, "a", "d"), "d");
    EXPECT_EQ(json::GetOr(obj, "f", 0.0f), 2.5f);
    EXPECT_EQ(json::GetOr(json::OrderedJson::array(), "a", 3), 3);
}

TEST(JsonDump, ReplacesInvalidUtf8InsteadOfThrowing) {
    // The capture has to exist before Dump runs, or the warning would not be recorded.
    engine::log::Capture log;
    json::Json value = {{"name", std::string("ab\xFF")}};
    // The stray byte 0xFF becomes U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(json::Dump(value), "{\"name\":\"ab\xEF\xBF\xBD\"}");
    EXPECT_TRUE(log.Contains(engine::log::Level::Warning, "invalid UTF-8"));
}

TEST(MessagePack, RoundTripsOrderedMapsExactly) {
    json::OrderedJson map;
    map["type"] = "chat";
    map["id"] = int64_t{9007199254740993};
    map["neg"] = -3;
    map["list"] = {1, "two", 3.25, false, nullptr};
    // The library turns a braced list into an object when every item is a pair starting with a
    // string, as here; the mixed list above becomes an array.
    map["nested"] = {{"z", 1}, {"a", 2}};
    const auto bytes = engine::msgpack::Encode(map);
    auto back = engine::msgpack::Decode(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, map);
    EXPECT_EQ(json::Dump(*back), json::Dump(map));  // member order kept
    EXPECT_EQ(engine::msgpack::Encode(json::OrderedJson{{"a", 1}}),
              (std::vector<uint8_t>{0x81, 0xA1, 'a', 0x01}));
}

TEST(MessagePack, RefusesMalformedInput) {
    // This is 600 one-element arrays nested around the number 1. The bytes are well formed, so
    // depth is the only reason to refuse them.
    std::vector<uint8_t> deep(600, 0x91);
    deep.push_back(0x01);
    // Empty input has its own message, distinct from input that stops midway. The UTF-8 case shows
    // that the error gives the path to the bad string, here member k of the root.
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {{}, "no data"},
        {{0x82, 0xA1, 'a', 0x01}, "unexpected end of input"},      // map of 2, one pair
        {{0xA5, 'a', 'b'}, "unexpected end of input"},             // string cut short
        {{0x81, 0xA1, 'a', 0x01, 0x00}, "expected end of input"},  // trailing byte
        {{0x81, 0x01, 0x02}, "parse error"},                       // integer key
        {{0xC1}, "invalid byte"},                                  // never-used code
        {{0x81, 0xA1, 'k', 0xA2, 0xC3, 0x28}, "invalid UTF-8 in a string at value.k"},
        {deep, "nesting deeper than 512"},
    };
    for (const auto& [bytes, error] : cases) {
        SCOPED_TRACE(error);
        auto decoded = engine::msgpack::Decode(bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_TRUE(Has(decoded.error(), error)) << decoded.error();
    }
}

}  // namespace
