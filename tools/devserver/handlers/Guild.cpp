// Guilds: the player's guild record, the guild lists, and every guild action with the
// role it needs. A guild is held in its master's account ("guild" -> "held") and moves
// with the mastership, so guilds live in the state file with the accounts.
//
// Every refusal is {"status": -(123000000 + 1000·E + R)} and changes nothing; E is the
// request's number. Actions: 8 create, 9 join, 10 cancel, 11 accept, 15 leave, 16 kick,
// 17 join type, 18 introduction, 19 notice, 20 attend, 21 appoint the sub-master,
// 23 deny, 24 fire the sub-master, 25 hand over. Reads: 1 player record, 2 select list,
// 3 random list, 4 search, 5 detail, 6 simple, 7 members, 12 log, 13 applicants (or the
// player's own applications), 14 ranking. R 999 on any of them but the player record,
// which the title sequence needs: guilds switched off for the account (switch 12 = 0).
// Action reasons:
//   8: 997 a forbidden character, 996 the length, 001 a filter hit, 995 the name in use,
//      002 already in a guild, 003 too few gems.
//   9: 001 five applications already or within g(1011121) hours of leaving a guild (on the
//      day clock), 002 already in a guild, 003 already applied,
//      004 no such guild, 005 private or full. Success 1 (joined) or 2 (applied).
//   10: 001 no such application. 15: 001 not in a guild. 20: 002 not in a guild, 001 today done.
//   13 (applicants): 001 no such guild, 002 neither officer nor member (a member gets none).
//   11/23: 001 in no guild, 007 the account's guild gone or no longer listing it, 002 no
//      officer, 004 no such applicant, 005 the applicant joined a guild, 003 (11) the guild
//      full, 006 (11) the application older than seven days of the day clock.
//   16: 002 not in a guild, 003 the target not a member, 005 no permission (the master
//      kicks anyone else, the sub-master ordinary members only).
//   17/18/19: 002 (18/19: 001) in no guild, 003 (18/19: 002) the guild gone or no longer
//      listing the account, 004 (18/19: 003) no officer, 005 (18/19: 004) an unknown join
//      type, a text too long or filtered (the client reacts to the others as to a lost
//      membership or permission; this one gets its error box).
//   21/24/25: 001 not in a guild, 002 not the master, 004 the target not a member (24: no
//      sub-master), 005 (25) the target is not the sub-master.
// A record naming a guild that is gone counts as no guild for creating and joining, and the
// player record clears it.
// Controls: guild_switch (value=0|1); guild_make (name, player_id of the master, members:
// ids separated by commas, join_type, box_level: the chest's level, 1 by default) makes a
// guild from existing accounts; guild_state
// (guild_id) answers the guild's record; guild_remove (guild_id) takes a guild away as an
// operator would, leaving its members' records naming it until they next ask.
#include <algorithm>
#include <sstream>

#include "Accounts.h"
#include "Chat.h"
#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "State.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

constexpr std::int64_t kMaxApplications = 5;
constexpr std::size_t kMaxTextUnits = 200;
constexpr std::int64_t kSwitchedOff = 999;
constexpr std::int64_t kApplicationLife = 7 * 86400;  // day-clock seconds an application stands

std::int64_t Setting(std::int64_t key, std::int64_t fallback) {
    return tables::GlobalValue1(key).value_or(fallback);
}

Reply Refuse(int e, int r) {
    return StatusReply(-(123000000 + 1000 * static_cast<std::int64_t>(e) + r));
}

// The account's guild record: "guild_id", "guild_name", "guild_exp", "guild_box_exp_day",
// "guild_box_exp", "passed_login_time", "remain_attendance_time", "join_requests" (guild
// ids), "switch", "attend_day", "merge_day" with "merge_today" (the day's merge points),
// "left_at" (day clock of the last leave) and, for a master, "held".
nlohmann::json& GuildOf(Account& a) {
    nlohmann::json& g = FeatureRecord(a, "guild");
    for (const char* key : {"guild_id", "guild_exp", "guild_box_exp_day", "guild_box_exp",
                            "passed_login_time", "remain_attendance_time"})
        if (!g.contains(key)) g[key] = 0;
    if (!g.contains("guild_name")) g["guild_name"] = "";
    if (!g.contains("join_requests")) g["join_requests"] = nlohmann::json::array();
    return g;
}

bool SwitchedOn(Account& a) {
    return GuildOf(a).value("switch", std::int64_t{1}) != 0;
}

std::optional<std::int64_t> IntField(const Json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

std::optional<std::string> TextField(const Json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// --- the guild index: which account holds which guild

struct Index {
    bool built = false;
    std::map<std::int64_t, std::int64_t> holder;  // guild id -> master's player id
    std::int64_t nextId = 1;
};

Index& IndexOf(State& state) {
    static std::map<State*, Index> perServer;
    Index& index = perServer[&state];
    if (!index.built) {
        index.built = true;
        for (auto& [id, a] : Accounts::Of(state).all()) {
            const nlohmann::json& g = FeatureRecord(a, "guild");
            if (auto held = g.find("held"); held != g.end() && held->is_object()) {
                const std::int64_t gid = held->value("id", std::int64_t{0});
                index.holder[gid] = id;
                index.nextId = std::max(index.nextId, gid + 1);
            }
        }
    }
    return index;
}

struct Found {
    Account* holder = nullptr;
    nlohmann::json* guild = nullptr;
};

void SettleChest(State& state, nlohmann::json& guild);

Found FindGuild(State& state, std::int64_t id) {
    Index& index = IndexOf(state);
    auto it = index.holder.find(id);
    if (it == index.holder.end()) return {};
    Account* holder = Accounts::Of(state).ById(it->second);
    if (!holder) return {};
    nlohmann::json& guild = GuildOf(*holder)["held"];
    SettleChest(state, guild);
    return {holder, &guild};
}

// Moves the record to the new master's account.
void MoveHolder(State& state, Found& found, Account& to) {
    if (found.holder == &to) return;
    nlohmann::json record = std::move(*found.guild);
    GuildOf(*found.holder).erase("held");
    GuildOf(to)["held"] = std::move(record);
    IndexOf(state).holder[GuildOf(to)["held"]["id"].get<std::int64_t>()] = to.playerId;
    found = {&to, &GuildOf(to)["held"]};
}

void Drop(State& state, Found& found) {
    IndexOf(state).holder.erase((*found.guild)["id"].get<std::int64_t>());
    GuildOf(*found.holder).erase("held");
    found = {};
}

std::vector<std::int64_t> MemberIds(const nlohmann::json& guild) {
    std::vector<std::int64_t> ids;
    for (const auto& m : guild["members"]) ids.push_back(m["id"].get<std::int64_t>());
    return ids;
}

bool IsMember(const nlohmann::json& guild, std::int64_t id) {
    const auto ids = MemberIds(guild);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsOfficer(const nlohmann::json& guild, std::int64_t id) {
    return guild["master"].get<std::int64_t>() == id || guild["sub_master"].get<std::int64_t>() == id;
}

void AddLog(nlohmann::json& guild, int type, const std::string& target, const std::string& orderer,
            std::int64_t now) {
    guild["log"].push_back({{"type", type}, {"target_name", target}, {"orderer_name", orderer}, {"at", now}});
}

std::int64_t Now() {
    return engine::time::NowUnix();
}

std::string NameOf(State& state, std::int64_t id) {
    Account* a = Accounts::Of(state).ById(id);
    return a ? a->name : "";
}

// The exp a chest level needs.
std::optional<std::int64_t> ChestNeed(std::int64_t level) {
    for (const auto& row : tables::Rows("_144_guild_Box"))
        if (tables::Int(row, "_key") == level) return tables::Int(row, "_exp_require");
    return std::nullopt;
}

// The chest climbs its table while its exp covers the level's need, up to the top level.
void GrowChest(nlohmann::json& guild) {
    const std::int64_t top = Setting(1011111, 30);
    for (;;) {
        const std::int64_t level = guild["box_level"].get<std::int64_t>();
        if (level >= top) return;
        const std::optional<std::int64_t> need = ChestNeed(level);
        if (!need || *need <= 0 || guild["box_exp"].get<std::int64_t>() < *need) return;
        guild["box_exp"] = guild["box_exp"].get<std::int64_t>() - *need;
        guild["box_level"] = level + 1;
    }
}

// The day's chest. The server works the day's guild rewards out inside the calculation
// window (less than 610 s of the day left, or more than 82740 s: the new day's first hour
// still belongs to the day before), so the first look at a guild from the window's start
// on settles the day once: every member is mailed the rewards of the highest chest level
// the guild completed that day (none while level 1 is not full), and the chest and the
// members' chest exp start again. A new guild counts as settled.
std::int64_t SettlementDay(State& state) {
    const std::int64_t day = ServerDay(state);
    return RemainOfServerDay(state) < 610 ? day : day - 1;
}

void SettleChest(State& state, nlohmann::json& guild) {
    const std::int64_t due = SettlementDay(state);
    const std::int64_t settled = guild.value("settled_day", due);
    guild["settled_day"] = due;
    if (settled >= due) return;
    std::int64_t done = guild["box_level"].get<std::int64_t>() - 1;
    // The top level has no next one: full, it counts as completed itself.
    if (const auto need = ChestNeed(done + 1);
        need && *need > 0 && guild["box_exp"].get<std::int64_t>() >= *need)
        ++done;
    std::vector<std::pair<std::int32_t, std::int64_t>> items;
    for (const auto& row : tables::Rows("_144_guild_Box")) {
        if (tables::Int(row, "_key") != done) continue;
        const auto& types = row["_reward_type"];
        const auto& counts = row["_reward_count"];
        for (std::size_t i = 0; i < types.size() && i < counts.size(); ++i)
            if (types[i].get<std::int64_t>() > 0 && counts[i].get<std::int64_t>() > 0)
                items.emplace_back(types[i].get<std::int32_t>(), counts[i].get<std::int64_t>());
    }
    for (const auto& m : guild["members"]) {
        Account* member = Accounts::Of(state).ById(m["id"].get<std::int64_t>());
        if (!member) continue;
        if (!items.empty()) AddMail(state, *member, "Guild chest", "", items);
        GuildOf(*member)["guild_box_exp"] = 0;
    }
    guild["box_level"] = 1;
    guild["box_exp"] = 0;
}

std::int64_t GuildLevel(std::int64_t exp) {
    const std::int64_t top = Setting(1011111, 30);
    for (const auto& row : tables::Rows("_144_guild_Exp")) {
        const auto key = tables::Int(row, "_key"), start = tables::Int(row, "_exp_total_start"),
                   last = tables::Int(row, "_exp_total_last");
        if (!key || !start || !last) continue;
        if ((*start <= exp && exp < *last) || (*key == top && exp >= *last)) return *key;
    }
    return 1;
}

// The merge points of the server day, which the client counts against the daily cap.
std::int64_t MergedToday(State& state, Account& a) {
    nlohmann::json& g = GuildOf(a);
    return g.value("merge_day", std::int64_t{0}) == ServerDay(state) ? g.value("merge_today", std::int64_t{0})
                                                                     : 0;
}

// Points to a member and to the guild (its exp and its chest).
void AddPoints(nlohmann::json& guild, Account& member, std::int64_t points) {
    nlohmann::json& g = GuildOf(member);
    g["guild_exp"] = g["guild_exp"].get<std::int64_t>() + points;
    g["guild_box_exp"] = g["guild_box_exp"].get<std::int64_t>() + points;
    guild["exp"] = guild["exp"].get<std::int64_t>() + points;
    guild["box_exp"] = guild["box_exp"].get<std::int64_t>() + points;
    GrowChest(guild);
}

// --- names and texts

bool HitsFilter(const std::string& text, std::string_view table) {
    const std::string lower = engine::text::ToLowerInvariant(text);
    for (const auto& word : tables::FirstColumn(table))
        if (!word.empty() && engine::text::Contains(lower, engine::text::ToLowerInvariant(word))) return true;
    return false;
}

// A bounded, filtered free text of the guild's page; the client sends it unchecked.
bool AcceptableText(const std::string& text) {
    if (!engine::text::IsValidUtf8(text)) return false;
    if (engine::text::ToUtf16(text).size() > kMaxTextUnits) return false;
    return !HitsFilter(text, "_992_StringFilter_Curse");
}

bool NameInUse(State& state, const std::string& name) {
    for (const auto& [id, holder] : IndexOf(state).holder) {
        Found f = FindGuild(state, id);
        if (f.guild && (*f.guild)["name"].get<std::string>() == name) return true;
    }
    return false;
}

// --- replies

Json ListGuild(const nlohmann::json& g, State& state) {
    Account* master = Accounts::Of(state).ById(g["master"].get<std::int64_t>());
    return {{"id", g["id"]},
            {"name", g["name"]},
            {"join_type", g["join_type"]},
            {"member_count", g["members"].size()},
            {"master_player_level", 1},
            {"master_player_name", master ? master->name : ""},
            {"exp", g["exp"]}};
}

Json Detail(const nlohmann::json& g, State& state) {
    const std::int64_t sub = g["sub_master"].get<std::int64_t>();
    return {{"name", g["name"]},
            {"join_type", g["join_type"]},
            {"member_count", g["members"].size()},
            {"master_player_name", NameOf(state, g["master"].get<std::int64_t>())},
            {"sub_master_player_name", sub > 0 ? NameOf(state, sub) : ""},
            {"master_player_id", g["master"]},
            {"master_player_level", 1},
            {"sub_master_player_id", sub},
            {"notice", g["notice"]},
            {"introduce", g["introduce"]},
            {"exp", g["exp"]},
            {"level", GuildLevel(g["exp"].get<std::int64_t>())},
            {"box_level", g["box_level"]},
            {"box_exp", g["box_exp"]},
            {"join_request_count", g["applicants"].size()}};
}

Reply Ok(Json body = Json::object()) {
    body["status"] = 1;
    return Reply::Ok(std::move(body));
}

// Where the account stands: in no guild, naming a guild that is gone or no longer lists
// it (removed by an operator: "guild_remove"), or in its guild.
enum class Standing { None, Gone, In };

struct Membership {
    Standing standing = Standing::None;
    Found found;
};

Membership MembershipOf(State& state, Account& a) {
    const std::int64_t id = GuildOf(a)["guild_id"].get<std::int64_t>();
    if (id <= 0) return {};
    Found f = FindGuild(state, id);
    if (!f.guild || !IsMember(*f.guild, a.playerId)) return {Standing::Gone, {}};
    return {Standing::In, f};
}

// The account's guild, or none (not in one, or the record is gone).
Found OwnGuild(State& state, Account& a) {
    return MembershipOf(state, a).found;
}

bool InAGuild(State& state, Account& a) {
    return MembershipOf(state, a).standing == Standing::In;
}

void Unjoin(Account& member) {
    nlohmann::json& g = GuildOf(member);
    g["guild_id"] = 0;
    g["guild_name"] = "";
}

// --- read requests

// Answered whatever the switch: the title sequence asks it until it succeeds.
Reply GetPlayerGuild(Call& call, Account& a) {
    nlohmann::json& g = GuildOf(a);
    // A guild gone from under the account: the record says so from now on.
    if (MembershipOf(call.state, a).standing == Standing::Gone) Unjoin(a);
    const std::int64_t day = ServerDay(call.state);
    Json guild = Json::object();
    for (const char* key : {"guild_id", "guild_name", "guild_exp", "guild_box_exp", "passed_login_time"})
        guild[key] = g[key];
    guild["guild_box_exp_day"] = MergedToday(call.state, a);
    guild["remain_attendance_time"] =
        g.value("attend_day", std::int64_t{-1}) == day ? RemainOfServerDay(call.state) : -1;
    Json requests = Json::array();
    for (const auto& id : g["join_requests"]) requests.push_back(Json{{"guild_id", id}});
    Json body = Json::object();
    body["player_guild"] = std::move(guild);
    body["join_request_guild_ids"] = std::move(requests);
    return Ok(std::move(body));
}

Reply GuildList(Call& call, Account& a, int e, const std::function<bool(const nlohmann::json&)>& pick,
                std::size_t most) {
    if (!SwitchedOn(a)) return Refuse(e, kSwitchedOff);
    Json guilds = Json::array();
    for (const auto& [id, holder] : IndexOf(call.state).holder) {
        if (guilds.size() >= most) break;
        Found f = FindGuild(call.state, id);
        if (f.guild && pick(*f.guild)) guilds.push_back(ListGuild(*f.guild, call.state));
    }
    return Ok(Json{{"guilds", std::move(guilds)}});
}

Reply GetSelectList(Call& call, Account& a) {
    std::set<std::int64_t> wanted;
    for (const char* key : {"guild_id_1", "guild_id_2", "guild_id_3", "guild_id_4", "guild_id_5"})
        if (auto id = IntField(call.request, key); id && *id > 0) wanted.insert(*id);
    return GuildList(
        call, a, 2, [&](const nlohmann::json& g) { return wanted.count(g["id"].get<std::int64_t>()); },
        kMaxApplications);
}

Reply GetRandomList(Call& call, Account& a) {
    const std::int64_t own = GuildOf(a)["guild_id"].get<std::int64_t>();
    return GuildList(
        call, a, 3, [&](const nlohmann::json& g) { return g["id"].get<std::int64_t>() != own; }, 20);
}

Reply GetSearchList(Call& call, Account& a) {
    // A literal part of the name: the keyword is never a pattern or a query.
    const std::string keyword = TextField(call.request, "keyword").value_or("");
    if (keyword.empty()) return Ok(Json{{"guilds", Json::array()}});
    return GuildList(
        call, a, 4,
        [&](const nlohmann::json& g) {
            return g["name"].get<std::string>().find(keyword) != std::string::npos;
        },
        20);
}

// A read of one guild by "guild_id"; `members` true when only its members may read it.
Reply ReadGuild(Call& call, Account& a, int e, bool members,
                const std::function<void(const nlohmann::json&, Json&)>& fill) {
    if (!SwitchedOn(a)) return Refuse(e, kSwitchedOff);
    const auto id = IntField(call.request, "guild_id");
    Found f = id ? FindGuild(call.state, *id) : Found{};
    if (!f.guild) return Refuse(e, 1);
    if (members && !IsMember(*f.guild, a.playerId)) return Refuse(e, 2);
    Json body = Json::object();
    fill(*f.guild, body);
    return Ok(std::move(body));
}

Reply GetDetail(Call& call, Account& a) {
    if (!SwitchedOn(a)) return Refuse(5, kSwitchedOff);
    const auto id = IntField(call.request, "guild_id");
    Found f = id ? FindGuild(call.state, *id) : Found{};
    // A guild gone away answers no "guild".
    if (!f.guild) return Ok();
    return Ok(Json{{"guild", Detail(*f.guild, call.state)}});
}

Reply GetSimple(Call& call, Account& a) {
    return ReadGuild(call, a, 6, false, [](const nlohmann::json& g, Json& body) {
        body["guild"] = {{"exp", g["exp"]},
                         {"box_level", g["box_level"]},
                         {"box_exp", g["box_exp"]},
                         {"join_request_count", g["applicants"].size()}};
    });
}

Reply GetMembers(Call& call, Account& a) {
    const std::int64_t now = Now();
    return ReadGuild(call, a, 7, false, [&](const nlohmann::json& g, Json& body) {
        Json members = Json::array();
        for (std::int64_t id : MemberIds(g)) {
            Account* m = Accounts::Of(call.state).ById(id);
            if (!m) continue;
            nlohmann::json& r = GuildOf(*m);
            members.push_back({{"id", id},
                               {"player_name", m->name},
                               {"player_level", 1},
                               {"guild_exp", r["guild_exp"]},
                               {"guild_box_exp", r["guild_box_exp"]},
                               {"guild_box_exp_day", MergedToday(call.state, *m)},
                               {"passed_login_time", std::max<std::int64_t>(0, now - m->lastLogin)}});
        }
        body["members"] = std::move(members);
    });
}

Reply GetLog(Call& call, Account& a) {
    const std::int64_t now = Now();
    return ReadGuild(call, a, 12, true, [&](const nlohmann::json& g, Json& body) {
        Json logs = Json::array();
        for (const auto& l : g["log"])
            logs.push_back({{"type", l["type"]},
                            {"target_name", l["target_name"]},
                            {"orderer_name", l["orderer_name"]},
                            {"passed_time", std::max<std::int64_t>(0, now - l["at"].get<std::int64_t>())}});
        body["logList"] = std::move(logs);
    });
}

Reply GetRequestJoin(Call& call, Account& a) {
    if (!SwitchedOn(a)) return Refuse(13, kSwitchedOff);
    if (!call.request.contains("guild_id")) {
        Json ids = Json::array();
        for (const auto& id : GuildOf(a)["join_requests"]) ids.push_back(Json{{"guild_id", id}});
        return Ok(Json{{"guild_ids", std::move(ids)}});
    }
    const auto id = IntField(call.request, "guild_id");
    Found f = id ? FindGuild(call.state, *id) : Found{};
    if (!f.guild) return Refuse(13, 1);
    // The applicants are the officers' to see; an ordinary member's window reads them with
    // the rest of its guild and is shown none.
    if (!IsOfficer(*f.guild, a.playerId)) {
        if (IsMember(*f.guild, a.playerId)) return Ok(Json{{"request_join_infos", Json::array()}});
        return Refuse(13, 2);
    }
    Json list = Json::array();
    for (const auto& ap : (*f.guild)["applicants"]) {
        const std::int64_t pid = ap["id"].get<std::int64_t>();
        Account* m = Accounts::Of(call.state).ById(pid);
        if (!m) continue;
        list.push_back(
            {{"player_id", pid},
             {"player_name", m->name},
             {"player_level", 1},
             {"guild_exp", GuildOf(*m)["guild_exp"]},
             {"remain_time", std::max<std::int64_t>(0, kApplicationLife - (DayClockSeconds(call.state) -
                                                                           ap["at"].get<std::int64_t>()))}});
    }
    return Ok(Json{{"request_join_infos", std::move(list)}});
}

Reply GetRanking(Call& call, Account& a) {
    if (!SwitchedOn(a)) return Refuse(14, kSwitchedOff);
    const std::int64_t own = IntField(call.request, "guild_id").value_or(0);
    std::vector<const nlohmann::json*> all;
    for (const auto& [id, holder] : IndexOf(call.state).holder) {
        Found f = FindGuild(call.state, id);
        if (f.guild) all.push_back(f.guild);
    }
    std::stable_sort(all.begin(), all.end(), [](const nlohmann::json* x, const nlohmann::json* y) {
        return (*x)["exp"].get<std::int64_t>() > (*y)["exp"].get<std::int64_t>();
    });
    Json rows = Json::array();
    std::int64_t mine = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if ((*all[i])["id"].get<std::int64_t>() == own) mine = static_cast<std::int64_t>(i) + 1;
        if (i < 50)
            rows.push_back({{"name", (*all[i])["name"]},
                            {"exp", (*all[i])["exp"]},
                            {"member_count", (*all[i])["members"].size()}});
    }
    return Ok(Json{{"rankings", std::move(rows)}, {"myRanking", mine}, {"guild_count", all.size()}});
}

// --- actions: every check first, then the change

void JoinAs(State& state, nlohmann::json& guild, Account& member) {
    guild["members"].push_back({{"id", member.playerId}, {"at", Now()}});
    nlohmann::json& g = GuildOf(member);
    g["guild_id"] = guild["id"];
    g["guild_name"] = guild["name"];
    // Joined: the other applications end.
    for (const auto& gid : g["join_requests"]) {
        Found other = FindGuild(state, gid.get<std::int64_t>());
        if (!other.guild) continue;
        auto& list = (*other.guild)["applicants"];
        for (auto it = list.begin(); it != list.end();)
            it = (*it)["id"] == member.playerId ? list.erase(it) : it + 1;
    }
    g["join_requests"] = nlohmann::json::array();
    AddLog(guild, 5, member.name, "", Now());
}

Reply Create(Call& call, Account& a) {
    if (!SwitchedOn(a)) return Refuse(8, kSwitchedOff);
    const std::string name = TextField(call.request, "guild_name").value_or("");
    const std::int64_t joinType = IntField(call.request, "join_type").value_or(0);
    switch (NameProblem(name)) {
        case 1:
            return Refuse(8, 997);
        case 2:
            return Refuse(8, 996);
        default:
            break;
    }
    if (HitsFilter(name, "_992_StringFilter_Name") || HitsFilter(name, "_992_StringFilter_Curse"))
        return Refuse(8, 1);
    if (NameInUse(call.state, name)) return Refuse(8, 995);
    if (InAGuild(call.state, a)) return Refuse(8, 2);
    if (joinType < 1 || joinType > 3) return Refuse(8, 997);
    WeaponModel model = WeaponModel::Of(call.state, a);
    if (!model.TakeGems(Setting(1011113, 500))) return Refuse(8, 3);
    model.Store(a);
    Index& index = IndexOf(call.state);
    const std::int64_t id = index.nextId++;
    nlohmann::json guild = {{"id", id},
                            {"name", name},
                            {"join_type", joinType},
                            {"exp", GuildOf(a)["guild_exp"]},
                            {"box_level", 1},
                            {"box_exp", 0},
                            {"master", a.playerId},
                            {"sub_master", -1},
                            {"notice", ""},
                            {"introduce", ""},
                            {"members", nlohmann::json::array()},
                            {"applicants", nlohmann::json::array()},
                            {"log", nlohmann::json::array()},
                            {"settled_day", SettlementDay(call.state)}};
    AddLog(guild, 1, a.name, "", Now());
    GuildOf(a)["held"] = std::move(guild);
    index.holder[id] = a.playerId;
    nlohmann::json& held = GuildOf(a)["held"];
    JoinAs(call.state, held, a);
    held["log"].erase(held["log"].size() - 1);  // the creation says it
    return Ok(Json{{"guildID", id}});
}

// Leaving bars joining or applying for g(1011121) hours, as the leave question warns.
bool InLeaveWait(State& state, Account& a) {
    const nlohmann::json& g = GuildOf(a);
    auto left = g.find("left_at");
    return left != g.end() &&
           DayClockSeconds(state) - left->get<std::int64_t>() < Setting(1011121, 24) * 3600;
}

Reply JoinRequest(Call& call, Account& a) {
    if (!SwitchedOn(a)) return Refuse(9, kSwitchedOff);
    nlohmann::json& mine = GuildOf(a);
    const auto id = IntField(call.request, "guild_id");
    Found f = id ? FindGuild(call.state, *id) : Found{};
    if (InAGuild(call.state, a)) return Refuse(9, 2);
    if (!f.guild) return Refuse(9, 4);
    for (const auto& gid : mine["join_requests"])
        if (gid == *id) return Refuse(9, 3);
    if (static_cast<std::int64_t>(mine["join_requests"].size()) >= kMaxApplications ||
        InLeaveWait(call.state, a))
        return Refuse(9, 1);
    nlohmann::json& g = *f.guild;
    const std::int64_t type = g["join_type"].get<std::int64_t>();
    const bool full = static_cast<std::int64_t>(g["members"].size()) >= Setting(1011112, 30);
    if (type == 1 || full) return Refuse(9, 5);
    if (type == 3) {
        JoinAs(call.state, g, a);
        return Ok();
    }
    g["applicants"].push_back({{"id", a.playerId}, {"at", DayClockSeconds(call.state)}});
    mine["join_requests"].push_back(*id);
    Json body = Json::object();
    body["status"] = 2;
    return Reply::Ok(std::move(body));
}

Reply JoinCancel(Call& call, Account& a) {
    if (!SwitchedOn(a)) return Refuse(10, kSwitchedOff);
    nlohmann::json& mine = GuildOf(a);
    const std::int64_t id = IntField(call.request, "guild_id").value_or(0);
    auto& requests = mine["join_requests"];
    auto at = std::find(requests.begin(), requests.end(), id);
    if (at == requests.end()) return Refuse(10, 1);
    requests.erase(at);
    if (Found f = FindGuild(call.state, id); f.guild) {
        auto& list = (*f.guild)["applicants"];
        for (auto it = list.begin(); it != list.end();)
            it = (*it)["id"] == a.playerId ? list.erase(it) : it + 1;
    }
    return Ok();
}

// An officer's answer to an applicant: 11 accept, 23 deny.
Reply AnswerApplicant(Call& call, Account& a, int e) {
    if (!SwitchedOn(a)) return Refuse(e, kSwitchedOff);
    const Membership own = MembershipOf(call.state, a);
    if (own.standing != Standing::In) return Refuse(e, own.standing == Standing::None ? 1 : 7);
    nlohmann::json& g = *own.found.guild;
    if (!IsOfficer(g, a.playerId)) return Refuse(e, 2);
    const std::int64_t target = IntField(call.request, "target_id").value_or(0);
    auto& list = g["applicants"];
    auto at = std::find_if(list.begin(), list.end(), [&](const auto& ap) { return ap["id"] == target; });
    Account* applicant = target > 0 ? Accounts::Of(call.state).ById(target) : nullptr;
    if (at == list.end() || !applicant) return Refuse(e, 4);
    if (InAGuild(call.state, *applicant)) return Refuse(e, 5);
    if (e == 11 && DayClockSeconds(call.state) - (*at)["at"].get<std::int64_t>() >= kApplicationLife)
        return Refuse(e, 6);
    if (e == 11 && static_cast<std::int64_t>(g["members"].size()) >= Setting(1011112, 30))
        return Refuse(e, 3);
    list.erase(at);
    auto& requests = GuildOf(*applicant)["join_requests"];
    for (auto it = requests.begin(); it != requests.end();) it = *it == g["id"] ? requests.erase(it) : it + 1;
    if (e == 11) JoinAs(call.state, g, *applicant);
    return Ok();
}

Reply Accept(Call& call, Account& a) {
    return AnswerApplicant(call, a, 11);
}

Reply Deny(Call& call, Account& a) {
    return AnswerApplicant(call, a, 23);
}

void RemoveMember(nlohmann::json& g, std::int64_t id) {
    auto& members = g["members"];
    for (auto it = members.begin(); it != members.end();) it = (*it)["id"] == id ? members.erase(it) : it + 1;
    if (g["sub_master"] == id) g["sub_master"] = -1;
}

Reply Leave(Call& call, Account& a) {
    if (!SwitchedOn(a)) return Refuse(15, kSwitchedOff);
    Found f = OwnGuild(call.state, a);
    if (!f.guild) return Refuse(15, 1);
    nlohmann::json& g = *f.guild;
    const std::int64_t own = GuildOf(a)["guild_exp"].get<std::int64_t>();
    const bool master = g["master"] == a.playerId;
    RemoveMember(g, a.playerId);
    AddLog(g, 6, a.name, "", Now());
    g["exp"] = g["exp"].get<std::int64_t>() - own;
    g["box_exp"] = std::max<std::int64_t>(0, g["box_exp"].get<std::int64_t>() - own);
    Unjoin(a);
    GuildOf(a)["left_at"] = DayClockSeconds(call.state);
    RemoveFromGuildChat(call.state, a.playerId);
    if (g["members"].empty()) {
        // The last member disbands it; its applications end with it.
        const std::int64_t id = g["id"].get<std::int64_t>();
        for (const auto& ap : g["applicants"])
            if (Account* p = Accounts::Of(call.state).ById(ap["id"].get<std::int64_t>())) {
                auto& requests = GuildOf(*p)["join_requests"];
                for (auto it = requests.begin(); it != requests.end();)
                    it = *it == id ? requests.erase(it) : it + 1;
            }
        Drop(call.state, f);
    } else if (master) {
        // The sub-master takes over, else the oldest member.
        const std::int64_t sub = g["sub_master"].get<std::int64_t>();
        const std::int64_t heir = sub > 0 ? sub : g["members"][0]["id"].get<std::int64_t>();
        g["master"] = heir;
        if (sub == heir) g["sub_master"] = -1;
        AddLog(g, 2, NameOf(call.state, heir), a.name, Now());
        if (Account* next = Accounts::Of(call.state).ById(heir)) MoveHolder(call.state, f, *next);
    }
    return Ok(Json{{"player_guild_exp", GuildOf(a)["guild_exp"]}});
}

Reply Kick(Call& call, Account& a) {
    if (!SwitchedOn(a)) return Refuse(16, kSwitchedOff);
    Found f = OwnGuild(call.state, a);
    if (!f.guild) return Refuse(16, 2);
    nlohmann::json& g = *f.guild;
    const std::int64_t target = IntField(call.request, "target_id").value_or(0);
    if (!IsMember(g, target) || target == a.playerId) return Refuse(16, 3);
    const bool master = g["master"] == a.playerId;
    const bool sub = g["sub_master"] == a.playerId;
    const bool targetOrdinary = !IsOfficer(g, target);
    if (!(master || (sub && targetOrdinary))) return Refuse(16, 5);
    Account* member = Accounts::Of(call.state).ById(target);
    RemoveMember(g, target);
    if (member) {
        g["exp"] = g["exp"].get<std::int64_t>() - GuildOf(*member)["guild_exp"].get<std::int64_t>();
        Unjoin(*member);
    }
    RemoveFromGuildChat(call.state, target);
    AddLog(g, 7, member ? member->name : "", a.name, Now());
    return Ok();
}

// An officer's change of the guild's page: 17 join type, 18 introduction, 19 notice.
Reply ChangePage(Call& call, Account& a, int e, const char* field) {
    if (!SwitchedOn(a)) return Refuse(e, kSwitchedOff);
    const int base = e == 17 ? 1 : 0;  // 17 numbers its reasons one higher
    const Membership own = MembershipOf(call.state, a);
    if (own.standing != Standing::In) return Refuse(e, base + (own.standing == Standing::None ? 1 : 2));
    nlohmann::json& g = *own.found.guild;
    if (!IsOfficer(g, a.playerId)) return Refuse(e, base + 3);
    if (e == 17) {
        const auto type = IntField(call.request, "join_type");
        if (!type || *type < 1 || *type > 3) return Refuse(e, base + 4);
        g["join_type"] = *type;
    } else {
        const auto text = TextField(call.request, field);
        if (!text || !AcceptableText(*text)) return Refuse(e, base + 4);
        g[field] = *text;
    }
    return Ok();
}

Reply ChangeJoinType(Call& call, Account& a) {
    return ChangePage(call, a, 17, "join_type");
}

Reply ChangeIntroduce(Call& call, Account& a) {
    return ChangePage(call, a, 18, "introduce");
}

Reply ChangeNotice(Call& call, Account& a) {
    return ChangePage(call, a, 19, "notice");
}

Reply Attend(Call& call, Account& a) {
    if (!SwitchedOn(a)) return Refuse(20, kSwitchedOff);
    Found f = OwnGuild(call.state, a);
    if (!f.guild) return Refuse(20, 2);
    nlohmann::json& mine = GuildOf(a);
    const std::int64_t day = ServerDay(call.state);
    if (mine.value("attend_day", std::int64_t{-1}) == day) return Refuse(20, 1);
    mine["attend_day"] = day;
    AddPoints(*f.guild, a, Setting(1011120, 5));
    return Ok();
}

// The master's changes of roles: 21 appoint, 24 fire the sub-master, 25 hand over.
Reply MasterAction(Call& call, Account& a, int e) {
    if (!SwitchedOn(a)) return Refuse(e, kSwitchedOff);
    Found f = OwnGuild(call.state, a);
    if (!f.guild) return Refuse(e, 1);
    nlohmann::json& g = *f.guild;
    if (g["master"] != a.playerId) return Refuse(e, 2);
    const std::int64_t sub = g["sub_master"].get<std::int64_t>();
    if (e == 24) {
        if (sub <= 0 || !IsMember(g, sub)) return Refuse(e, 4);
        g["sub_master"] = -1;
        AddLog(g, 4, NameOf(call.state, sub), a.name, Now());
        return Ok();
    }
    const std::int64_t target = IntField(call.request, "target_id").value_or(0);
    if (!IsMember(g, target) || target == a.playerId) return Refuse(e, 4);
    Account* member = Accounts::Of(call.state).ById(target);
    if (!member) return Refuse(e, 4);
    if (e == 21) {
        g["sub_master"] = target;
        AddLog(g, 3, member->name, a.name, Now());
        return Ok();
    }
    // Mastership passes only to the sub-master; the master steps down to sub-master.
    if (target != sub) return Refuse(e, 5);
    g["master"] = target;
    g["sub_master"] = a.playerId;
    AddLog(g, 2, member->name, a.name, Now());
    MoveHolder(call.state, f, *member);
    return Ok();
}

Reply ChangeSubMaster(Call& call, Account& a) {
    return MasterAction(call, a, 21);
}

Reply FireSubMaster(Call& call, Account& a) {
    return MasterAction(call, a, 24);
}

Reply ChangeMaster(Call& call, Account& a) {
    return MasterAction(call, a, 25);
}

// --- controls

Reply SwitchControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    auto on = ControlFlag(form, "value");
    if (!on) return Reply::Error(400, "guild_switch needs value=0 or value=1");
    GuildOf(*a)["switch"] = *on ? 1 : 0;
    return StatusReply(1);
}

Reply MakeControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* master = ControlTarget(state, form, refused);
    if (!master) return std::move(*refused);
    const std::string* name = engine::net::FindField(form, "name");
    if (!name || NameProblem(*name) != 0 || NameInUse(state, *name))
        return Reply::Error(400, "guild_make needs a free guild name that follows the name rules");
    const auto type = ControlWhole(form, "join_type", 3, 1, 3);
    if (!type) return Reply::Error(400, "guild_make: join_type is 1 to 3");
    const auto boxLevel = ControlWhole(form, "box_level", 1, 1, Setting(1011111, 30));
    if (!boxLevel) return Reply::Error(400, "guild_make: box_level is 1 to the top guild level");
    std::vector<Account*> members{master};
    if (const std::string* list = engine::net::FindField(form, "members")) {
        std::stringstream in(*list);
        std::string cell;
        while (std::getline(in, cell, ',')) {
            Account* m = nullptr;
            try {
                m = Accounts::Of(state).ById(std::stoll(cell));
            } catch (const std::exception&) {
            }
            if (!m) return Reply::Error(400, "guild_make: no account " + cell);
            if (std::find(members.begin(), members.end(), m) == members.end()) members.push_back(m);
        }
    }
    for (Account* m : members)
        if (InAGuild(state, *m)) return Reply::Error(400, "guild_make: an account is in a guild already");
    Index& index = IndexOf(state);
    const std::int64_t id = index.nextId++;
    GuildOf(*master)["held"] = {{"id", id},
                                {"name", *name},
                                {"join_type", *type},
                                {"exp", 0},
                                {"box_level", *boxLevel},
                                {"box_exp", 0},
                                {"master", master->playerId},
                                {"sub_master", -1},
                                {"notice", ""},
                                {"introduce", ""},
                                {"members", nlohmann::json::array()},
                                {"applicants", nlohmann::json::array()},
                                {"log", nlohmann::json::array()},
                                {"settled_day", SettlementDay(state)}};
    index.holder[id] = master->playerId;
    for (Account* m : members) JoinAs(state, GuildOf(*master)["held"], *m);
    Json body = Json::object();
    body["status"] = 1;
    body["guild_id"] = id;
    return Reply::Ok(std::move(body));
}

Reply StateControl(State& state, const engine::net::FormFields& form) {
    bool bad = false;
    const auto id = ControlInt(form, "guild_id", bad);
    Found f = id ? FindGuild(state, *id) : Found{};
    if (!f.guild) return Reply::Error(404, "no such guild");
    Json body = Json::object();
    body["status"] = 1;
    body["guild"] = *f.guild;
    return Reply::Ok(std::move(body));
}

Reply RemoveControl(State& state, const engine::net::FormFields& form) {
    bool bad = false;
    const auto id = ControlInt(form, "guild_id", bad);
    Found f = id ? FindGuild(state, *id) : Found{};
    if (!f.guild) return Reply::Error(404, "no such guild");
    Drop(state, f);
    return StatusReply(1);
}

Registration routes[] = {
    {"/guild_get_player", &Authed<&GetPlayerGuild>},
    {"/guild_get_select_list", &Authed<&GetSelectList>},
    {"/guild_get_random_list", &Authed<&GetRandomList>},
    {"/guild_get_search_list", &Authed<&GetSearchList>},
    {"/guild_get_detail", &Authed<&GetDetail>},
    {"/guild_get_simple", &Authed<&GetSimple>},
    {"/guild_get_member", &Authed<&GetMembers>},
    {"/guild_get_log", &Authed<&GetLog>},
    {"/guild_get_request_join", &Authed<&GetRequestJoin>},
    {"/guild_get_ranking", &Authed<&GetRanking>},
    {"/guild_create", &Authed<&Create>},
    {"/guild_join_request", &Authed<&JoinRequest>},
    {"/guild_join_request_cancel", &Authed<&JoinCancel>},
    {"/guild_join_request_accept", &Authed<&Accept>},
    {"/guild_join_request_denial", &Authed<&Deny>},
    {"/guild_leave", &Authed<&Leave>},
    {"/guild_kick_member", &Authed<&Kick>},
    {"/guild_change_join_type", &Authed<&ChangeJoinType>},
    {"/guild_change_introduce", &Authed<&ChangeIntroduce>},
    {"/guild_change_notice", &Authed<&ChangeNotice>},
    {"/guild_attend", &Authed<&Attend>},
    {"/guild_change_sub_master", &Authed<&ChangeSubMaster>},
    {"/guild_fire_sub_master", &Authed<&FireSubMaster>},
    {"/guild_change_master", &Authed<&ChangeMaster>},
};
ControlAction guildSwitch{"guild_switch", &SwitchControl};
ControlAction guildMake{"guild_make", &MakeControl};
ControlAction guildState{"guild_state", &StateControl};
ControlAction guildRemove{"guild_remove", &RemoveControl};

}  // namespace

void AddGuildMergePoints(State& state, Account& account, std::int32_t norIndex) {
    const std::int64_t points = norIndex == 9    ? Setting(1011117, 0)
                                : norIndex == 10 ? Setting(1011118, 0)
                                : norIndex == 11 ? Setting(1011119, 0)
                                                 : 0;
    Found f = OwnGuild(state, account);
    if (!f.guild || points <= 0) return;
    nlohmann::json& g = GuildOf(account);
    const std::int64_t today = MergedToday(state, account);
    g["merge_day"] = ServerDay(state);
    const std::int64_t add = std::min(points, std::max<std::int64_t>(0, Setting(1011127, 100) - today));
    if (add <= 0) return;
    g["merge_today"] = today + add;
    AddPoints(*f.guild, account, add);
}

}  // namespace devserver
