#include "tables/TableManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/World.h"
#include "engine/frame/TestDriver.h"
#include "engine/frame/Time.h"
#include "engine/resources/Resources.h"
#include "fixtures/CleanWorld.h"
#include "tables/TableLoaderList.h"
#include "tables/_101_global_value.h"
#include "tables/_991_text.h"
#include "tables/_999_language.h"

namespace {

using engine::log::Level;
using Table_Enums::EBuffType;

struct Report {
    float progress;
    std::string text;
    int64_t frame;
};

class TableManagerTest : public testing_support::CleanWorld {
protected:
    // Runs the boot load to its end (or a frame limit), recording each report.
    std::vector<Report> BootLoad(int maxFrames = 400) {
        std::vector<Report> reports;
        auto handle =
            engine::StartRoutine(nullptr, TableManager::CoLoad([&](float p, const std::string& text) {
                                     reports.push_back({p, text, engine::Time::frameCount()});
                                 }));
        for (int i = 0; i < maxFrames && handle.IsRunning(); ++i) driver.RunFrame();
        EXPECT_FALSE(handle.IsRunning());
        return reports;
    }

    // A resource root of our own: writes the given rows of a table into Tables/.
    template <class Table, class Loader>
    void WriteTable(const std::vector<typename Table::Values>& rows) {
        Table::Clear();
        for (const auto& row : rows) ASSERT_TRUE(Table::Add(row).ok());
        Loader loader;
        const auto dir = TempDir() / "res" / "Tables";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(loader.WriteTbl(dir.string()).ok());
        Table::Clear();
        engine::resources::SetRoot(TempDir() / "res");
    }

    engine::frame::TestDriver driver;
};

TEST_F(TableManagerTest, BootLoadOfTheBundledTablesReportsEachTableInItsOwnFrame) {
    const int64_t start = engine::Time::frameCount();
    const auto reports = BootLoad();
    ASSERT_EQ(reports.size(), 66u);
    // A local file is read in the frame its load starts: one table in every frame.
    EXPECT_EQ(reports.back().frame - reports.front().frame, 65);
    EXPECT_LE(reports.front().frame - start, 1);
    float expected = 0;  // the step is added up in single precision
    for (size_t i = 0; i < reports.size(); ++i, expected += 1.0f / 66.0f) {
        EXPECT_EQ(reports[i].progress, expected) << i;
        EXPECT_EQ(reports[i].text, "데이터 불러오는 중...");
        if (i > 0) {
            EXPECT_GT(reports[i].frame, reports[i - 1].frame) << "two tables in one frame at " << i;
        }
    }
    EXPECT_TRUE(TableManager::IsDoneLoading());
    EXPECT_FALSE(TableManager::IsLoadFailed());
    EXPECT_EQ(Log().Count(Level::Error) + Log().Count(Level::Warning), 0u);

    // The bundled content and the indexes over it.
    EXPECT_NE(_991_text::GetItem(99101354, false), nullptr);
    EXPECT_FALSE(_999_language::Store().list.empty());
    ASSERT_NE(TableManager::GetNormalWeapon(0), nullptr);
    EXPECT_EQ(TableManager::GetNormalWeapon(0)->_index, 1);
    EXPECT_EQ(TableManager::GetNormalWeapon(11)->_key, 102012);
    EXPECT_EQ(TableManager::GetNormalWeapon(12), nullptr);
    ASSERT_NE(TableManager::GetSkillLevel(106002, 2), nullptr);
    EXPECT_EQ(TableManager::GetSkillLevel(106002, 2)->_active_Lv, 2);
    EXPECT_EQ(TableManager::GetSkillLevel(106002, -1), nullptr);
    EXPECT_NE(TableManager::GetSkillLevel(106002, 20), nullptr);
    EXPECT_EQ(TableManager::GetSkillLevel(106002, 21), nullptr);
    ASSERT_NE(TableManager::GetBuff(EBuffType::Stun), nullptr);
    EXPECT_EQ(TableManager::GetBuff(EBuffType::Stun)->_type, EBuffType::Stun);

    // Once done, a second boot load ends at once and reports nothing.
    EXPECT_TRUE(BootLoad().empty());
}

TEST_F(TableManagerTest, StoppedBetweenFramesOrWithoutFiles) {
    // Stopped by its runner: what was read stays, and the load is not done.
    int reports = 0;
    auto handle =
        engine::StartRoutine(nullptr, TableManager::CoLoad([&](float, const std::string&) { ++reports; }));
    driver.RunFrames(10);
    ASSERT_TRUE(handle.IsRunning());
    engine::routine::Stop(handle);
    driver.RunFrames(5);
    EXPECT_GT(reports, 1);
    EXPECT_LT(reports, 66);
    EXPECT_FALSE(_101_global_value::Store().list.empty());
    EXPECT_FALSE(TableManager::IsDoneLoading());
    EXPECT_FALSE(TableManager::IsLoadFailed());

    // With no table files at all every table is skipped, and the load still ends.
    engine::world::Reset();
    engine::resources::SetRoot(TempDir() / "empty");
    EXPECT_EQ(BootLoad().size(), 66u);
    EXPECT_TRUE(TableManager::IsDoneLoading());
    EXPECT_EQ(TableManager::GetNormalWeapon(0), nullptr);
}

// A table file is decrypted where it lies only when no one else holds it.
TEST_F(TableManagerTest, ATableFileSomeoneElseHoldsIsLeftAsItWas) {
    auto held = engine::resources::Load<engine::BinaryAsset>("TextAssets/_101_global_value");
    ASSERT_TRUE(held);
    const std::vector<uint8_t> before(held->bytes().begin(), held->bytes().end());
    TableManager::LoadTable("_101_global_value");
    EXPECT_FALSE(_101_global_value::Store().list.empty());
    EXPECT_EQ(std::vector<uint8_t>(held->bytes().begin(), held->bytes().end()), before);

    // Held by no one, it is read the same way.
    held.reset();
    _101_global_value::Clear();
    TableManager::LoadTable("_101_global_value");
    EXPECT_FALSE(_101_global_value::Store().list.empty());
    EXPECT_EQ(Log().Count(Level::Error), 0u);
}

TEST_F(TableManagerTest, ATableThatDoesNotDecryptStopsTheBootLoadAndSaysSo) {
    const auto dir = TempDir() / "res" / "Tables";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "_101_global_value.bytes", std::ios::binary) << std::string(32, 'x');
    engine::resources::SetRoot(TempDir() / "res");

    const auto reports = BootLoad();
    EXPECT_EQ(reports.size(), 1u);  // only _001_notice, which has no file
    EXPECT_FALSE(TableManager::IsDoneLoading());
    ASSERT_TRUE(TableManager::IsLoadFailed());
    EXPECT_NE(TableManager::LoadFailure().find("_101_global_value"), std::string::npos);
    EXPECT_TRUE(Log().Contains(Level::Error, "table load failed: _101_global_value"));
}

TEST_F(TableManagerTest, IndexFaultsAndSkippedLevels) {
    // Levels 0, 1, 3, 2 of one skill keep 0, 1 and 2; level 3 came out of turn.
    std::vector<_107_skill_level::Values> levels;
    int32_t key = 1;
    // Rows of two skills taking turns count for each skill alike.
    const std::pair<int32_t, int32_t> rows[] = {{500, 0}, {500, 1}, {500, 3}, {500, 2}, {600, 0},
                                                {700, 0}, {600, 1}, {700, 1}, {600, 2}};
    for (const auto& [skill, lv] : rows) {
        _107_skill_level::Values v;
        v._key = key++;
        v._active = skill;
        v._active_Lv = lv;
        levels.push_back(v);
    }
    WriteTable<_107_skill_level, _107_skill_level_Loader>(levels);
    BootLoad();
    ASSERT_TRUE(TableManager::IsDoneLoading());
    EXPECT_EQ(TableManager::GetSkillLevel(500, 2)->_key, 4);
    EXPECT_EQ(TableManager::GetSkillLevel(500, 3), nullptr);
    EXPECT_EQ(TableManager::GetSkillLevel(600, 1)->_key, 7);
    EXPECT_EQ(TableManager::GetSkillLevel(600, 2)->_key, 9);
    EXPECT_EQ(TableManager::GetSkillLevel(700, 1)->_key, 8);
    EXPECT_EQ(TableManager::GetSkillLevel(700, 2), nullptr);
    EXPECT_TRUE(Log().Contains(Level::Plain, "_107_skill_level 테이블 에러"));
    // A buff kind without a row warns with the kind's name, None included.
    EXPECT_EQ(TableManager::GetBuff(EBuffType::None), nullptr);
    EXPECT_TRUE(Log().Contains(Level::Warning, "Table_Buff not found(buff_type = None)"));
    EXPECT_EQ(TableManager::GetBuff(static_cast<EBuffType>(500)), nullptr);
    EXPECT_TRUE(Log().Contains(Level::Warning, "Table_Buff not found(buff_type = 500)"));
}

TEST_F(TableManagerTest, TwoNormalWeaponsOfOneGradeStopTheBootLoad) {
    std::vector<_102_normal_weapon::Values> weapons(2);
    weapons[0]._key = 102001;
    weapons[1]._key = 102002;
    weapons[0]._index = weapons[1]._index = 1;
    WriteTable<_102_normal_weapon, _102_normal_weapon_Loader>(weapons);
    EXPECT_EQ(BootLoad().size(), 66u);
    EXPECT_FALSE(TableManager::IsDoneLoading());
    EXPECT_NE(TableManager::LoadFailure().find("two rows with _index 1"), std::string::npos);
}

TEST_F(TableManagerTest, TheBootLoadInOneCallBuildsTheIndexesThatLoadAllLeavesOut) {
    TableManager::LoadAll();
    EXPECT_FALSE(_102_normal_weapon::Store().list.empty());
    EXPECT_EQ(TableManager::GetNormalWeapon(0), nullptr);
    EXPECT_FALSE(TableManager::IsDoneLoading());

    ASSERT_TRUE(TableManager::LoadBoot().ok());
    EXPECT_TRUE(TableManager::IsDoneLoading());
    ASSERT_NE(TableManager::GetNormalWeapon(0), nullptr);
    EXPECT_EQ(TableManager::GetNormalWeapon(0)->_index, 1);
    const auto* level = _107_skill_level::Store().list.front();
    EXPECT_EQ(TableManager::GetSkillLevel(level->_active, level->_active_Lv), level);
    EXPECT_TRUE(TableManager::LoadBoot().ok());  // already loaded: nothing to do

    // A table that does not decrypt stops it with the table's name, as the routine does.
    engine::world::Reset();
    const auto dir = TempDir() / "res" / "Tables";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "_105_stage.bytes", std::ios::binary) << std::string(32, 'x');
    engine::resources::SetRoot(TempDir() / "res");
    const auto failed = TableManager::LoadBoot();
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("_105_stage"), std::string::npos);
    EXPECT_EQ(TableManager::LoadFailure(), failed.error());
    EXPECT_FALSE(TableManager::IsDoneLoading());

    // An index that refuses its rows stops it too.
    engine::world::Reset();
    std::filesystem::remove(dir / "_105_stage.bytes");
    std::vector<_102_normal_weapon::Values> weapons(2);
    weapons[0]._key = 102001;
    weapons[1]._key = 102002;
    weapons[0]._index = weapons[1]._index = 1;
    WriteTable<_102_normal_weapon, _102_normal_weapon_Loader>(weapons);
    const auto refused = TableManager::LoadBoot();
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("two rows with _index 1"), std::string::npos);
    EXPECT_TRUE(TableManager::IsLoadFailed());
    EXPECT_FALSE(TableManager::IsDoneLoading());
}

TEST_F(TableManagerTest, SingleTableLoads) {
    // The bundled TextAssets/ serve a table used while it is empty.
    EXPECT_NE(_991_text::GetItem(99101354), nullptr);

    TableManager::LoadTable("_991_tex");
    EXPECT_TRUE(Log().Contains(Level::Error, "TABLE NAME IS WRONG = _991_tex"));
    Log().Clear();
    TableManager::LoadTable("_105_stage");  // no resource of that name
    EXPECT_TRUE(Log().Entries().empty());

    TableManager::Load();
    EXPECT_TRUE(TableManager::IsDoneLoading());
    EXPECT_EQ(TableManager::GetNormalWeapon(0), nullptr);  // Load builds no index
}

TEST_F(TableManagerTest, AfterTheBootLoadAnEmptyTableIsReportedAndNeverRead) {
    // The boot load finds only the global values; a text table waits in TextAssets/.
    _991_text::Values text{};
    text._key = 7;
    text._korean = "seven";
    ASSERT_TRUE(_991_text::Add(text).ok());
    const auto assets = TempDir() / "res" / "TextAssets";
    std::filesystem::create_directories(assets);
    ASSERT_TRUE(_991_text_Loader().WriteTbl(assets.string()).ok());
    _991_text::Clear();
    _101_global_value::Values global{};
    global._key = 101002;
    global._value1 = 5;
    WriteTable<_101_global_value, _101_global_value_Loader>({global});
    BootLoad();
    ASSERT_TRUE(TableManager::IsDoneLoading());
    Log().Clear();

    EXPECT_EQ(_991_text::GetItem(7), nullptr);
    EXPECT_TRUE(_991_text::_list().empty());
    EXPECT_TRUE(_991_text::_map().empty());
    EXPECT_EQ(TableManager::GetString(7), TableManager::GetString(8));  // no text, as for any missing key
    EXPECT_EQ(Log().Count(Level::Error), 1u) << "reported once per table";
    EXPECT_TRUE(Log().Contains(Level::Error, "_991_text"));
    ASSERT_NE(_101_global_value::GetItem(101002), nullptr);
    EXPECT_EQ(_101_global_value::GetItem(101002)->_value1, 5);

    // Tools and tests load explicitly.
    TableManager::LoadTable("_991_text");
    ASSERT_NE(_991_text::GetItem(7), nullptr);
    EXPECT_EQ(_991_text::GetItem(7)->_korean, "seven");
}

TEST_F(TableManagerTest, TheRegistryHoldsTheTablesInLoadOrderWithTheirKeyTexts) {
    const auto& tables = TableLoaderList::Instance().Tables;
    ASSERT_EQ(tables.size(), 66u);
    const std::pair<size_t, const char*> places[] = {
        {1, "_001_notice"},         {2, "_101_global_value"}, {9, "_109_Buff"},  {45, "_134_guide_mission"},
        {46, "_135_contents_lock"}, {62, "_144_guild_Exp"},   {63, "_991_text"}, {66, "_999_language"}};
    for (const auto& [place, name] : places) EXPECT_EQ(tables[place - 1]->TableName(), name) << place;
    // Every loader has its key text: an empty table encrypts and reads back.
    for (const auto& loader : tables) {
        if (loader->Schema()->columnsPending) continue;
        auto plain = loader->EncodeRows();
        ASSERT_TRUE(plain.ok()) << loader->TableName();
        auto cipher = loader->Encrypt(*plain);
        ASSERT_TRUE(cipher.ok()) << cipher.error();
        EXPECT_TRUE(loader->ReadTbl(*cipher).ok()) << loader->TableName();
    }
}

}  // namespace
