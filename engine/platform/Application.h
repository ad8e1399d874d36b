#pragma once
// The application's life as the game sees it: pause, resume and quit events,
// quitting with "may I quit now" checks, opening addresses, the clipboard.
// The app (or a test) raises pause, resume and quit; nothing here is threaded.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AppEvent : int32_t { Pause, Resume, Quit };
const char* AppEventName(AppEvent event);

class Application {
public:
    using ListenerId = uint64_t;

    // Listeners are called in subscription order; one that throws is logged
    // and the others still run. Unsubscribing (any listener) during a call is safe.
    static ListenerId Subscribe(std::function<void(AppEvent)> listener);
    static void Unsubscribe(ListenerId id);

    // The app raises these when the device backgrounds and foregrounds the
    // game; a repeat of the current state is ignored.
    static void RaisePause();
    static void RaiseResume();
    static bool IsPaused();

    // The game asks to quit. Every quit check is asked; when all agree the
    // application quits at once (RaiseQuit) and true is returned. Otherwise
    // the quit stays pending and the checks are asked again every frame.
    static bool RequestQuit();
    static bool QuitPending();
    static void CancelQuit();
    // Returning false postpones a requested quit.
    static ListenerId AddQuitCheck(std::function<bool()> mayQuitNow);
    static void RemoveQuitCheck(ListenerId id);

    // Quits without asking (the app's own end, a signal): the quit event goes
    // out once, then the preferences are saved. The main loop stops on IsQuitting.
    static void RaiseQuit();
    static bool IsQuitting();

    // Where the application's package lies; a packaged asset's address is
    // "jar:file://" + DataPath() + "!/assets/" + its file name. Default: the
    // folder of the running executable; settable.
    static const std::string& DataPath();
    static void SetDataPath(std::string path);

    // Records the address; nothing is launched.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedURLs();

    // Called once per frame: asks the checks of a pending quit again.
    static void Tick();
};

// The system clipboard, in process.
class Clipboard {
public:
    static void SetText(std::string_view text);
    static const std::string& Text();
};

}  // namespace engine
