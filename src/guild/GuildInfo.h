#pragma once
// A guild as the client knows it, with its members, applicants, log and ranking rows.
// GuildInfo objects are shared by reference: the lists of GuildData, the player's own
// guild and the windows hold the same object and see each other's changes.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class ReplyReader;

enum class EGuildJoinType : int32_t { None = 0, Private = 1, NeedPermission = 2, Auto = 3 };

enum class EGuildLogType : int32_t {
    None = 0,
    Create = 1,
    Master_Hire = 2,
    SubMaster_Hire = 3,
    SubMaster_Fire = 4,
    Join = 5,
    Leave = 6,
    Kick = 7,
};

struct BasicMemberInfo {
    int32_t _id = 0;
    std::string _name;
    int32_t _lv = 0;
};

struct GuildMemberInfo {
    std::shared_ptr<BasicMemberInfo> _basicInfo = std::make_shared<BasicMemberInfo>();
    int32_t _exp = 0;
    int32_t _boxExp = 0;
    int32_t _boxExpDay = 0;
    double _passedLoginTime = 0;
};

struct ApplyMemberInfo {
    std::shared_ptr<BasicMemberInfo> _basicInfo = std::make_shared<BasicMemberInfo>();
    int32_t _exp = 0;
    double _remainTime = 0;
};

struct GuildLogInfo {
    GuildLogInfo() = default;
    GuildLogInfo(EGuildLogType type, std::string target, std::string orderer, double passed)
        : _type(type),
          _target_name(std::move(target)),
          _orderer_name(std::move(orderer)),
          _passed_time(passed) {}
    EGuildLogType _type = EGuildLogType::None;
    std::string _target_name;
    std::string _orderer_name;
    double _passed_time = 0;
};

struct GuildRankingInfo {
    int32_t _rank = 0;
    std::string _name;
    int32_t _memberCount = 0;
    int64_t _exp = 0;
    // The level rule of the guild level table, uncached; 1 without a matching row.
    int32_t GetLevel() const;
};

class GuildInfo {
public:
    int32_t _id = -1;
    std::string _name;
    int32_t _exp = -1;
    EGuildJoinType _joinType = EGuildJoinType::None;
    int32_t _membercount = -1;
    std::string _masterplayername;
    int32_t _masterplayerlv = -1;
    std::string _submasterplayername;
    std::string _introduce;
    std::string _notice;
    int32_t _joinRequestCount = 0;
    int32_t _submasterplayerid = -1;
    int32_t _masterplayerid = -1;
    std::vector<std::shared_ptr<GuildMemberInfo>> _guildmembers;
    int32_t _box_lv = 0;
    int32_t _box_exp = 0;
    std::vector<std::shared_ptr<ApplyMemberInfo>> _applymembers;
    std::deque<GuildLogInfo> _logs;
    int32_t RefreshTimeChecker = -1000;
    double Member_TimePasser = 0;
    double Log_TimePasser = 0;
    double RequestJoin_TimePasser = 0;
    int32_t _dirtyExp_ShowingExp = 0;
    int32_t _previousShowingExp = 0;
    int32_t _dirtyexp_getLv = 0;
    int32_t _previousLv = 1;

    // Readers of the server's records; a missing key reads as 0 or "". Each reads the
    // whole record before it changes anything, so a reply error leaves the guild as it was.
    void InIt_First(const ReplyReader& guild);   // a guild of a list
    void InIt_Detail(const ReplyReader& guild);  // the id stays
    void InIt_Simple(const ReplyReader& guild);
    // Replace the list by the array's elements and set its time marker to the model clock.
    void InIt_Member(const ReplyReader& reply, const char* key);
    void InIt_Log(const ReplyReader& reply, const char* key);
    void InIt_GetRequestJoin(const ReplyReader& reply, const char* key);

    bool GetIfJoined() const;  // this very object is the player's guild
    bool GetIfApply() const;   // the player has a pending application to it
    std::string GetMasterName() const;
    int32_t GetMasterLv() const;
    int32_t GetGuildMemberNumber() const;

    int32_t GetLevel();
    int32_t GetShowingExp();
    int32_t GetNeedExp();

    bool HaveToRefresh() const;
    void Refresh_RefreshTimeChecker();
    void MakeForceRefresh_RefreshTimeChecker() { RefreshTimeChecker = -1000; }

    // Advance the shown times by the model clock since the list's marker.
    void TimePass_Member();
    void TimePass_Log();
    void TimePass_RequestJoin();

    void Func_UpExp(int32_t value);
    void Func_DownExp(int32_t value);

    std::shared_ptr<GuildMemberInfo> FindMember(int32_t playerId) const;
};
