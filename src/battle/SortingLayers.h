#pragma once
// The ids of the named sorting layers the battle draws in, resolved once at start-up.
// Until the battle is built this is a stand-in: it resolves the layers the engine knows.
#include <cstdint>
#include <map>
#include <string>

class SortingLayers {
public:
    SortingLayers() = delete;
    static void Initialize();
    // The resolved id of a layer; 0 (Default) before Initialize or for an unknown name.
    static int32_t ID(const std::string& name);
};
