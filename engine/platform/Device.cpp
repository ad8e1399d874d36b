/*
 * Answers questions about the device from one process-wide State that the setters change and a
 * world reset rebuilds. The unique id is different: it is read from the data folder, or made and
 * written there, when first asked for. The language default comes from the environment through the
 * same parser that callers use. Sizes are checked when set, so the getters can return them
 * directly.
 */
#include "engine/platform/Device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/data/Crypto.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

struct Names {
    SystemLanguage language;
    const char* name;
    const char* locale;  // ISO 639-1 code
};
// An empty locale means the entry cannot be reached by a language code; the two Chinese scripts
// share "zh" and are told apart in ParseSystemLanguage. The array's count must match the entries:
// a spare slot would hold a null name, which the text comparison cannot take.
constexpr std::array<Names, 21> kLanguages = {{
    {SystemLanguage::Unknown, "Unknown", ""},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Indonesian, "Indonesian", "id"},
}};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters for bytes above 127: tolower is undefined for negative values other than
    // EOF.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// $CLIENT_LANGUAGE, else the system's locale as the C library looks it up; "C",
// "POSIX" and anything unknown read as English.
SystemLanguage DefaultLanguage() {
    // The order gives precedence: the first variable that is set and not empty decides, except as
    // noted for CLIENT_LANGUAGE below.
    for (const char* name : {"CLIENT_LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* env = std::getenv(name);
        if (!env || !*env) continue;
        if (auto parsed = ParseSystemLanguage(env)) return *parsed;
        // An unknown CLIENT_LANGUAGE falls through to the locale, but an unknown locale ends the
        // search. With CLIENT_LANGUAGE=xx and LANG=ko_KR.UTF-8 the result is Korean; with
        // LC_ALL=xx and the same LANG it is English.
        if (std::string_view(name) == "CLIENT_LANGUAGE") continue;
        return SystemLanguage::English;
    }
    return SystemLanguage::English;
}

// The initializers are the defaults a reset restores. Building a new State reads the environment
// again for the language.
struct State {
    std::string uniqueId;
    SystemLanguage language = DefaultLanguage();
    int32_t screenWidth = 720, screenHeight = 1280;
    // Empty until the game sets a resolution; until then the render size follows the screen size.
    std::optional<std::pair<int32_t, int32_t>> resolution;
    bool fullScreen = true;
    int32_t keyboardHeight = 0;
    int32_t targetFrameRate = 60;
    int32_t sleepTimeout = Device::kSystemSleep;
    std::string version = "1.0.0";
    DeviceKind kind = DeviceKind::Desktop;
};

// The reset is registered once, on first use, and assigns into the same object, so references to
// the state stay valid while their contents change. It also empties the id, so the next UniqueId
// call goes back to the data folder.
State& Current() {
    static State state;
    static const bool registered = [] {
        world::RegisterReset("engine.platform.device", [] { state = State{}; });
        return true;
    }();
    (void)registered;
    return state;
}

// Accepts 1 to 128 letters, digits, hyphens or underscores. This is wider than what NewId makes,
// so an id written by other means can be kept.
bool IsUsableId(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

std::string NewId() {
    return crypto::RandomHex(16);
}

std::string LoadOrMakeId() {
    const fs::path file = world::DataFolder() / "device_id";
    // A folder or FIFO there is as damaged as a file without an id: never waited on.
    auto read = platform::ReadRegularFile(file);
    // A successful read without a value means there is no file yet, and a new id is made without
    // an error. A failed read enters this branch too, with an empty id that the check below
    // refuses.
    if (!read || *read) {
        std::string id = read ? **read : std::string();
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        if (IsUsableId(id)) return id;
        // A new id makes this device a stranger to its own local saves: say so loudly, keep the old file.
        auto moved = platform::MoveAside(file);
        log::Error("device: " + file.string() + " does not hold a device id" +
                   (read ? std::string() : " (" + read.error() + ")") +
                   "; a new one is made (the old file is " +
                   (moved ? "kept as " + moved->string() : "left in place: " + moved.error()) + ")");
    }
    std::string id = NewId();
    // When the write fails the id is still returned and stays in State, but a later start will not
    // find it on disk.
    if (auto written = platform::WriteFileAtomically(file, id + "\n"); !written)
        log::Error("device: the new device id is kept for this run only: " + written.error());
    return id;
}

// Both sides must be above zero. Callers return on false before storing anything, so a refused
// size leaves the old one whole.
bool Positive(int32_t width, int32_t height, const char* what) {
    if (width > 0 && height > 0) return true;
    log::Warning(std::string("device: refused ") + what + " " + std::to_string(width) + " x " +
                 std::to_string(height));
    return false;
}
}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    for (const auto& entry : kLanguages)
        if (entry.language == language) return entry.name;
    return "Unknown";
}

// Exact, case-sensitive names are tried first, then the text is read as a locale without regard to
// case.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text) {
    for (const auto& entry : kLanguages)
        if (text == entry.name) return entry.language;
    // Drops the encoding and modifier: "ko_KR.UTF-8" becomes "ko_kr", and the code taken from it
    // is "ko".
    const std::string locale = Lower(text.substr(0, text.find_first_of(".@")));
    if (locale.empty()) return std::nullopt;
    const std::string code = locale.substr(0, locale.find_first_of("_-"));
    if (code == "zh") {
        // Skips "zh" and its separator: "zh_CN" leaves "cn", and "zh-Hant-TW" leaves "hant-tw",
        // matched by its prefix. The length test is needed because substr(3) throws on a bare
        // "zh", which ends as Chinese without a script.
        const std::string rest = locale.size() > 2 ? locale.substr(3) : "";
        if (rest == "cn" || rest == "sg" || rest == "hans" || rest.rfind("hans", 0) == 0)
            return SystemLanguage::ChineseSimplified;
        if (rest == "tw" || rest == "hk" || rest == "mo" || rest.rfind("hant", 0) == 0)
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    if (code == "c" || code == "posix") return SystemLanguage::English;
    // Entries without a locale are skipped; otherwise text such as "_KR", whose code is empty,
    // would match Unknown instead of giving no result.
    for (const auto& entry : kLanguages)
        if (*entry.locale && code == entry.locale) return entry.language;
    return std::nullopt;
}

const char* DeviceKindName(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::Android:
            return "Android";
        case DeviceKind::IOS:
            return "IOS";
        case DeviceKind::Desktop:
            return "Desktop";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "Desktop";
}

const std::string& Device::UniqueId() {
    auto& s = Current();
    // An empty string means not loaded yet, so the file is touched at most once between resets.
    if (s.uniqueId.empty()) s.uniqueId = LoadOrMakeId();
    return s.uniqueId;
}

SystemLanguage Device::Language() {
    return Current().language;
}
void Device::SetLanguage(SystemLanguage language) {
    Current().language = language;
}

int32_t Device::ScreenWidth() {
    return Current().screenWidth;
}
int32_t Device::ScreenHeight() {
    return Current().screenHeight;
}
void Device::SetScreenSize(int32_t width, int32_t height) {
    if (!Positive(width, height, "the screen size")) return;
    Current().screenWidth = width;
    Current().screenHeight = height;
}

int32_t Device::RenderWidth() {
    const auto& s = Current();
    // Width and height come from the same optional pair, so a render size never mixes with the
    // screen's.
    return s.resolution ? s.resolution->first : s.screenWidth;
}
int32_t Device::RenderHeight() {
    const auto& s = Current();
    return s.resolution ? s.resolution->second : s.screenHeight;
}
bool Device::FullScreen() {
    return Current().fullScreen;
}
void Device::SetResolution(int32_t width, int32_t height, bool fullScreen) {
    if (!Positive(width, height, "the resolution")) return;
    Current().resolution = {width, height};
    Current().fullScreen = fullScreen;
}

int32_t Device::KeyboardHeight() {
    return Current().keyboardHeight;
}
void Device::SetKeyboardHeight(int32_t pixels) {
    // The screen height is always at least 1, which keeps the bounds of the clamp in order.
    Current().keyboardHeight = std::clamp(pixels, 0, Current().screenHeight);
}
int32_t Device::VisibleHeight() {
    // The keyboard was clamped against the screen height of its time, and the screen may have
    // shrunk since. With a keyboard of 600 and a new height of 500, the minimum gives 0 visible
    // pixels instead of -100.
    return Current().screenHeight - std::min(Current().keyboardHeight, Current().screenHeight);
}

int32_t Device::TargetFrameRate() {
    return Current().targetFrameRate;
}
void Device::SetTargetFrameRate(int32_t fps) {
    Current().targetFrameRate = fps;
}

int32_t Device::SleepTimeout() {
    return Current().sleepTimeout;
}
void Device::SetSleepTimeout(int32_t seconds) {
    // Stored as given, without a range check, because the special values kNeverSleep and
    // kSystemSleep are negative.
    Current().sleepTimeout = seconds;
}

const std::string& Device::Version() {
    return Current().version;
}
void Device::SetVersion(std::string version) {
    Current().version = std::move(version);
}

DeviceKind Device::Kind() {
    return Current().kind;
}
void Device::SetKind(DeviceKind kind) {
    Current().kind = kind;
}

}  // namespace engine
