#pragma once
// Process-wide state of the platform layer and the client (singletons, the
// bus, tables, clocks) registers a reset here, so tests start from a clean world.
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine::world {

// Registers `reset` under `name` once (a second call with the same name is ignored).
// Resets run in reverse order of registration: later systems are built on earlier ones.
void RegisterReset(std::string_view name, std::function<void()> reset);

// Runs every registered reset.
void Reset();

// The persistent data folder (preferences, save files). Defaults to
// $CLIENT_DATA_DIR, else $XDG_DATA_HOME/idle-client, else ~/.local/share/idle-client.
const std::filesystem::path& DataFolder();
void SetDataFolder(std::filesystem::path folder);

}  // namespace engine::world
