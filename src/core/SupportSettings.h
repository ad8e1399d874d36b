#pragma once
// A settings record of the build; nothing reads it.
#include <cstdint>
#include <optional>
#include <string>

struct SupportSettings {
    int32_t server_id = 1;
    std::string gameservice_playerid;
    std::string device_id;
    bool show_fps = true;
    bool show_chearter = true;
    bool show_new_weapon_effect = false;
    std::optional<std::string> memo;
};
