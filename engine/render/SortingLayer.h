#pragma once
// Sorting layers: named draw bands, drawn in list order (later layers on top).
// The list is data: the application configures it once at start-up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

class SortingLayer {
public:
    // Replaces the layer list. "Default" is always present with id 0; when the list
    // does not name it, it is put first. Ids are stable for a name while the process lives.
    static Status Configure(const std::vector<std::string>& names);
    // A JSON array of names, or an object {"layers": [names]}.
    static Status ConfigureFromJson(std::string_view json);
    // The same from a text resource (e.g. "Settings/SortingLayers").
    static Status ConfigureFromResource(std::string_view path);

    // The id of the layer of that name; 0 (Default) and one warning for an unknown name.
    static int32_t NameToID(std::string_view name);
    // The name of the layer of that id; "" for an unknown id.
    static std::string IDToName(int32_t id);
    // The position of the layer in the draw list (Default's position when unknown).
    static int32_t GetLayerValueFromID(int32_t id);
    static bool IsValid(int32_t id);
    static std::vector<std::string> LayerNames();
};

}  // namespace engine
