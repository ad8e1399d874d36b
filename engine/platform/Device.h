#pragma once
// What the game asks of the device: its unique id, system language, screen,
// render resolution, target frame rate, the application's version and the
// kind of device. Everything but the id is a setting (tests, command line);
// a world reset restores the defaults.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage : int32_t {
    Unknown,
    English,
    Korean,
    Japanese,
    German,
    French,
    Italian,
    Russian,
    Spanish,
    Portuguese,
    Thai,
    Vietnamese,
    Chinese,  // reported without a script
    ChineseSimplified,
    ChineseTraditional,
    Swedish,
    Dutch,
    Polish,
    Turkish,
    Arabic,
    Indonesian,
};
const char* SystemLanguageName(SystemLanguage language);
// A member's name ("Korean", "ChineseSimplified") or a locale ("ko", "ko_KR.UTF-8",
// "zh_CN", "zh-Hant", "pt-BR"); none for anything else.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text);

enum class DeviceKind : int32_t { Android, IOS, Desktop };
const char* DeviceKindName(DeviceKind kind);

class Device {
public:
    // Made once from the system's random source and kept in the data folder
    // ("device_id"); the same on every later start. 32 lower-case hex digits.
    static const std::string& UniqueId();

    // Default: $CLIENT_LANGUAGE when it names a language, else the locale ($LC_ALL,
    // $LC_MESSAGES, $LANG), else English.
    static SystemLanguage Language();
    static void SetLanguage(SystemLanguage language);

    // The device's screen in pixels; default 720 x 1280.
    static int32_t ScreenWidth();
    static int32_t ScreenHeight();
    static void SetScreenSize(int32_t width, int32_t height);

    // The size the game renders at; the screen size until the game sets it.
    static int32_t RenderWidth();
    static int32_t RenderHeight();
    static bool FullScreen();
    static void SetResolution(int32_t width, int32_t height, bool fullScreen);

    // Pixels of the screen the on-screen keyboard covers at its bottom edge; 0 while
    // it is hidden, and always headless and on the desktop unless set (tests).
    static int32_t KeyboardHeight();
    static void SetKeyboardHeight(int32_t pixels);
    // The height of the window area left visible above the keyboard.
    static int32_t VisibleHeight();

    // Frames per second the game asks for; default 60. The frame driver reads it.
    static int32_t TargetFrameRate();
    static void SetTargetFrameRate(int32_t fps);
    // Seconds of no touch before the screen dims and locks; kNeverSleep keeps it on.
    static constexpr int32_t kNeverSleep = -1;
    static constexpr int32_t kSystemSleep = -2;
    static int32_t SleepTimeout();
    static void SetSleepTimeout(int32_t seconds);

    // Default "1.0.0".
    static const std::string& Version();
    static void SetVersion(std::string version);

    // Default Desktop (this build runs on Linux).
    static DeviceKind Kind();
    static void SetKind(DeviceKind kind);
};

}  // namespace engine
