#include "engine/net/RoomClient.h"

#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>

#include <deque>
#include <mutex>
#include <thread>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/net/RoomProtocol.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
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
    std::deque<Event> Take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_events, {});
    }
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

class SessionBase : public std::enable_shared_from_this<SessionBase> {
public:
    virtual ~SessionBase() = default;
    virtual void Start() = 0;
    virtual void Write(std::string bytes) = 0;
    virtual void Close(int code, std::string reason) = 0;
};

// All members are touched on the socket thread only.
template <bool Tls>
class Session final : public SessionBase {
    using Next = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;
    using Stream = websocket::stream<Next>;

public:
    Session(asio::io_context& ioc, asio::ssl::context* ssl, ParsedUrl url, std::chrono::milliseconds timeout,
            std::shared_ptr<Sink> sink)
        : _resolver(ioc), _deadline(ioc), _url(std::move(url)), _timeout(timeout), _sink(std::move(sink)) {
        if constexpr (Tls)
            _ws.emplace(ioc, *ssl);
        else
            _ws.emplace(ioc);
    }

    void Start() override {
        _deadline.expires_after(_timeout);
        _deadline.async_wait([self = Self()](beast::error_code ec) {
            if (ec || self->_open || self->_finished) return;
            self->_timedOut = true;
            self->Abort();
        });
        _resolver.async_resolve(_url.host, _url.port,
                                [self = Self()](beast::error_code ec, tcp::resolver::results_type results) {
                                    if (ec) return self->ConnectFailed(ec, "resolve");
                                    self->OnResolved(results);
                                });
    }

    void Write(std::string bytes) override {
        if (_finished || !_open || _closing) return;
        _writes.push_back(std::move(bytes));
        if (_writes.size() == 1) DoWrite();
    }

    void Close(int code, std::string reason) override {
        if (_finished || _closing) return;
        _closing = true;
        _closeCode = code;
        _closeReason = std::move(reason);
        if (!_open) return Abort();
        if (_writes.empty()) DoClose();
        // Otherwise the close goes out once the queued frames are written.
    }

private:
    std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }

    void Abort() {
        beast::error_code ignored;
        _resolver.cancel();
        beast::get_lowest_layer(*_ws).socket().close(ignored);
    }

    void OnResolved(const tcp::resolver::results_type& results) {
        beast::get_lowest_layer(*_ws).async_connect(
            results, [self = Self()](beast::error_code ec, const tcp::endpoint&) {
                if (ec) return self->ConnectFailed(ec, "connect");
                self->OnConnected();
            });
    }

    void OnConnected() {
        if constexpr (Tls) {
            auto& tls = _ws->next_layer();
            if (!SSL_set_tlsext_host_name(tls.native_handle(), _url.host.c_str()))
                return ConnectFailed(
                    beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()),
                    "TLS server name");
            tls.set_verify_mode(asio::ssl::verify_peer);
            tls.set_verify_callback(asio::ssl::host_name_verification(_url.host));
            tls.async_handshake(asio::ssl::stream_base::client, [self = Self()](beast::error_code ec) {
                if (ec) return self->ConnectFailed(ec, "TLS handshake");
                self->Handshake();
            });
        } else {
            Handshake();
        }
    }

    void Handshake() {
        websocket::stream_base::timeout t;
        t.handshake_timeout = _timeout;
        t.idle_timeout = websocket::stream_base::none();
        t.keep_alive_pings = false;
        _ws->set_option(t);
        _ws->binary(true);
        _ws->async_handshake(_url.host + ":" + _url.port, _url.target, [self = Self()](beast::error_code ec) {
            if (ec) return self->ConnectFailed(ec, "WebSocket handshake");
            self->_open = true;
            self->_deadline.cancel();
            if (self->_closing) return self->DoClose();
            self->Read();
        });
    }

    void ConnectFailed(beast::error_code ec, const char* step) {
        if (_closing) return Finish(_closeCode, _closeReason);
        std::string why =
            _timedOut ? std::string("connect timed out") : std::string(step) + " failed: " + ec.message();
        _sink->Push(
            {Event::Kind::Error, {}, 0, "room connection to " + _url.host + ":" + _url.port + ": " + why});
        Finish(rooms::kConnectionLost, why);
    }

    void Read() {
        _ws->async_read(_buffer, [self = Self()](beast::error_code ec, size_t) {
            if (ec) return self->ReadFailed(ec);
            std::string bytes = beast::buffers_to_string(self->_buffer.data());
            self->_buffer.consume(self->_buffer.size());
            if (auto frame = rooms::DecodeFrame(bytes))
                self->_sink->Push({Event::Kind::Frame, std::move(*frame), 0, {}});
            else
                self->_sink->Push({Event::Kind::Error,
                                   {},
                                   rooms::kBadFrame,
                                   "bad frame from the room server: " + frame.error()});
            self->Read();
        });
    }

    void ReadFailed(beast::error_code ec) {
        if (_closing) return Finish(_closeCode, _closeReason);
        if (ec == websocket::error::closed) {
            const auto& reason = _ws->reason();
            return Finish(reason.code, std::string(reason.reason.c_str()));
        }
        _sink->Push({Event::Kind::Error, {}, 0, "room connection lost: " + ec.message()});
        Finish(rooms::kConnectionLost, ec.message());
    }

    void DoWrite() {
        _ws->async_write(asio::buffer(_writes.front()), [self = Self()](beast::error_code ec, size_t) {
            self->_writes.pop_front();
            if (ec) {
                if (!self->_finished && !self->_closing)
                    self->_sink->Push({Event::Kind::Error, {}, 0, "room send failed: " + ec.message()});
                self->_writes.clear();
                return;
            }
            if (!self->_writes.empty()) return self->DoWrite();
            if (self->_closing && !self->_finished) self->DoClose();
        });
    }

    void DoClose() {
        _ws->async_close(
            websocket::close_reason(static_cast<websocket::close_code>(_closeCode), _closeReason),
            [self = Self()](beast::error_code) { self->Finish(self->_closeCode, self->_closeReason); });
    }

    void Finish(int code, std::string reason) {
        if (_finished) return;
        _finished = true;
        _deadline.cancel();
        _sink->Push({Event::Kind::Closed, {}, code, std::move(reason)});
        beast::error_code ignored;
        beast::get_lowest_layer(*_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(*_ws).socket().close(ignored);
    }

    tcp::resolver _resolver;
    asio::steady_timer _deadline;
    std::optional<Stream> _ws;
    ParsedUrl _url;
    std::chrono::milliseconds _timeout;
    std::shared_ptr<Sink> _sink;
    beast::flat_buffer _buffer;
    std::deque<std::string> _writes;
    bool _open = false;
    bool _closing = false;
    bool _finished = false;
    bool _timedOut = false;
    int _closeCode = rooms::kNormal;
    std::string _closeReason;
};

Json Frame(const char* type) {
    Json f = Json::object();
    f["t"] = type;
    return f;
}

}  // namespace

struct RoomClient::Io {
    asio::io_context ioc;
    std::unique_ptr<asio::ssl::context> ssl;
    std::shared_ptr<Sink> sink = std::make_shared<Sink>();
    std::shared_ptr<SessionBase> session;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;

    ~Io() {
        work.reset();
        ioc.stop();
        if (thread.joinable()) thread.join();
        session.reset();
    }

    template <class F>
    void Post(F f) {
        if (session) asio::post(ioc, [s = session, f = std::move(f)]() mutable { f(*s); });
    }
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

bool Room::Send(const Json& map) {
    if (!_client || !_joined || !map.is_object()) return false;
    Json f = Frame(rooms::kMessage);
    f["room_id"] = _id;
    f["data"] = map;
    return _client->SendFrame(f);
}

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

RoomClient::~RoomClient() {
    *_alive = false;
    for (auto& room : _rooms) room->_client = nullptr;
    _io.reset();
}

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
    } else if (url->tls) {
        _io->ssl = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
        SSL_CTX_set_min_proto_version(_io->ssl->native_handle(), TLS1_2_VERSION);
        beast::error_code ec;
        _io->ssl->set_default_verify_paths(ec);
        if (!_settings.caFile.empty()) _io->ssl->load_verify_file(_settings.caFile, ec);
        if (ec) failure = "room TLS trust store: " + ec.message();
    }
    if (!failure.empty()) {
        _io->sink->Push({Event::Kind::Error, {}, 0, failure});
        _io->sink->Push({Event::Kind::Closed, {}, rooms::kConnectionLost, failure});
        return;
    }
    if (url->tls)
        _io->session = std::make_shared<Session<true>>(_io->ioc, _io->ssl.get(), *url,
                                                       _settings.connectTimeout, _io->sink);
    else
        _io->session =
            std::make_shared<Session<false>>(_io->ioc, nullptr, *url, _settings.connectTimeout, _io->sink);
    _io->work.emplace(_io->ioc.get_executor());
    _io->Post([](SessionBase& s) { s.Start(); });
    _io->thread = std::thread([io = _io.get()] { io->ioc.run(); });
}

void RoomClient::Poll() {
    if (!_io) return;
    Io* io = _io.get();
    auto events = io->sink->Take();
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

std::shared_ptr<Room> RoomClient::Join(const std::string& name, const Json& options) {
    auto room =
        std::make_shared<Room>(this, name, _nextRequestId++, options.is_object() ? options : Json::object());
    _rooms.push_back(room);
    if (IsOpen()) SendJoin(*room);
    return room;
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
    _io->Post([bytes = rooms::EncodeFrame(frame)](SessionBase& s) mutable { s.Write(std::move(bytes)); });
    return true;
}

void RoomClient::Close(int code, const std::string& reason) {
    if (_state == RoomClientState::Closed || _state == RoomClientState::Closing) return;
    _state = RoomClientState::Closing;
    if (_io) _io->Post([code, reason](SessionBase& s) { s.Close(code, reason); });
}

void RoomClient::DropPendingMessages() {
    if (_io) _io->sink->DropMessages();
}

void RoomClient::ClearHandlers() {
    onOpen = nullptr;
    onClose = nullptr;
    onError = nullptr;
}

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

bool RoomClient::HandleFrame(const Json& frame) {
    auto alive = _alive;
    const std::string type = frame.value("t", "");
    const int code =
        frame.contains("code") && frame["code"].is_number_integer() ? frame["code"].get<int>() : 0;
    const std::string message =
        frame.contains("message") && frame["message"].is_string() ? frame["message"].get<std::string>() : "";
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
        _state = RoomClientState::Open;
        if (onOpen) onOpen();
        if (!*alive) return false;
        // Joins asked for before the connection opened.
        auto waiting = _rooms;
        for (auto& room : waiting)
            if (!room->_joinSent && room->_client == this) SendJoin(*room);
    } else if (type == rooms::kJoined) {
        auto room = byRequest();
        auto id = frame.find("room_id");
        if (!room || id == frame.end() || !id->is_string()) return true;
        room->_id = id->get<std::string>();
        room->_joined = true;
        if (room->_leaveWhenJoined) {
            room->Leave(true);
            return true;
        }
        if (room->onJoin) room->onJoin();
    } else if (type == rooms::kJoinError) {
        auto room = byRequest();
        if (!room) return true;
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
    } else if (type == rooms::kRoomError) {
        auto room = byId();
        if (!room) room = byRequest();
        if (room && room->onError) room->onError(code, message);
    }
    return *alive;
}

bool RoomClient::HandleClosed(int code, const std::string& reason) {
    auto alive = _alive;
    _state = RoomClientState::Closed;
    _connectionId.clear();
    auto rooms = std::exchange(_rooms, {});
    for (auto& room : rooms) {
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
    if (onClose) onClose(code, reason);
    return *alive;
}

}  // namespace engine::net
