// The chat rooms ("chat_room"): a world room per server and language, "{server}_{language}_app",
// and a guild room per guild, "{server}_{guild}_guild_app". What a real chat server checks:
// - joins: the room name must be the account's own (server 1, the devserver's; the guild its
//   current guild), "channel" the same name; a blocked account is refused (4006);
// - lines (1) and private lines (6): "cid", "pn" and "pl" come from the connection and the
//   token's account, never from the sender; "m" above 100 UTF-16 units is dropped, curse
//   words are replaced, more than 5 lines in 10 s from one member are dropped; lines are
//   numbered in "req" by one counter for all rooms, kept with the accounts in blocks;
// - a private line goes only to the "tid" connection of the same room, else cmd 10000 back;
// - ticker notices (5) only for an owned ego weapon of that key with star grade 6;
// - keep-alives (3) are answered {cmd 3, t 60}; a member silent longer is removed;
//   get_old_chat 1 at the join sends the last 50 lines (cmd 4); a leave (2) names its own cid.
// Silent members are looked for every second, not only when a frame comes.
// Control: chat_faults (value=1 stops answering keep-alives, value=0 resumes);
// chat_grant (value=seconds granted per keep-alive, 1 to 3600; default 60).
#include "Chat.h"

#include <chrono>
#include <deque>
#include <map>

#include "Accounts.h"
#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "RoomHost.h"
#include "State.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "engine/base/Text.h"
#include "engine/net/RoomProtocol.h"

namespace devserver {

namespace {

constexpr std::int64_t kServerId = 1;  // the devserver is game server 1
constexpr std::int32_t kMaxUnits = 100;
constexpr std::size_t kBurstLines = 5;
constexpr double kBurstSeconds = 10;
constexpr std::int64_t kGrantSeconds = 60;
constexpr std::size_t kRecentLines = 50;
constexpr const char* kLanguages[] = {"Korean",
                                      "English",
                                      "Japanese",
                                      "German",
                                      "Chinese_Simplified",
                                      "Chinese_Traditional",
                                      "Vietnamese",
                                      "Thai",
                                      "Russian",
                                      "Italian",
                                      "French",
                                      "Spanish",
                                      "Portuguese",
                                      "None"};

enum Cmd : std::int64_t {
    kLine = 1,
    kLeave = 2,
    kKeepAlive = 3,
    kOldChat = 4,
    kTicker = 5,
    kPrivate = 6,
    kNotConnected = 10000
};

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct ChatMember {
    Member* member = nullptr;
    std::string roomId;
    std::int64_t player = 0;
    bool guild = false;
    double lastHeard = 0;
    std::deque<double> lines;  // when its recent lines came
};

struct ChatRooms {
    std::map<std::pair<std::string, std::string>, ChatMember> members;  // (connection, room id)
    std::map<std::string, std::deque<Json>> recent;                     // by room key
    std::optional<std::int64_t> lastReq;
    std::int64_t reservedReq = 0;  // the end of the block kept in the state file
    bool faults = false;
    std::int64_t grant = kGrantSeconds;
};

ChatRooms& Of(State& state) {
    static std::map<State*, ChatRooms> perServer;
    return perServer[&state];
}

std::int64_t GuildIdOf(Account& a) {
    const auto& g = FeatureRecord(a, "guild");
    const auto it = g.find("guild_id");
    return it != g.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

std::optional<std::int64_t> IntOption(const Json& options, const char* key) {
    auto it = options.find(key);
    if (it == options.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

std::string TextOption(const Json& options, const char* key) {
    auto it = options.find(key);
    return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool IsGuildRoom(const std::string& name) {
    return engine::text::EndsWith(name, "_guild_app");
}

std::optional<std::string> Admit(RoomHost& host, Member&, std::int64_t playerId, const Json& options) {
    Account* a = Accounts::Of(host.state()).ById(playerId);
    if (!a) return "no such account";
    if (IsBlocked(*a)) return "the account is blocked";
    const std::string name = TextOption(options, "room_name");
    if (name.empty() || TextOption(options, "channel") != name) return "channel and room_name differ";
    const std::string server = std::to_string(kServerId);
    if (IsGuildRoom(name)) {
        const std::int64_t guild = GuildIdOf(*a);
        if (guild <= 0) return "not in a guild";
        if (IntOption(options, "server_id") != kServerId || IntOption(options, "guild_id") != guild)
            return "server_id or guild_id is not the account's";
        if (name != server + "_" + std::to_string(guild) + "_guild_app")
            return "not the account's guild room";
        return std::nullopt;
    }
    for (const char* language : kLanguages)
        if (name == server + "_" + language + "_app") return std::nullopt;
    return "no such world room";
}

std::string ReplaceCurses(const std::string& text) {
    static const std::vector<std::pair<std::string, std::string>> words = [] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& row : tables::CsvRows("_992_StringFilter_Curse"))
            if (row.size() >= 2 && !row[0].empty() && !engine::text::Contains(row[1], row[0]))
                out.emplace_back(row[0], row[1]);
        return out;
    }();
    std::string out = text;
    for (const auto& [word, to] : words) {
        // Case-insensitive, found on the lower-cased text, replaced where it stands.
        for (;;) {
            const std::int32_t at = engine::text::IndexOf(engine::text::ToLowerInvariant(out),
                                                          engine::text::ToLowerInvariant(word));
            if (at < 0) break;
            out = engine::text::Left(out, at) + to +
                  engine::text::Substring(out, at + engine::text::Length(word));
        }
    }
    return out;
}

bool OwnsStarSixEgo(State& state, Account& a, std::int64_t key) {
    bool starSix = false;
    for (const auto& row : tables::Rows("_103_ego_weapon"))
        if (tables::Int(row, "_key") == key) starSix = tables::Int(row, "_star_grade") == 6;
    if (!starSix) return false;
    const WeaponModel model = WeaponModel::Of(state, a);
    for (const auto& ego : model.egos())
        if (ego.key == key) return true;
    return false;
}

void SweepSilent(RoomHost& host, ChatRooms& chat) {
    const double now = Now();
    std::vector<std::pair<Member*, std::string>> silent;
    for (auto& [key, m] : chat.members)
        if (now - m.lastHeard > static_cast<double>(chat.grant)) silent.emplace_back(m.member, m.roomId);
    for (auto& [member, roomId] : silent)
        if (HostedRoom* room = host.FindRoom(roomId))
            host.Remove(*member, *room, engine::net::rooms::kRemovedByServer);
}

// Numbers are taken from blocks whose end is written before the first is used: a
// restart (or a crash) goes on after the block, never below a number given out, and
// the state file is written once a block rather than once a line.
constexpr std::int64_t kReqBlock = 100;

std::int64_t NextReq(State& state, ChatRooms& chat, Account& sender) {
    if (!chat.lastReq) {
        std::int64_t last = 0;
        for (auto& [id, a] : Accounts::Of(state).all())
            if (auto it = a.features.find("chat"); it != a.features.end() && it->contains("last_req"))
                last = std::max(last, (*it)["last_req"].get<std::int64_t>());
        chat.lastReq = last;
        chat.reservedReq = last;
    }
    if (*chat.lastReq >= chat.reservedReq) {
        chat.reservedReq = *chat.lastReq + kReqBlock;
        if (Account* kept = Accounts::Of(state).ById(sender.playerId))
            FeatureRecord(*kept, "chat")["last_req"] = chat.reservedReq;
    }
    return ++*chat.lastReq;
}

void OnJoin(RoomHost& host, HostedRoom& room, Member& member, const Json& options) {
    ChatRooms& chat = Of(host.state());
    ChatMember m;
    m.member = &member;
    m.roomId = room.id;
    m.player = member.playerId.value_or(0);
    m.guild = IsGuildRoom(room.key);
    m.lastHeard = Now();
    chat.members[{member.id, room.id}] = std::move(m);
    if (IntOption(options, "get_old_chat") == 1) {
        Json old = Json::object();
        old["cmd"] = kOldChat;
        old["chats"] = Json::array();
        for (const Json& line : chat.recent[room.key]) old["chats"].push_back(line);
        host.Send(member, room, old);
    }
}

void OnLeave(RoomHost& host, HostedRoom& room, Member& member) {
    Of(host.state()).members.erase({member.id, room.id});
}

void OnMessage(RoomHost& host, HostedRoom& room, Member& member, const Json& data) {
    State& state = host.state();
    ChatRooms& chat = Of(state);
    SweepSilent(host, chat);
    auto self = chat.members.find({member.id, room.id});
    if (self == chat.members.end()) return;  // removed just now
    ChatMember& me = self->second;
    me.lastHeard = Now();
    const std::int64_t cmd = IntOption(data, "cmd").value_or(0);
    if (cmd == kKeepAlive) {
        if (chat.faults) return;
        host.Send(member, room, Json{{"cmd", kKeepAlive}, {"t", chat.grant}});
        return;
    }
    if (cmd == kLeave) {
        if (TextOption(data, "cid") == member.id) host.Remove(member, room, engine::net::rooms::kNormal);
        return;
    }
    if (cmd != kLine && cmd != kPrivate && cmd != kTicker) return;
    Account* a = Accounts::Of(state).Peek(me.player);
    if (!a || a->name.empty()) return;
    Json out = Json::object();
    out["cmd"] = cmd;
    out["cid"] = member.id;
    out["pn"] = a->name;
    out["pl"] = WeaponModel::AccountLevelAt(WeaponModel::Of(state, *a).stageBest());
    if (cmd == kTicker) {
        const auto key = IntOption(data, "key");
        if (!key || !OwnsStarSixEgo(state, *a, *key)) return;
        out["key"] = *key;
        host.Broadcast(room, out);
        return;
    }
    const std::string m = TextOption(data, "m");
    if (m.empty() || !engine::text::IsValidUtf8(m) || engine::text::Length(m) > kMaxUnits) return;
    const double now = Now();
    while (!me.lines.empty() && now - me.lines.front() >= kBurstSeconds) me.lines.pop_front();
    if (me.lines.size() >= kBurstLines) return;
    me.lines.push_back(now);
    out["m"] = ReplaceCurses(m);
    if (cmd == kPrivate) {
        const std::string tid = TextOption(data, "tid");
        for (Member* to : room.members)
            if (to->id == tid) return host.Send(*to, room, out);
        host.Send(member, room, Json{{"cmd", kNotConnected}});
        return;
    }
    const std::int64_t req = NextReq(state, chat, *a);
    out["req"] = req;
    auto& recent = chat.recent[room.key];
    recent.push_back(out);
    if (recent.size() > kRecentLines) recent.pop_front();
    host.Broadcast(room, out);
}

RoomRegistration chatRoom{
    "chat_room", RoomType{.key = [](const Json& options) { return TextOption(options, "room_name"); },
                          .onJoin = OnJoin,
                          .onMessage = OnMessage,
                          .admit = Admit,
                          .onLeave = OnLeave,
                          .onTick = [](RoomHost& host) { SweepSilent(host, Of(host.state())); }}};

Reply ChatFaults(State& state, const engine::net::FormFields& form) {
    Of(state).faults = ControlFlag(form, "value").value_or(true);
    return StatusReply(1);
}
ControlAction chatFaults{"chat_faults", &ChatFaults};

Reply ChatGrant(State& state, const engine::net::FormFields& form) {
    const auto seconds = ControlWhole(form, "value", kGrantSeconds, 1, 3600);
    if (!seconds) return Reply::Error(400, "chat_grant: \"value\" must be whole seconds from 1 to 3600");
    Of(state).grant = *seconds;
    return StatusReply(1);
}
ControlAction chatGrant{"chat_grant", &ChatGrant};

}  // namespace

void RemoveFromGuildChat(State& state, std::int64_t playerId) {
    if (!state.rooms) return;
    ChatRooms& chat = Of(state);
    std::vector<std::pair<Member*, std::string>> out;
    for (auto& [key, m] : chat.members)
        if (m.guild && m.player == playerId) out.emplace_back(m.member, m.roomId);
    for (auto& [member, roomId] : out)
        if (HostedRoom* room = state.rooms->FindRoom(roomId))
            state.rooms->Remove(*member, *room, engine::net::rooms::kRemovedByServer);
}

}  // namespace devserver
