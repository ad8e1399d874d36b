/*
 * Holds the client's copy of the player's guild, the guild lists and the ranking. The reading
 * methods fill it from server replies, and the Func_ methods then apply a single change to the
 * copy without sending a request themselves. _playerGuildId can be set while the full record
 * _playerGuild is still null, so methods that edit the record check it first, many through
 * NeedGuild. The player's experience is kept both here and in the guild record, and the two have
 * to move together.
 */
#include "guild/GuildData.h"

#include <algorithm>

#include "engine/base/Num.h"
#include "guild/GuildManager.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "state/GameData.h"
#include "tables/TableManager.h"

using engine::num::WrapAdd;
using engine::num::WrapSub;

// Collects the values into a plain record without changing the stored state; InIt_Player applies
// it. The requested guild ids come from the outer reply, the other fields from g, and a missing
// field reads as 0 or an empty text.
GuildData::PlayerRecord GuildData::Read_Player(const ReplyReader& g, const ReplyReader& reply,
                                               const char* requestsKey) {
    PlayerRecord r;
    r.guild_id = g.Get<int32_t>("guild_id", 0);
    r.guild_name = g.Text("guild_name", "");
    r.guild_exp = g.Get<int32_t>("guild_exp", 0);
    r.guild_box_exp_day = g.Get<int32_t>("guild_box_exp_day", 0);
    r.guild_box_exp = g.Get<int32_t>("guild_box_exp", 0);
    r.passed_login_time = g.Get<int32_t>("passed_login_time", 0);
    r.remain_attendance_time = g.Get<int32_t>("remain_attendance_time", 0);
    r.joinRequestGuildIds = Read_RequestGuildIds(reply, requestsKey);
    return r;
}

std::vector<int32_t> GuildData::Read_RequestGuildIds(const ReplyReader& reply, const char* key) {
    return reply.Items(key, [](const ReplyReader& item) { return item.Get<int32_t>("guild_id", 0); });
}

void GuildData::InIt_Player(const PlayerRecord& r) {
    _playerGuildId = r.guild_id;
    _playerGuildName = r.guild_name;
    _guildExp = r.guild_exp;
    _onedayGuildExp = r.guild_box_exp_day;
    _guildboxexp = r.guild_box_exp;
    _passedLoginTime = r.passed_login_time;
    _remainAttendanceTime = r.remain_attendance_time;
    _join_RequestGuildIds = r.joinRequestGuildIds;
    if (_playerGuildId < 0) RoadUI::ShowMessageBox(kNegativeGuildId);
}

// Replaces one list with the guilds of the reply; without the key that list just ends up empty.
// The applied guilds should be loaded before a RANDOM or SEARCH list, which is matched against
// them.
void GuildData::InIt_GetGuildList(const ReplyReader& reply, const char* key, GuildListType type) {
    std::vector<std::shared_ptr<GuildInfo>> read;
    if (reply.Has(key))
        read = reply.Items(key, [](const ReplyReader& item) {
            auto guild = std::make_shared<GuildInfo>();
            guild->InIt_First(item);
            return guild;
        });
    // Takes the rows of any other list type, so they are read and then discarded.
    std::vector<std::shared_ptr<GuildInfo>> throwAway;
    std::vector<std::shared_ptr<GuildInfo>>& target =
        type == GuildListType::JOIN_REQUEST                              ? _joinRequestGuildLIsts
        : type == GuildListType::RANDOM || type == GuildListType::SEARCH ? _discoverGuildLists
                                                                         : throwAway;
    // The applied list is looked up before the target is emptied: it may be the target.
    const std::vector<std::shared_ptr<GuildInfo>> applied = _joinRequestGuildLIsts;
    auto appliedWithId = [&](int32_t id) -> std::shared_ptr<GuildInfo> {
        for (const auto& g : applied)
            if (g->_id == id) return g;
        return nullptr;
    };
    target.clear();
    for (auto& guild : read) {
        if (type == GuildListType::RANDOM) {
            // With guilds 5 and 8 applied for, a random reply of 5 and 6 leaves only 6.
            if (appliedWithId(guild->_id)) continue;  // not offered again
            target.push_back(guild);
        } else if (type == GuildListType::SEARCH) {
            auto same = appliedWithId(guild->_id);
            // A search keeps the applied guild but uses the object already in the applied list, so
            // both lists show the same data.
            target.push_back(same ? same : guild);
        } else {
            target.push_back(guild);
        }
    }
}

void GuildData::InIt_GuildRanking(const ReplyReader& reply, const char* key, int32_t myRanking,
                                  int32_t guildCount) {
    int32_t rank = 0;
    auto rows = reply.Items(key, [&rank](const ReplyReader& item) {
        GuildRankingInfo row;
        // The rank is the row's position in the reply, starting at 1, so the rows have to arrive
        // sorted.
        row._rank = ++rank;
        row._name = item.Text("name", "");
        row._exp = item.Get<int32_t>("exp", 0);
        row._memberCount = item.Get<int32_t>("member_count", 0);
        return row;
    });
    _rankingInfos = std::move(rows);
    _isRankingRefresh = false;
    _lastRanking = guildCount;
    _myRanking = myRanking;
}

// Makes a record that has only its id filled in. It satisfies NeedGuild, and GetPlayerGuildName
// uses the separately stored name as long as the record's own is empty.
void GuildData::Set_PlayerGuildOnlyID() {
    _playerGuild = std::make_shared<GuildInfo>();
    _playerGuild->_id = _playerGuildId;
}

void GuildData::InIt() {
    _playerGuildId = 0;
    _playerGuild.reset();
    _guildExp = 0;
    _discoverGuildLists.clear();
    _joinRequestGuildLIsts.clear();
    _guildPlayerRefreshTime = GUILD_PLAYER_REFRESH_TIME;
}

// Reports the problem and returns nullptr when no record is loaded, so callers just return. The
// pointer does not own the guild and must not be kept beyond a change of _playerGuild.
GuildInfo* GuildData::NeedGuild() {
    if (_playerGuild) return _playerGuild.get();
    GuildManager::SomeThingWrong();
    return nullptr;
}

std::shared_ptr<GuildMemberInfo> GuildData::OwnMember() const {
    return _playerGuild ? _playerGuild->FindMember(GameData::Instance().GetPlayerID()) : nullptr;
}

// Requires a loaded record; callers check or set _playerGuild first.
void GuildData::AddLog(EGuildLogType type, std::string target, std::string orderer) {
    _playerGuild->_logs.emplace_back(type, std::move(target), std::move(orderer), 1.0);
}

// Builds the new guild locally with the player as master and only member, instead of waiting for
// the server to send the record.
void GuildData::Func_CreateGuild(EGuildJoinType joinType, const std::string& name, int32_t guildId) {
    const GameData& game = GameData::Instance();
    _playerGuildId = guildId;
    auto guild = std::make_shared<GuildInfo>();
    guild->_id = guildId;
    guild->_name = name;
    guild->_joinType = joinType;
    guild->_membercount = 1;
    guild->_masterplayername = game.GetPlayerName();
    guild->_masterplayerid = game.GetPlayerID();
    guild->_masterplayerlv = game.GetAccountLevel();
    guild->_submasterplayername = "";
    // -1 stands for no sub master, as in Func_FireSubMaster.
    guild->_submasterplayerid = -1;
    guild->_notice = TableManager::GetString(kDefaultNoticeText);
    guild->_introduce = TableManager::GetString(kDefaultIntroduceText);
    // The player's own experience becomes the guild's total and is also set on the member entry
    // below, so total and member agree.
    guild->_exp = _guildExp;
    guild->_box_lv = 1;
    guild->_box_exp = 0;
    guild->_joinRequestCount = 0;
    auto me = std::make_shared<GuildMemberInfo>();
    me->_basicInfo->_id = game.GetPlayerID();
    me->_basicInfo->_lv = game.GetAccountLevel();
    me->_basicInfo->_name = game.GetPlayerName();
    me->_exp = _guildExp;
    guild->_guildmembers.push_back(me);
    // Has to be stored before AddLog, which writes into _playerGuild.
    _playerGuild = guild;
    AddLog(EGuildLogType::Create, game.GetPlayerName());
}

void GuildData::Func_JoinGuild(const std::shared_ptr<GuildInfo>& guild) {
    _playerGuildId = guild->_id;
    _playerGuild = guild;
}

// Changes the id list alone; _joinRequestGuildLIsts stays as it is until its next reply.
void GuildData::Func_JoinRequestGuild(const std::shared_ptr<GuildInfo>& guild) {
    _join_RequestGuildIds.push_back(guild->_id);
}

void GuildData::Func_CancelJoinRequestGuild(const std::shared_ptr<GuildInfo>& guild) {
    std::erase(_join_RequestGuildIds, guild->_id);
}

void GuildData::Func_LeaveGuild(int32_t newOwnExp) {
    // Called after a successful leave; without a loaded record there is nothing to take from.
    if (_playerGuild) {
        // Takes the player's share out before _guildExp is overwritten below. The record is
        // corrected although it is dropped here, since Func_JoinGuild stores a shared pointer that
        // others may still hold.
        _playerGuild->Func_DownExp(_guildExp);
        const int32_t me = GameData::Instance().GetPlayerID();
        std::erase_if(_playerGuild->_guildmembers, [me](const auto& m) { return m->_basicInfo->_id == me; });
    }
    _playerGuild.reset();
    _guildExp = newOwnExp;
    _playerGuildId = 0;
}

// The erase compares pointers, so the applicant must be the object from the list. The caller needs
// its own pointer to it: a reference to the list's element would no longer be valid for the reads
// after the erase.
void GuildData::Func_JoinRequestAccept(const std::shared_ptr<ApplyMemberInfo>& applicant) {
    GuildInfo* guild = NeedGuild();
    if (!guild) return;
    std::erase(guild->_applymembers, applicant);
    auto member = std::make_shared<GuildMemberInfo>();
    member->_basicInfo = applicant->_basicInfo;
    member->_passedLoginTime = 1000;
    guild->_guildmembers.push_back(member);
    AddLog(EGuildLogType::Join, applicant->_basicInfo->_name);
}

void GuildData::Func_JoinRequestDenied(const std::shared_ptr<ApplyMemberInfo>& applicant) {
    if (GuildInfo* guild = NeedGuild()) std::erase(guild->_applymembers, applicant);
}

void GuildData::Func_KickMember(const std::shared_ptr<GuildMemberInfo>& member) {
    GuildInfo* guild = NeedGuild();
    if (!guild) return;
    std::erase(guild->_guildmembers, member);
    // The member's contribution leaves with the member: a total of 500 less 120 gives 380.
    guild->_exp = WrapSub(guild->_exp, member->_exp);
    AddLog(EGuildLogType::Kick, member->_basicInfo->_name, GameData::Instance().GetPlayerName());
}

void GuildData::Func_ChangeJoinType(EGuildJoinType joinType) {
    if (GuildInfo* guild = NeedGuild()) guild->_joinType = joinType;
}

void GuildData::Func_ChangeIntroduce(const std::string& text) {
    if (GuildInfo* guild = NeedGuild()) guild->_introduce = text;
}

void GuildData::Func_ChangeNotice(const std::string& text) {
    if (GuildInfo* guild = NeedGuild()) guild->_notice = text;
}

void GuildData::Func_ChangeSubMaster(const std::shared_ptr<GuildMemberInfo>& member) {
    GuildInfo* guild = NeedGuild();
    if (!guild) return;
    guild->_submasterplayerid = member->_basicInfo->_id;
    AddLog(EGuildLogType::SubMaster_Hire, member->_basicInfo->_name);
}

void GuildData::Func_FireSubMaster() {
    GuildInfo* guild = NeedGuild();
    if (!guild) return;
    // Looked up before the id is cleared, because the log needs the name. A sub master missing
    // from the member list is logged with an empty name.
    const auto sub = guild->FindMember(guild->_submasterplayerid);
    guild->_submasterplayerid = -1;
    AddLog(EGuildLogType::SubMaster_Fire, sub ? sub->_basicInfo->_name : "");
}

// Meant for the current master handing over the post: the local player becomes sub master,
// replacing whoever held that place.
void GuildData::Func_ChangeMaster(const std::shared_ptr<GuildMemberInfo>& member) {
    GuildInfo* guild = NeedGuild();
    if (!guild) return;
    guild->_submasterplayerid = GameData::Instance().GetPlayerID();
    guild->_masterplayerid = member->_basicInfo->_id;
    guild->_masterplayerlv = member->_basicInfo->_lv;
    guild->_masterplayername = member->_basicInfo->_name;
    AddLog(EGuildLogType::Master_Hire, member->_basicInfo->_name);
}

// Adds the points to the player's own total, the guild, the box and the player's member entry,
// skipping the last when the entry is not found. Requires a loaded record, which both callers
// check.
void GuildData::AddOwnExp(int32_t point) {
    _guildExp = WrapAdd(_guildExp, point);
    _playerGuild->Func_UpExp(point);
    _guildboxexp = WrapAdd(_guildboxexp, point);
    if (auto me = OwnMember()) {
        me->_boxExp = WrapAdd(me->_boxExp, point);
        me->_exp = WrapAdd(me->_exp, point);
    }
}

// Calls AddOwnExp directly, so attendance points neither count toward the daily limit nor are cut
// by it. Whether the player may attend now is up to the caller.
void GuildData::Func_Attend() {
    if (!NeedGuild()) return;
    _remainAttendanceTime = GameData::Instance().pRemainTimeOfToday();
    AddOwnExp(GuildManager::Guild_AttendnaceExp);
}

// Without a guild, or once the day's limit is reached, nothing is added and nothing is reported.
void GuildData::Func_AddGuildPoint(int32_t point) {
    const int32_t limit = GuildManager::Guild_OnedayLimitExp;
    if (!_playerGuild || _onedayGuildExp >= limit) return;
    // Grants only what is left of the day: with a limit of 100 and 90 already earned, 30 points
    // become 10. The sum is made in 64 bits so that it cannot overflow before the comparison.
    if (static_cast<int64_t>(_onedayGuildExp) + point > limit) point = limit - _onedayGuildExp;
    AddOwnExp(point);
    _onedayGuildExp = WrapAdd(_onedayGuildExp, point);
}

// The id is tested first because Func_LeaveGuild leaves _playerGuildName filled; without the test
// the old name would still be returned.
std::string GuildData::GetPlayerGuildName() const {
    if (_playerGuildId < 1) return "";
    if (_playerGuild && !_playerGuild->_name.empty()) return _playerGuild->_name;
    return _playerGuildName;
}
