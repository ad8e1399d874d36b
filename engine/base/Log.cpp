/*
 * Sends each log line to one place: the innermost live Capture if there is one, else stderr if its
 * level reaches the console threshold. Captures form a stack linked through their outer pointers,
 * with its top in a global. One mutex guards that global, the threshold and the writing of lines.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>

namespace engine::log {
namespace {
std::mutex g_mutex;
Capture* g_capture = nullptr;
Level g_consoleLevel = Level::Plain;
}  // namespace

const char* LevelName(Level level) {
    switch (level) {
        case Level::Plain:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
        case Level::Exception:
            return "exception";
    }
    return "?";
}

void Write(Level level, std::string_view message) {
    std::lock_guard lock(g_mutex);
    // Tested before the level, so a capture receives lines the console would drop.
    if (g_capture) {
        g_capture->_entries.push_back({level, std::string(message)});
        return;
    }
    if (static_cast<int>(level) < static_cast<int>(g_consoleLevel)) return;
    // A string_view need not end in a null, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Capture::Capture() {
    std::lock_guard lock(g_mutex);
    _outer = g_capture;
    g_capture = this;
}

Capture::~Capture() {
    std::lock_guard lock(g_mutex);
    // Captures must end in reverse order of creation, as nested scopes do, because each holds a
    // raw pointer to the one around it.
    if (g_capture == this) g_capture = _outer;
}

size_t Capture::Count(Level level) const {
    size_t n = 0;
    for (const auto& e : _entries) n += e.level == level;
    return n;
}

bool Capture::Contains(Level level, std::string_view text) const {
    for (const auto& e : _entries)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

bool Capture::Contains(std::string_view text) const {
    for (const auto& e : _entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

void SetConsoleLevel(Level level) {
    std::lock_guard lock(g_mutex);
    g_consoleLevel = level;
}

}  // namespace engine::log
