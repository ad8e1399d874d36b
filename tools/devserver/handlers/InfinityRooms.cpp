// The co-op rooms: records kept in memory beside the chat rooms, as a room server keeps
// them, with its checks of membership, rate and blocked accounts. Each client plays its
// own run; the room only pairs two accounts.
//   "/infinity_room_create": a ticket needed (not taken); the owner's earlier room
//     closes; answers a code of 4 to 9 digits that no open room has.
//   "/infinity_room_join" {room_code, is_help 0|1}: a logged-in account other than the
//     owner, while the room is open and nobody joined. A normal join takes a ticket and
//     starts the joiner's run beside the owner; a help join takes a help join and plays
//     no run. Of two joiners one wins (requests are answered one at a time).
//   "/infinity_room_enter": the owner's poll. Joined: the owner's ticket taken, the
//     joiner's snapshot and a new token, the room closed; else -119007001. A poll sooner
//     than 4 s after the owner's last is refused.
//   "/infinity_room_close": the owner's room closes; with none open there is nothing to do
//     (the lobby closes its room whenever it cannot know one is gone).
// A room closes itself 300 s after its creation (day clock). A blocked account can
// neither create nor join.
#include <map>

#include "ControlTarget.h"
#include "Infinity.h"
#include "State.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadRequest = -119001001;
constexpr std::int64_t kBlocked = -119006005;
constexpr std::int64_t kNobodyJoined = -119007001;
constexpr std::int64_t kTooFast = -119007002;
constexpr std::int64_t kNoRoom = -119007003;
constexpr double kLifetime = 300, kShortestPoll = 4;
constexpr std::uint64_t kFirstCode = 1000, kCodes = 999'999'999 - 1000 + 1;

struct Room {
    std::int32_t code = 0;
    std::int64_t owner = 0;
    double createdAt = 0;
    double lastPoll = -1e18;
    std::int64_t joiner = 0;
    bool help = false;
};

struct Book {
    std::map<std::int32_t, Room> byCode;
    std::map<std::int64_t, std::int32_t> byOwner;
    std::uint64_t draws = 0;
    bool seeded = false;

    void Close(std::int32_t code) {
        auto it = byCode.find(code);
        if (it == byCode.end()) return;
        byOwner.erase(it->second.owner);
        byCode.erase(it);
    }
    // The room, once it has not outlived its lifetime.
    Room* Open(std::int32_t code, double now) {
        auto it = byCode.find(code);
        if (it == byCode.end()) return nullptr;
        if (now - it->second.createdAt >= kLifetime) {
            Close(code);
            return nullptr;
        }
        return &it->second;
    }
    Room* OfOwner(std::int64_t owner, double now) {
        auto it = byOwner.find(owner);
        return it == byOwner.end() ? nullptr : Open(it->second, now);
    }
};

// The server's rooms (one server per process).
Book& Rooms(State& state) {
    static Book book;
    if (!book.seeded) {
        book.draws = state.seed ^ 0x9e3779b97f4a7c15ULL;
        book.seeded = true;
    }
    return book;
}

Reply Create(Call& call, Account& a) {
    if (IsBlocked(a)) return StatusReply(kBlocked);
    if (!InfinityHasTicket(call.state, a)) return StatusReply(kInfinityNoTicket);
    Book& book = Rooms(call.state);
    const double now = DayClockNow(call.state);
    if (Room* earlier = book.OfOwner(a.playerId, now)) book.Close(earlier->code);
    std::int32_t code = 0;
    do {
        code = static_cast<std::int32_t>(kFirstCode + WeaponModel::DrawWith(book.draws, kCodes));
    } while (book.Open(code, now));
    book.byCode[code] = Room{code, a.playerId, now};
    book.byOwner[a.playerId] = code;
    Json body = Json::object();
    body["status"] = 1;
    PutInfinityRefresh(call.state, a, body);
    body["room_code"] = code;
    return Reply::Ok(std::move(body));
}

Reply Join(Call& call, Account& a) {
    auto code = call.request.find("room_code");
    auto help = call.request.find("is_help");
    if (code == call.request.end() || !code->is_number_integer() || help == call.request.end() ||
        !help->is_number_integer() || (help->get<std::int64_t>() != 0 && help->get<std::int64_t>() != 1))
        return StatusReply(kBadRequest);
    if (IsBlocked(a)) return StatusReply(kBlocked);
    const bool isHelp = help->get<std::int64_t>() == 1;
    Book& book = Rooms(call.state);
    const std::int64_t wanted = code->get<std::int64_t>();
    if (wanted < INT32_MIN || wanted > INT32_MAX) return StatusReply(kInfinityNoPartner);
    Room* room = book.Open(static_cast<std::int32_t>(wanted), DayClockNow(call.state));
    if (!room || room->owner == a.playerId || room->joiner != 0) return StatusReply(kInfinityNoPartner);
    std::optional<Json> owner;
    if (!isHelp) {
        if (!InfinityHasTicket(call.state, a)) return StatusReply(kInfinityNoTicket);
        owner = InfinityPartnerRecord(call.state, room->owner);
        if (!owner) return StatusReply(kInfinityNoPartner);
    } else if (InfinityRecord(call.state, a).value("help_remain", std::int64_t{0}) <= 0) {
        return StatusReply(kInfinityNoTicket);
    }
    room->joiner = a.playerId;
    room->help = isHelp;
    Json body = Json::object();
    body["status"] = 1;
    if (isHelp) {
        InfinityTakeHelpJoin(call.state, a);
    } else {
        InfinityTakeTicket(call.state, a);
        body["play_crypto"] = InfinityIssueRun(call.state, a, room->owner);
        body["partnerInfo"] = std::move(*owner);
    }
    PutInfinityRefresh(call.state, a, body);
    return Reply::Ok(std::move(body));
}

Reply Enter(Call& call, Account& a) {
    Book& book = Rooms(call.state);
    const double now = DayClockNow(call.state);
    Room* room = book.OfOwner(a.playerId, now);
    if (!room) return StatusReply(kNoRoom);
    if (now - room->lastPoll < kShortestPoll) return StatusReply(kTooFast);
    if (room->joiner == 0) {
        room->lastPoll = now;
        return StatusReply(kNobodyJoined);
    }
    if (!InfinityHasTicket(call.state, a)) return StatusReply(kInfinityNoTicket);
    auto partner = InfinityPartnerRecord(call.state, room->joiner);
    if (!partner) return StatusReply(kInfinityNoPartner);
    const std::int64_t joiner = room->joiner;
    book.Close(room->code);
    InfinityTakeTicket(call.state, a);
    Json body = Json::object();
    body["status"] = 1;
    body["play_crypto"] = InfinityIssueRun(call.state, a, joiner);
    body["partnerInfo"] = std::move(*partner);
    PutInfinityRefresh(call.state, a, body);
    return Reply::Ok(std::move(body));
}

Reply CloseRoom(Call& call, Account& a) {
    Book& book = Rooms(call.state);
    if (Room* room = book.OfOwner(a.playerId, DayClockNow(call.state))) book.Close(room->code);
    return StatusReply(1);
}

Registration create{"/infinity_room_create", &Authed<&Create>};
Registration join{"/infinity_room_join", &Authed<&Join>};
Registration enter{"/infinity_room_enter", &Authed<&Enter>};
Registration close{"/infinity_room_close", &Authed<&CloseRoom>};

}  // namespace

}  // namespace devserver
