/*
 * Tests the BSON reader and writer together with the ordered document type they share. Documents
 * are written to bytes and read back to show that types, values and key order survive, while
 * hand-built byte arrays reach errors that the writer would not produce. Reader and writer apply
 * the same limits on nesting and UTF-8, so what Write accepts can be read again. Failures come
 * back as results with a message, and the tests match its text.
 */
#include "engine/data/Bson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace bson = engine::bson;
using Bytes = std::vector<uint8_t>;

// Lets a test check the telling part of an error message without fixing the whole wording.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A league-records shaped file: every value type, nested documents and arrays.
bson::Document Sample() {
    bson::Document record;
    record.Set("w", true);
    record.Set("r", int32_t{1200});
    record.Set("a", int32_t{-15});
    record.Set("n", "용사");
    record.Set("s", int64_t{5});  // small, but must stay int64
    bson::Document doc;
    doc.Set("nor_records", bson::Array{record, record});
    doc.Set("time", 12.0);  // integral, but must stay double
    // This is 2^53 + 1, the first whole number a double cannot hold; a detour through double would
    // bring back a value one lower.
    doc.Set("big", int64_t{9007199254740993});
    doc.Set("blob", bson::Binary{0x80, {0, 1, 2, 255}});
    doc.Set("none", nullptr);
    doc.Set("empty", bson::Document{});
    return doc;
}

TEST(Bson, WritesPublishedLayoutAndKeepsExactTypes) {
    bson::Document small;
    small.Set("a", int32_t{1});
    // The length counts itself and the closing zero: 4 for the length, 1 for the type, 2 for the
    // key "a" with its zero, 4 for the value and 1 at the end make 12, or 0x0C. The int64 below
    // needs 4 bytes more, which gives 0x10.
    EXPECT_EQ(*bson::Write(small), (Bytes{0x0C, 0, 0, 0, 0x10, 'a', 0, 1, 0, 0, 0, 0}));
    bson::Document wide;
    wide.Set("b", int64_t{1});
    EXPECT_EQ(*bson::Write(wide), (Bytes{0x10, 0, 0, 0, 0x12, 'b', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));

    const bson::Document doc = Sample();
    auto bytes = bson::Write(doc);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto back = bson::Read(*bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, doc);
    // The first star opens the result, the second reaches the value it refers to. A failed Get
    // must not be dereferenced, so the read is asserted first.
    const bson::Array& records = **bson::Get<bson::Array>(*back, "nor_records");
    ASSERT_EQ(records.size(), 2u);
    const bson::Document& first = **bson::As<bson::Document>(records[0]);
    EXPECT_EQ(first.Find("s")->type(), bson::Type::Int64);
    EXPECT_EQ(first.Find("r")->type(), bson::Type::Int32);
    EXPECT_EQ(**bson::Get<std::string>(first, "n"), "용사");
    EXPECT_EQ(back->Find("time")->type(), bson::Type::Double);
    EXPECT_EQ(**bson::Get<int64_t>(*back, "big"), 9007199254740993LL);
    EXPECT_EQ((**bson::Get<bson::Binary>(*back, "blob")).subtype, 0x80);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *back) keys.push_back(key);
    // Keys come back in the order they were set, not sorted.
    EXPECT_EQ(keys, (std::vector<std::string>{"nor_records", "time", "big", "blob", "none", "empty"}));
}

TEST(Bson, IgnoresBytesAfterTheDocument) {
    Bytes bytes = *bson::Write(Sample());
    // The declared length alone decides where the document ends, so the reader does not look at
    // these bytes.
    bytes.insert(bytes.end(), {0, 0, 0, 0xFF, 0x13});
    auto back = bson::Read(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, Sample());
}

TEST(Bson, RefusesMalformedInput) {
    const Bytes good = *bson::Write(Sample());
    Bytes noZero = good;
    noZero.back() = 1;
    Bytes deep;  // 101 documents, each the only element "d" of its parent
    {
        // Starts from the empty document, a length of 5 and a closing zero. Each round adds 8
        // bytes: 4 of length, 3 for type and key, 1 at the end. After 100 rounds that makes 805
        // bytes, so two length bytes are enough. Taking 7 bytes off the front and 1 off the end
        // removes one level, which the last check of this test uses.
        Bytes inner{5, 0, 0, 0, 0};
        for (int i = 0; i < 100; ++i) {
            Bytes outer;
            const uint32_t len = static_cast<uint32_t>(4 + 3 + inner.size() + 1);
            outer = {uint8_t(len), uint8_t(len >> 8), 0, 0, 0x03, 'd', 0};
            outer.insert(outer.end(), inner.begin(), inner.end());
            outer.push_back(0);
            inner = outer;
        }
        deep = inner;
    }
    // The cut document still declares its full length. A length of 4 is below the 5 bytes of an
    // empty document, and four 0xFF bytes are -1 as a signed int32. The later rows have a correct
    // outer length, so that the reader gets as far as the faulty element.
    const std::pair<Bytes, const char*> cases[] = {
        {{}, "too short"},
        {{5, 0, 0}, "too short"},
        {Bytes(good.begin(), good.end() - 3), "truncated: the document declares"},
        {{4, 0, 0, 0, 0}, "not a valid document length"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0}, "not a valid document length"},
        {noZero, "does not end with a zero byte"},
        // string declaring 255 bytes inside a 15-byte document
        {{15, 0, 0, 0, 0x02, 's', 0, 0xFF, 0, 0, 0, 'h', 'i', 0, 0}, "damaged element"},
        // embedded document whose own length runs past its parent
        {{13, 0, 0, 0, 0x03, 'd', 0, 40, 0, 0, 0, 0, 0}, "damaged element"},
        {{9, 0, 0, 0, 0x42, 'x', 0, 0, 0}, "damaged element"},  // unknown type byte
        {{20, 0, 0, 0, 0x07, 'o', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0},
         "unsupported type 0x07 at \"o\""},
        {{14, 0, 0, 0, 0x02, 's', 0, 2, 0, 0, 0, 0xC3, 0, 0}, "string at \"s\" is not valid UTF-8"},
        {{12, 0, 0, 0, 0x10, 0xFF, 0, 1, 0, 0, 0, 0}, "key in the document is not valid UTF-8"},
        {deep, "nesting deeper than 100"},
    };
    for (const auto& [bytes, error] : cases) {
        SCOPED_TRACE(error);
        auto read = bson::Read(bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_TRUE(Has(read.error(), error)) << read.error();
    }
    // One level less is fine.
    EXPECT_TRUE(bson::Read(Bytes(deep.begin() + 7, deep.end() - 1)).ok());
}

TEST(Bson, GetRefusesMissingOrOtherTypes) {
    bson::Document doc;
    doc.Set("version", int64_t{1});
    doc.Set("name", "x");
    // The value 1 would fit an int32, but Get does not convert between number types.
    EXPECT_EQ(bson::Get<int32_t>(doc, "version").error(), "BSON: \"version\" must be int32, got int64");
    EXPECT_EQ(bson::Get<bson::Document>(doc, "name").error(), "BSON: \"name\" must be document, got string");
    EXPECT_EQ(bson::Get<bool>(doc, "flag").error(), "BSON: missing \"flag\"");
    // The second argument names the value in the message, since a value on its own has no key.
    EXPECT_EQ(bson::As<double>(bson::Value(int32_t{3}), "element 2").error(),
              "BSON: element 2 must be double, got int32");
}

TEST(Bson, WriterRefusesWhatCouldNotBeReadBack) {
    bson::Document nulKey;
    // The explicit length keeps the NUL inside the string; a plain literal would stop after "a".
    // BSON keys end at their first zero byte, so this key would be read back cut short.
    nulKey.Set(std::string("a\0b", 3), 1);
    EXPECT_TRUE(Has(bson::Write(nulKey).error(), "holds a NUL character"));

    bson::Document badText;
    // The message gives the path to the value, with the array index as a step: "inner.0".
    badText.Set("inner", bson::Array{bson::Value(std::string("\xFF"))});
    EXPECT_TRUE(Has(bson::Write(badText).error(), "string at \"inner.0\" is not valid UTF-8"));

    bson::Document deep;
    // 100 wrappings around an empty document make 101 levels, the same depth the reader refuses.
    for (int i = 0; i < 100; ++i) {
        bson::Document outer;
        outer.Set("d", std::move(deep));
        deep = std::move(outer);
    }
    EXPECT_TRUE(Has(bson::Write(deep).error(), "nesting deeper than 100"));

    // A NUL inside a string value is fine: BSON strings carry their length.
    bson::Document nulText;
    nulText.Set("s", std::string("a\0b", 3));
    EXPECT_EQ(*bson::Read(*bson::Write(nulText)), nulText);
}

TEST(BsonDocument, SetReplacesInPlaceAndKeepsOrder) {
    bson::Document doc;
    doc.Set("a", 1);
    doc.Set("b", 2);
    // Setting an existing key replaces the value, here also its type, and keeps its place, so "a"
    // is still first at the end.
    doc.Set("a", "three");
    doc["c"] = 4.5;
    EXPECT_TRUE(doc.Erase("b"));
    // Erase reports whether the key was there, so a second call returns false and changes nothing.
    EXPECT_FALSE(doc.Erase("b"));
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc.begin()->first, "a");
    EXPECT_EQ(doc.Find("a")->type(), bson::Type::String);
    EXPECT_EQ(doc.Find("c")->type(), bson::Type::Double);
}

}  // namespace
