/*
 * Keeps one WebSocket connection to a room server and shares it among any number of rooms. The
 * socket thread decodes frames and pushes events into a Sink; Poll() takes them on the main
 * thread, and HandleFrame() and HandleClosed() turn them into state changes and handler calls. The
 * connection counts as open only after the server's welcome frame, and joins asked for earlier are
 * sent then. Replies are matched to rooms and list requests by request id, and later frames to
 * joined rooms by room id. Handlers may destroy the client, so code that runs after one checks the
 * shared _alive flag before touching members.
 */
#include "engine/net/RoomClient.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/net/RoomProtocol.h"
#include "engine/net/Streams.h"

using Json = nlohmann::ordered_json;

namespace engine::net {

namespace {

struct ParsedUrl {
    bool tls = false;
    std::string host;
    std::string port;
    std::string target;
};

Result<ParsedUrl> ParseUrl(const std::string& url) {
    ParsedUrl p;
    std::string_view rest = url;
    if (rest.starts_with("ws://")) {
        rest.remove_prefix(5);
    } else if (rest.starts_with("wss://")) {
        p.tls = true;
        rest.remove_prefix(6);
    } else {
        return Result<ParsedUrl>::Fail("room address must start with ws:// or wss://: " + url);
    }
    size_t slash = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, slash);
    p.target = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (p.target.front() == '?') p.target = "/" + p.target;
    std::string_view host = authority;
    std::string_view port;
    // An IPv6 address has colons of its own, so the port is looked for only after the closing
    // bracket.
    if (authority.starts_with("[")) {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return Result<ParsedUrl>::Fail("bad IPv6 address in " + url);
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':') port = authority.substr(close + 2);
    } else if (size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return Result<ParsedUrl>::Fail("room address has no host: " + url);
    p.host = host;
    p.port = port.empty() ? (p.tls ? "443" : "80") : std::string(port);
    return p;
}

// Frame events fill only frame, and Closed events use code and text. Poll() passes an Error on by
// its text alone.
struct Event {
    enum class Kind { Frame, Error, Closed };
    Kind kind;
    Json frame;
    int code = 0;
    std::string text;
};

// Events from the socket thread, taken by Poll() on the main thread.
class Sink {
public:
    void Push(Event e) {
        std::lock_guard lock(_mutex);
        _events.push_back(std::move(e));
    }
    // Empties the queue in one step, so handlers run without the lock held and the socket thread
    // can keep pushing. Events pushed meanwhile wait for the next Poll().
    std::deque<Event> Take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_events, {});
    }
    // Removes room messages only; join replies, leaves, errors and the close stay queued in their
    // order, because the state of rooms and client depends on them.
    void DropMessages() {
        std::lock_guard lock(_mutex);
        std::erase_if(_events, [](const Event& e) {
            return e.kind == Event::Kind::Frame && e.frame.value("t", "") == rooms::kMessage;
        });
    }

private:
    std::mutex _mutex;
    std::deque<Event> _events;
};

Json Frame(const char* type) {
    Json f = Json::object();
    f["t"] = type;
    return f;
}

}  // namespace

// Belongs to one connection attempt. The stream's callbacks hold their own reference to the sink,
// so a late event from an old socket lands in the old sink and never reaches the new connection.
struct RoomClient::Io {
    std::shared_ptr<Sink> sink = std::make_shared<Sink>();
    std::unique_ptr<WsClientStream> stream;
};

const char* RoomClientStateName(RoomClientState state) {
    switch (state) {
        case RoomClientState::Closed:
            return "Closed";
        case RoomClientState::Connecting:
            return "Connecting";
        case RoomClientState::Open:
            return "Open";
        case RoomClientState::Closing:
            return "Closing";
    }
    return "?";
}

// --- Room

Room::Room(RoomClient* client, std::string name, std::uint64_t requestId, const Json& options)
    : _client(client),
      _name(std::move(name)),
      _requestId(requestId),
      _options(std::make_unique<Json>(options)) {}

Room::~Room() = default;

// True means that the frame was accepted for sending, not that the server received it. Before the
// join is confirmed there is no room id to send with, so the answer is false.
bool Room::Send(const Json& map) {
    if (!_client || !_joined || !map.is_object()) return false;
    Json f = Frame(rooms::kMessage);
    f["room_id"] = _id;
    f["data"] = map;
    return _client->SendFrame(f);
}

// What happens depends on how far the join got. A joined room asks the server and stays listed
// until the "left" reply brings onLeave; a join still awaiting its reply has no id yet, so the
// wish is kept for HandleFrame(); a join never sent is just removed, and no handler runs.
void Room::Leave(bool consented) {
    if (!_client) return;
    if (_joined) {
        Json f = Frame(rooms::kLeave);
        f["room_id"] = _id;
        f["consented"] = consented;
        _client->SendFrame(f);
    } else if (_joinSent) {
        _leaveWhenJoined = true;
    } else {
        // The client's list may hold the last reference to this room, so nothing may touch the
        // room after this call.
        _client->Detach(this);
    }
}

void Room::ClearHandlers() {
    onJoin = nullptr;
    onLeave = nullptr;
    onMessage = nullptr;
    onError = nullptr;
}

// --- RoomClient

RoomClient::RoomClient(std::string url, RoomClientSettings settings)
    : _url(std::move(url)), _settings(std::move(settings)), _alive(std::make_shared<bool>(true)) {}

// Callers may hold a Room longer than the client lives. With its _client cleared, Send() returns
// false and Leave() does nothing. Setting the flag to false tells a Poll() further up the stack to
// return at once.
RoomClient::~RoomClient() {
    *_alive = false;
    for (auto& room : _rooms) room->_client = nullptr;
    _io.reset();
}

// Does nothing unless the client is closed. It never calls a handler itself: a bad address or
// trust store is queued as an Error followed by a Closed event, so the caller learns of it from
// Poll(), as with a network failure.
void RoomClient::Connect() {
    if (_state != RoomClientState::Closed) return;
    _io.reset();
    _io = std::make_unique<Io>();
    _state = RoomClientState::Connecting;
    _connectionId.clear();

    auto url = ParseUrl(_url);
    std::string failure;
    if (!url) {
        failure = url.error();
    } else {
        // Called on the socket thread.
        WsClientStream::Events events;
        // Decoding happens on the socket thread, so Poll() gets finished JSON. A frame that cannot
        // be decoded becomes an Error event and does not close the connection here.
        events.onFrame = [sink = _io->sink](std::string bytes) {
            if (auto frame = rooms::DecodeFrame(bytes))
                sink->Push({Event::Kind::Frame, std::move(*frame), 0, {}});
            else
                sink->Push({Event::Kind::Error,
                            {},
                            rooms::kBadFrame,
                            "bad frame from the room server: " + frame.error()});
        };
        events.onFailure = [sink = _io->sink, where = url->host + ":" + url->port](
                               WsClientStream::Failure failure, std::string detail) {
            switch (failure) {
                case WsClientStream::Failure::Connect:
                    detail = "room connection to " + where + ": " + detail;
                    break;
                case WsClientStream::Failure::Lost:
                    detail = "room connection lost: " + detail;
                    break;
                case WsClientStream::Failure::Send:
                    detail = "room send failed: " + detail;
                    break;
            }
            sink->Push({Event::Kind::Error, {}, 0, std::move(detail)});
        };
        events.onClosed = [sink = _io->sink](int code, std::string reason) {
            sink->Push({Event::Kind::Closed, {}, code, std::move(reason)});
        };
        _io->stream = std::make_unique<WsClientStream>(std::move(events));
        // The trust store has to be loaded before Start() begins connecting.
        if (url->tls) {
            if (auto trusted = _io->stream->UseTls(_settings.caFile); !trusted)
                failure = "room TLS trust store: " + trusted.error();
        }
    }
    if (!failure.empty()) {
        _io->sink->Push({Event::Kind::Error, {}, 0, failure});
        _io->sink->Push({Event::Kind::Closed, {}, rooms::kConnectionLost, failure});
        // The state stays Connecting until Poll() handles the queued Closed event, so a second
        // Connect() before that has no effect.
        return;
    }
    _io->stream->Start(url->host, url->port, url->target, _settings.connectTimeout);
}

void RoomClient::Poll() {
    if (!_io) return;
    Io* io = _io.get();
    auto events = io->sink->Take();
    // A copy of the shared flag, which stays readable after a handler has destroyed the client.
    auto alive = _alive;
    for (auto& e : events) {
        bool stillAlive = true;
        switch (e.kind) {
            case Event::Kind::Frame:
                stillAlive = HandleFrame(e.frame);
                break;
            case Event::Kind::Error:
                if (onError) onError(e.text);
                stillAlive = *alive;
                break;
            case Event::Kind::Closed:
                stillAlive = HandleClosed(e.code, e.text);
                break;
        }
        if (!stillAlive) return;
        // A callback reconnected: what is left belongs to the old connection.
        if (_io.get() != io) return;
    }
}

// Returns the room before it is joined. Replies are handled only in Poll(), so the caller still
// has time to set the handlers. Options that are not an object are replaced by an empty one.
std::shared_ptr<Room> RoomClient::Join(const std::string& name, const Json& options) {
    auto room =
        std::make_shared<Room>(this, name, _nextRequestId++, options.is_object() ? options : Json::object());
    _rooms.push_back(room);
    if (IsOpen()) SendJoin(*room);
    return room;
}

// On false, done is dropped and never called. Otherwise it gets the list, or an empty one when the
// server refuses or the connection closes first, so an empty list does not prove that there are no
// rooms.
bool RoomClient::GetAvailableRooms(const std::string& name, RoomList done) {
    if (!IsOpen()) return false;
    const std::uint64_t rid = _nextRequestId++;
    Json f = Frame(rooms::kList);
    f["rid"] = rid;
    f["room"] = name;
    f["token"] = _settings.sessionToken;
    if (!SendFrame(f)) return false;
    // Storing it after the send is early enough, because the reply can only be handled in a later
    // step of Poll().
    _lists[rid] = std::move(done);
    return true;
}

void RoomClient::SendJoin(Room& room) {
    Json f = Frame(rooms::kJoin);
    f["rid"] = room._requestId;
    f["room"] = room._name;
    f["token"] = _settings.sessionToken;
    f["options"] = *room._options;
    room._joinSent = SendFrame(f);
}

bool RoomClient::SendFrame(const Json& frame) {
    if (!IsOpen() || !_io) return false;
    if (_io->stream) _io->stream->Write(rooms::EncodeFrame(frame));
    return true;
}

// Only starts the closing. Rooms and pending lists stay until HandleClosed() runs, and a welcome
// frame that still arrives is ignored because the state is no longer Connecting.
void RoomClient::Close(int code, const std::string& reason) {
    if (_state == RoomClientState::Closed || _state == RoomClientState::Closing) return;
    _state = RoomClientState::Closing;
    if (_io && _io->stream) _io->stream->Close(code, reason);
}

// Reaches only what is still in the sink. Called from a handler, it does not affect messages in
// the batch that Poll() has already taken.
void RoomClient::DropPendingMessages() {
    if (_io) _io->sink->DropMessages();
}

void RoomClient::ClearHandlers() {
    onOpen = nullptr;
    onClose = nullptr;
    onError = nullptr;
}

// The list may own the last reference, so kept holds the room alive while its fields are cleared.
// The result is null when the room was not listed.
std::shared_ptr<Room> RoomClient::Detach(Room* room) {
    std::shared_ptr<Room> kept;
    for (auto it = _rooms.begin(); it != _rooms.end(); ++it) {
        if (it->get() == room) {
            kept = *it;
            _rooms.erase(it);
            break;
        }
    }
    room->_client = nullptr;
    room->_joined = false;
    return kept;
}

namespace {

template <class Pred>
std::shared_ptr<Room> FindRoom(const std::vector<std::shared_ptr<Room>>& rooms, Pred pred) {
    for (const auto& r : rooms)
        if (pred(*r)) return r;
    return nullptr;
}

}  // namespace

// Returns false when a handler destroyed the client, and the caller must then stop. Unknown frame
// types, and replies that match no room or request, are ignored.
bool RoomClient::HandleFrame(const Json& frame) {
    auto alive = _alive;
    const std::string type = frame.value("t", "");
    const int code =
        frame.contains("code") && frame["code"].is_number_integer() ? frame["code"].get<int>() : 0;
    const std::string message =
        frame.contains("message") && frame["message"].is_string() ? frame["message"].get<std::string>() : "";
    // Looks only at joined rooms, and byRequest only at those not yet joined, so a repeated join
    // reply finds nothing. Both return an owning pointer, which keeps the room alive while its
    // handler runs.
    auto byId = [&]() -> std::shared_ptr<Room> {
        auto id = frame.find("room_id");
        if (id == frame.end() || !id->is_string()) return nullptr;
        return FindRoom(_rooms, [&](const Room& r) { return r._joined && r._id == id->get<std::string>(); });
    };
    auto byRequest = [&]() -> std::shared_ptr<Room> {
        auto rid = frame.find("rid");
        if (rid == frame.end() || !rid->is_number_unsigned()) return nullptr;
        return FindRoom(
            _rooms, [&](const Room& r) { return !r._joined && r._requestId == rid->get<std::uint64_t>(); });
    };

    if (type == rooms::kWelcome) {
        if (_state != RoomClientState::Connecting) return true;
        auto cid = frame.find("cid");
        _connectionId = cid != frame.end() && cid->is_string() ? cid->get<std::string>() : "";
        // Set before onOpen, so that the handler can already join rooms and ask for lists.
        _state = RoomClientState::Open;
        if (onOpen) onOpen();
        if (!*alive) return false;
        // Joins asked for before the connection opened.
        auto waiting = _rooms;
        // Rooms joined from inside onOpen have been sent already; _joinSent keeps them from being
        // sent twice.
        for (auto& room : waiting)
            if (!room->_joinSent && room->_client == this) SendJoin(*room);
    } else if (type == rooms::kJoined) {
        auto room = byRequest();
        auto id = frame.find("room_id");
        if (!room || id == frame.end() || !id->is_string()) return true;
        room->_id = id->get<std::string>();
        room->_joined = true;
        // Leave() was called while the reply was on its way. The id is now known, so the leave
        // goes out and onJoin is skipped.
        if (room->_leaveWhenJoined) {
            room->Leave(true);
            return true;
        }
        if (room->onJoin) room->onJoin();
    } else if (type == rooms::kJoinError) {
        auto room = byRequest();
        if (!room) return true;
        // Detached before the handler runs, so onError sees a room that is already out of the
        // client's list.
        Detach(room.get());
        if (room->onError) room->onError(code, message);
    } else if (type == rooms::kLeft) {
        auto room = byId();
        if (!room) return true;
        Detach(room.get());
        if (room->onLeave) room->onLeave(code);
    } else if (type == rooms::kMessage) {
        auto room = byId();
        if (!room) return true;
        auto data = frame.find("data");
        if (data != frame.end() && data->is_object()) {
            if (room->onMessage) room->onMessage(*data);
        } else if (room->onError) {
            room->onError(rooms::kNotAMap, "room message is not a map");
        }
    } else if (type == rooms::kRooms) {
        auto rid = frame.find("rid");
        if (rid == frame.end() || !rid->is_number_unsigned()) return true;
        auto it = _lists.find(rid->get<std::uint64_t>());
        if (it == _lists.end()) return true;
        // Moved out and erased before the call, since done may ask for another list or destroy the
        // client.
        RoomList done = std::move(it->second);
        _lists.erase(it);
        std::vector<RoomListing> listed;
        if (auto all = frame.find("rooms"); all != frame.end() && all->is_array())
            for (const auto& r : *all) {
                if (!r.is_object()) continue;
                RoomListing l;
                l.id = r.value("room_id", "");
                l.channel = r.value("channel", "");
                l.clients =
                    r.contains("clients") && r["clients"].is_number_integer() ? r["clients"].get<int>() : 0;
                listed.push_back(std::move(l));
            }
        if (done) done(listed);
    } else if (type == rooms::kRoomError) {
        // A refused list names its request; answer it with none.
        if (auto rid = frame.find("rid"); rid != frame.end() && rid->is_number_unsigned())
            if (auto it = _lists.find(rid->get<std::uint64_t>()); it != _lists.end()) {
                RoomList done = std::move(it->second);
                _lists.erase(it);
                if (done) done({});
                return *alive;
            }
        // An error for a room does not remove it from the list: it may be a joined room named by
        // id or one still waiting for its join reply.
        auto room = byId();
        if (!room) room = byRequest();
        if (room && room->onError) room->onError(code, message);
    }
    return *alive;
}

// Settles everything that depended on the connection: joined rooms get onLeave, waiting rooms get
// onError, open list requests get an empty list, and onClose comes last.
bool RoomClient::HandleClosed(int code, const std::string& reason) {
    auto alive = _alive;
    _state = RoomClientState::Closed;
    _connectionId.clear();
    // Swapped out first, so that a handler which joins again adds to a fresh list and that room
    // waits for the next connection.
    auto rooms = std::exchange(_rooms, {});
    for (auto& room : rooms) {
        // Read before the flag is cleared, as it decides which handler the room gets.
        bool wasJoined = room->_joined;
        room->_client = nullptr;
        room->_joined = false;
        if (wasJoined) {
            if (room->onLeave) room->onLeave(code);
        } else if (room->onError) {
            room->onError(rooms::kConnectionLost, "the connection closed before the room was joined");
        }
        if (!*alive) return false;
    }
    for (auto& [rid, done] : std::exchange(_lists, {})) {
        if (done) done({});
        if (!*alive) return false;
    }
    if (onClose) onClose(code, reason);
    return *alive;
}

}  // namespace engine::net
