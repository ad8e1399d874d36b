#pragma once
// The key/value preferences of the player's device: whole numbers, floats and
// texts by key, kept in memory and written to "preferences.json" in the data
// folder by Save (and when the application quits with unsaved changes).
//
// A key holds one kind of value; setting another kind replaces it, and reading
// a key as another kind gives the default. Keys and texts must be UTF-8.
//
// A file that cannot be read as preferences is reported (one error line) and
// left as it is: the preferences start empty, and the next Save first moves
// the damaged file to "preferences.json.damaged" so nothing is lost silently.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

class Preferences {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // A key or text that is not UTF-8 is refused with a warning line.
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every preference atomically; on failure the old file stays and
    // the values stay in memory for the next try.
    static Status Save();
    // Set or deleted since the last successful save (the quit saves only then).
    static bool HasUnsavedChanges();

    static std::filesystem::path FilePath();
    // Why the file was not read when the preferences were loaded; empty when it
    // was read or did not exist.
    static const std::string& LoadProblem();
};

}  // namespace engine
