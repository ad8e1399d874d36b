/*
 * Checks how a text is chosen by language and filled with arguments, and how the language itself
 * is chosen, stored and turned into a code. The fixture adds two text rows whose columns differ,
 * so the result shows which column was read. Lookups go through the current language held by
 * TableManager, while the stored choice lives in Preferences under "LANGUAGE". Several tests
 * switch the language midway, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Resources.h"
#include "fixtures/CleanWorld.h"
#include "tables/TableManager.h"
#include "tables/_991_text.h"

namespace {

using engine::log::Level;

class Localization : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        engine::resources::SetRoot(TempDir() / "no-resources");
        _991_text::Values row;
        row._key = 1;
        row._korean = "{0} x {1}";
        row._english = "{0} x {1} en";
        row._S_Chinese = "{0:N0}";
        row._German = "de";
        // Asks for a third argument, which a call with one argument cannot supply.
        row._japanese = "{2}";
        // The brace is left open on purpose, as a text the formatter has to refuse.
        row._French = "{0";
        ASSERT_TRUE(_991_text::Add(row).ok());
        // A row with just a Korean text, for the case of a key that exists while the chosen
        // language is empty.
        _991_text::Values koreanOnly;
        koreanOnly._key = 2;
        koreanOnly._korean = "가나다 {0}";
        ASSERT_TRUE(_991_text::Add(koreanOnly).ok());
    }
};

TEST_F(Localization, TextsOfTheCurrentLanguage) {
    // Korean is in effect before a test chooses a language.
    EXPECT_EQ(TableManager::pLanguageType(), ELanguage::Korean);
    EXPECT_EQ(TableManager::GetString(1), "{0} x {1}");  // no arguments: unformatted
    EXPECT_EQ(TableManager::GetString(1, 3, 5), "3 x 5");
    EXPECT_EQ(TableManager::GetString(1, "a", 2.5), "a x 2.5");
    TableManager::SetLanguage(ELanguage::German);  // the eighth text column
    EXPECT_EQ(TableManager::GetString(1), "de");
    TableManager::SetLanguage(ELanguage::Chinese_Simplified);
    // The N0 format groups the digits in threes and shows no decimals.
    EXPECT_EQ(TableManager::GetString(1, 1234567), "1,234,567");
    // An empty text stays empty, even with arguments; no other language is tried.
    TableManager::SetLanguage(ELanguage::English);
    EXPECT_EQ(TableManager::GetString(2, 7), "");
    EXPECT_TRUE(Log().Entries().empty());
}

TEST_F(Localization, MissingTextsAndFormatFaults) {
    EXPECT_EQ(TableManager::GetString(99), "");
    // The two log messages differ: 1 is for a key without a row, and 2 for an existing row when
    // the language has no text column.
    EXPECT_TRUE(Log().Contains(Level::Plain, "string not found 1, key = 99"));

    TableManager::SetLanguage(static_cast<ELanguage>(14));
    EXPECT_EQ(TableManager::GetString(1), "");
    EXPECT_TRUE(Log().Contains(Level::Plain, "string not found 2, key = 1"));
    // A language number without a code of its own falls back to "en", although the text lookup
    // above does not fall back.
    EXPECT_EQ(TableManager::GetLanguageCode(), "en");

    // A text from the data that the formatter refuses is shown as it is, and logged.
    for (ELanguage language : {ELanguage::Japanese, ELanguage::French}) {
        TableManager::SetLanguage(language);
        // Cleared in each round, so the error found below belongs to this language and not to the
        // one before.
        Log().Clear();
        const std::string shown = TableManager::GetString(1, 1);
        EXPECT_EQ(shown, language == ELanguage::Japanese ? "{2}" : "{0");
        EXPECT_TRUE(Log().Contains(Level::Error, "text 1 cannot be formatted"));
    }
}

TEST_F(Localization, FirstStartTakesTheDeviceLanguage) {
    const struct {
        engine::SystemLanguage device;
        ELanguage chosen;
    } cases[] = {
        {engine::SystemLanguage::Portuguese, ELanguage::Portuguese},
        {engine::SystemLanguage::Swedish, ELanguage::English},
        {engine::SystemLanguage::Chinese, ELanguage::English},
        {engine::SystemLanguage::ChineseTraditional, ELanguage::Chinese_Traditional},
        {engine::SystemLanguage::Korean, ELanguage::Korean},
        {engine::SystemLanguage::Unknown, ELanguage::English},
    };
    for (const auto& c : cases) {
        // The stored choice has to be removed first, because the previous round saved one and it
        // would win over the device language.
        engine::Preferences::DeleteKey("LANGUAGE");
        engine::Device::SetLanguage(c.device);
        TableManager::Load_Language();
        EXPECT_EQ(TableManager::pLanguageType(), c.chosen) << engine::SystemLanguageName(c.device);
        // The language taken from the device is also stored, so the next start finds it as a saved
        // choice.
        EXPECT_EQ(engine::Preferences::GetInt("LANGUAGE"), static_cast<int32_t>(c.chosen));
    }
    // A stored choice wins, also one that names no language.
    engine::Device::SetLanguage(engine::SystemLanguage::Japanese);
    // 14 is kept as it is and neither replaced by the device's Japanese nor corrected to English.
    engine::Preferences::SetInt("LANGUAGE", 14);
    TableManager::Load_Language();
    EXPECT_EQ(static_cast<int32_t>(TableManager::pLanguageType()), 14);
    EXPECT_EQ(engine::Preferences::GetInt("LANGUAGE"), 14);
}

TEST_F(Localization, LanguageCodes) {
    // None and the out-of-range -1 share the code "en" with English.
    const std::pair<ELanguage, const char*> codes[] = {{ELanguage::None, "en"},
                                                       {ELanguage::Korean, "ko"},
                                                       {ELanguage::English, "en"},
                                                       {ELanguage::Japanese, "ja"},
                                                       {ELanguage::German, "de"},
                                                       {ELanguage::Chinese_Simplified, "chs"},
                                                       {ELanguage::Chinese_Traditional, "cht"},
                                                       {ELanguage::Vietnamese, "vn"},
                                                       {ELanguage::Thai, "th"},
                                                       {ELanguage::Russian, "ru"},
                                                       {ELanguage::Italian, "it"},
                                                       {ELanguage::French, "fr"},
                                                       {ELanguage::Spanish, "es"},
                                                       {ELanguage::Portuguese, "pt"},
                                                       {static_cast<ELanguage>(-1), "en"}};
    for (const auto& [language, code] : codes) {
        TableManager::Save_Language(language);
        EXPECT_EQ(TableManager::GetLanguageCode(), code);
    }
    // The last case saved -1, and it is stored unchanged even though its code is that of English.
    EXPECT_EQ(engine::Preferences::GetInt("LANGUAGE"), -1);
}

}  // namespace
