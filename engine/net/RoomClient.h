#pragma once
// The WebSocket room client (ws and wss). Socket work runs on a background
// thread; every event is delivered on the main thread inside Poll(). The
// connection does not reconnect by itself: after a close the caller calls
// Connect() again (or makes a new client) and joins its rooms again.
#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::net {

class RoomClient;

// A room joined (or being joined) over a RoomClient. Shared by the client and the caller.
class Room {
public:
    Room(RoomClient* client, std::string name, std::uint64_t requestId,
         const nlohmann::ordered_json& options);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    const std::string& Name() const { return _name; }
    // The room's id given by the server when joined; empty before.
    const std::string& Id() const { return _id; }
    bool IsJoined() const { return _joined; }

    // Sends one map to the room. False (nothing sent) unless joined and `map` is a map.
    bool Send(const nlohmann::ordered_json& map);
    // Asks the server to leave; onLeave follows. Consented marks a leave the player chose.
    void Leave(bool consented = true);
    void ClearHandlers();

    std::function<void()> onJoin;
    std::function<void(int code)> onLeave;
    std::function<void(const nlohmann::ordered_json& map)> onMessage;
    std::function<void(int code, const std::string& message)> onError;

private:
    friend class RoomClient;
    RoomClient* _client;
    std::string _name;
    std::string _id;
    std::uint64_t _requestId;
    std::unique_ptr<nlohmann::ordered_json> _options;
    bool _joinSent = false;
    bool _joined = false;
    bool _leaveWhenJoined = false;
};

// One room of a name as the server lists it.
struct RoomListing {
    std::string id;       // the room's id
    std::string channel;  // what splits rooms of one name ("" for the name's only room)
    int clients = 0;      // members now
    bool operator==(const RoomListing&) const = default;
};

enum class RoomClientState { Closed, Connecting, Open, Closing };
const char* RoomClientStateName(RoomClientState state);

struct RoomClientSettings {
    // Sent with every join, so the room server can check who joins.
    std::string sessionToken;
    // Covers the TCP connect, the TLS handshake and the WebSocket handshake.
    std::chrono::milliseconds connectTimeout{10'000};
    // wss: a PEM file of further trusted certificates (the system's are always trusted).
    std::string caFile;
};

class RoomClient {
public:
    explicit RoomClient(std::string url, RoomClientSettings settings = {});
    // Stops the socket thread at once; no event is delivered afterwards.
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Starts connecting when closed; onOpen follows once the server has greeted.
    void Connect();
    // Delivers the events that arrived since the last call.
    void Poll();
    // Asks to join a room. Before the connection is open the join waits and is
    // sent on open; a close before the join completes reports an error to the room.
    std::shared_ptr<Room> Join(const std::string& name, const nlohmann::ordered_json& options);
    void Close(int code = 1000, const std::string& reason = {});
    // Asks the server for the rooms of a name; `done` follows with them, or with none
    // when the connection closes first. False (and no call) while not open.
    using RoomList = std::function<void(const std::vector<RoomListing>& rooms)>;
    bool GetAvailableRooms(const std::string& name, RoomList done);

    RoomClientState State() const { return _state; }
    bool IsOpen() const { return _state == RoomClientState::Open; }
    // The connection's id given by the server; empty while not open.
    const std::string& ConnectionId() const { return _connectionId; }
    const std::string& Url() const { return _url; }
    void SetSessionToken(std::string token) { _settings.sessionToken = std::move(token); }
    // Drops room messages that arrived and were not delivered yet.
    void DropPendingMessages();
    void ClearHandlers();

    std::function<void()> onOpen;
    std::function<void(int code, const std::string& reason)> onClose;
    std::function<void(const std::string& message)> onError;

    struct Io;  // the socket thread

private:
    friend class Room;
    bool SendFrame(const nlohmann::ordered_json& frame);
    void SendJoin(Room& room);
    std::shared_ptr<Room> Detach(Room* room);
    // Each returns false when a callback destroyed this client.
    bool HandleFrame(const nlohmann::ordered_json& frame);
    bool HandleClosed(int code, const std::string& reason);

    std::string _url;
    RoomClientSettings _settings;
    RoomClientState _state = RoomClientState::Closed;
    std::string _connectionId;
    std::unique_ptr<Io> _io;
    std::uint64_t _nextRequestId = 1;
    std::vector<std::shared_ptr<Room>> _rooms;  // joining, joined or leaving
    std::map<std::uint64_t, RoomList> _lists;   // by request id
    std::shared_ptr<bool> _alive;
};

}  // namespace engine::net
