/*
 * Reads small JSON and CSV texts into probe tables and checks the rows, the fault messages and the
 * text written back, then checks the key text settings, the enum name lists and the tablegen
 * program. Rows are compared through EncodeRows, so two reads agree when their encoded bytes do.
 * The probe loader and the _900_probe accessors work on the same rows, and a new read takes the
 * place of the rows before it. The Tablegen tests run the built program as a separate process on
 * files in a temporary directory and judge it by exit status, messages and output.
 */
#include "tables/TableSource.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "PendingProbe.h"
#include "ProbeTable.h"
#include "core/BuildSettings.h"
#include "engine/resources/Resources.h"
#include "fixtures/CleanWorld.h"
#include "tables/_101_global_value.h"
#include "tables/_992_StringFilter_Curse.h"

namespace {

using tables::SourceFormat;

class TableSource : public testing_support::CleanWorld {
protected:
    // The base set-up comes first; the root then points at a directory that nothing here creates,
    // so the rows under test come from the texts passed in.
    void SetUp() override {
        CleanWorld::SetUp();
        engine::resources::SetRoot(TempDir() / "no-resources");
    }
    engine::Status Read(std::string_view text, SourceFormat format) {
        return tables::ReadSource(probe, text, format, format == SourceFormat::Json ? "p.json" : "p.csv");
    }
    _900_probe_Loader probe;
};

TEST_F(TableSource, JsonAndCsvFillTheSameRows) {
    // -9007199254740993 is -(2^53 + 1), which a double cannot hold, so a reader that went through
    // double would end in 992. _item is given once by member name and once by number.
    const char* json = R"([
        {"_key": 3, "_u8": 255, "_i64": -9007199254740993, "_f32": 0.1, "_flag": true, "_text": "a, \"b\"\nc",
         "_item": "Gold", "_mon": [1, 2, 3], "_open": ["Gem", 70]},
        {"_key": 1, "_f64": 2.5e-300, "_item": 66}
    ])";
    // The same rows as CSV: a doubled quote inside a quoted cell stands for one quote, a quoted
    // cell may hold a comma and a line break, semicolons part array elements, and an empty cell
    // leaves the default. One row ends in CR LF and the other in LF.
    const char* csv =
        "_key,_u8,_i64,_f32,_flag,_text,_item,_mon,_open\n"
        "3,255,-9007199254740993,0.1,true,\"a, \"\"b\"\"\nc\",Gold,1;2;3,Gem;70\r\n"
        "1,,,,,,66,,\n";
    ASSERT_TRUE(Read(json, SourceFormat::Json).ok());
    auto fromJson = probe.EncodeRows();
    // Keys 3 and 1 come in again with no clear between, so the read has to replace the earlier
    // rows and not count them as repeated keys.
    ASSERT_TRUE(Read(csv, SourceFormat::Csv).ok());
    _900_probe::GetItem(1, false)->_f64 = 2.5e-300;  // the CSV left it out
    auto fromCsv = probe.EncodeRows();
    EXPECT_EQ(*fromJson, *fromCsv);
    const auto* row = _900_probe::GetItem(3, false);
    EXPECT_EQ(row->_i64, -9007199254740993LL);
    EXPECT_EQ(row->_text, "a, \"b\"\nc");
    // 70 lies past the last member, 66: a number is taken as it stands, while an unknown name is a
    // fault.
    EXPECT_EQ(row->_open[1], static_cast<Table_Enums::EItemType>(70));

    // Written back, each form reads to the same rows again.
    for (auto format : {SourceFormat::Json, SourceFormat::Csv}) {
        // The second pass writes the rows that the first one read back. The comparison covers _f64
        // too, so the writer has to keep a value such as 2.5e-300 exactly.
        auto text = tables::WriteSource(probe, format);
        ASSERT_TRUE(text.ok());
        ASSERT_TRUE(Read(*text, format).ok()) << *text;
        EXPECT_EQ(*probe.EncodeRows(), *fromCsv) << *text;
    }
}

// Rows are counted from 1 and the CSV header is not a row, so the x in the third line of a text is
// in row 2. Array elements count from 1 as well.
TEST_F(TableSource, FaultsNameTheFileRowAndColumn) {
    const struct {
        SourceFormat format;
        const char* text;
        const char* error;
    } cases[] = {
        {SourceFormat::Json, R"([{"_key": 1}, {"_key": 2, "_nope": 1}])",
         "p.json: row 2, column _nope: no such column"},
        {SourceFormat::Json, R"([{"_key": 1, "_u8": 256}])",
         "p.json: row 1, column _u8: 256 is out of range for uint8"},
        {SourceFormat::Json, R"([{"_key": "1"}])", "p.json: row 1, column _key: expected int32"},
        {SourceFormat::Json, R"([{"_key": 1.5}])", "p.json: row 1, column _key: expected int32"},
        {SourceFormat::Json, R"([{"_key": 1, "_flag": 1}])",
         "p.json: row 1, column _flag: expected true or false"},
        {SourceFormat::Json, R"([{"_key": 1, "_f32": 1e39}])",
         "column _f32: 1e+39 is out of range for float32"},
        {SourceFormat::Json, R"([{"_key": 1, "_item": "Golden"}])",
         "column _item: \"Golden\" is no member of EItemType"},
        {SourceFormat::Json, R"([{"_key": 1, "_mon": [1, 2]}])",
         "column _mon: expected an array of 3 elements"},
        {SourceFormat::Json, R"([{"_key": 1, "_open": ["Gem", "x"]}])",
         "column _open: element 2: \"x\" is no member"},
        {SourceFormat::Json, R"([{"_key": 4}, {"_key": 5}, {"_key": 4}])",
         "p.json: row 3, column _key: repeated key 4"},
        {SourceFormat::Json, R"({"_key": 4})", "p.json: expected an array of rows"},
        {SourceFormat::Json, R"([{"_key": 4}, 7])", "p.json: row 2: expected an object"},
        {SourceFormat::Csv, "_key,_nope\n1,2\n", "p.csv: header: no column _nope"},
        {SourceFormat::Csv, "_key,_key\n1,2\n", "p.csv: header: column _key twice"},
        {SourceFormat::Csv, "_key,_i16\n1,2\n2,x\n", "p.csv: row 2, column _i16: expected int16, got \"x\""},
        {SourceFormat::Csv, "_key,_i16\n1,40000\n",
         "p.csv: row 1, column _i16: 40000 is out of range for int16"},
        {SourceFormat::Csv, "_key,_i16\n1\n", "p.csv: row 1: expected 2 cells, got 1"},
        {SourceFormat::Csv, "_key\n7\n7\n", "p.csv: row 2, column _key: repeated key 7"},
        {SourceFormat::Csv, "_key,_text\n1,\"open\n", "a quoted cell is not closed"},
        {SourceFormat::Csv, "_key,_mon\n1,1;2;3;4\n", "column _mon: expected an array of 3 elements"},
    };
    for (const auto& c : cases) {
        auto read = Read(c.text, c.format);
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
    }
}

TEST_F(TableSource, StringKeysAndPendingTables) {
    _992_StringFilter_Curse_Loader curse;
    // abc and Abc both stay: string keys that differ in case are different keys.
    ASSERT_TRUE(tables::ReadSource(curse, "_key,_to\nabc,***\nAbc,***\n", SourceFormat::Csv, "c.csv").ok());
    auto repeated = tables::ReadSource(curse, "_key\nabc\nabc\n", SourceFormat::Csv, "c.csv");
    ASSERT_FALSE(repeated.ok());
    EXPECT_NE(repeated.error().find("repeated key \"abc\""), std::string::npos) << repeated.error();

    _901_pending_probe_Loader stage;
    // The source holds no rows, so the refusal comes from the table's undeclared columns and not
    // from its data.
    auto pending = tables::ReadSource(stage, "[]", SourceFormat::Json, "_901_pending_probe.json");
    ASSERT_FALSE(pending.ok());
    EXPECT_NE(pending.error().find("not declared yet"), std::string::npos);
}

TEST(TableSettings, EveryKeyTextIsThirtyTwoLettersAndItsOwn) {
    EXPECT_EQ(BuildSettings::Problem(), "");
    std::set<std::string> seen;
    for (int group = 1; group <= 14; ++group) {
        char name[32];
        std::snprintf(name, sizeof name, "tables.key_text.%02d", group);
        auto text = BuildSettings::Text(name);
        ASSERT_TRUE(text.has_value()) << name;
        EXPECT_EQ(text->size(), 32u) << name;
        for (char ch : *text) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(ch))) << name;
        seen.insert(*text);
    }
    // A set drops repeats, so 14 entries mean that no two groups share a text.
    EXPECT_EQ(seen.size(), 14u);
    EXPECT_FALSE(BuildSettings::Text("tables.key_text.15").has_value());
    EXPECT_FALSE(BuildSettings::Integer("tables.key_text.01").has_value());
    EXPECT_FALSE(BuildSettings::RequireText("no.such").ok());
}

TEST(TableEnums, MembersAndNumbers) {
    using namespace Table_Enums;
    // 67 names with 66 as the last number fit a count from 0 without gaps, which is why 67 has no
    // name below.
    EXPECT_EQ(InfoOf<EItemType>().names.size(), 67u);
    EXPECT_EQ(InfoOf<EBuffType>().names.size(), 69u);
    EXPECT_EQ(InfoOf<EQuestType>().names.size(), 53u);
    EXPECT_EQ(static_cast<int32_t>(EItemType::Select_5ego_weapon_ticket), 66);
    EXPECT_EQ(static_cast<int32_t>(EBuffType::Buff_AttRateFromStruggle), 68);
    EXPECT_EQ(static_cast<int32_t>(Range_Type::Att), 0);
    EXPECT_EQ(EnumName(static_cast<EItemType>(67)), "");
    EXPECT_EQ(EnumName(ERandomBoxType::Random_6ego_god), "Random_6ego_god");
    EXPECT_EQ(EnumFromName<ECharSlotType>("hand_Light"), ECharSlotType::hand_Light);
}

// The build step itself: tablegen refuses a bad source with file, row and column,
// and writes nothing; a good one comes back from its file by dump.
TEST(Tablegen, BuildsChecksAndDumps) {
    const char* binary = std::getenv("CLIENT_BINARY_DIR");
    if (!binary) GTEST_SKIP() << "run through ctest";
    const auto tool = std::filesystem::path(binary) / "tools" / "tablegen" / "tablegen";
    ASSERT_TRUE(std::filesystem::exists(tool));
    // The process id keeps test processes that run at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("tablegen-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "src");
    // The first row is good and the second is not, so the missing output further down shows that
    // the good row is not written alone. The temporary stream closes at the end of the statement,
    // before the tool reads the file.
    std::ofstream(dir / "src" / "_101_global_value.csv")
        << "_key,_value1,_value2\n101002,10,0.5\n101003,x,1\n";
    const std::string out = (dir / "out").string();
    const std::string log = (dir / "log.txt").string();
    const std::string build =
        tool.string() + " build --out " + out + " " + (dir / "src" / "_101_global_value.csv").string();
    EXPECT_NE(std::system((build + " 2>" + log).c_str()), 0);
    std::ifstream in(log);
    std::string message((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(message.find("_101_global_value.csv: row 2, column _value1: expected int64"), std::string::npos)
        << message;
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "Tables" / "_101_global_value.bytes"));

    std::ofstream(dir / "src" / "_101_global_value.csv") << "_key,_value1,_value2\n101002,10,0.5\n";
    ASSERT_EQ(std::system(build.c_str()), 0);
    // Reads the TextAssets copy, while the check for no output looked under Tables. The rows go to
    // standard output, which replaces the earlier log.
    const std::string dump =
        tool.string() + " dump " + out + "/TextAssets/_101_global_value.bytes --csv >" + log;
    ASSERT_EQ(std::system(dump.c_str()), 0);
    std::ifstream again(log);
    std::string csv((std::istreambuf_iterator<char>(again)), {});
    // _table and _index were not in the source; the dump lists them with their default 0.
    EXPECT_EQ(csv, "_key,_table,_index,_value1,_value2\n101002,0,0,10,0.5\n");
    std::filesystem::remove_all(dir);
}

// The word lists: a word that is empty, or a replacement holding its own word, stops the build.
TEST(Tablegen, RefusesFilterRowsThatCannotWork) {
    const char* binary = std::getenv("CLIENT_BINARY_DIR");
    if (!binary) GTEST_SKIP() << "run through ctest";
    const auto tool = std::filesystem::path(binary) / "tools" / "tablegen" / "tablegen";
    const auto dir =
        std::filesystem::temp_directory_path() / ("tablegen-filter-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* file;
        const char* source;
        const char* message;  // empty: accepted
    };
    // The check for a word within its replacement ignores case: brat with a BRAT is refused, while
    // b**t is accepted because the word is broken up. The row in a message counts data rows, as in
    // ReadSource.
    const Case cases[] = {
        {"_992_StringFilter_Curse.csv", "_key,_to\nfool,**\nbrat,a BRAT\n",
         "_992_StringFilter_Curse.csv: row 2, word \"brat\": the replacement holds its own word"},
        {"_992_StringFilter_Curse.json", R"([{"_key": "fool", "_to": "**"}, {"_key": "", "_to": "#"}])",
         "_992_StringFilter_Curse.json: row 2, word \"\": the word is empty"},
        {"_992_StringFilter_Name.json", R"([{"_key": "gamemaster"}, {"_key": ""}])",
         "_992_StringFilter_Name.json: row 2, word \"\": the word is empty, so it would refuse every name"},
        {"_992_StringFilter_Curse.csv", "_key,_to\nfool,**\nbrat,b**t\n", ""},
        {"_992_StringFilter_Name.csv", "_key\ngamemaster\n", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir / "src");
        std::filesystem::create_directories(dir / "src");
        std::ofstream(dir / "src" / c.file) << c.source;
        const std::string log = (dir / "log.txt").string();
        const std::string build = tool.string() + " build --out " + (dir / "out").string() + " " +
                                  (dir / "src" / c.file).string() + " 2>" + log;
        const int rc = std::system(build.c_str());
        std::ifstream in(log);
        const std::string message((std::istreambuf_iterator<char>(in)), {});
        // find would match an empty text in whatever the tool printed, so the accepted sources
        // need a branch of their own that looks at the exit status.
        if (*c.message == 0) {
            EXPECT_EQ(rc, 0) << c.source << message;
        } else {
            EXPECT_NE(rc, 0) << c.source;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
