#pragma once
// The build's settings from config/settings.json, compiled into the client: the
// same values in the game, the tools and the tests. Values are often secrets
// (key texts): nothing here logs a value, and callers must not either.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace BuildSettings {

// The value of a setting of that kind; none when the name is absent or holds another kind.
std::optional<std::string> Text(std::string_view name);
std::optional<int64_t> Integer(std::string_view name);
std::optional<bool> Flag(std::string_view name);

// A text setting that must exist; the error names the setting, never a value.
engine::Result<std::string> RequireText(std::string_view name);

// Whether the compiled settings were read; empty when they were, else why not.
const std::string& Problem();

}  // namespace BuildSettings
