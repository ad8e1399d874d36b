/*
 * Keeps the application's process-wide state in one State object, created on first use, and drives
 * pause, resume and quit through it. Quitting has two stages: RequestQuit marks a quit as pending
 * and asks the checks, Tick asks again while it stays pending, and RaiseQuit tells the listeners
 * and then saves preferences. Opened URLs and clipboard text are only recorded in memory. No lock
 * guards the state, so calls must not overlap between threads.
 */
#include "engine/platform/Application.h"

#include <exception>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Services.h"

namespace engine {
namespace {
template <class Fn>
struct Entry {
    Application::ListenerId id;
    Fn fn;
};

// The error_code overload reports an unreadable link without throwing; the current folder then
// stands in.
std::string ExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

struct State {
    Application::ListenerId nextId = 1;
    std::vector<Entry<std::function<void(AppEvent)>>> listeners;
    std::vector<Entry<std::function<bool()>>> quitChecks;
    bool paused = false;
    bool quitPending = false;
    bool quitting = false;
    std::vector<std::string> urls;
    std::string clipboard;
    std::string dataPath = ExecutableFolder();
};

// The first call also registers the world reset and the frame system, once per process. A reset
// assigns a fresh State, which drops listeners and checks, restarts ids at 1 and works out
// dataPath again.
State& Current() {
    static State state;
    static const bool registered = [] {
        world::RegisterReset("engine.platform.application", [] { state = State{}; });
        services::RegisterFrameSystem();
        return true;
    }();
    (void)registered;
    return state;
}

void Raise(AppEvent event) {
    // A snapshot of ids: listeners may subscribe or unsubscribe while we call them.
    std::vector<Application::ListenerId> ids;
    for (const auto& e : Current().listeners) ids.push_back(e.id);
    for (auto id : ids) {
        // Looked up again by id and copied, so a listener may unsubscribe itself while it runs.
        // With listeners 1, 2 and 3, if 1 removes 2 and adds 4, this event reaches 1 and 3 only.
        std::function<void(AppEvent)> fn;
        for (const auto& e : Current().listeners)
            if (e.id == id) fn = e.fn;
        if (!fn) continue;
        try {
            fn(event);
        } catch (const std::exception& ex) {
            log::Exception(std::string("application: a ") + AppEventName(event) +
                           " listener threw: " + ex.what());
        } catch (...) {
            log::Exception(std::string("application: a ") + AppEventName(event) + " listener threw");
        }
    }
}

// True when no check is registered. A check that throws counts as a refusal, and the copies let
// checks add or remove entries during the pass.
bool AllMayQuit() {
    std::vector<std::function<bool()>> checks;
    for (const auto& e : Current().quitChecks) checks.push_back(e.fn);
    bool all = true;
    for (auto& check : checks) {
        try {
            // The call stands left of && so that later checks still run after one has refused.
            all = check() && all;
        } catch (const std::exception& ex) {
            log::Exception(std::string("application: a quit check threw: ") + ex.what());
            all = false;
        } catch (...) {
            log::Exception("application: a quit check threw");
            all = false;
        }
    }
    return all;
}
}  // namespace

const char* AppEventName(AppEvent event) {
    switch (event) {
        case AppEvent::Pause:
            return "Pause";
        case AppEvent::Resume:
            return "Resume";
        case AppEvent::Quit:
            return "Quit";
    }
    return "?";
}

Application::ListenerId Application::Subscribe(std::function<void(AppEvent)> listener) {
    auto& s = Current();
    s.listeners.push_back({s.nextId, std::move(listener)});
    // Listeners and quit checks draw from the same counter, so an id from one list matches nothing
    // in the other.
    return s.nextId++;
}

void Application::Unsubscribe(ListenerId id) {
    std::erase_if(Current().listeners, [&](auto& e) { return e.id == id; });
}

void Application::RaisePause() {
    if (Current().paused || Current().quitting) return;
    // Set before raising: listeners already see IsPaused as true, and a nested RaisePause does
    // nothing.
    Current().paused = true;
    Raise(AppEvent::Pause);
}

void Application::RaiseResume() {
    if (!Current().paused || Current().quitting) return;
    Current().paused = false;
    Raise(AppEvent::Resume);
}

bool Application::IsPaused() {
    return Current().paused;
}

bool Application::RequestQuit() {
    if (Current().quitting) return true;
    // Stays set when a check refuses, which is what lets Tick retry until the checks agree or
    // CancelQuit clears it.
    Current().quitPending = true;
    if (!AllMayQuit()) return false;
    RaiseQuit();
    return true;
}

bool Application::QuitPending() {
    return Current().quitPending;
}
void Application::CancelQuit() {
    Current().quitPending = false;
}

Application::ListenerId Application::AddQuitCheck(std::function<bool()> mayQuitNow) {
    auto& s = Current();
    s.quitChecks.push_back({s.nextId, std::move(mayQuitNow)});
    return s.nextId++;
}

void Application::RemoveQuitCheck(ListenerId id) {
    std::erase_if(Current().quitChecks, [&](auto& e) { return e.id == id; });
}

// Quits without asking the checks. The quitting flag goes up first, so a listener that requests a
// quit again cannot raise the event twice, and later pauses and resumes are ignored.
void Application::RaiseQuit() {
    if (Current().quitting) return;
    Current().quitting = true;
    Current().quitPending = false;
    Raise(AppEvent::Quit);
    // Comes after the listeners so that preferences they change while quitting are saved too.
    if (Preferences::HasUnsavedChanges()) (void)Preferences::Save();  // a failure is logged by Save
}

bool Application::IsQuitting() {
    return Current().quitting;
}

const std::string& Application::DataPath() {
    return Current().dataPath;
}

void Application::SetDataPath(std::string path) {
    Current().dataPath = std::move(path);
}

void Application::OpenURL(std::string_view url) {
    Current().urls.emplace_back(url);
}

const std::vector<std::string>& Application::OpenedURLs() {
    return Current().urls;
}

void Application::Tick() {
    if (Current().quitPending && !Current().quitting && AllMayQuit()) RaiseQuit();
}

void Clipboard::SetText(std::string_view text) {
    Current().clipboard = std::string(text);
}
const std::string& Clipboard::Text() {
    return Current().clipboard;
}

}  // namespace engine
