/*
 * Checks the device facade: a persistent unique id, settings held in memory, and the parsing of
 * language names and locales. The id lives in a file in the data folder and so survives a world
 * reset, while the settings fall back to their defaults. The tests therefore use a reset both as a
 * restart and as a way to clear state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/base/World.h"
#include "engine/platform/Device.h"
#include "fixtures/CleanWorld.h"

namespace {
namespace fs = std::filesystem;
using engine::Device;
using engine::SystemLanguage;

using DeviceTest = testing_support::CleanWorld;

TEST_F(DeviceTest, UniqueIdIsMadeOnceAndKeptAcrossRestarts) {
    const std::string id = Device::UniqueId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    engine::world::Reset();
    // The reset discards what was in memory, so an equal id must have been read back from the data
    // folder.
    EXPECT_EQ(Device::UniqueId(), id);

    // The id belongs to the data folder, not to the machine: a fresh folder gets a new one.
    engine::world::SetDataFolder(TempDir() / "other");
    engine::world::Reset();
    EXPECT_NE(Device::UniqueId(), id) << "another device";
}

TEST_F(DeviceTest, DamagedIdFileIsReplacedLoudlyAndKept) {
    const fs::path file = engine::world::DataFolder() / "device_id";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before UniqueId reads it.
    std::ofstream(file) << "not an id!\n";
    const std::string id = Device::UniqueId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Log().Count(engine::log::Level::Error), 1u);
    // `fs::path(file)` makes a copy, because `+=` would otherwise change `file` itself.
    std::ifstream aside(fs::path(file) += ".damaged");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "not an id!\n");
    engine::world::Reset();
    // The replacement id was written to disk as well, otherwise the reset would have produced yet
    // another one.
    EXPECT_EQ(Device::UniqueId(), id);
}

TEST_F(DeviceTest, SettingsHaveDefaultsAndAWorldResetRestoresThem) {
    EXPECT_EQ(Device::ScreenWidth(), 720);
    EXPECT_EQ(Device::ScreenHeight(), 1280);
    EXPECT_EQ(Device::TargetFrameRate(), 60);
    EXPECT_EQ(Device::Kind(), engine::DeviceKind::Desktop);
    EXPECT_FALSE(Device::Version().empty());
    EXPECT_EQ(Device::KeyboardHeight(), 0) << "no on-screen keyboard headless";
    EXPECT_EQ(Device::VisibleHeight(), 1280);

    Device::SetScreenSize(1080, 2340);
    Device::SetKeyboardHeight(900);
    // The visible height is the screen minus the keyboard: 2340 - 900 = 1440.
    EXPECT_EQ(Device::VisibleHeight(), 2340 - 900);
    Device::SetKeyboardHeight(5000);  // never more than the screen
    // The 5000 is cut to the screen height of 2340, which leaves 0 rather than a negative height.
    EXPECT_EQ(Device::VisibleHeight(), 0);
    Device::SetKeyboardHeight(900);
    EXPECT_EQ(Device::RenderWidth(), 1080) << "render size follows the screen until set";
    Device::SetResolution(720, 1560, true);
    Device::SetScreenSize(0, 100);        // refused
    Device::SetResolution(-1, 5, false);  // refused
    // One warning for each refused call; the oversized keyboard height was clamped without one.
    // The checks below show that a refused call leaves the earlier sizes in place.
    EXPECT_EQ(Log().Count(engine::log::Level::Warning), 2u);
    EXPECT_EQ(Device::ScreenWidth(), 1080);
    EXPECT_EQ(Device::RenderWidth(), 720);
    EXPECT_EQ(Device::RenderHeight(), 1560);
    Device::SetTargetFrameRate(30);
    Device::SetVersion("2.3.1");
    Device::SetLanguage(SystemLanguage::Korean);
    Device::SetKind(engine::DeviceKind::Android);

    engine::world::Reset();
    EXPECT_EQ(Device::ScreenWidth(), 720);
    // The explicit render size is forgotten too, so it follows the default screen again.
    EXPECT_EQ(Device::RenderHeight(), 1280);
    EXPECT_EQ(Device::TargetFrameRate(), 60);
    EXPECT_NE(Device::Version(), "2.3.1");
    EXPECT_EQ(Device::Kind(), engine::DeviceKind::Desktop);
    EXPECT_EQ(Device::KeyboardHeight(), 0);
}

TEST(SystemLanguageTest, NamesAndLocalesAreRecognised) {
    // Covers full language names and locale strings, in which the encoding after "." and the
    // modifier after "@" are ignored. For Chinese, the region or script picks the variant, and a
    // bare "zh" stays general. The "C" locale counts as English.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"Korean", SystemLanguage::Korean},
        {"ChineseTraditional", SystemLanguage::ChineseTraditional},
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"ja", SystemLanguage::Japanese},
        {"pt-BR", SystemLanguage::Portuguese},
        {"sv_SE", SystemLanguage::Swedish},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh-Hans-CN", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"C.UTF-8", SystemLanguage::English},
        {"de_DE@euro", SystemLanguage::German},
    };
    for (const auto& [text, language] : cases) {
        EXPECT_EQ(engine::ParseSystemLanguage(text), language) << text;
    }
    // Unrecognised text gives an empty result, not a default language. "korean" fails because
    // names are matched with their case, and ".UTF-8" because nothing stands before the dot.
    for (const char* text : {"", "xx_YY", "korean", ".UTF-8"})
        EXPECT_FALSE(engine::ParseSystemLanguage(text)) << text;
    EXPECT_STREQ(engine::SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
}

}  // namespace
