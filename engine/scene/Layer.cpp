/*
 * Keeps the layers as a list of name and number pairs that is filled with defaults on first use,
 * searched in order, and replaced whole by Configure until a world reset restores the defaults.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Log.h"
#include "engine/base/World.h"

namespace engine {

namespace {

std::vector<std::pair<std::string, int32_t>> Defaults() {
    return {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
            {"UI", 5},      {"Character", 8},     {"CharacterInfo", 9}};
}

std::vector<std::pair<std::string, int32_t>>& Table() {
    static std::vector<std::pair<std::string, int32_t>> table = Defaults();
    // Runs once, on the first call; Configure also comes through here, so no replaced table lacks
    // its reset.
    static const bool registered = [] {
        world::RegisterReset("engine.scene.layers", [] { table = Defaults(); });
        return true;
    }();
    (void)registered;
    return table;
}

}  // namespace

int32_t Layer::NameToLayer(std::string_view name) {
    // With a duplicate name, the earlier entry wins.
    for (const auto& [layerName, number] : Table())
        if (layerName == name) return number;
    return -1;
}

void Layer::Configure(std::vector<std::pair<std::string, int32_t>> layers) {
    // A bad entry is logged and dropped alone: 31 stays, 32 goes.
    std::erase_if(layers, [](const auto& entry) {
        const bool bad = entry.second < 0 || entry.second > 31;
        if (bad) log::Error("Layer: " + entry.first + " has no layer number 0-31");
        return bad;
    });
    Table() = std::move(layers);
}

}  // namespace engine
