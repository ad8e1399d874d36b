#include "engine/base/World.h"

#include "engine/base/WorldTeardown.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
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
std::vector<Hook>& Teardowns() {
    static std::vector<Hook> hooks;
    return hooks;
}
// The names already registered. Many lookups register on every call, so the check must
// be cheap; the names are owned here (a hook's string moves when the vector grows).
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
std::unordered_set<std::string, NameHash, std::equal_to<>>& Names() {
    static std::unordered_set<std::string, NameHash, std::equal_to<>> names;
    return names;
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

namespace {
void Register(std::vector<Hook>& hooks, std::string_view name, std::function<void()> reset) {
    auto& names = Names();
    if (names.find(name) != names.end()) return;
    names.emplace(name);
    hooks.push_back({std::string(name), std::move(reset)});
}
}  // namespace

void RegisterReset(std::string_view name, std::function<void()> reset) {
    Register(Hooks(), name, std::move(reset));
}

void RegisterTeardown(std::string_view name, std::function<void()> teardown) {
    Register(Teardowns(), name, std::move(teardown));
}

void Reset() {
    // A reset may register further systems; walk by index from the back.
    for (auto* hooks : {&Teardowns(), &Hooks()})
        for (size_t i = hooks->size(); i-- > 0;) {
            auto reset = (*hooks)[i].reset;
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
