#include "battle/SortingLayers.h"

#include "engine/base/World.h"
#include "engine/render/SortingLayer.h"

namespace {
std::map<std::string, int32_t>& Ids() {
    static engine::world::Resettable<std::map<std::string, int32_t>> ids("SortingLayers");
    return ids.Get();
}
}  // namespace

void SortingLayers::Initialize() {
    auto& ids = Ids();
    ids.clear();
    for (const auto& name : engine::SortingLayer::LayerNames())
        ids[name] = engine::SortingLayer::NameToID(name);
}

int32_t SortingLayers::ID(const std::string& name) {
    const auto& ids = Ids();
    auto it = ids.find(name);
    return it == ids.end() ? 0 : it->second;
}
