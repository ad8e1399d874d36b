# Compiles config/settings.json into the client library, so every program and
# test reads the same build settings (src/core/BuildSettings.h).
set(CLIENT_SETTINGS_FILE ${PROJECT_SOURCE_DIR}/config/settings.json)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CLIENT_SETTINGS_FILE})
file(READ ${CLIENT_SETTINGS_FILE} _settings_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _settings_bytes "${_settings_hex}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/BuildSettingsData.cpp CONTENT
"// Made by CMake from config/settings.json.
#include <string_view>

namespace BuildSettings::detail {
static const char kBytes[] = {@_settings_bytes@ '\\0'};
std::string_view Source() { return {kBytes, sizeof(kBytes) - 1}; }
}  // namespace BuildSettings::detail
" @ONLY)
target_sources(client PRIVATE ${PROJECT_BINARY_DIR}/generated/BuildSettingsData.cpp)
