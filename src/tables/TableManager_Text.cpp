// The texts and the language of TableManager.
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "tables/TableManager.h"
#include "tables/TableManagerState.h"
#include "tables/_991_text.h"

namespace {

// Load_Language reads and Save_Language writes under this one key; with a different key, a
// language stored earlier would no longer be found.
constexpr const char* kLanguagePreference = "LANGUAGE";

// The column of a language; none for None and numbers outside the languages.
const tables::TableText* TextOf(const _991_text::Values& row, ELanguage language) {
    // The result points into the row itself, so it is usable only as long as the row is. A new
    // language needs a case here and in GetLanguageCode, or it gets no text and the code "en".
    switch (language) {
        case ELanguage::Korean:
            return &row._korean;
        case ELanguage::English:
            return &row._english;
        case ELanguage::Japanese:
            return &row._japanese;
        case ELanguage::German:
            return &row._German;
        case ELanguage::Chinese_Simplified:
            return &row._S_Chinese;
        case ELanguage::Chinese_Traditional:
            return &row._T_Chinese;
        case ELanguage::Vietnamese:
            return &row._vietnamese;
        case ELanguage::Thai:
            return &row._thai;
        case ELanguage::Russian:
            return &row._Russian;
        case ELanguage::Italian:
            return &row._Italian;
        case ELanguage::French:
            return &row._French;
        case ELanguage::Spanish:
            return &row._Spanish;
        case ELanguage::Portuguese:
            return &row._Portuguese;
        default:
            return nullptr;
    }
}

// Any device language without a case becomes English, so a first start ends up with one of the
// listed languages.
ELanguage FromDevice(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::Korean:
            return ELanguage::Korean;
        case SystemLanguage::Japanese:
            return ELanguage::Japanese;
        case SystemLanguage::German:
            return ELanguage::German;
        case SystemLanguage::French:
            return ELanguage::French;
        case SystemLanguage::Italian:
            return ELanguage::Italian;
        case SystemLanguage::Russian:
            return ELanguage::Russian;
        case SystemLanguage::Spanish:
            return ELanguage::Spanish;
        case SystemLanguage::Portuguese:
            return ELanguage::Portuguese;
        case SystemLanguage::Thai:
            return ELanguage::Thai;
        case SystemLanguage::Vietnamese:
            return ELanguage::Vietnamese;
        case SystemLanguage::ChineseSimplified:
            return ELanguage::Chinese_Simplified;
        case SystemLanguage::ChineseTraditional:
            return ELanguage::Chinese_Traditional;
        default:
            return ELanguage::English;
    }
}

}  // namespace

// Finds the row by key, then the column of the current language, then formats. Either miss gives
// an empty string, and the number in the log tells which one it was: 1 for no row, 2 for no
// column.
std::string TableManager::GetStringArgs(int32_t key, std::span<const engine::text::Arg> args) {
    const auto* row = _991_text::GetItem(key);
    if (!row) {
        tables::DebugLog("string not found 1, key = " + std::to_string(key));
        return {};
    }
    // The language is read on each call, so a change shows in the next text fetched; strings
    // already handed out keep the old one.
    const tables::TableText* text = TextOf(*row, tables::Manager().languageType);
    if (!text) {
        tables::DebugLog("string not found 2, key = " + std::to_string(key));
        return {};
    }
    // Without arguments the text skips the formatter, so a placeholder such as {0} comes back as
    // written.
    if (args.empty() || text->empty()) return *text;
    auto formatted = engine::text::FormatArgs(*text, args);
    if (!formatted.ok()) {
        // A fault in the data must not cost the screen its text.
        engine::log::Error("text " + std::to_string(key) + " cannot be formatted: " + formatted.error());
        return *text;
    }
    return std::move(formatted).value();
}

ELanguage TableManager::pLanguageType() {
    return tables::Manager().languageType;
}

// The number 0 means that nothing is stored yet. On a first start with a Thai device, GetInt gives
// 0, FromDevice gives Thai, and Save_Language both sets and stores it.
void TableManager::Load_Language() {
    const int32_t stored = engine::Preferences::GetInt(kLanguagePreference, 0);
    // The number is not checked here; one outside the languages lands in the default branches of
    // TextOf and GetLanguageCode.
    tables::Manager().languageType = static_cast<ELanguage>(stored);
    if (stored != 0) return;
    Save_Language(FromDevice(engine::Device::Language()));
}

// What is stored is the enumerator's number, so renumbering ELanguage would give stored
// preferences another meaning.
void TableManager::Save_Language(ELanguage languageType) {
    tables::Manager().languageType = languageType;
    engine::Preferences::SetInt(kLanguagePreference, static_cast<int32_t>(languageType));
}

// Holds for the running state only: the next Load_Language goes back to the stored number.
void TableManager::SetLanguage(ELanguage type) {
    tables::Manager().languageType = type;
}

// Chinese and Vietnamese use the codes "chs", "cht" and "vn", which are not ISO 639 codes; code
// that compares or builds names from the result must use these spellings.
std::string TableManager::GetLanguageCode() {
    switch (tables::Manager().languageType) {
        case ELanguage::Korean:
            return "ko";
        case ELanguage::English:
            return "en";
        case ELanguage::Japanese:
            return "ja";
        case ELanguage::German:
            return "de";
        case ELanguage::Chinese_Simplified:
            return "chs";
        case ELanguage::Chinese_Traditional:
            return "cht";
        case ELanguage::Vietnamese:
            return "vn";
        case ELanguage::Thai:
            return "th";
        case ELanguage::Russian:
            return "ru";
        case ELanguage::Italian:
            return "it";
        case ELanguage::French:
            return "fr";
        case ELanguage::Spanish:
            return "es";
        case ELanguage::Portuguese:
            return "pt";
        default:
            return "en";
    }
}
