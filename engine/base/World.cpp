#include "engine/base/World.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace engine::world {
namespace {
struct Hook {
    std::string name;
    std::function<void()> reset;
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
std::filesystem::path& Folder() {
    static std::filesystem::path folder = [] {
        if (const char* dir = std::getenv("CLIENT_DATA_DIR"); dir && *dir) return std::filesystem::path(dir);
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            return std::filesystem::path(xdg) / "idle-client";
        const char* home = std::getenv("HOME");
        return std::filesystem::path(home && *home ? home : ".") / ".local/share/idle-client";
    }();
    return folder;
}
}  // namespace

void RegisterReset(std::string_view name, std::function<void()> reset) {
    for (const auto& h : Hooks())
        if (h.name == name) return;
    Hooks().push_back({std::string(name), std::move(reset)});
}

void Reset() {
    // A reset may register further systems; walk by index from the back.
    auto& hooks = Hooks();
    for (size_t i = hooks.size(); i-- > 0;) {
        auto reset = hooks[i].reset;
        reset();
    }
}

const std::filesystem::path& DataFolder() {
    return Folder();
}
void SetDataFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}

}  // namespace engine::world
