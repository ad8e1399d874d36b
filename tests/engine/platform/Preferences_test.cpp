/*
 * Checks a key-value store that works in memory and reaches its JSON file only on Save or on quit.
 * Most tests set values, save, drop the memory with Restart and read again, so what they see comes
 * from disk. The others damage the file, interrupt a save or block the folder, to show that old
 * data is kept and problems are reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/base/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Preferences.h"
#include "fixtures/CleanWorld.h"

namespace {
namespace fs = std::filesystem;
using engine::Preferences;
using engine::log::Level;

// A file that cannot be opened reads as an empty string, so tests that care about absence check
// `fs::exists` instead.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight away.
void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A restart: memory is gone, the next access reads the file again.
void Restart() {
    engine::world::Reset();
}

using PreferencesTest = testing_support::CleanWorld;

TEST_F(PreferencesTest, ValuesSurviveARestartOnlyOnceSaved) {
    Preferences::SetInt("LANGUAGE", 2);
    Preferences::SetInt("MIN", std::numeric_limits<int32_t>::min());
    // 0.1 has no exact binary form, so the equality check after the restart requires the float to
    // come back bit for bit.
    Preferences::SetFloat("VOLUME", 0.1f);
    // JSON numbers cannot express NaN or infinity, so these values need a form of their own in the
    // file. NaN is unequal to itself, hence `isnan` below.
    Preferences::SetFloat("ODD", std::numeric_limits<float>::quiet_NaN());
    Preferences::SetFloat("FAR", -std::numeric_limits<float>::infinity());
    Preferences::SetString("NOTICE", "점검 안내 \"quoted\"\n");
    Preferences::SetString("EMPTY", "");
    Preferences::SetInt("GONE", 1);
    Preferences::DeleteKey("GONE");
    ASSERT_TRUE(Preferences::Save());
    // Set after the save and then lost in the restart, which shows that a reset does not save by
    // itself.
    Preferences::SetInt("UNSAVED", 1);

    Restart();
    EXPECT_EQ(Preferences::GetInt("LANGUAGE"), 2);
    EXPECT_EQ(Preferences::GetInt("MIN"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Preferences::GetFloat("VOLUME"), 0.1f);
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("ODD")));
    EXPECT_EQ(Preferences::GetFloat("FAR"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Preferences::GetString("NOTICE"), "점검 안내 \"quoted\"\n");
    // An empty string is a stored value, distinct from a missing key.
    EXPECT_TRUE(Preferences::HasKey("EMPTY"));
    EXPECT_FALSE(Preferences::HasKey("GONE"));
    EXPECT_FALSE(Preferences::HasKey("UNSAVED"));
    EXPECT_EQ(Log().Entries().size(), 0u);

    // One kind per key: reading another kind gives the default, setting another kind replaces.
    EXPECT_EQ(Preferences::GetInt("VOLUME", 7), 7);
    EXPECT_EQ(Preferences::GetString("LANGUAGE", "none"), "none");
    Preferences::SetString("LANGUAGE", "ko");
    // The string replaced the saved integer 2, so an integer read now falls back to its default of
    // -1.
    EXPECT_EQ(Preferences::GetInt("LANGUAGE", -1), -1);

    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_FALSE(Preferences::HasKey("NOTICE"));
}

TEST_F(PreferencesTest, QuittingSavesWhatWasNotSaved) {
    Preferences::SetInt("SELECTED_SERVER_ID", 3);
    engine::Application::RaiseQuit();
    Restart();
    EXPECT_EQ(Preferences::GetInt("SELECTED_SERVER_ID"), 3);
}

TEST_F(PreferencesTest, QuittingWithoutChangesLeavesADamagedFileAlone) {
    const fs::path file = engine::world::DataFolder() / "preferences.json";
    WriteAll(file, "{garbage");
    // This read loads the damaged file and falls back to the default. Reading is not a change, so
    // the quit below has nothing to write and the file keeps its bytes.
    EXPECT_EQ(Preferences::GetInt("A", 4), 4);
    engine::Application::RaiseQuit();
    EXPECT_EQ(ReadAll(file), "{garbage");
    EXPECT_FALSE(fs::exists(fs::path(file) += ".damaged"));
}

TEST_F(PreferencesTest, CrashBeforeRenameLeavesTheOldFile) {
    Preferences::SetInt("TARGET_FPS", 30);
    ASSERT_TRUE(Preferences::Save());
    const std::string before = ReadAll(Preferences::FilePath());

    Preferences::SetInt("TARGET_FPS", 120);
    // Returning false stops the save after the temporary file is written but before it replaces
    // the real one, as a crash at that moment would.
    engine::platform::SetBeforeRenameHook([](const fs::path&) { return false; });
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(ReadAll(Preferences::FilePath()), before);
    EXPECT_TRUE(fs::exists(engine::platform::TemporaryFileFor(Preferences::FilePath())));

    Restart();  // also removes the hook
    // Memory held 120 before the restart, so 30 can only come from the old file. The leftover
    // temporary file does not count as a load problem.
    EXPECT_EQ(Preferences::GetInt("TARGET_FPS"), 30);
    EXPECT_TRUE(Preferences::LoadProblem().empty());
    Preferences::SetInt("TARGET_FPS", 120);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_FALSE(fs::exists(engine::platform::TemporaryFileFor(Preferences::FilePath())));
    Restart();
    EXPECT_EQ(Preferences::GetInt("TARGET_FPS"), 120);
}

TEST_F(PreferencesTest, DamagedFileIsReportedAndKeptAsideAtTheNextSave) {
    // Each entry breaks one rule: not a complete JSON object, a wrong format number, no entries, a
    // value that is not a 32-bit integer, an unknown kind, two kinds for one key, or bad UTF-8.
    // Plain narrowing would turn 4294967296 (2^32) into 0 and 18446744073709551615 (2^64 - 1) into
    // -1, so the range has to be checked first. In the last entry, C3 opens a two-byte sequence
    // that 28 cannot continue.
    const char* damaged[] = {
        "",
        "{\"format\": 1, \"entries\": {\"A\": {\"int\": 1}",  // cut short
        "[1, 2]",
        "{\"format\": 9, \"entries\": {}}",
        "{\"format\": 1}",
        "{\"format\": 1, \"entries\": {\"A\": {\"int\": 4294967296}}}",
        "{\"format\": 1, \"entries\": {\"A\": {\"int\": 18446744073709551615}}}",
        "{\"format\": 1, \"entries\": {\"A\": {\"int\": 1.5}}}",
        "{\"format\": 1, \"entries\": {\"A\": {\"bool\": true}}}",
        "{\"format\": 1, \"entries\": {\"A\": {\"int\": 1, \"string\": \"x\"}}}",
        "{\"format\": 1, \"entries\": {\"A\": {\"string\": \"\xC3\x28\"}}}",
    };
    for (const char* bytes : damaged) {
        // The restart forces the next access to read the file written below. Clearing the log and
        // removing the old ".damaged" copy keep one round's results from passing for the next
        // one's.
        Restart();
        Log().Clear();
        const fs::path file = engine::world::DataFolder() / "preferences.json";
        fs::remove(fs::path(file) += ".damaged");
        WriteAll(file, bytes);

        EXPECT_FALSE(Preferences::HasKey("A")) << bytes;
        EXPECT_FALSE(Preferences::LoadProblem().empty()) << bytes;
        // The file is loaded once and its problem remembered, so two accesses log a single error.
        EXPECT_EQ(Log().Count(Level::Error), 1u) << bytes;
        EXPECT_EQ(ReadAll(file), bytes) << "left alone until the next save";

        Preferences::SetInt("B", 5);
        ASSERT_TRUE(Preferences::Save()) << bytes;
        // The save sets the damaged bytes aside unchanged before a good file takes their place.
        EXPECT_EQ(ReadAll(fs::path(file) += ".damaged"), bytes);
        Restart();
        EXPECT_EQ(Preferences::GetInt("B"), 5) << bytes;
        EXPECT_TRUE(Preferences::LoadProblem().empty());
    }
}

TEST_F(PreferencesTest, FailedSaveKeepsValuesForTheNextTry) {
    const fs::path blocked = TempDir() / "blocked";
    WriteAll(blocked, "a file where the data folder should be");
    // The parent of this path is a regular file, so the data folder cannot be created and the save
    // has to fail.
    engine::world::SetDataFolder(blocked / "data");
    Restart();
    Preferences::SetInt("A", 1);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Log().Count(Level::Error), 1u);
    // The failed save leaves the value in memory, where a later save can still pick it up.
    EXPECT_EQ(Preferences::GetInt("A"), 1);
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsRefused) {
    // FF never occurs in UTF-8, and C0 AF is an overlong encoding of "/". The first call has a bad
    // value and the second a bad key; each is refused with one warning.
    Preferences::SetString("BAD", "\xFF\xFE");
    Preferences::SetInt("\xC0\xAF", 1);
    EXPECT_FALSE(Preferences::HasKey("BAD"));
    EXPECT_EQ(Log().Count(Level::Warning), 2u);
    // Refused text never enters the store, so it cannot make a later save fail.
    EXPECT_TRUE(Preferences::Save());
}

}  // namespace
