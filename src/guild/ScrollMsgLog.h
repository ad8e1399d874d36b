#pragma once
// One ticker notice: who got which ego weapon, and the text as shown.
#include <cstdint>
#include <string>

class ScrollMsgLog {
public:
    ScrollMsgLog() = default;
    ScrollMsgLog(std::string clientId, std::string playerName, std::string playerLevel, int32_t weaponKey,
                 std::string message)
        : client_id(std::move(clientId)),
          player_name(std::move(playerName)),
          player_level(std::move(playerLevel)),
          key(weaponKey),
          msg(std::move(message)) {}
    virtual ~ScrollMsgLog() = default;

    std::string client_id;
    std::string player_name;
    std::string player_level;
    int32_t key = 0;
    std::string msg;
};
