#pragma once
// Another player's read-only snapshot; the league fills it from the server's player record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WeaponInfo_Ego;

class OtherPlayerInfo {
public:
    int32_t _playerID = 0;
    std::string _playerName;
    int32_t _level = 0;
    // The snapshot's ego weapons; the league builds them from the player record.
    std::vector<std::shared_ptr<WeaponInfo_Ego>> _weapons;
    const std::vector<std::shared_ptr<WeaponInfo_Ego>>& pWeapons() const { return _weapons; }
};
