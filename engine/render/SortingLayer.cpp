/*
 * Holds the process-wide list of sorting layers and translates between a layer's name, its id and
 * its position in the draw order. The resource loader passes its text to the JSON reader, which
 * passes plain names to Configure, the one place that replaces the list. Lookups read the same
 * state, where ids are handed out once per name and positions are rebuilt by each Configure.
 */
#include "engine/render/SortingLayer.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

struct Layers {
    std::vector<std::string> order{"Default"};                     // draw order
    std::unordered_map<std::string, int32_t> ids{{"Default", 0}};  // name -> id, ever assigned
    std::vector<int32_t> valueById{0};                             // id -> position, -1 when not listed
    int32_t nextId = 1;
};

Layers& State() {
    static Layers layers;
    static bool registered = false;
    if (!registered) {
        registered = true;
        // A reset also forgets the assigned ids, so numbering starts at 1 again.
        world::RegisterReset("render.SortingLayer", [] { layers = Layers{}; });
    }
    return layers;
}

}  // namespace

Status SortingLayer::Configure(const std::vector<std::string>& names) {
    // All names are checked before the state is touched, so a refused list leaves the current
    // layers as they were.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) return Status::Fail("sorting layer " + std::to_string(i) + " has no name");
        for (size_t j = 0; j < i; ++j)
            if (names[j] == names[i])
                return Status::Fail("sorting layer \"" + names[i] + "\" is listed twice");
    }
    auto& s = State();
    std::vector<std::string> order = names;
    bool hasDefault = false;
    for (const auto& n : order) hasDefault |= n == "Default";
    if (!hasDefault) order.insert(order.begin(), "Default");
    // A name seen before keeps its id even if it was dropped in between. For a first list {Back,
    // Default, Front}, Back gets id 1 and Front id 2, which makes valueById {1, 0, 2}.
    for (const auto& n : order) {
        if (!s.ids.contains(n)) s.ids[n] = s.nextId++;
    }
    s.valueById.assign(static_cast<size_t>(s.nextId), -1);
    for (size_t i = 0; i < order.size(); ++i)
        s.valueById[static_cast<size_t>(s.ids[order[i]])] = static_cast<int32_t>(i);
    s.order = std::move(order);
    return Ok{};
}

Status SortingLayer::ConfigureFromJson(std::string_view text) {
    // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Status::Fail("sorting layers: not JSON");
    const nlohmann::json* list = &doc;
    if (doc.is_object()) {
        auto it = doc.find("layers");
        if (it == doc.end()) return Status::Fail("sorting layers: no \"layers\" member");
        list = &*it;
    }
    if (!list->is_array()) return Status::Fail("sorting layers: \"layers\" is not a list");
    std::vector<std::string> names;
    for (const auto& v : *list) {
        if (!v.is_string()) return Status::Fail("sorting layers: every layer must be a name");
        names.push_back(v.get<std::string>());
    }
    return Configure(names);
}

Status SortingLayer::ConfigureFromResource(std::string_view path) {
    auto text = resources::Load<TextAsset>(path);
    if (!text) return Status::Fail("sorting layers: no resource \"" + std::string(path) + "\"");
    auto result = ConfigureFromJson(text->text());
    if (!result) return Status::Fail(result.error() + " (" + std::string(path) + ")");
    return result;
}

int32_t SortingLayer::NameToID(std::string_view name) {
    auto& s = State();
    auto it = s.ids.find(std::string(name));
    // A name dropped by a later Configure still has an id but position -1, and counts as unknown
    // here.
    if (it == s.ids.end() || s.valueById[static_cast<size_t>(it->second)] < 0) {
        log::Warning("unknown sorting layer \"" + std::string(name) + "\"");
        return 0;
    }
    return it->second;
}

std::string SortingLayer::IDToName(int32_t id) {
    if (!IsValid(id)) return {};
    // The map runs from name to id, so the reverse lookup is a linear scan.
    for (const auto& [name, i] : State().ids)
        if (i == id) return name;
    return {};
}

bool SortingLayer::IsValid(int32_t id) {
    auto& s = State();
    return id >= 0 && id < static_cast<int32_t>(s.valueById.size()) &&
           s.valueById[static_cast<size_t>(id)] >= 0;
}

int32_t SortingLayer::GetLayerValueFromID(int32_t id) {
    auto& s = State();
    // Entry 0 is Default's position, which Configure keeps listed, so this fallback is a real
    // position and never -1.
    if (!IsValid(id)) return s.valueById[0];
    return s.valueById[static_cast<size_t>(id)];
}

std::vector<std::string> SortingLayer::LayerNames() {
    return State().order;
}

}  // namespace engine
