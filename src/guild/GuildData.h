#pragma once
// The player's guild state the account keeps for the run.
#include <cstdint>
#include <vector>

class GuildData {
public:
    static constexpr double kRefreshSeconds = 300.0;

    void InIt() {
        _playerGuildId = 0;
        _guildExp = 0;
        _onedayGuildExp = 0;
        _joinRequests.clear();
        _foundGuilds.clear();
        _refreshTime = kRefreshSeconds;
        _remainAttendanceTime = 0;
    }
    void Tick_Slow(double dt) {
        _remainAttendanceTime -= dt;
        _refreshTime += dt;
    }
    void RefreshOnedayGuildExp() { _onedayGuildExp = 0; }

    int32_t pPlayerGuildId() const { return _playerGuildId; }
    double pRemainAttendanceTime() const { return _remainAttendanceTime; }

    int32_t _playerGuildId = 0;
    int64_t _guildExp = 0;
    int64_t _onedayGuildExp = 0;
    std::vector<int32_t> _joinRequests;
    std::vector<int32_t> _foundGuilds;
    double _refreshTime = kRefreshSeconds;
    double _remainAttendanceTime = 0;
};
