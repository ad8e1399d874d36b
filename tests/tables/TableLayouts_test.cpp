// Every table's declared columns survive a write and a read, and the stored
// rows have the byte sizes that other programs' files have.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixtures/CleanWorld.h"
#include "tables/TableFamily.h"
#include "tables/TableLoaderList.h"

namespace {

using tables::Word;

// Width in bytes of one stored element. A String gives 0 because its length varies, so a sum over
// columns holds the fixed part alone and the texts are counted apart.
size_t WordSize(Word w) {
    switch (w) {
        case Word::Int8:
        case Word::UInt8:
        case Word::Bool8:
            return 1;
        case Word::Int16:
        case Word::UInt16:
            return 2;
        case Word::Int32:
        case Word::UInt32:
        case Word::Float32:
            return 4;
        case Word::Int64:
        case Word::Float64:
            return 8;
        case Word::String:
            return 0;
    }
    return 0;
}

// Gives every element of every column a value of its own, so a column read
// into the wrong place or with the wrong width shows up on the second write.
void Fill(const tables::TableSchema& schema, void* row, int32_t key) {
    // The seed runs on from column to column and does not restart, so the first elements of two
    // neighbouring columns differ as well.
    uint8_t seed = 1;
    for (const auto& c : schema.columns) {
        auto* first = static_cast<uint8_t*>(c.field(row));
        // The caller picks the key, and it is copied as four bytes, so Fill suits int32 keys only.
        // The key column leaves the seed untouched.
        if (c.name == "_key") {
            std::memcpy(first, &key, sizeof key);
            continue;
        }
        for (uint16_t i = 0; i < c.count; ++i, ++seed) {
            // Elements lie stride bytes apart in memory, which need not equal the width WordSize
            // gives; for a text that width is 0.
            uint8_t* at = first + i * c.stride;
            switch (c.word) {
                case Word::String:
                    *reinterpret_cast<tables::TableText*>(at) =
                        std::string(c.name) + "·" + std::to_string(seed);
                    break;
                case Word::Bool8:
                    *reinterpret_cast<bool*>(at) = (seed % 2) == 1;
                    break;
                case Word::Float32:
                    *reinterpret_cast<float*>(at) = seed + 0.25f;
                    break;
                case Word::Float64:
                    *reinterpret_cast<double*>(at) = seed + 0.125;
                    break;
                // Both halves are non-zero: seed 3 gives 3 * 2^40 + 3, so a column cut to 32 bits
                // loses the upper 3.
                case Word::Int64:
                    *reinterpret_cast<int64_t*>(at) = (int64_t{seed} << 40) + seed;
                    break;
                default: {
                    const size_t size = WordSize(c.word);
                    // Each byte differs from its neighbours, so swapped or dropped bytes show:
                    // seed 1 in a four-byte column gives 1, 18, 35, 52.
                    for (size_t b = 0; b < size; ++b) at[b] = static_cast<uint8_t>(seed + b * 17);
                }
            }
        }
    }
}

class TableLayouts : public testing_support::CleanWorld {};

// Compares encoded bytes and not fields, so one loop serves tables of different layouts: encode,
// clear, decode, encode again, and both encodings must match. A failed ASSERT ends the whole test,
// so the tables after it are not looked at.
TEST_F(TableLayouts, EveryTableIsDeclaredAndItsRowsSurviveAWriteAndARead) {
    for (const auto& loader : TableLoaderList::Instance().Tables) {
        const auto* schema = loader->Schema();
        SCOPED_TRACE(std::string(loader->TableName()));
        ASSERT_FALSE(schema->columnsPending);
        ASSERT_FALSE(schema->columns.empty());
        EXPECT_EQ(schema->columns.front().name, "_key");
        if (schema->stringKey) continue;  // the string-keyed filters are covered by their own tests
        schema->clear();
        // The negative key checks the sign, and the second row shows a wrong row size, since its
        // bytes start where the first row ends.
        for (int32_t key : {5, -7}) {
            void* row = schema->append();
            Fill(*schema, row, key);
            ASSERT_TRUE(schema->index(row).ok());
        }
        auto first = loader->EncodeRows();
        ASSERT_TRUE(first.ok()) << first.error();
        // Emptied first, so the two rows counted below must have come from DecodeRows.
        schema->clear();
        ASSERT_TRUE(loader->DecodeRows(*first).ok());
        ASSERT_EQ(schema->rowCount(), 2u);
        auto second = loader->EncodeRows();
        ASSERT_TRUE(second.ok());
        EXPECT_EQ(*first, *second);
        schema->clear();
    }
}

// The fixed part of a row (everything but the texts) and its number of texts.
struct RowSize {
    const char* table;
    size_t fixedBytes;
    size_t texts;
};

// Checks each layout twice: the declared column widths are summed, then one encoded row is
// measured, which catches a declaration and an encoder that disagree.
TEST_F(TableLayouts, StoredRowsHaveTheirKnownSizes) {
    const RowSize sizes[] = {
        {"_117_contents_maze", 188, 0},
        {"_118_contents_maze_stage", 56, 0},
        {"_124_mine_level", 12, 0},
        {"_125_mine_reward", 12, 0},
        {"_116_contents_weapon", 64, 1},
        {"_126_maze_shop", 32, 1},
        {"_119_item", 24, 0},
        {"_120_relic", 69, 0},
        {"_122_relic_option", 80, 0},
        {"_123_relic_set_option", 48, 0},
        {"_127_quest", 53, 0},
        {"_134_guide_mission", 45, 0},
        {"_133_Attendance_DayAttendance", 12, 0},
        {"_133_Attendance_ComboAttendance", 16, 0},
        {"_133_Attendance_TimeAttendance", 16, 0},
        {"_105_stage", 4 + 1 + 1 + 4 + 12 + 3 + 3, 0},
        {"_141_PVP_KnockoutStage_Rewards", 24, 0},
        {"_143_NeedSoulForSoulLevel", 12, 0},
        {"_144_guild_Box", 48, 0},
        {"_144_guild_Exp", 16, 0},
        {"_138_room_infinite", 48, 0},
        {"_139_ability", 2 + 4 * 9 + 4 * 9, 1},
        {"_137_Skins", 4 * 17 + 4 * 2, 4},
        {"_130_Randombox", 6 * 4 + 120, 0},
        {"_129_market_shop_Gatcha", 6 * 4 + 120, 0},
        {"_132_lotto", 44, 0},
        {"_103_ego_weapon", 1 + 2 + 1 + 39 * 4 + 80, 1},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.table);
        auto* loader = TableLoaderList::Instance().Find(s.table);
        ASSERT_NE(loader, nullptr);
        size_t fixed = 0, texts = 0;
        for (const auto& c : loader->Schema()->columns) {
            if (c.word == Word::String) ++texts;
            // An array column counts once per element; a String column adds 0 here whatever its
            // count.
            fixed += WordSize(c.word) * c.count;
        }
        EXPECT_EQ(fixed, s.fixedBytes);
        EXPECT_EQ(texts, s.texts);
        // One default row: its texts are one length byte each.
        const auto* schema = loader->Schema();
        schema->clear();
        ASSERT_TRUE(schema->index(schema->append()).ok());
        auto plain = loader->EncodeRows();
        ASSERT_TRUE(plain.ok());
        // For _116_contents_weapon this is 4 + 64 + 1 = 69 bytes.
        EXPECT_EQ(plain->size(), 4 + s.fixedBytes + s.texts);
        schema->clear();
    }
}

}  // namespace
