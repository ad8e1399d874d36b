#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "PendingProbe.h"
#include "ProbeTable.h"
#include "core/AESCrypto.h"
#include "core/BuildSettings.h"
#include "engine/base/Text.h"
#include "engine/data/ByteBuffer.h"
#include "engine/resources/Resources.h"
#include "fixtures/CleanWorld.h"
#include "tables/TableText.h"
#include "tables/_101_global_value.h"
#include "tables/_991_text.h"
#include "tables/_992_StringFilter_Curse.h"

namespace {

using engine::log::Level;

class TableFormat : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        // No resource root: an on-demand load finds nothing.
        engine::resources::SetRoot(TempDir() / "no-resources");
    }

    std::vector<uint8_t> Encrypt(const Plain& plain, std::string_view keyText) {
        auto cipher = AESCrypto::AESEncrypt(plain.bytes, AESCrypto::GenerateKey(keyText));
        return cipher.ok() && cipher->has_value() ? **cipher : std::vector<uint8_t>{};
    }
    std::vector<uint8_t> Encrypt(const Plain& plain) {
        return Encrypt(plain, *BuildSettings::Text("tables.key_text.01"));
    }

    static std::vector<int32_t> ProbeKeys() {
        std::vector<int32_t> keys;
        for (auto* row : _900_probe::Store().list) keys.push_back(row->_key);
        return keys;
    }

    _900_probe_Loader probe;
};

TEST_F(TableFormat, WriteThenReadGivesTheSameRowsInTheSameOrder) {
    _900_probe::Values a;
    a._key = 7;
    a._i8 = -5;
    a._u8 = 250;
    a._i16 = -30000;
    a._u16 = 65000;
    a._u32 = 4000000000u;
    a._i64 = -9000000000000000000LL;
    a._f32 = 0.1f;
    a._f64 = 1.0 / 3.0;
    a._flag = true;
    a._text = std::string(200, 'x') + "가나다";
    a._item = Table_Enums::EItemType::Gold;
    a._mon = {1, -2, 3};
    a._rates = {0.5f, -1.25f};
    a._counts = {9, 255};
    a._open = {Table_Enums::EItemType::Gem, static_cast<Table_Enums::EItemType>(99)};
    _900_probe::Values b;
    b._key = -3;
    ASSERT_TRUE(_900_probe::Add(a).ok());
    ASSERT_TRUE(_900_probe::Add(b).ok());

    ASSERT_TRUE(probe.WriteTbl(TempDir().string()).ok());
    _900_probe::Clear();
    auto read = probe.ReadTbl(TempDir().string());
    ASSERT_TRUE(read.ok()) << read.error();

    EXPECT_EQ(ProbeKeys(), (std::vector<int32_t>{7, -3}));
    const auto* r = _900_probe::GetItem(7, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->_i8, -5);
    EXPECT_EQ(r->_u8, 250);
    EXPECT_EQ(r->_i16, -30000);
    EXPECT_EQ(r->_u16, 65000);
    EXPECT_EQ(r->_u32, 4000000000u);
    EXPECT_EQ(r->_i64, -9000000000000000000LL);
    EXPECT_EQ(r->_f32, 0.1f);
    EXPECT_EQ(r->_f64, 1.0 / 3.0);
    EXPECT_TRUE(r->_flag);
    EXPECT_EQ(r->_text, a._text);
    EXPECT_EQ(r->_item, Table_Enums::EItemType::Gold);
    EXPECT_EQ(r->_mon, a._mon);
    EXPECT_EQ(r->_rates, a._rates);
    EXPECT_EQ(r->_counts, a._counts);
    EXPECT_EQ(r->_open, a._open);  // a number beyond the members is kept
    EXPECT_EQ(_900_probe::GetItem(-3, false)->_text, "");
}

TEST_F(TableFormat, TextsHaveByteLengthPrefixes) {
    _900_probe::Values row;
    row._key = 1;
    const struct {
        std::string text;
        std::vector<uint8_t> prefix;
    } cases[] = {
        {"", {0x00}},
        {"가나다", {0x09}},  // bytes, not characters
        {std::string(127, 'a'), {0x7F}},
        {std::string(200, 'a'), {0xC8, 0x01}},
        {std::string(20000, 'a'), {0xA0, 0x9C, 0x01}},
    };
    constexpr size_t kTextAt =
        4 + 1 + 1 + 2 + 2 + 4 + 8 + 4 + 8 + 1 + 4;  // row count, then the columns before _text
    for (const auto& c : cases) {
        _900_probe::Clear();
        row._text = c.text;
        ASSERT_TRUE(_900_probe::Add(row).ok());
        auto plain = probe.EncodeRows();
        ASSERT_TRUE(plain.ok());
        ASSERT_GT(plain->size(), kTextAt + c.prefix.size());
        EXPECT_EQ(std::vector<uint8_t>(plain->begin() + kTextAt, plain->begin() + kTextAt + c.prefix.size()),
                  c.prefix)
            << c.text.size();
        ASSERT_TRUE(probe.DecodeRows(*plain).ok());
        EXPECT_EQ(_900_probe::GetItem(1, false)->_text, c.text);
    }
}

// Texts move towards the front of the buffer they were read in, mostly by a
// few bytes, each copied whole before any byte lands: every length, from none
// to past the short copies, comes back intact and ends in a NUL.
TEST_F(TableFormat, TextsOfEveryLengthComeBackWhole) {
    auto textOf = [](int32_t length) {
        std::string text;
        for (int32_t i = 0; i < length; ++i) text += static_cast<char>('a' + (i * 7 + length) % 26);
        return text;
    };
    for (int32_t length = 0; length <= 150; ++length) {
        _900_probe::Values row;
        row._key = length;
        row._text = textOf(length);
        ASSERT_TRUE(_900_probe::Add(row).ok());
    }
    ASSERT_TRUE(probe.WriteTbl(TempDir().string()).ok());
    _900_probe::Clear();
    auto read = probe.ReadTbl(TempDir().string());
    ASSERT_TRUE(read.ok()) << read.error();
    for (int32_t length = 0; length <= 150; ++length) {
        const auto* r = _900_probe::GetItem(length, false);
        ASSERT_NE(r, nullptr) << length;
        ASSERT_EQ(r->_text, textOf(length)) << length;
        ASSERT_EQ(std::strlen(r->_text.c_str()), static_cast<size_t>(length)) << length;
    }
}

TEST_F(TableFormat, HandMadeFiles) {
    const struct {
        const char* what;
        Plain plain;
        std::vector<int32_t> keys;  // the rows in the list afterwards
        size_t mapped;              // the rows in the map
        const char* error;          // part of the error, or none
    } cases[] = {
        {"no rows", Plain().Put<int32_t>(0), {}, 0, nullptr},
        {"negative count", Plain().Put<int32_t>(-4).ProbeRow(1), {}, 0, nullptr},
        {"trailing bytes", Plain().Put<int32_t>(1).ProbeRow(1).Raw({1, 2, 3}), {1}, 1, nullptr},
        {"keys in any order",
         Plain().Put<int32_t>(3).ProbeRow(9).ProbeRow(-1).ProbeRow(4),
         {9, -1, 4},
         3,
         nullptr},
        {"truncated row",
         Plain().Put<int32_t>(2).ProbeRow(1).Put<int32_t>(2),
         {1},
         1,
         "row 2, column _i8: end of data"},
        {"count beyond the rows",
         Plain().Put<int32_t>(1000000).ProbeRow(1),
         {1},
         1,
         "row 2, column _key: end of data"},
        // The repeated row is in the list but not the map; the rows after it are not read.
        {"repeated key",
         Plain().Put<int32_t>(3).ProbeRow(5).ProbeRow(5).ProbeRow(6),
         {5, 5},
         1,
         "row 2: repeated key"},
        {"no row count", Plain().Raw({1, 0}), {}, 0, "no row count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = probe.ReadTbl(Encrypt(c.plain));
        if (c.error) {
            ASSERT_FALSE(read.ok());
            EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
        } else {
            EXPECT_TRUE(read.ok()) << read.error();
        }
        EXPECT_EQ(ProbeKeys(), c.keys);
        EXPECT_EQ(_900_probe::Store().map.size(), c.mapped);
    }
}

// The bytes of each column of the one row a table holds, in file order, from its columns' words.
static std::vector<std::pair<std::string, size_t>> ColumnSpans(const tables::TableSchema& schema) {
    std::vector<std::pair<std::string, size_t>> spans;
    void* row = schema.rowAt(0);
    for (const auto& c : schema.columns) {
        size_t bytes = static_cast<size_t>(c.stride) * c.count;
        if (c.word == tables::Word::String) {
            size_t length = static_cast<const tables::TableText*>(c.field(row))->size();
            bytes = length;
            do {
                ++bytes;
                length >>= 7;
            } while (length);
        }
        spans.emplace_back(std::string(c.name), bytes);
    }
    return spans;
}

// A file cut anywhere in its second row keeps the first and names the column
// whose bytes run out, whether the row is read in one go or column by column:
// a table with a text amid numbers and one of many texts side by side.
TEST_F(TableFormat, EveryCutInARowNamesTheColumnWhereTheBytesRunOut) {
    _900_probe::Values probeRow;
    probeRow._key = 2;
    probeRow._text = std::string(150, 'x');  // a two-byte length
    probeRow._mon = {1, 2, 3};
    _991_text::Values textRow;
    textRow._key = 2;
    textRow._korean = "가나다";
    textRow._english = std::string(130, 'e');
    textRow._Portuguese = "pt";
    _991_text_Loader texts;
    struct Case {
        const char* table;
        TableLoaderBase& loader;
        std::function<void()> addRow;
    } cases[] = {
        {"probe", probe, [&] { ASSERT_TRUE(_900_probe::Add(probeRow).ok()); }},
        {"texts", texts, [&] { ASSERT_TRUE(_991_text::Add(textRow).ok()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.table);
        const tables::TableSchema& schema = *c.loader.Schema();
        schema.clear();
        c.addRow();
        const auto spans = ColumnSpans(schema);
        const std::vector<uint8_t> one = *c.loader.EncodeRows();  // a count and the row
        std::vector<uint8_t> two = {2, 0, 0, 0};
        two.insert(two.end(), one.begin() + 4, one.end());
        two.insert(two.end(), one.begin() + 4, one.end());
        two[4] = 1;  // the first row's key, so the keys differ
        const size_t second = one.size();
        ASSERT_TRUE(c.loader.DecodeRows(two).ok());
        ASSERT_EQ(schema.rowCount(), 2u);
        for (size_t cut = second; cut < two.size(); ++cut) {
            size_t end = second;
            std::string column;
            for (const auto& [name, bytes] : spans) {
                end += bytes;
                if (end > cut) {
                    column = name;
                    break;
                }
            }
            auto read = c.loader.DecodeRows(std::span(two).first(cut));
            ASSERT_FALSE(read.ok()) << cut;
            EXPECT_EQ(read.error(), std::string(schema.table) + ": row 2, column " + column + ": end of data")
                << cut;
            ASSERT_EQ(schema.rowCount(), 1u) << cut;
        }
    }
    EXPECT_EQ(_991_text::GetItem(1, false)->_english, textRow._english);
    EXPECT_STREQ(_991_text::GetItem(1, false)->_Portuguese.c_str(), "pt");
}

TEST_F(TableFormat, ColumnValues) {
    // A bool8 byte of 2 reads as true.
    ASSERT_TRUE(probe.ReadTbl(Encrypt(Plain().Put<int32_t>(2).ProbeRow(1, 2).ProbeRow(2, 0))).ok());
    EXPECT_TRUE(_900_probe::GetItem(1, false)->_flag);
    EXPECT_FALSE(_900_probe::GetItem(2, false)->_flag);

    // Bytes that are not UTF-8 read as U+FFFD rather than reaching the screens.
    ASSERT_TRUE(probe
                    .ReadTbl(Encrypt(Plain().Put<int32_t>(1).ProbeRow(1, 0,
                                                                      "a\xFF"
                                                                      "b")))
                    .ok());
    EXPECT_EQ(_900_probe::GetItem(1, false)->_text,
              "a\xEF\xBF\xBD"
              "b");

    // A length prefix of -1 (five bytes) and one beyond the data are refused.
    Plain negative;
    negative.Put<int32_t>(1).Put<int32_t>(1).Put<int8_t>(0).Put<uint8_t>(0).Put<int16_t>(0).Put<uint16_t>(0);
    negative.Put<uint32_t>(0).Put<int64_t>(0).Put<float>(0).Put<double>(0).Raw({0});
    Plain huge = negative;
    negative.Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
    huge.Raw({0xFF, 0xFF, 0x03, 'a'});
    Plain tooLong = huge;
    tooLong.bytes.resize(tooLong.bytes.size() - 4);
    tooLong.Raw({0x80, 0x80, 0x80, 0x80, 0x80});
    const std::pair<Plain*, const char*> bad[] = {{&negative, "negative text length"},
                                                  {&huge, "end of data"},
                                                  {&tooLong, "text length prefix is not a 32-bit number"}};
    for (const auto& [plain, why] : bad) {
        auto read = probe.ReadTbl(Encrypt(*plain));
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(std::string("column _text: ") + why), std::string::npos)
            << read.error() << " / " << why;
    }
}

// Texts are checked as UTF-8 once per table; a sequence must still not run from
// one text into the next, and a repair touches only the faulty text.
TEST_F(TableFormat, TextsAreCheckedEachOnItsOwnInOnePass) {
    const std::string cut = "a\xE4\xB8";  // with the next text's first byte it would be 中
    const std::string rest =
        "\xAD"
        "b";
    ASSERT_TRUE(probe
                    .ReadTbl(Encrypt(Plain()
                                         .Put<int32_t>(4)
                                         .ProbeRow(1, 0, cut)
                                         .ProbeRow(2, 0, rest)
                                         .ProbeRow(3, 0, "가나다")
                                         .ProbeRow(4, 0, "")))
                    .ok());
    auto repaired = [](const std::string& text) { return engine::text::ToUtf8(engine::text::ToUtf16(text)); };
    ASSERT_NE(repaired(cut), cut);
    EXPECT_EQ(_900_probe::GetItem(1, false)->_text, repaired(cut));
    EXPECT_EQ(_900_probe::GetItem(2, false)->_text, repaired(rest));
    EXPECT_EQ(_900_probe::GetItem(3, false)->_text, "가나다");
    EXPECT_TRUE(_900_probe::GetItem(4, false)->_text.empty());
    EXPECT_STREQ(_900_probe::GetItem(3, false)->_text.c_str(), "가나다");

    // A copy of a text owns it: it outlives the next read of its table.
    const auto kept = _900_probe::GetItem(3, false)->_text;
    std::string asString = _900_probe::GetItem(3, false)->_text;
    ASSERT_TRUE(probe.ReadTbl(Encrypt(Plain().Put<int32_t>(1).ProbeRow(9, 0, "other"))).ok());
    EXPECT_EQ(kept, "가나다");
    EXPECT_EQ(asString, "가나다");
    EXPECT_EQ(_900_probe::GetItem(9, false)->_text + "!", "other!");
}

// Texts far into a large table are checked too, wherever the fault lies.
TEST_F(TableFormat, AFaultyTextIsRepairedAnywhereInALargeTable) {
    constexpr int32_t kRows = 3000;  // 300 KB of texts
    const std::string good(99, 'g');
    const std::string bad = "x\xFFy";
    const std::string repaired = engine::text::ToUtf8(engine::text::ToUtf16(bad));
    ASSERT_NE(repaired, bad);
    for (const int32_t badRow : {1, 700, 1500, kRows}) {
        SCOPED_TRACE(badRow);
        Plain plain;
        plain.Put<int32_t>(kRows);
        for (int32_t key = 1; key <= kRows; ++key) plain.ProbeRow(key, 0, key == badRow ? bad : good);
        ASSERT_TRUE(probe.ReadTbl(Encrypt(plain)).ok());
        for (int32_t key = 1; key <= kRows; ++key)
            ASSERT_EQ(_900_probe::GetItem(key, false)->_text, key == badRow ? repaired : good) << key;
    }
}

// A large file is read into memory that later loads reuse once the table lets
// it go. Whatever the table keeps of it (a buffer of just its texts where they
// are few, or the whole buffer), its texts must still read right after every
// block that loads let go has been written over.
TEST_F(TableFormat, TextsStayWhileLaterLoadsWriteOverTheMemoryTheirFileCameIn) {
    const std::string repaired = "a\xEF\xBF\xBD";
    auto textOf = [](int32_t key, bool few) -> std::string {
        if (!few) return "긴 텍스트 " + std::to_string(key) + std::string(80, 'x');
        if (key == 7) return "a\xFF";  // owned once repaired
        return key % 3 == 0 ? "t" + std::to_string(key) : "";
    };
    const struct {
        const char* name;
        bool few;
        int32_t rows;
        size_t cut;  // bytes taken off the end: the last row fails, those before stay
    } cases[] = {
        {"few texts among numbers", true, 3000, 0},
        {"texts fill the file", false, 1500, 0},
        {"a read that fails in its last row", true, 3000, 5},
    };
    for (const auto& c : cases) {
        const bool few = c.few;
        Plain plain;
        plain.Put<int32_t>(c.rows);
        for (int32_t key = 1; key <= c.rows; ++key) plain.ProbeRow(key, 0, textOf(key, few));
        plain.bytes.resize(plain.bytes.size() - c.cut);
        ASSERT_GE(plain.bytes.size(), engine::ByteBuffer::kBlockBytes) << c.name;
        const auto read = probe.ReadTbl(Encrypt(plain));
        ASSERT_EQ(read.ok(), c.cut == 0) << c.name;
        const int32_t kept = c.cut ? c.rows - 1 : c.rows;
        ASSERT_EQ(_900_probe::Store().list.size(), static_cast<size_t>(kept)) << c.name;
        if (few) {
            EXPECT_LT(_900_probe::Store().texts.capacity(), plain.bytes.size() / 8) << c.name;
        }

        // Every block in this thread's cache is taken and written over, as the next loads would.
        std::vector<engine::ByteBuffer> later;
        while (engine::ByteBuffer::CachedBlocks() > 0) {
            later.emplace_back(engine::ByteBuffer::kBlockBytes);
            std::memset(later.back().data(), 0x5A, later.back().capacity());
        }
        for (int32_t key = 1; key <= kept; ++key) {
            const auto& text = _900_probe::GetItem(key, false)->_text;
            const std::string expected = key == 7 && few ? repaired : textOf(key, few);
            ASSERT_EQ(text, expected) << c.name << ", row " << key;
            ASSERT_EQ(std::strlen(text.c_str()), expected.size()) << c.name << ", row " << key;
        }
        _900_probe::Clear();
    }
}

// A large file whose row count claims far more rows than it holds: a table of
// few texts for its bytes reads them into a buffer sized from that count, which
// the real texts overflow; the read still ends where the bytes do, as in place.
TEST_F(TableFormat, ARowCountThatLiesStillReadsEveryRowThere) {
    constexpr int32_t kRows = 2000;
    auto textOf = [](int32_t key) { return std::to_string(key) + std::string(96, 't'); };
    Plain plain;
    plain.Put<int32_t>(4800);
    for (int32_t key = 1; key <= kRows; ++key) plain.ProbeRow(key, 0, textOf(key));
    ASSERT_GE(plain.bytes.size(), engine::ByteBuffer::kBlockBytes);
    const auto read = probe.ReadTbl(Encrypt(plain));
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("row 2001, column _key: end of data"), std::string::npos) << read.error();
    ASSERT_EQ(_900_probe::Store().list.size(), static_cast<size_t>(kRows));
    for (int32_t key = 1; key <= kRows; ++key) {
        const auto* row = _900_probe::GetItem(key, false);
        ASSERT_NE(row, nullptr) << key;
        ASSERT_EQ(row->_text, textOf(key)) << key;
        ASSERT_EQ(std::strlen(row->_text.c_str()), textOf(key).size()) << key;
    }
}

// Every one of the table reader's checks (the widest vector one the processor
// has, the 32-byte one, the sixteen-byte one and the fallback) agrees with the
// engine's on edge cases and noise.
static void ExpectAgreement(const std::string& text, const std::string& where) {
    const bool engineSays = engine::text::IsValidUtf8(text);
    ASSERT_EQ(tables::IsUtf8(text), engineSays) << where << ": " << testing::PrintToString(text);
    ASSERT_EQ(tables::IsUtf8ThirtyTwo(text), engineSays) << where << ": " << testing::PrintToString(text);
    ASSERT_EQ(tables::IsUtf8Sixteen(text), engineSays) << where << ": " << testing::PrintToString(text);
    ASSERT_EQ(tables::IsUtf8Portable(text), engineSays) << where << ": " << testing::PrintToString(text);
}

TEST(TableUtf8, AgreesWithTheEngineCheck) {
    const std::string cases[] = {
        "",
        "plain ascii text longer than eight bytes",
        "가나다라마바사",
        "\xC2\x80",
        "\xC1\xBF",      // overlong
        "\xE0\x9F\xBF",  // overlong
        "\xE0\xA0\x80",
        "\xED\x9F\xBF",
        "\xED\xA0\x80",      // surrogate
        "\xF0\x8F\xBF\xBF",  // overlong
        "\xF0\x90\x80\x80",
        "\xF4\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xF5\x80\x80\x80",
        "abcdefg\xE4\xB8",  // cut at the end
        "\x80",
        std::string("a\0b", 3),
    };
    for (const auto& text : cases) ExpectAgreement(text, "case");
    // An empty view may hold no pointer at all (the sanitizer job sees a copy from it).
    EXPECT_TRUE(tables::IsUtf8(std::string_view{}));
    EXPECT_TRUE(tables::IsUtf8ThirtyTwo(std::string_view{}));
    EXPECT_TRUE(tables::IsUtf8Sixteen(std::string_view{}));
    EXPECT_TRUE(tables::IsUtf8Portable(std::string_view{}));

    std::mt19937 random(7);
    const uint8_t likely[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2,
                              0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 200, '\0');  // up to three 64-byte blocks
        for (auto& ch : text)
            ch = static_cast<char>(random() % 3 ? likely[random() % std::size(likely)] : random() % 256);
        ExpectAgreement(text, "noise " + std::to_string(i));
    }

    // Long texts are checked in parts: a fault anywhere, at a part's edge too, is found.
    const std::string pieces[] = {"a", "é", "가", "😀", "\xEF\xBF\xBD"};
    for (int i = 0; i < 300; ++i) {
        std::string text;
        const size_t length = 1024 + random() % 4000;
        while (text.size() < length) text += pieces[random() % std::size(pieces)];
        ASSERT_TRUE(tables::IsUtf8(text));
        ASSERT_TRUE(tables::IsUtf8ThirtyTwo(text));
        ASSERT_TRUE(tables::IsUtf8Sixteen(text));
        ASSERT_TRUE(tables::IsUtf8Portable(text));
        const size_t at =
            i % 3 == 0 ? text.size() / 4 * (1 + random() % 3) + random() % 4 : random() % text.size();
        text[at] = static_cast<char>(likely[random() % std::size(likely)]);
        ExpectAgreement(text, std::to_string(i) + " at " + std::to_string(at));
        text.resize(text.size() - random() % 3);  // maybe cut inside the last sequence
        ExpectAgreement(text, std::to_string(i) + " cut");
    }
}

// Texts are read 16, 32 or 64 bytes at a time: every length up to three 64-byte
// blocks, with each edge case placed at every offset (across each edge of a
// block, and of a 16-byte lane inside one) in ASCII or Korean text, and cut at
// every length.
TEST(TableUtf8, AgreesAtEveryOffsetAndLengthAroundTheBlock) {
    const std::string sequences[] = {
        "\xC2\x80",
        "\xDF\xBF",
        "\xC1\xBF",
        "\xC0\x80",
        "\xE0\xA0\x80",
        "\xE0\x9F\xBF",
        "\xED\x9F\xBF",
        "\xED\xA0\x80",
        "\xEF\xBF\xBF",
        "\xF0\x90\x80\x80",
        "\xF0\x8F\xBF\xBF",
        "\xF4\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xFF",
        "\x80",
        "\xBF\x80",
        "\xE4\xB8",
        "\xF0\x90\x80",
        "\xC2\xC2\x80",
        "\xE4\xB8\xAD\x80",
    };
    const std::string fillers[] = {"a", "가"};
    for (const auto& filler : fillers)
        for (const auto& sequence : sequences)
            for (size_t offset = 0; offset <= 140; ++offset) {
                std::string text;
                while (text.size() + filler.size() <= offset) text += filler;
                text.resize(offset, 'a');
                text += sequence;
                while (text.size() < 200) text += filler;
                const std::string where = "offset " + std::to_string(offset);
                for (size_t length = 0; length <= text.size(); ++length)
                    ExpectAgreement(text.substr(0, length), where);
            }
}

TEST_F(TableFormat, DataThatDoesNotDecryptKeepsThePreviousRows) {
    ASSERT_TRUE(probe.ReadTbl(Encrypt(Plain().Put<int32_t>(1).ProbeRow(42))).ok());
    const auto wrongKey =
        Encrypt(Plain().Put<int32_t>(1).ProbeRow(1), *BuildSettings::Text("tables.key_text.02"));
    const std::vector<uint8_t> cases[] = {{}, wrongKey, {1, 2, 3}};
    for (const auto& data : cases) {
        auto read = probe.ReadTbl(data);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(ProbeKeys(), std::vector<int32_t>{42});
    }
    EXPECT_NE(probe.ReadTbl(std::vector<uint8_t>{}).error().find("empty table data"), std::string::npos);
    EXPECT_NE(probe.ReadTbl(wrongKey).error().find("cannot decrypt"), std::string::npos);
}

TEST_F(TableFormat, FolderReadNamesAMissingFile) {
    auto read = probe.ReadTbl((TempDir() / "nowhere").string());
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(),
              "File not found, path : " + (TempDir() / "nowhere" / "_900_probe.bytes").string());
    EXPECT_EQ(probe.FileName(), "_900_probe.bytes");
    EXPECT_EQ(probe.TableName(), "_900_probe");
}

TEST_F(TableFormat, AddAndLookups) {
    _101_global_value::Values row;
    row._key = 101002;
    auto* added = *_101_global_value::Add(row);
    // A repeated key fails after the row went into the list.
    auto again = _101_global_value::Add(row);
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(_101_global_value::_list().size(), 2u);
    EXPECT_EQ(_101_global_value::_map().size(), 1u);
    EXPECT_EQ(_101_global_value::GetItem(101002), added);

    // A key missing from a table with rows, or an empty table without the force,
    // asks for no load; an empty table with it asks once, and finds nothing here.
    EXPECT_EQ(_101_global_value::GetItem(1), nullptr);
    EXPECT_EQ(_991_text::GetItem(1, false), nullptr);
    EXPECT_EQ(_991_text::GetItem(1), nullptr);
    EXPECT_TRUE(_991_text::_list().empty());
    EXPECT_TRUE(Log().Entries().empty());

    // String keys compare exactly.
    _992_StringFilter_Curse::Values word;
    word._key = "darn";
    ASSERT_TRUE(_992_StringFilter_Curse::Add(word).ok());
    EXPECT_NE(_992_StringFilter_Curse::GetItem("darn"), nullptr);
    EXPECT_EQ(_992_StringFilter_Curse::GetItem("Darn"), nullptr);

    // Rows keep their addresses while the list is sorted in place.
    for (int32_t key : {5, 3, 9}) {
        _101_global_value::Values v;
        v._key = key;
        ASSERT_TRUE(_101_global_value::Add(v).ok());
    }
    auto* three = _101_global_value::GetItem(3);
    auto& list = _101_global_value::_list();
    std::sort(list.begin(), list.end(), [](auto* x, auto* y) { return x->_key < y->_key; });
    EXPECT_EQ(list.front()->_key, 3);
    EXPECT_EQ(list.front(), three);
    EXPECT_EQ(_101_global_value::GetItem(3), three);
}

// The key index against a map: keys that run, break the run, come back into
// it, repeat inside and outside it, wrap around and count down.
TEST(RowIndex, AgreesWithAMap) {
    constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    const struct {
        const char* what;
        size_t reserved;
        std::vector<int32_t> keys;
    } cases[] = {
        {"a run", 4, {5, 6, 7, 8}},
        {"a run, then the rest in slots", 6, {5, 6, 7, 10, 8, 11}},
        {"a key of the run again after it broke", 0, {5, 6, 7, 10, 6, 7, 5}},
        {"a slot key again", 0, {1, 2, 9, 9}},
        {"a run key again while it runs", 3, {1, 2, 2, 3}},
        {"counting down", 3, {3, 2, 1, 4}},
        {"over the top of the numbers", 3, {kMax - 1, kMax, kMin, kMin + 1, 0}},
        {"negative keys", 0, {-3, -2, -1, 0, 1, -4, -3}},
        {"every key alone", 0, {40, 10, 30, 20, 10}},
    };
    std::vector<int> rows(64);
    // One key at a time, and many through a filler, as a file is read.
    for (const bool filler : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (filler ? ", filled" : ""));
            tables::RowIndex<int32_t, int> index;
            std::map<int32_t, int*> model;
            // Twice: a cleared index starts a new run anywhere.
            for (int pass = 0; pass < 2; ++pass) {
                index.clear();
                model.clear();
                index.reserve(c.reserved);
                std::optional<tables::RowIndex<int32_t, int>::Filler> fill;
                if (filler) fill.emplace(index);
                for (size_t i = 0; i < c.keys.size(); ++i) {
                    // Shifted with wrap-around, as keys past the top of the numbers would be.
                    const auto key = static_cast<int32_t>(static_cast<uint32_t>(c.keys[i]) +
                                                          1000u * static_cast<uint32_t>(pass));
                    const auto [it, modelAdded] = model.emplace(key, &rows[i]);
                    if (fill) {
                        EXPECT_EQ(fill->Add(key, &rows[i]), modelAdded) << "key " << key;
                        continue;
                    }
                    const auto [entry, added] = index.emplace(key, &rows[i]);
                    EXPECT_EQ(added, modelAdded) << "key " << key;
                    ASSERT_NE(entry, nullptr);
                    EXPECT_EQ(entry->first, key);
                    EXPECT_EQ(entry->second, it->second);
                }
                fill.reset();
                EXPECT_EQ(index.size(), model.size());
                for (const auto& [key, row] : model) {
                    for (int64_t near = int64_t{key} - 2; near <= int64_t{key} + 2; ++near) {
                        if (near < kMin || near > kMax) continue;
                        const auto k = static_cast<int32_t>(near);
                        const auto* found = index.find(k);
                        const auto m = model.find(k);
                        ASSERT_EQ(found != index.end(), m != model.end()) << "key " << k;
                        if (found) {
                            EXPECT_EQ(found->second, m->second) << "key " << k;
                        }
                    }
                }
            }
        }
    // A table of random runs and loose keys, with repeats, read as a file would be.
    std::mt19937 random(7);
    std::vector<int> many(20000);
    tables::RowIndex<int32_t, int> index;
    std::map<int32_t, int*> model;
    index.reserve(many.size());
    int32_t next = 100;
    {
        tables::RowIndex<int32_t, int>::Filler fill(index);
        for (auto& row : many) {
            const int32_t key = random() % 8 == 0 ? static_cast<int32_t>(random() % 30000) : next++;
            EXPECT_EQ(fill.Add(key, &row), model.emplace(key, &row).second) << "key " << key;
        }
    }
    EXPECT_EQ(index.size(), model.size());
    for (int32_t key = -5; key < 30005; ++key) {
        const auto* found = index.find(key);
        const auto m = model.find(key);
        ASSERT_EQ(found != index.end(), m != model.end()) << "key " << key;
        if (found) {
            ASSERT_EQ(found->second, m->second) << "key " << key;
        }
    }
    // Texts are keys too, without the run.
    tables::RowIndex<std::string, int> named;
    EXPECT_TRUE(named.emplace("b", &rows[0]).second);
    EXPECT_TRUE(named.emplace("c", &rows[1]).second);
    EXPECT_FALSE(named.emplace("b", &rows[2]).second);
    EXPECT_EQ(named.find("b")->second, &rows[0]);
    EXPECT_EQ(named.find("a"), named.end());
}

TEST_F(TableFormat, TablesWhoseColumnsAreNotDeclaredRefuseTheirFiles) {
    _901_pending_probe_Loader stage;
    auto read = stage.ReadTbl(
        Encrypt(Plain().Put<int32_t>(1).Put<int32_t>(1), *BuildSettings::Text("tables.key_text.03")));
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("not declared"), std::string::npos);
    EXPECT_TRUE(stage.Schema()->columnsPending);
}

}  // namespace
