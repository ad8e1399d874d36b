#pragma once
// The room side of the protocol in engine/net/ROOMS.md: joins checked against the
// session tokens, messages, leaves and server-side closes. Feature files define
// room types (how a room name splits into rooms, what a message does):
//   static devserver::RoomRegistration chat{"chat_room", {...}};
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

using Json = nlohmann::ordered_json;
class State;

// One WebSocket connection.
class Member {
public:
    virtual ~Member() = default;
    virtual void Send(const Json& frame) = 0;
    // A frame encoded already (a broadcast encodes once for all its members).
    virtual void SendEncoded(std::string bytes) = 0;
    virtual void Close(int code, const std::string& reason) = 0;

    std::string id;                        // the connection id sent in the welcome
    std::optional<std::int64_t> playerId;  // from the token of its last join
};

struct HostedRoom {
    std::string id;
    std::string name;
    std::string key;
    std::vector<Member*> members;
};

class RoomHost;

struct RoomType {
    // Splits one room name into separate rooms. Default: by the text option "channel" when given.
    std::function<std::string(const Json& options)> key;
    // After a member joined. Default: nothing.
    std::function<void(RoomHost&, HostedRoom&, Member&, const Json& options)> onJoin;
    // A map a member sent. Default: sent to every member, the sender included.
    std::function<void(RoomHost&, HostedRoom&, Member&, const Json& data)> onMessage;
    // Before a join of the token's player: a refusal (join_error 4006) or none. Default: admitted.
    std::function<std::optional<std::string>(RoomHost&, Member&, std::int64_t playerId, const Json& options)>
        admit;
    // After a member is out of a room, for any reason. Default: nothing.
    std::function<void(RoomHost&, HostedRoom&, Member&)> onLeave;
    // Every second of the server's run, whether or not a frame came (timeouts). Default: nothing.
    std::function<void(RoomHost&)> onTick;
};

class RoomHost {
public:
    explicit RoomHost(State& state) : _state(state) {}
    // A frame above this closes its connection with 4002: no room message needs more.
    static constexpr std::size_t kMaxFrameBytes = 4096;

    static void Define(std::string name, RoomType type);

    // A new connection: gets its id and the welcome frame.
    void Connected(Member& member);
    void Disconnected(Member& member);
    void OnFrame(Member& member, const Json& frame);
    // The room types' timed work; the server calls it every kTickMilliseconds.
    static constexpr int kTickMilliseconds = 1000;
    void Tick();

    void Send(Member& member, HostedRoom& room, const Json& data);
    void Broadcast(HostedRoom& room, const Json& data);
    // Closes every connection (or those in rooms of that name) with a close frame.
    int CloseConnections(int code, const std::string& reason, std::string_view roomName = {});
    // Removes a member from a room as the server's decision ("left" with code 4000).
    void Remove(Member& member, HostedRoom& room, int code);
    HostedRoom* FindRoom(const std::string& roomId) { return Find(roomId); }
    State& state() { return _state; }

private:
    void Join(Member& member, const Json& frame);
    void Leave(Member& member, const Json& frame);
    void List(Member& member, const Json& frame);
    void Message(Member& member, const Json& frame);
    HostedRoom* Find(const std::string& roomId);
    void Drop(Member& member, HostedRoom& room);

    State& _state;
    std::map<std::string, Member*> _connections;
    std::map<std::string, std::unique_ptr<HostedRoom>> _rooms;  // by id
    std::uint64_t _nextConnection = 1;
    std::uint64_t _nextRoom = 1;
};

struct RoomRegistration {
    RoomRegistration(std::string name, RoomType type) { RoomHost::Define(std::move(name), std::move(type)); }
};

}  // namespace devserver
