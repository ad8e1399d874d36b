/*
 * Fills guild objects from server replies and answers what the windows ask about a guild. The
 * replies give times as of the moment of reading, so the member, log and applicant lists each keep
 * a marker on the GuildData clock, set when the list is read and moved when its times are brought
 * forward. Whether the guild is the player's own is looked up in GuildData at each call. Level and
 * shown exp are cached under the exp they came from.
 */
#include "guild/GuildInfo.h"

#include <algorithm>

#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "net/ReplyReader.h"
#include "state/GameData.h"
#include "tables/_144_guild_Exp.h"

namespace {

using engine::num::RoundToInt32;
using engine::num::WrapAdd;
using engine::num::WrapSub;

GuildData& Guilds() {
    return GameData::Instance().pGuildData();
}

EGuildJoinType JoinType(const ReplyReader& r) {
    return static_cast<EGuildJoinType>(r.Get<int32_t>("join_type", 0));
}

// Whole seconds the model clock moved since `marker`, which then follows the clock.
int32_t Passed(double& marker) {
    const double clock = Guilds().pTimePassHelper();
    // With the marker at 100 and the clock at 160 this returns 60 and leaves the marker at 160, so
    // a second call at the same moment adds 0. Otherwise the same seconds would count twice.
    const int32_t seconds = RoundToInt32(clock - marker);
    marker = clock;
    return seconds;
}

}  // namespace

int32_t GuildRankingInfo::GetLevel() const {
    return tables::GuildLevel(_exp);
}

void GuildInfo::InIt_First(const ReplyReader& r) {
    // Filled in a copy, because a read that fails midway must not leave half a record. The copy
    // also keeps what a list row does not carry, such as members and notice.
    GuildInfo t = *this;
    t._id = r.Get<int32_t>("id", 0);
    t._name = r.Text("name", "");
    t._joinType = JoinType(r);
    t._membercount = r.Get<int32_t>("member_count", 0);
    t._masterplayerlv = r.Get<int32_t>("master_player_level", 0);
    t._masterplayername = r.Text("master_player_name", "");
    t._exp = r.Get<int32_t>("exp", 0);
    *this = std::move(t);
}

void GuildInfo::InIt_Detail(const ReplyReader& r) {
    // Starts from the present object, so the id, members, applicants and log survive the new
    // detail.
    GuildInfo t = *this;
    t._name = r.Text("name", "");
    t._joinType = JoinType(r);
    t._membercount = r.Get<int32_t>("member_count", 0);
    t._masterplayername = r.Text("master_player_name", "");
    t._submasterplayername = r.Text("sub_master_player_name", "");
    t._masterplayerid = r.Get<int32_t>("master_player_id", 0);
    t._masterplayerlv = r.Get<int32_t>("master_player_level", 0);
    t._submasterplayerid = r.Get<int32_t>("sub_master_player_id", 0);
    t._notice = r.Text("notice", "");
    t._introduce = r.Text("introduce", "");
    t._exp = r.Get<int32_t>("exp", 0);
    t._box_lv = r.Get<int32_t>("box_level", 0);
    t._box_exp = r.Get<int32_t>("box_exp", 0);
    t._joinRequestCount = r.Get<int32_t>("join_request_count", 0);
    *this = std::move(t);
}

void GuildInfo::InIt_Simple(const ReplyReader& r) {
    const int32_t exp = r.Get<int32_t>("exp", 0);
    const int32_t boxLevel = r.Get<int32_t>("box_level", 0);
    const int32_t boxExp = r.Get<int32_t>("box_exp", 0);
    const int32_t requests = r.Get<int32_t>("join_request_count", 0);
    _exp = exp;
    _box_lv = boxLevel;
    _box_exp = boxExp;
    _joinRequestCount = requests;
}

void GuildInfo::InIt_Member(const ReplyReader& reply, const char* key) {
    _guildmembers = reply.Items(key, [](const ReplyReader& m) {
        auto member = std::make_shared<GuildMemberInfo>();
        member->_basicInfo->_id = m.Get<int32_t>("id", 0);
        member->_basicInfo->_name = m.Text("player_name", "");
        member->_basicInfo->_lv = m.Get<int32_t>("player_level", 0);
        member->_exp = m.Get<int32_t>("guild_exp", 0);
        member->_boxExp = m.Get<int32_t>("guild_box_exp", 0);
        member->_boxExpDay = m.Get<int32_t>("guild_box_exp_day", 0);
        member->_passedLoginTime = m.Get<int32_t>("passed_login_time", 0);
        return member;
    });
    // The times just read hold as of now, so counting starts here; an older marker would add
    // seconds the server has already included.
    Member_TimePasser = Guilds().pTimePassHelper();
}

void GuildInfo::InIt_Log(const ReplyReader& reply, const char* key) {
    auto logs = reply.Items(key, [](const ReplyReader& l) {
        return GuildLogInfo(static_cast<EGuildLogType>(l.Get<int32_t>("type", 0)), l.Text("target_name", ""),
                            l.Text("orderer_name", ""), l.Get<int32_t>("passed_time", 0));
    });
    _logs.assign(logs.begin(), logs.end());
    Log_TimePasser = Guilds().pTimePassHelper();
}

void GuildInfo::InIt_GetRequestJoin(const ReplyReader& reply, const char* key) {
    _applymembers = reply.Items(key, [](const ReplyReader& a) {
        auto applicant = std::make_shared<ApplyMemberInfo>();
        applicant->_basicInfo->_id = a.Get<int32_t>("player_id", 0);
        applicant->_basicInfo->_name = a.Text("player_name", "");
        applicant->_basicInfo->_lv = a.Get<int32_t>("player_level", 0);
        applicant->_exp = a.Get<int32_t>("guild_exp", 0);
        applicant->_remainTime = a.Get<int32_t>("remain_time", 0);
        return applicant;
    });
    RequestJoin_TimePasser = Guilds().pTimePassHelper();
}

bool GuildInfo::GetIfJoined() const {
    // Compares objects, not ids: a second GuildInfo with the same id is not joined.
    // GuildManager::CoUpdateInformation picks its reads by this.
    return Guilds().pPlayerGuild().get() == this;
}

bool GuildInfo::GetIfApply() const {
    const auto& ids = Guilds().pJoin_RequestGuildIds();
    return std::find(ids.begin(), ids.end(), _id) != ids.end();
}

namespace {
// Both ids must match. The account's own name and level then replace the recorded ones, which can
// be older.
bool PlayerIsMasterOf(const GuildInfo& g) {
    return Guilds().pPlayerGuildId() == g._id && GameData::Instance().GetPlayerID() == g._masterplayerid;
}
}  // namespace

std::string GuildInfo::GetMasterName() const {
    return PlayerIsMasterOf(*this) ? GameData::Instance().GetPlayerName() : _masterplayername;
}

int32_t GuildInfo::GetMasterLv() const {
    if (PlayerIsMasterOf(*this)) return GameData::Instance().GetAccountLevel();
    // A level below 1 means none was read: -1 before any reply, 0 for a missing key. The member
    // list is tried next, and if the master is not in it the low value goes back to the caller.
    if (_masterplayerlv >= 1) return _masterplayerlv;
    if (auto master = FindMember(_masterplayerid)) return master->_basicInfo->_lv;
    return _masterplayerlv;
}

int32_t GuildInfo::GetGuildMemberNumber() const {
    return _guildmembers.empty() ? _membercount : static_cast<int32_t>(_guildmembers.size());
}

int32_t GuildInfo::GetLevel() {
    // The exp is the cache key, so code that writes _exp has nothing to clear. The start values,
    // exp 0 with level 1, need no table lookup.
    if (_exp == _dirtyexp_getLv) return _previousLv;
    _dirtyexp_getLv = _exp;
    _previousLv = tables::GuildLevel(_exp);
    return _previousLv;
}

int32_t GuildInfo::GetShowingExp() {
    if (_exp == _dirtyExp_ShowingExp) return _previousShowingExp;
    const int32_t level = GetLevel();
    int32_t shown = _exp;
    // _exp is the total over all levels. At level 3 with 700 exp and 500 as the level 2 row's
    // _exp_total_last, 200 is shown; at level 1 the whole total is.
    if (level > 1) {
        const auto* before = _144_guild_Exp::GetItem(level - 1);
        if (!before) return 1;
        shown = WrapSub(_exp, before->_exp_total_last);
    }
    _dirtyExp_ShowingExp = _exp;
    _previousShowingExp = shown;
    return shown;
}

int32_t GuildInfo::GetNeedExp() {
    const auto* row = _144_guild_Exp::GetItem(GetLevel());
    return row ? row->_exp_require : 1;
}

bool GuildInfo::HaveToRefresh() const {
    // The start marker of -1000 makes a guild due from the first second, as 0 - (-1000) is above
    // 300. Exactly 300 seconds is not yet due.
    return engine::Time::realtimeSinceStartup() - RefreshTimeChecker > GuildData::GUILD_REFRESH_TIME;
}

void GuildInfo::Refresh_RefreshTimeChecker() {
    RefreshTimeChecker = RoundToInt32(engine::Time::realtimeSinceStartup());
}

void GuildInfo::TimePass_Member() {
    if (_guildmembers.empty()) return;
    const int32_t s = Passed(Member_TimePasser);
    for (auto& m : _guildmembers) m->_passedLoginTime += s;
}

void GuildInfo::TimePass_Log() {
    if (_logs.empty()) return;
    const int32_t s = Passed(Log_TimePasser);
    for (auto& l : _logs) l._passed_time += s;
}

void GuildInfo::TimePass_RequestJoin() {
    if (_applymembers.empty()) return;
    const int32_t s = Passed(RequestJoin_TimePasser);
    for (auto& a : _applymembers) a->_remainTime -= s;
}

void GuildInfo::Func_UpExp(int32_t value) {
    _exp = WrapAdd(_exp, value);
    _box_exp = WrapAdd(_box_exp, value);
}

void GuildInfo::Func_DownExp(int32_t value) {
    _exp = WrapSub(_exp, value);
    _box_exp = WrapSub(_box_exp, value);
}

std::shared_ptr<GuildMemberInfo> GuildInfo::FindMember(int32_t playerId) const {
    for (const auto& m : _guildmembers)
        if (m->_basicInfo->_id == playerId) return m;
    return nullptr;
}
