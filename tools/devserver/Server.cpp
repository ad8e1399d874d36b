#include "Server.h"

#include <strings.h>

#include <deque>
#include <exception>

#include "engine/base/Log.h"
#include "engine/data/Crypto.h"
#include "engine/net/RoomProtocol.h"
#include "engine/net/Streams.h"
#include "handlers/Accounts.h"

namespace devserver {

namespace log = engine::log;
using engine::net::HttpServerRequest;
using engine::net::HttpServerStream;
using engine::net::WsServerStream;

namespace {

constexpr std::size_t kBodyLimit = 1 << 20;
// How long a delivered answer's mark may wait for its write.
constexpr std::chrono::milliseconds kDeliveredFlush{20};
// How many answers may wait for one commit.
constexpr std::size_t kMostHeld = 32;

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
    std::string sealed;   // the game API's request text, empty for other routes
    std::string session;  // set when the answer is kept for a resend
};

// Whether a browser says the request comes from a page of another site. A page can
// post a form to 127.0.0.1 but cannot hide where it comes from: its browser names the
// page in `Origin` and `Sec-Fetch-Site`. This server's own pages and typed addresses pass.
bool FromAnotherSite(Server& server, const HttpServerRequest& req) {
    const auto has = [&](std::string_view name) {
        for (const auto& [n, v] : req.headers)
            if (n.size() == name.size() && ::strncasecmp(n.data(), name.data(), n.size()) == 0) return true;
        return false;
    };
    if (has("Origin")) {
        const std::string origin = req.Header("Origin");
        const std::string port = ":" + std::to_string(server.state().port);
        if (origin != "http://127.0.0.1" + port && origin != "http://localhost" + port) return true;
    }
    if (has("Sec-Fetch-Site")) {
        const std::string site = req.Header("Sec-Fetch-Site");
        if (site != "same-origin" && site != "none") return true;
    }
    return false;
}

// The routes that change what every client gets answer only the launcher's token (any
// local process can reach the port), and never a web page.
std::optional<Reply> RefuseControl(Server& server, const HttpServerRequest& req, const std::string& path) {
    if (FromAnotherSite(server, req)) {
        log::Warning(req.method + " " + path + " refused: sent from a page of another site");
        return Reply::Error(403, path + " does not answer web pages");
    }
    if (!server.ControlTokenMatches(req.Header(kControlTokenHeader))) {
        log::Warning(req.method + " " + path + " refused: no or another control token");
        return Reply::Error(403, path + " needs the control token");
    }
    return std::nullopt;
}

Prepared Prepare(Server& server, const HttpServerRequest& req) {
    Prepared p;
    p.method = req.method;
    const bool get = req.method == "GET", post = req.method == "POST";
    std::string_view target(req.target);
    size_t q = target.find('?');
    p.path = std::string(target.substr(0, q));
    p.key = p.path;
    p.cookie = req.Header("Cookie");
    p.authorization = req.Header("Authorization");
    p.headers = req.headers;

    if (!get && !post) {
        p.immediate = Reply::Error(405, "only GET and POST are served");
        return p;
    }
    std::string_view encoded =
        post ? std::string_view(req.body)
             : (q == std::string_view::npos ? std::string_view{} : target.substr(q + 1));
    auto form = engine::net::DecodeForm(encoded);
    if (!form) {
        p.immediate = Reply::Error(400, "malformed form: " + form.error());
        return p;
    }
    p.form = std::move(*form);

    if (p.path == "/__control") {
        if (!post) {
            p.immediate = Reply::Error(405, "the control endpoint takes POST");
            return p;
        }
        if (auto refused = RefuseControl(server, req, p.path)) {
            p.immediate = std::move(*refused);
            return p;
        }
        p.immediate = Control(server, p.form);
        return p;
    }
    if (p.path == "/__channel_config") {
        if (auto refused = RefuseControl(server, req, p.path)) {
            p.immediate = std::move(*refused);
            return p;
        }
    }
    if (const Handler* plain = Router::FindPlain(p.path)) {
        p.handler = plain;
    } else if (const std::string* sealed = engine::net::FindField(p.form, "request")) {
        auto request = OpenEnvelope(server.cipher(), *sealed);
        p.sealed = *sealed;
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
        p.immediate = post && Router::Find(p.path) ? Reply::Error(400, "the form has no \"request\" field")
                                                   : Reply::Error(404, "nothing is served at " + p.path);
        return p;
    }
    p.fault = server.faults().Take(p.key);
    return p;
}

// The session token of a request whose token and cookie are a live session's; empty otherwise.
std::string ValidSession(Server& server, const Prepared& p) {
    if (p.authorization.empty()) return {};
    Call call{p.method, p.path, p.form, Json::object(), p.cookie, p.authorization, {}, server.state()};
    const Account* account = nullptr;
    return AuthenticateToRead(call, account) ? std::string() : p.authorization;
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
    // Answers are kept for a resend only for a session that passes the sign-in check,
    // one per session: credentials made up by the sender keep nothing.
    p.session = p.sealed.empty() ? std::string() : ValidSession(server, p);
    if (!p.session.empty()) {
        const Served* last = server.state().sessions.LastServed(p.session);
        if (last && last->sealed == p.sealed && !last->delivered) {
            log::Info(p.method + " " + p.key + ": sent again after a lost answer, answered as before");
            return last->reply;
        }
    }
    Call call{p.method, p.path,          p.form,    std::move(p.request),
              p.cookie, p.authorization, p.headers, server.state()};
    Reply reply;
    try {
        reply = (*p.handler)(call);
    } catch (const std::exception& e) {
        log::Error("handler " + p.key + " failed: " + e.what());
        return Reply::Error(500, "handler failed: " + std::string(e.what()));
    }
    if (!p.session.empty()) server.state().sessions.KeepServed(p.session, Served{p.sealed, reply});
    return reply;
}

// --- WebSocket members

// How far a room member may fall behind before it is closed.
constexpr std::size_t kMaxQueuedFrames = 1024;
constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;

class WsMember final : public Member, public std::enable_shared_from_this<WsMember> {
public:
    WsMember(std::unique_ptr<WsServerStream> ws, Server& server) : _ws(std::move(ws)), _server(server) {}

    void Accept() {
        _ws->AsyncAccept([self = shared_from_this()](std::optional<std::string> error) {
            if (error) return log::Warning("WebSocket accept failed: " + *error);
            self->_server.rooms().Connected(*self);
            self->_registered = true;
            self->Read();
        });
    }

    void Send(const Json& frame) override {
        if (_gone || _closing || _dropped) return;
        SendEncoded(engine::net::rooms::EncodeFrame(frame));
    }

    void SendEncoded(std::string bytes) override {
        if (_gone || _closing || _dropped) return;
        _writes.push_back(std::move(bytes));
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
        _ws->AsyncRead([self = shared_from_this()](std::optional<std::string> bytes) {
            if (!bytes) return self->Gone();
            if (bytes->size() > RoomHost::kMaxFrameBytes) {
                self->Close(engine::net::rooms::kBadFrame, "frame too large");
                return self->Read();
            }
            if (auto frame = engine::net::rooms::DecodeFrame(*bytes)) {
                self->_server.rooms().OnFrame(*self, *frame);
                // Room handlers may change accounts (the chat's line counter).
                self->_server.Persist();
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
        _ws->Abort();
    }

    void DoWrite() {
        _ws->AsyncWrite(_writes.front(), [self = shared_from_this()](bool ok) {
            if (self->_dropped) return self->_writes.clear();
            self->_queuedBytes -= self->_writes.front().size();
            self->_writes.pop_front();
            if (!ok) {
                self->_writes.clear();
                self->_queuedBytes = 0;
                return;
            }
            if (!self->_writes.empty()) return self->DoWrite();
            if (self->_closing) self->DoClose();
        });
    }

    void DoClose() {
        _ws->AsyncClose(_closeCode, _closeReason, [self = shared_from_this()] {});
    }

    void Gone() {
        if (_gone) return;
        _gone = true;
        if (_registered) _server.rooms().Disconnected(*this);
    }

    std::unique_ptr<WsServerStream> _ws;
    Server& _server;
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
    HttpSession(std::unique_ptr<HttpServerStream> stream, Server& server)
        : _stream(std::move(stream)), _server(server) {}

    void Read() {
        _stream->AsyncReadRequest(
            kBodyLimit, std::chrono::seconds(120), _server.requestReadLimit(),
            [self = shared_from_this()](HttpServerStream::ReadEnd end, HttpServerRequest* req) {
                self->OnRead(end, req);
            });
    }

private:
    void OnRead(HttpServerStream::ReadEnd end, HttpServerRequest* req) {
        using ReadEnd = HttpServerStream::ReadEnd;
        if (end == ReadEnd::EndOfStream) return _stream->ShutdownSend();
        if (end == ReadEnd::BodyTooLarge)
            return Respond(Reply::Error(413, "request body too large"), "(too large)");
        if (end != ReadEnd::Request) return;  // idle time-out or the peer went away
        if (req->isWebSocketUpgrade) {
            std::make_shared<WsMember>(_stream->UpgradeToWebSocket(), _server)->Accept();
            return;
        }
        auto prepared = std::make_shared<Prepared>(Prepare(_server, *req));
        if (prepared->fault && prepared->fault->mode == Fault::Mode::Drop) {
            log::Info(prepared->method + " " + prepared->key + " -> dropped (fault)");
            _stream->Drop();
            return;
        }
        if (prepared->fault && prepared->fault->mode == Fault::Mode::DropReply) {
            const Reply served = Run(_server, *prepared);
            log::Info(prepared->method + " " + prepared->key + " -> " + std::to_string(served.status) +
                      ", reply dropped (fault)");
            _server.Persist();
            _stream->Drop();
            return;
        }
        if (prepared->fault && prepared->fault->mode == Fault::Mode::Delay) {
            _stream->AsyncWait(std::chrono::milliseconds(prepared->fault->delayMs),
                               [self = shared_from_this(), prepared] {
                                   prepared->fault.reset();
                                   self->Respond(Run(self->_server, *prepared),
                                                 prepared->method + " " + prepared->key, prepared.get());
                               });
            return;
        }
        Respond(Run(_server, *prepared), prepared->method + " " + prepared->key, prepared.get());
    }

    void Respond(Reply reply, const std::string& what, const Prepared* served = nullptr) {
        engine::net::HttpServerResponse res;
        res.status = reply.status;
        res.headers.emplace_back("Server", "devserver");
        for (auto& [name, value] : reply.headers) res.headers.emplace_back(name, value);
        if (reply.text) {
            res.contentType = "text/html; charset=utf-8";
            res.body = std::move(*reply.text);
        } else {
            res.contentType = "application/json; charset=utf-8";
            res.body = reply.body.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        std::string line = what + " -> " + std::to_string(reply.status);
        // An error answer says why in the log, so a road that met one can tell which.
        if (reply.status >= 400 && reply.body.is_object() && reply.body.contains("error") &&
            reply.body["error"].is_string())
            line += ": " + reply.body["error"].get<std::string>();
        log::Info(line);
        std::string session = served ? served->session : std::string();
        std::string sealed = served && !session.empty() ? served->sealed : std::string();
        auto send = [self = shared_from_this(), res = std::move(res), session = std::move(session),
                     sealed = std::move(sealed)]() mutable { self->Send(std::move(res), session, sealed); };
        // The first answer held arranges the commit: behind it the loop first reads and
        // runs what else has arrived, so those share the commit.
        if (_server.HoldAnswer(std::move(send)))
            _stream->AsyncWait(std::chrono::milliseconds(0),
                               [self = shared_from_this()] { self->_server.SendHeldAnswers(); });
    }

    void Send(engine::net::HttpServerResponse res, const std::string& session, const std::string& sealed) {
        _stream->AsyncRespond(std::move(res), std::chrono::seconds(30),
                              [self = shared_from_this(), session, sealed](bool ok, bool keepAlive) {
                                  if (!ok) return;
                                  if (!session.empty()) {
                                      self->_server.state().sessions.MarkDelivered(session, sealed);
                                      // The marks are written together within a short wait
                                      // (Server's mark writer): a transaction of its own for
                                      // each halved what the server could answer.
                                      if (!keepAlive) self->_server.Persist(true);
                                  }
                                  if (!keepAlive) return self->_stream->ShutdownSend();
                                  self->Read();
                              });
    }

    std::unique_ptr<HttpServerStream> _stream;
    Server& _server;
};

}  // namespace

struct Server::Impl {
    explicit Impl(engine::net::IoLoop& loop) : listener(loop) {}
    engine::net::TcpListener listener;
};

Server::Server(engine::net::IoLoop& loop, const Settings& settings) : _impl(std::make_unique<Impl>(loop)) {
    _state.rooms = &_rooms;
    _cipher.key.assign(settings.passphrase.begin(), settings.passphrase.end());
    _cipher.iv.assign(settings.iv.begin(), settings.iv.end());
    _controlToken = settings.controlToken;
    _requestReadLimit = std::chrono::seconds(settings.requestReadLimit);
    for (const auto& [key, fault] : settings.faults) _faults.Set(key, fault);
    _state.sessions.SetLifetime(settings.sessionLifetime);
    if (!settings.stateFile.empty()) {
        _stateFile.emplace(settings.stateFile, settings.importState);
        _stateFile->Load(_state);
    }
    _roomTicker =
        loop.Every(std::chrono::milliseconds(RoomHost::kTickMilliseconds), [this] { _rooms.Tick(); });
    _markWriter = loop.Every(kDeliveredFlush, [this] {
        if (_state.sessions.MarksPending()) Persist(true);
    });
}

Server::~Server() = default;

void Server::Persist(bool withMarks) {
    _state.sessions.Sweep();
    if (_stateFile) return _stateFile->SaveIfChanged(_state, withMarks);
    // In memory only: nothing follows what changed.
    (void)Accounts::Of(_state).TakeTouched();
    (void)_state.sessions.TakeTouched();
}

bool Server::HoldAnswer(std::function<void()> send) {
    _held.push_back(std::move(send));
    // Past a few the answers go at once: each held one waits for all run before the
    // commit, and the clients wait idle meanwhile.
    if (_held.size() >= kMostHeld) {
        SendHeldAnswers();
        return false;
    }
    return _held.size() == 1;
}

void Server::SendHeldAnswers() {
    if (_held.empty()) return;
    // The marks of answers delivered meanwhile ride along: most of their sessions have
    // sent their next request, whose answer takes the mark's row anyway.
    Persist(true);
    std::vector<std::function<void()>> held;
    held.swap(_held);
    for (auto& send : held) send();
}

bool Server::ControlTokenMatches(std::string_view token) const {
    return !_controlToken.empty() && engine::crypto::ConstantTimeEqual(token, _controlToken);
}

engine::Result<unsigned short> Server::Listen(unsigned short port) {
    auto bound = _impl->listener.Listen(port);
    if (!bound) return bound;
    _impl->listener.AcceptForever([this](std::unique_ptr<HttpServerStream> stream) {
        std::make_shared<HttpSession>(std::move(stream), *this)->Read();
    });
    _state.port = *bound;
    return _state.port;
}

}  // namespace devserver
