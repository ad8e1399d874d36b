#include "Server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <exception>

#include "engine/base/Log.h"
#include "engine/net/RoomProtocol.h"

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
namespace log = engine::log;

namespace {

constexpr std::size_t kBodyLimit = 1 << 20;

// Everything one request needs once its fault (if any) has been applied.
struct Prepared {
    std::optional<Reply> immediate;
    const Handler* handler = nullptr;
    std::string method;
    std::string path;
    std::string key;  // the cmd or plain path faults and logs name it by
    engine::net::FormFields form;
    Json request = Json::object();
    std::string cookie;
    std::string authorization;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<Fault> fault;
};

std::string HeaderText(const http::request<http::string_body>& req, http::field field) {
    auto it = req.find(field);
    return it == req.end() ? std::string{} : std::string(it->value());
}

Prepared Prepare(Server& server, const http::request<http::string_body>& req) {
    Prepared p;
    p.method = std::string(req.method_string());
    std::string_view target(req.target().data(), req.target().size());
    size_t q = target.find('?');
    p.path = std::string(target.substr(0, q));
    p.key = p.path;
    p.cookie = HeaderText(req, http::field::cookie);
    p.authorization = HeaderText(req, http::field::authorization);
    for (const auto& h : req) p.headers.emplace_back(std::string(h.name_string()), std::string(h.value()));

    if (req.method() != http::verb::get && req.method() != http::verb::post) {
        p.immediate = Reply::Error(405, "only GET and POST are served");
        return p;
    }
    std::string_view encoded =
        req.method() == http::verb::post
            ? std::string_view(req.body())
            : (q == std::string_view::npos ? std::string_view{} : target.substr(q + 1));
    auto form = engine::net::DecodeForm(encoded);
    if (!form) {
        p.immediate = Reply::Error(400, "malformed form: " + form.error());
        return p;
    }
    p.form = std::move(*form);

    if (p.path == "/__control") {
        if (req.method() != http::verb::post) {
            p.immediate = Reply::Error(405, "the control endpoint takes POST");
            return p;
        }
        p.immediate = Control(server, p.form);
        return p;
    }
    if (const Handler* plain = Router::FindPlain(p.path)) {
        p.handler = plain;
    } else if (const std::string* sealed = engine::net::FindField(p.form, "request")) {
        auto request = OpenEnvelope(server.cipher(), *sealed);
        if (!request) {
            p.immediate = Reply::Error(400, request.error());
            return p;
        }
        p.request = std::move(*request);
        if (auto cmd = p.request.find("cmd"); cmd != p.request.end()) {
            if (!cmd->is_string()) {
                p.immediate = Reply::Error(400, "\"cmd\" must be text");
                return p;
            }
            p.key = cmd->get<std::string>();
        }
        p.handler = Router::Find(p.key);
        if (!p.handler) {
            p.immediate = Reply::Error(404, "unknown command " + p.key);
            return p;
        }
    } else {
        p.immediate = req.method() == http::verb::post && Router::Find(p.path)
                          ? Reply::Error(400, "the form has no \"request\" field")
                          : Reply::Error(404, "nothing is served at " + p.path);
        return p;
    }
    p.fault = server.faults().Take(p.key);
    return p;
}

Reply Run(Server& server, Prepared& p) {
    if (p.immediate) return std::move(*p.immediate);
    if (p.fault && p.fault->mode == Fault::Mode::Status)
        return Reply::Error(p.fault->status, "injected failure");
    if (p.fault && p.fault->mode == Fault::Mode::GameStatus) {
        Json body = Json::object();
        body["status"] = p.fault->status;
        return Reply::Ok(std::move(body));
    }
    if (p.fault && p.fault->mode == Fault::Mode::NonJson) {
        Reply r;
        r.text = "<html><body>Service temporarily unavailable</body></html>";
        return r;
    }
    Call call{p.method, p.path,          p.form,    std::move(p.request),
              p.cookie, p.authorization, p.headers, server.state()};
    try {
        return (*p.handler)(call);
    } catch (const std::exception& e) {
        log::Error("handler " + p.key + " failed: " + e.what());
        return Reply::Error(500, "handler failed: " + std::string(e.what()));
    }
}

// --- WebSocket members

// How far a room member may fall behind before it is closed.
constexpr std::size_t kMaxQueuedFrames = 1024;
constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;

class WsMember final : public Member, public std::enable_shared_from_this<WsMember> {
public:
    WsMember(tcp::socket socket, Server& server) : _ws(std::move(socket)), _server(server) {}

    void Accept(http::request<http::string_body> req) {
        _ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        _ws.binary(true);
        _ws.async_accept(req, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return log::Warning("WebSocket accept failed: " + ec.message());
            self->_server.rooms().Connected(*self);
            self->_registered = true;
            self->Read();
        });
    }

    void Send(const Json& frame) override {
        if (_gone || _closing || _dropped) return;
        _writes.push_back(engine::net::rooms::EncodeFrame(frame));
        _queuedBytes += _writes.back().size();
        if (_writes.size() > kMaxQueuedFrames || _queuedBytes > kMaxQueuedBytes) return DropSlowReader();
        if (_writes.size() == 1) DoWrite();
    }

    void Close(int code, const std::string& reason) override {
        if (_gone || _closing) return;
        _closing = true;
        _closeCode = code;
        _closeReason = reason;
        if (_writes.empty()) DoClose();
    }

private:
    void Read() {
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Gone();
            std::string bytes = beast::buffers_to_string(self->_buffer.data());
            self->_buffer.consume(self->_buffer.size());
            if (auto frame = engine::net::rooms::DecodeFrame(bytes)) {
                self->_server.rooms().OnFrame(*self, *frame);
            } else {
                Json f = Json::object();
                f["t"] = engine::net::rooms::kRoomError;
                f["code"] = static_cast<int>(engine::net::rooms::kBadFrame);
                f["message"] = frame.error();
                self->Send(f);
            }
            self->Read();
        });
    }

    // A member that stops reading would have everything queued for it for ever: past
    // the bound it is cut off at the socket (a close frame would only queue behind the
    // rest), which ends its read, and the room forgets it as it does any lost member.
    void DropSlowReader() {
        log::Warning("room member " + id + " fell " + std::to_string(_writes.size()) +
                     " frames behind; closing it");
        _dropped = true;
        // The frame being written stays until its write ends: the write still holds it.
        while (_writes.size() > 1) _writes.pop_back();
        _queuedBytes = 0;
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

    void DoWrite() {
        _ws.async_write(asio::buffer(_writes.front()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (self->_dropped) return self->_writes.clear();
                            self->_queuedBytes -= self->_writes.front().size();
                            self->_writes.pop_front();
                            if (ec) {
                                self->_writes.clear();
                                self->_queuedBytes = 0;
                                return;
                            }
                            if (!self->_writes.empty()) return self->DoWrite();
                            if (self->_closing) self->DoClose();
                        });
    }

    void DoClose() {
        _ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(_closeCode), _closeReason),
                        [self = shared_from_this()](beast::error_code) {});
    }

    void Gone() {
        if (_gone) return;
        _gone = true;
        if (_registered) _server.rooms().Disconnected(*this);
    }

    websocket::stream<beast::tcp_stream> _ws;
    Server& _server;
    beast::flat_buffer _buffer;
    std::deque<std::string> _writes;
    std::size_t _queuedBytes = 0;
    bool _dropped = false;
    bool _registered = false;
    bool _gone = false;
    bool _closing = false;
    int _closeCode = 1000;
    std::string _closeReason;
};

// --- HTTP sessions

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket socket, Server& server)
        : _stream(std::move(socket)), _server(server), _delay(_stream.get_executor()) {}

    void Read() {
        _parser.emplace();
        _parser->body_limit(kBodyLimit);
        _stream.expires_after(std::chrono::seconds(120));
        http::async_read(
            _stream, _buffer, *_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

private:
    void OnRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream) return Shutdown();
        if (ec == http::error::body_limit) {
            _req = {};
            _req.version(11);
            _req.keep_alive(false);
            return Respond(Reply::Error(413, "request body too large"), "(too large)");
        }
        if (ec) return;  // idle time-out or the peer went away
        _req = _parser->release();
        if (websocket::is_upgrade(_req)) {
            _stream.expires_never();
            std::make_shared<WsMember>(_stream.release_socket(), _server)->Accept(std::move(_req));
            return;
        }
        auto prepared = std::make_shared<Prepared>(Prepare(_server, _req));
        if (prepared->fault && prepared->fault->mode == Fault::Mode::Drop) {
            log::Info(prepared->method + " " + prepared->key + " -> dropped (fault)");
            beast::error_code ignored;
            _stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
            _stream.socket().close(ignored);
            return;
        }
        if (prepared->fault && prepared->fault->mode == Fault::Mode::Delay) {
            _stream.expires_never();
            _delay.expires_after(std::chrono::milliseconds(prepared->fault->delayMs));
            _delay.async_wait([self = shared_from_this(), prepared](beast::error_code) {
                prepared->fault.reset();
                self->Respond(Run(self->_server, *prepared), prepared->method + " " + prepared->key);
            });
            return;
        }
        Respond(Run(_server, *prepared), prepared->method + " " + prepared->key);
    }

    void Respond(Reply reply, const std::string& what) {
        auto res = std::make_shared<http::response<http::string_body>>();
        res->version(_req.version());
        res->result(static_cast<unsigned>(reply.status));
        if (http::int_to_status(static_cast<unsigned>(reply.status)) == http::status::unknown)
            res->reason("Error");
        res->set(http::field::server, "devserver");
        for (auto& [name, value] : reply.headers) res->insert(name, value);
        if (reply.text) {
            res->set(http::field::content_type, "text/html; charset=utf-8");
            res->body() = std::move(*reply.text);
        } else {
            res->set(http::field::content_type, "application/json; charset=utf-8");
            res->body() = reply.body.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        res->keep_alive(_req.keep_alive());
        res->prepare_payload();
        log::Info(what + " -> " + std::to_string(reply.status));
        _server.Persist();
        _stream.expires_after(std::chrono::seconds(30));
        http::async_write(_stream, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
            if (ec) return;
            if (!res->keep_alive()) return self->Shutdown();
            self->Read();
        });
    }

    void Shutdown() {
        beast::error_code ignored;
        _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream _stream;
    Server& _server;
    asio::steady_timer _delay;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    http::request<http::string_body> _req;
};

}  // namespace

struct Server::Impl {
    explicit Impl(asio::io_context& ioc) : acceptor(ioc) {}
    tcp::acceptor acceptor;
};

Server::Server(asio::io_context& ioc, const Settings& settings) : _impl(std::make_unique<Impl>(ioc)) {
    _cipher.key.assign(settings.passphrase.begin(), settings.passphrase.end());
    _cipher.iv.assign(settings.iv.begin(), settings.iv.end());
    for (const auto& [key, fault] : settings.faults) _faults.Set(key, fault);
    if (!settings.stateFile.empty()) {
        _stateFile.emplace(settings.stateFile);
        _stateFile->Load(_state);
    }
}

Server::~Server() = default;

namespace {

void Accept(tcp::acceptor& acceptor, Server& server) {
    acceptor.async_accept([&acceptor, &server](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (!ec) std::make_shared<HttpSession>(std::move(socket), server)->Read();
        Accept(acceptor, server);
    });
}

}  // namespace

engine::Result<unsigned short> Server::Listen(unsigned short port) {
    using R = engine::Result<unsigned short>;
    beast::error_code ec;
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    auto& a = _impl->acceptor;
    a.open(endpoint.protocol(), ec);
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return R::Fail("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message());
    Accept(a, *this);
    _state.port = a.local_endpoint().port();
    return _state.port;
}

}  // namespace devserver
