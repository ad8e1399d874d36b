#pragma once
// Another player's read-only snapshot; the league fills it from the server's player record.
#include <cstdint>
#include <string>

class OtherPlayerInfo {
public:
    int32_t _playerID = 0;
    std::string _playerName;
    int32_t _level = 0;
};
