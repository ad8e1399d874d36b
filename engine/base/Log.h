#pragma once
// The one logging path of the client and the platform layer.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Plain, Warning, Error, Exception };

const char* LevelName(Level level);

void Write(Level level, std::string_view message);
inline void Info(std::string_view message) {
    Write(Level::Plain, message);
}
inline void Warning(std::string_view message) {
    Write(Level::Warning, message);
}
inline void Error(std::string_view message) {
    Write(Level::Error, message);
}
inline void Exception(std::string_view message) {
    Write(Level::Exception, message);
}

struct Entry {
    Level level;
    std::string message;
};

// While a Capture lives, every line goes to it instead of the console.
// Captures nest; the innermost one receives.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Entry>& Entries() const { return _entries; }
    size_t Count(Level level) const;
    // Whether any line of that level contains the given text.
    bool Contains(Level level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    void Clear() { _entries.clear(); }

private:
    friend void Write(Level, std::string_view);
    std::vector<Entry> _entries;
    Capture* _outer = nullptr;
};

// Lines below this level are not printed to the console (captures see all).
void SetConsoleLevel(Level level);

}  // namespace engine::log
