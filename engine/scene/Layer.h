#pragma once
// Object layers by name: what cameras draw and raycasts hit is chosen by layer
// number. The table is the project's; the application may replace it at start-up.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Layer {
public:
    // The number of the layer of that name; -1 for a name the table lacks.
    static int32_t NameToLayer(std::string_view name);
    // Replaces the table (numbers 0 to 31).
    static void Configure(std::vector<std::pair<std::string, int32_t>> layers);
};

}  // namespace engine
