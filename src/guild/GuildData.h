#pragma once
// What the client knows of guilds for the run: the player's membership, the guilds it
// has seen, the ranking. Plain data: the guild requests fill it with the readers and
// apply each accepted action with the mutators, so the windows show it at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guild/GuildInfo.h"

class ReplyReader;

class GuildData {
public:
    static constexpr double GUILD_PLAYER_REFRESH_TIME = 300.0;
    static constexpr double GUILD_REFRESH_TIME = 300.0;
    static constexpr double kRefreshSeconds = GUILD_PLAYER_REFRESH_TIME;
    static constexpr const char* kNegativeGuildId =
        "InItPlayerMethod_Something Wrong ! : Player Guild Id Vl is negative! ";
    // String-table texts a new guild starts with.
    static constexpr int32_t kDefaultNoticeText = 99103655;
    static constexpr int32_t kDefaultIntroduceText = 99103634;

    enum class GuildListType : int32_t { RANDOM = 0, JOIN_REQUEST = 1, SEARCH = 2 };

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
    static std::vector<int32_t> Read_RequestGuildIds(const ReplyReader& reply, const char* key);
    // Stores the record; a negative guild id is shown as the server's fault.
    void InIt_Player(const PlayerRecord& r);
    void InIt_GetRequestJoinGuildID(std::vector<int32_t> ids) { _join_RequestGuildIds = std::move(ids); }
    // Fills one guild list from `key` of the reply; an absent array only empties it.
    void InIt_GetGuildList(const ReplyReader& reply, const char* key, GuildListType type);
    void InIt_GuildRanking(const ReplyReader& reply, const char* key, int32_t myRanking, int32_t guildCount);
    void Set_PlayerGuildOnlyID();

    // Reset at start and after a fault: the name, the pending ids, the ranking and the
    // counters stay.
    void InIt();
    void SomeThingWrong() { InIt(); }

    void Tick_Slow(double dt) {
        _remainAttendanceTime -= dt;
        _guildPlayerRefreshTime += dt;
        _timepassedhelper += dt;
    }
    void RefreshOnedayGuildExp() { _onedayGuildExp = 0; }
    void RefreshGuildBoxExpDay() { _guildboxexp = 0; }
    void RefreshGuildPlayerRefreshTime() { _guildPlayerRefreshTime = 0; }

    // Mutators, each after the server accepted the action. Those that need the player's
    // guild reset the model through the controller when it is not loaded.
    void Func_CreateGuild(EGuildJoinType joinType, const std::string& name, int32_t guildId);
    void Func_JoinGuild(const std::shared_ptr<GuildInfo>& guild);
    void Func_JoinRequestGuild(const std::shared_ptr<GuildInfo>& guild);
    void Func_CancelJoinRequestGuild(const std::shared_ptr<GuildInfo>& guild);
    void Func_LeaveGuild(int32_t newOwnExp);
    void Func_JoinRequestAccept(const std::shared_ptr<ApplyMemberInfo>& applicant);
    void Func_JoinRequestDenied(const std::shared_ptr<ApplyMemberInfo>& applicant);
    void Func_KickMember(const std::shared_ptr<GuildMemberInfo>& member);
    void Func_ChangeJoinType(EGuildJoinType joinType);
    void Func_ChangeIntroduce(const std::string& text);
    void Func_ChangeNotice(const std::string& text);
    void Func_ChangeSubMaster(const std::shared_ptr<GuildMemberInfo>& member);
    void Func_FireSubMaster();
    void Func_ChangeMaster(const std::shared_ptr<GuildMemberInfo>& member);
    void Func_Attend();
    // Merge points against the daily limit; nothing without a loaded guild.
    void Func_AddGuildPoint(int32_t point);

    std::string GetPlayerGuildName() const;

    int32_t pPlayerGuildId() const { return _playerGuildId; }
    const std::string& pPlayerGuildName() const { return _playerGuildName; }
    const std::shared_ptr<GuildInfo>& pPlayerGuild() const { return _playerGuild; }
    int32_t pGuildExp() const { return _guildExp; }
    double pPassedLoginTime() const { return _passedLoginTime; }
    double pRemainAttendanceTime() const { return _remainAttendanceTime; }
    const std::vector<int32_t>& pJoin_RequestGuildIds() const { return _join_RequestGuildIds; }
    const std::vector<std::shared_ptr<GuildInfo>>& pDiscoverGuildLists() const { return _discoverGuildLists; }
    const std::vector<std::shared_ptr<GuildInfo>>& pJoin_RequestGuildLists() const {
        return _joinRequestGuildLIsts;
    }
    const std::vector<GuildRankingInfo>& pRankingInfos() const { return _rankingInfos; }
    int32_t pLastRanking() const { return _lastRanking; }
    int32_t pMyRanking() const { return _myRanking; }
    double pGuildPlayerRefreshTime() const { return _guildPlayerRefreshTime; }
    double pTimePassHelper() const { return _timepassedhelper; }
    int32_t pOnedayGuildExp() const { return _onedayGuildExp; }
    void pOnedayGuildExp(int32_t v) { _onedayGuildExp = v; }
    int32_t pGuildBoxExp() const { return _guildboxexp; }
    void pGuildBoxExp(int32_t v) { _guildboxexp = v; }
    bool pIsRankingRefresh() const { return _isRankingRefresh; }
    void SetRankingRefreshed() { _isRankingRefresh = true; }

    int32_t _playerGuildId = 0;
    std::string _playerGuildName;
    std::shared_ptr<GuildInfo> _playerGuild;
    int32_t _guildExp = 0;
    double _passedLoginTime = 0;
    double _remainAttendanceTime = 0;
    std::vector<int32_t> _join_RequestGuildIds;
    std::vector<std::shared_ptr<GuildInfo>> _discoverGuildLists;
    std::vector<std::shared_ptr<GuildInfo>> _joinRequestGuildLIsts;
    std::vector<GuildRankingInfo> _rankingInfos;
    bool _isRankingRefresh = false;
    int32_t _onedayGuildExp = 0;
    int32_t _guildboxexp = 0;
    int32_t _lastRanking = 0;
    int32_t _myRanking = 0;
    double _guildPlayerRefreshTime = GUILD_PLAYER_REFRESH_TIME;
    double _timepassedhelper = 0;

private:
    // The loaded player's guild, or null after resetting the model through the controller.
    GuildInfo* NeedGuild();
    std::shared_ptr<GuildMemberInfo> OwnMember() const;
    void AddOwnExp(int32_t point);
    void AddLog(EGuildLogType type, std::string target, std::string orderer = "");
};
