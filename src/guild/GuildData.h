#pragma once
// The player's guild state the account keeps for the run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "guild/GuildInfo.h"

class ReplyReader;

class GuildData {
public:
    static constexpr double kRefreshSeconds = 300.0;
    static constexpr const char* kNegativeGuildId =
        "InItPlayerMethod_Something Wrong ! : Player Guild Id Vl is negative! ";

    // The player's guild record ("player_guild") and the guilds the player asked to
    // join; inside them a missing key reads as 0 or "".
    struct PlayerRecord {
        int32_t guild_id = 0;
        std::string guild_name;
        int32_t guild_exp = 0, guild_box_exp_day = 0, guild_box_exp = 0;
        int32_t passed_login_time = 0, remain_attendance_time = 0;
        std::vector<int32_t> joinRequestGuildIds;
    };
    static PlayerRecord Read_Player(const ReplyReader& playerGuild, const ReplyReader& reply,
                                    const char* requestsKey);
    // Stores the record; a negative guild id is shown as the server's fault.
    void InIt_Player(const PlayerRecord& r);

    void InIt() {
        _playerGuildId = 0;
        _playerGuildName.clear();
        _guildExp = 0;
        _onedayGuildExp = 0;
        _guildboxexp = 0;
        _passedLoginTime = 0;
        _join_RequestGuildIds.clear();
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
    // The player's guild; none without one (a guild id of 0 or less).
    std::optional<GuildInfo> pPlayerGuild() const {
        if (_playerGuildId <= 0) return std::nullopt;
        return GuildInfo{_playerGuildName};
    }
    // Stand-in until guild points have their own rules: adds to the guild experience.
    void Func_AddGuildPoint(int64_t point) { _guildExp += point; }
    int64_t pGuildExp() const { return _guildExp; }
    double pRemainAttendanceTime() const { return _remainAttendanceTime; }

    int32_t _playerGuildId = 0;
    std::string _playerGuildName;
    int64_t _guildExp = 0;
    int64_t _onedayGuildExp = 0;
    int64_t _guildboxexp = 0;
    double _passedLoginTime = 0;
    std::vector<int32_t> _join_RequestGuildIds;
    std::vector<int32_t> _foundGuilds;
    double _refreshTime = kRefreshSeconds;
    double _remainAttendanceTime = 0;
};
