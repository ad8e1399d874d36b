#include "RoomHost.h"

#include <algorithm>

#include "State.h"
#include "engine/base/Log.h"
#include "engine/net/RoomProtocol.h"

namespace devserver {

namespace rooms = engine::net::rooms;
namespace log = engine::log;

namespace {

std::map<std::string, RoomType, std::less<>>& Types() {
    static std::map<std::string, RoomType, std::less<>> types;
    return types;
}

Json Frame(const char* type) {
    Json f = Json::object();
    f["t"] = type;
    return f;
}

Json ErrorFrame(const char* type, int code, std::string message) {
    Json f = Frame(type);
    f["code"] = code;
    f["message"] = std::move(message);
    return f;
}

}  // namespace

void RoomHost::Define(std::string name, RoomType type) {
    Types()[std::move(name)] = std::move(type);
}

void RoomHost::Connected(Member& member) {
    member.id = "conn-" + std::to_string(_nextConnection++);
    _connections[member.id] = &member;
    Json f = Frame(rooms::kWelcome);
    f["cid"] = member.id;
    member.Send(f);
}

void RoomHost::Disconnected(Member& member) {
    std::vector<HostedRoom*> in;
    for (auto& [id, room] : _rooms)
        if (std::find(room->members.begin(), room->members.end(), &member) != room->members.end())
            in.push_back(room.get());
    for (HostedRoom* room : in) Drop(member, *room);
    _connections.erase(member.id);
}

void RoomHost::OnFrame(Member& member, const Json& frame) {
    const std::string type = frame.value("t", "");
    if (type == rooms::kJoin) return Join(member, frame);
    if (type == rooms::kLeave) return Leave(member, frame);
    if (type == rooms::kMessage) return Message(member, frame);
    if (type == rooms::kList) return List(member, frame);
    member.Send(ErrorFrame(rooms::kRoomError, rooms::kBadFrame, "unknown frame type '" + type + "'"));
}

void RoomHost::Tick() {
    for (auto& [name, type] : Types())
        if (type.onTick) type.onTick(*this);
}

void RoomHost::Join(Member& member, const Json& frame) {
    auto rid = frame.find("rid");
    auto name = frame.find("room");
    auto token = frame.find("token");
    auto options = frame.find("options");
    if (rid == frame.end() || !rid->is_number_unsigned() || name == frame.end() || !name->is_string()) {
        member.Send(ErrorFrame(rooms::kRoomError, rooms::kBadFrame, "join needs \"rid\" and \"room\""));
        return;
    }
    auto refuse = [&](int code, std::string message) {
        Json f = ErrorFrame(rooms::kJoinError, code, std::move(message));
        f["rid"] = *rid;
        member.Send(f);
    };
    auto player = token != frame.end() && token->is_string()
                      ? _state.sessions.Check(token->get<std::string>())
                      : std::nullopt;
    if (!player) return refuse(rooms::kBadToken, "session token not accepted");
    const Json opts = options != frame.end() && options->is_object() ? *options : Json::object();

    const std::string roomName = name->get<std::string>();
    auto type = Types().find(roomName);
    if (type != Types().end() && type->second.admit)
        if (auto why = type->second.admit(*this, member, *player, opts)) {
            log::Info("room " + roomName + ": join of player " + std::to_string(*player) +
                      " refused: " + *why);
            return refuse(rooms::kNotPermitted, "not permitted");
        }
    std::string key = roomName;
    if (type != Types().end() && type->second.key)
        key += "/" + type->second.key(opts);
    else if (auto channel = opts.find("channel"); channel != opts.end() && channel->is_string())
        key += "/" + channel->get<std::string>();

    HostedRoom* room = nullptr;
    for (auto& [id, r] : _rooms)
        if (r->key == key) room = r.get();
    if (room && std::find(room->members.begin(), room->members.end(), &member) != room->members.end())
        return refuse(rooms::kJoinRefused, "already in this room");
    if (!room) {
        auto fresh = std::make_unique<HostedRoom>();
        fresh->id = "room-" + std::to_string(_nextRoom++);
        fresh->name = roomName;
        fresh->key = key;
        room = fresh.get();
        _rooms[fresh->id] = std::move(fresh);
    }
    member.playerId = player;
    room->members.push_back(&member);
    Json f = Frame(rooms::kJoined);
    f["rid"] = *rid;
    f["room_id"] = room->id;
    f["room"] = roomName;
    member.Send(f);
    if (type != Types().end() && type->second.onJoin) type->second.onJoin(*this, *room, member, opts);
}

void RoomHost::List(Member& member, const Json& frame) {
    auto rid = frame.find("rid");
    auto name = frame.find("room");
    auto token = frame.find("token");
    if (rid == frame.end() || !rid->is_number_unsigned() || name == frame.end() || !name->is_string()) {
        member.Send(ErrorFrame(rooms::kRoomError, rooms::kBadFrame, "list needs \"rid\" and \"room\""));
        return;
    }
    // Only players the game server let in may look, as for a join.
    if (token == frame.end() || !token->is_string() || !_state.sessions.Check(token->get<std::string>())) {
        Json f = ErrorFrame(rooms::kRoomError, rooms::kBadToken, "session token not accepted");
        f["rid"] = *rid;
        member.Send(f);
        return;
    }
    const std::string roomName = name->get<std::string>();
    Json listed = Json::array();
    for (auto& [id, room] : _rooms) {
        if (room->name != roomName) continue;
        const std::string channel =
            room->key.size() > roomName.size() ? room->key.substr(roomName.size() + 1) : std::string();
        listed.push_back(
            Json{{"room_id", room->id}, {"channel", channel}, {"clients", room->members.size()}});
    }
    Json f = Frame(rooms::kRooms);
    f["rid"] = *rid;
    f["rooms"] = std::move(listed);
    member.Send(f);
}

HostedRoom* RoomHost::Find(const std::string& roomId) {
    auto it = _rooms.find(roomId);
    return it == _rooms.end() ? nullptr : it->second.get();
}

void RoomHost::Leave(Member& member, const Json& frame) {
    auto id = frame.find("room_id");
    HostedRoom* room = id != frame.end() && id->is_string() ? Find(id->get<std::string>()) : nullptr;
    if (!room || std::find(room->members.begin(), room->members.end(), &member) == room->members.end()) {
        member.Send(ErrorFrame(rooms::kRoomError, rooms::kNoSuchRoom, "not in that room"));
        return;
    }
    Remove(member, *room, rooms::kNormal);
}

void RoomHost::Message(Member& member, const Json& frame) {
    auto id = frame.find("room_id");
    HostedRoom* room = id != frame.end() && id->is_string() ? Find(id->get<std::string>()) : nullptr;
    if (!room || std::find(room->members.begin(), room->members.end(), &member) == room->members.end()) {
        member.Send(ErrorFrame(rooms::kRoomError, rooms::kNoSuchRoom, "not in that room"));
        return;
    }
    auto data = frame.find("data");
    if (data == frame.end() || !data->is_object()) {
        Json f = ErrorFrame(rooms::kRoomError, rooms::kNotAMap, "room message is not a map");
        f["room_id"] = room->id;
        member.Send(f);
        return;
    }
    auto type = Types().find(room->name);
    if (type != Types().end() && type->second.onMessage)
        type->second.onMessage(*this, *room, member, *data);
    else
        Broadcast(*room, *data);
}

void RoomHost::Send(Member& member, HostedRoom& room, const Json& data) {
    Json f = Frame(rooms::kMessage);
    f["room_id"] = room.id;
    f["data"] = data;
    member.Send(f);
}

void RoomHost::Broadcast(HostedRoom& room, const Json& data) {
    Json f = Frame(rooms::kMessage);
    f["room_id"] = room.id;
    f["data"] = data;
    const std::string bytes = rooms::EncodeFrame(f);
    for (Member* m : room.members) m->SendEncoded(bytes);
}

void RoomHost::Remove(Member& member, HostedRoom& room, int code) {
    Json f = Frame(rooms::kLeft);
    f["room_id"] = room.id;
    f["code"] = code;
    member.Send(f);
    Drop(member, room);
}

void RoomHost::Drop(Member& member, HostedRoom& room) {
    std::erase(room.members, &member);
    if (auto type = Types().find(room.name); type != Types().end() && type->second.onLeave)
        type->second.onLeave(*this, room, member);
    if (room.members.empty()) {
        const std::string id = room.id;
        _rooms.erase(id);
    }
}

int RoomHost::CloseConnections(int code, const std::string& reason, std::string_view roomName) {
    std::vector<Member*> targets;
    for (auto& [id, m] : _connections) {
        if (!roomName.empty()) {
            bool in = false;
            for (auto& [rid, room] : _rooms)
                if (room->name == roomName &&
                    std::find(room->members.begin(), room->members.end(), m) != room->members.end())
                    in = true;
            if (!in) continue;
        }
        targets.push_back(m);
    }
    for (Member* m : targets) m->Close(code, reason);
    return static_cast<int>(targets.size());
}

}  // namespace devserver
