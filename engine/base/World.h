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

// A process-wide value that every world reset puts back to T{}, e.g. a stand-in's
// remembered state. Keep it in a function-local static:
//   State& Get() { static engine::world::Resettable<State> state("Ads"); return state.Get(); }
template <class T>
class Resettable {
public:
    explicit Resettable(std::string_view name) : _name(name) {}
    T& Get() {
        if (!_registered) {
            RegisterReset(_name, [this] { _value = T{}; });
            _registered = true;
        }
        return _value;
    }

private:
    std::string_view _name;
    T _value{};
    bool _registered = false;
};

// The persistent data folder (preferences, save files). Defaults to
// $CLIENT_DATA_DIR, else $XDG_DATA_HOME/idle-client, else ~/.local/share/idle-client.
const std::filesystem::path& DataFolder();
void SetDataFolder(std::filesystem::path folder);

}  // namespace engine::world
