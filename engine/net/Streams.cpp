// Every Boost.Beast and Asio template of the project is instantiated here.
#include "engine/net/Streams.h"

#include <openssl/ssl.h>
#include <strings.h>
#include <sys/socket.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <list>
#include <thread>
#include <type_traits>

namespace engine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

constexpr int kNormalClose = 1000;
constexpr int kConnectionLost = 1006;  // ended without a close frame

// --- The room client's connection

class ClientSessionBase : public std::enable_shared_from_this<ClientSessionBase> {
public:
    virtual ~ClientSessionBase() = default;
    virtual void Start() = 0;
    virtual void Write(std::string bytes) = 0;
    virtual void Close(int code, std::string reason) = 0;
};

// The host is used for resolving, for the TLS name check and for the Host header. The port is text
// because the resolver takes it so.
struct ClientTarget {
    std::string host;
    std::string port;
    std::string target;
};

// All members are touched on the socket thread only.
template <bool Tls>
class ClientSession final : public ClientSessionBase {
    using Next = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;
    using Stream = websocket::stream<Next>;
    using Failure = WsClientStream::Failure;

public:
    // `ssl` is read only when Tls is true; the plain session is given null.
    ClientSession(asio::io_context& ioc, asio::ssl::context* ssl, ClientTarget url,
                  std::chrono::milliseconds timeout, const WsClientStream::Events& events)
        : _resolver(ioc), _deadline(ioc), _url(std::move(url)), _timeout(timeout), _events(events) {
        // The two stream types take different constructor arguments, so the stream sits in an
        // optional and is built here. It stays set for the life of the session.
        if constexpr (Tls)
            _ws.emplace(ioc, *ssl);
        else
            _ws.emplace(ioc);
    }

    void Start() override {
        // One deadline spans resolving, the TCP connect, the TLS handshake and the WebSocket
        // handshake, so a slow step leaves less time for the next ones.
        _deadline.expires_after(_timeout);
        _deadline.async_wait([self = Self()](beast::error_code ec) {
            // ec is set when the timer was cancelled. The flags cover an expiry that was already
            // queued when the session opened or finished, which cancel() can no longer take back.
            if (ec || self->_open || self->_finished) return;
            // Set before Abort(), so that ConnectFailed() reports a time-out instead of the error
            // of the step that was cut short.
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
        // Frames given before the handshake is done or after Close() are dropped without an event.
        if (_finished || !_open || _closing) return;
        _writes.push_back(std::move(bytes));
        // The front entry is the frame being written. A size of one therefore means no write was
        // running; otherwise DoWrite()'s handler picks the new frame up. Beast allows one write at
        // a time.
        if (_writes.size() == 1) DoWrite();
    }

    void Close(int code, std::string reason) override {
        if (_finished || _closing) return;
        // Set first, because the handlers of running operations test it to tell a close asked for
        // here from a failure.
        _closing = true;
        _closeCode = code;
        _closeReason = std::move(reason);
        // Before the handshake is done there is no WebSocket to close. Abort() makes the running
        // step fail, and ConnectFailed() then finishes with the caller's code and reports no
        // failure.
        if (!_open) return Abort();
        if (_writes.empty()) DoClose();
        // Otherwise the close goes out once the queued frames are written.
    }

private:
    // Every pending handler holds this pointer, so the session lives at least as long as an
    // operation that refers to its members.
    std::shared_ptr<ClientSession> Self() {
        return std::static_pointer_cast<ClientSession>(shared_from_this());
    }

    // Calls no event itself: the step that was running ends with an error, and its handler leads
    // to Finish().
    void Abort() {
        beast::error_code ignored;
        _resolver.cancel();
        beast::get_lowest_layer(*_ws).socket().close(ignored);
    }

    void OnResolved(const tcp::resolver::results_type& results) {
        // Tries the resolved addresses in turn until one connects; ec is set if none does.
        beast::get_lowest_layer(*_ws).async_connect(
            results, [self = Self()](beast::error_code ec, const tcp::endpoint&) {
                if (ec) return self->ConnectFailed(ec, "connect");
                self->OnConnected();
            });
    }

    void OnConnected() {
        if constexpr (Tls) {
            auto& tls = _ws->next_layer();
            // The server name has to be set before the handshake, as it travels in the first TLS
            // message and lets a server with several hosts pick the right certificate.
            if (!SSL_set_tlsext_host_name(tls.native_handle(), _url.host.c_str()))
                return ConnectFailed(
                    beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()),
                    "TLS server name");
            tls.set_verify_mode(asio::ssl::verify_peer);
            // verify_peer checks that the certificate chain is trusted; this callback checks that
            // the certificate belongs to the host. Without it a trusted certificate for another
            // host would pass.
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
        // With no idle limit and no pings, a connection where nothing is said for a long time
        // stays open. Only the handshake is timed here.
        t.idle_timeout = websocket::stream_base::none();
        t.keep_alive_pings = false;
        _ws->set_option(t);
        // Frames carry arbitrary bytes, while a WebSocket text message must be valid UTF-8.
        _ws->binary(true);
        _ws->async_handshake(_url.host + ":" + _url.port, _url.target, [self = Self()](beast::error_code ec) {
            if (ec) return self->ConnectFailed(ec, "WebSocket handshake");
            self->_open = true;
            self->_deadline.cancel();
            // Close() may have run while this handler was already queued, too late to make the
            // handshake fail. No read is started then, and the handler of DoClose() finishes the
            // session.
            if (self->_closing) return self->DoClose();
            self->Read();
        });
    }

    void ConnectFailed(beast::error_code ec, const char* step) {
        // A step that fails after Close() is the expected result of Abort(), so the caller's code
        // is passed on and onFailure stays silent.
        if (_closing) return Finish(_closeCode, _closeReason);
        std::string why =
            _timedOut ? std::string("connect timed out") : std::string(step) + " failed: " + ec.message();
        // onFailure comes before onClosed, and both get the same text; the code is 1006 because no
        // close frame was exchanged.
        _events.onFailure(Failure::Connect, why);
        Finish(kConnectionLost, why);
    }

    // While the session is open one read is pending, and it is also how the end of the connection
    // is noticed. It starts the next read only after onFrame has returned, so frames are handed
    // over in order.
    void Read() {
        _ws->async_read(_buffer, [self = Self()](beast::error_code ec, size_t) {
            if (ec) return self->ReadFailed(ec);
            std::string bytes = beast::buffers_to_string(self->_buffer.data());
            // async_read appends to the buffer, so without emptying it the next frame would begin
            // with the bytes of this one.
            self->_buffer.consume(self->_buffer.size());
            self->_events.onFrame(std::move(bytes));
            self->Read();
        });
    }

    void ReadFailed(beast::error_code ec) {
        // After a local close this handler and the one in DoClose() may both arrive, in either
        // order. Both pass the same code and reason, and Finish() lets the first one through.
        if (_closing) return Finish(_closeCode, _closeReason);
        // The peer sent a close frame: its own code and reason are passed on, and this is no
        // failure. Any other error means the connection broke, which is reported as Lost and then
        // closed with 1006.
        if (ec == websocket::error::closed) {
            const auto& reason = _ws->reason();
            return Finish(reason.code, std::string(reason.reason.c_str()));
        }
        _events.onFailure(Failure::Lost, ec.message());
        Finish(kConnectionLost, ec.message());
    }

    void DoWrite() {
        // The buffer only refers to the string, so the frame stays at the front of the queue until
        // the handler runs. Adding to the back of a deque leaves that reference valid.
        _ws->async_write(asio::buffer(_writes.front()), [self = Self()](beast::error_code ec, size_t) {
            self->_writes.pop_front();
            if (ec) {
                if (!self->_finished && !self->_closing) self->_events.onFailure(Failure::Send, ec.message());
                // The remaining frames are given up, but the session is not finished here:
                // onClosed is left to the read that is still pending.
                self->_writes.clear();
                return;
            }
            if (!self->_writes.empty()) return self->DoWrite();
            // Carries out a Close() that came while frames were queued. With three frames waiting,
            // the handler of the third finds the queue empty and sends the close.
            if (self->_closing && !self->_finished) self->DoClose();
        });
    }

    void DoClose() {
        _ws->async_close(
            websocket::close_reason(static_cast<websocket::close_code>(_closeCode), _closeReason),
            [self = Self()](beast::error_code) { self->Finish(self->_closeCode, self->_closeReason); });
    }

    void Finish(int code, std::string reason) {
        // Several handlers can end up here for one connection; the flag lets one through, so
        // onClosed is called at most once.
        if (_finished) return;
        _finished = true;
        _deadline.cancel();
        _events.onClosed(code, std::move(reason));
        // Closing the socket makes an operation that is still pending end with an error, which
        // releases its hold on the session.
        beast::error_code ignored;
        beast::get_lowest_layer(*_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(*_ws).socket().close(ignored);
    }

    tcp::resolver _resolver;
    asio::steady_timer _deadline;
    std::optional<Stream> _ws;
    ClientTarget _url;
    std::chrono::milliseconds _timeout;
    // These callbacks run on the socket thread.
    WsClientStream::Events _events;
    beast::flat_buffer _buffer;
    std::deque<std::string> _writes;
    // Stays true after the close; _closing and _finished tell the later stages apart.
    bool _open = false;
    bool _closing = false;
    bool _finished = false;
    bool _timedOut = false;
    int _closeCode = kNormalClose;
    std::string _closeReason;
};

}  // namespace

struct WsClientStream::Impl {
    explicit Impl(Events e) : events(std::move(e)) {}
    // The thread is joined before any member goes, so no handler runs against a half-destroyed
    // object. stop() abandons handlers that are still queued, so no event comes after the join,
    // not even onClosed. It must not run on the socket thread, which cannot join itself.
    ~Impl() {
        work.reset();
        ioc.stop();
        if (thread.joinable()) thread.join();
        session.reset();
    }

    template <class F>
    void Post(F f) {
        // Moves the call over to the socket thread, where the session's members may be touched.
        // The copied pointer keeps the session alive until then. Before Start() there is no
        // session, and the call is dropped.
        if (session) asio::post(ioc, [s = session, f = std::move(f)]() mutable { f(*s); });
    }

    asio::io_context ioc;
    std::unique_ptr<asio::ssl::context> ssl;
    Events events;
    std::shared_ptr<ClientSessionBase> session;
    // Keeps run() from returning when no operation is pending, so that the thread stays up for
    // later posts.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;
};

WsClientStream::WsClientStream(Events events) : _impl(std::make_unique<Impl>(std::move(events))) {}
WsClientStream::~WsClientStream() = default;

Status WsClientStream::UseTls(const std::string& caFile) {
    // Start() chooses the TLS session by the presence of this context, so UseTls() has to come
    // first.
    _impl->ssl = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(_impl->ssl->native_handle(), TLS1_2_VERSION);
    beast::error_code ec;
    _impl->ssl->set_default_verify_paths(ec);
    if (!caFile.empty()) _impl->ssl->load_verify_file(caFile, ec);
    if (ec) return Status::Fail(ec.message());
    return Ok{};
}

void WsClientStream::Start(const std::string& host, const std::string& port, const std::string& target,
                           std::chrono::milliseconds timeout) {
    // To be called once: assigning to a std::thread that is still joinable ends the program.
    Impl& io = *_impl;
    ClientTarget url{host, port, target};
    if (io.ssl)
        io.session =
            std::make_shared<ClientSession<true>>(io.ioc, io.ssl.get(), std::move(url), timeout, io.events);
    else
        io.session =
            std::make_shared<ClientSession<false>>(io.ioc, nullptr, std::move(url), timeout, io.events);
    // The work guard and the first post come before the thread, so run() has something to do from
    // its first moment and does not return at once.
    io.work.emplace(io.ioc.get_executor());
    io.Post([](ClientSessionBase& s) { s.Start(); });
    io.thread = std::thread([&io] { io.ioc.run(); });
}

void WsClientStream::Write(std::string bytes) {
    _impl->Post([bytes = std::move(bytes)](ClientSessionBase& s) mutable { s.Write(std::move(bytes)); });
}

void WsClientStream::Close(int code, std::string reason) {
    _impl->Post([code, reason = std::move(reason)](ClientSessionBase& s) { s.Close(code, reason); });
}

// --- Blocking peers

namespace {

class BlockingClientConnection final : public WsConnection {
public:
    BlockingClientConnection(std::chrono::milliseconds timeout) : _ws(_ioc), _timeout(timeout) {}

    // Goes through resolve, connect and handshake, stopping at the first error; the prefix of the
    // message names the step that failed.
    Status Open(const std::string& host, std::uint16_t port, const std::string& target) {
        beast::error_code ec;
        tcp::resolver resolver(_ioc);
        auto found = resolver.resolve(host, std::to_string(port), ec);
        if (ec) return Status::Fail("resolve " + host + ": " + ec.message());
        beast::get_lowest_layer(_ws).expires_after(_timeout);
        beast::get_lowest_layer(_ws).connect(found, ec);
        if (ec) return Status::Fail("connect: " + ec.message());
        beast::get_lowest_layer(_ws).expires_after(_timeout);
        _ws.handshake(host, target, ec);
        if (ec) return Status::Fail("handshake: " + ec.message());
        _ws.binary(true);
        return Ok{};
    }

    Status Write(std::string_view bytes) override {
        beast::error_code ec;
        beast::get_lowest_layer(_ws).expires_after(_timeout);
        _ws.write(asio::buffer(bytes.data(), bytes.size()), ec);
        if (ec) return Status::Fail("write: " + ec.message());
        return Ok{};
    }
    Result<std::string> Read() override {
        beast::error_code ec;
        beast::flat_buffer buffer;
        beast::get_lowest_layer(_ws).expires_after(_timeout);
        _ws.read(buffer, ec);
        if (ec) return Result<std::string>::Fail("read: " + ec.message());
        // One call returns one whole message, however many fragments it came in.
        return beast::buffers_to_string(buffer.data());
    }
    // The error is dropped, since there is nothing left to do with a connection that is being
    // given up.
    void Close(int code, std::string_view reason) override {
        beast::error_code ec;
        beast::get_lowest_layer(_ws).expires_after(_timeout);
        _ws.close(websocket::close_reason(static_cast<websocket::close_code>(code),
                                          beast::string_view(reason.data(), reason.size())),
                  ec);
    }

private:
    asio::io_context _ioc;
    websocket::stream<beast::tcp_stream> _ws;
    std::chrono::milliseconds _timeout;
};

using TlsServerWs = websocket::stream<beast::ssl_stream<tcp::socket>>;

// The server's end of one accepted connection, made when both handshakes are done. Its calls set
// no deadline, so Read() blocks until the peer sends a message or the connection ends.
class TlsServerConnection final : public WsConnection {
public:
    explicit TlsServerConnection(std::unique_ptr<TlsServerWs> ws) : _ws(std::move(ws)) {}

    Status Write(std::string_view bytes) override {
        beast::error_code ec;
        _ws->write(asio::buffer(bytes.data(), bytes.size()), ec);
        if (ec) return Status::Fail("write: " + ec.message());
        return Ok{};
    }
    Result<std::string> Read() override {
        beast::error_code ec;
        beast::flat_buffer buffer;
        _ws->read(buffer, ec);
        if (ec) return Result<std::string>::Fail("read: " + ec.message());
        return beast::buffers_to_string(buffer.data());
    }
    void Close(int code, std::string_view reason) override {
        beast::error_code ec;
        _ws->close(websocket::close_reason(static_cast<websocket::close_code>(code),
                                           beast::string_view(reason.data(), reason.size())),
                   ec);
    }

private:
    std::unique_ptr<TlsServerWs> _ws;
};

}  // namespace

Result<std::unique_ptr<WsConnection>> ConnectBlockingWebSocket(const std::string& host, std::uint16_t port,
                                                               const std::string& target,
                                                               std::chrono::milliseconds timeout) {
    using R = Result<std::unique_ptr<WsConnection>>;
    auto connection = std::make_unique<BlockingClientConnection>(timeout);
    // A connection is handed out only after its handshake; a failed one is destroyed here, which
    // closes its socket.
    if (auto opened = connection->Open(host, port, target); !opened) return R::Fail(opened.error());
    return R(std::unique_ptr<WsConnection>(std::move(connection)));
}

struct WsTlsAcceptor::Impl {
    // The calls here are the throwing kind: a bad certificate or key, or a failed bind, leaves the
    // constructor as an exception.
    Impl(const std::string& certPem, const std::string& keyPem)
        : ssl(asio::ssl::context::tls_server), acceptor(ioc) {
        ssl.use_certificate_chain(asio::buffer(certPem));
        ssl.use_private_key(asio::buffer(keyPem), asio::ssl::context::pem);
        // Port 0 lets the system pick a free port, which is read back below. The socket listens
        // once the constructor is done, so clients can connect before the first Accept().
        tcp::endpoint at(asio::ip::make_address("127.0.0.1"), 0);
        acceptor.open(at.protocol());
        acceptor.bind(at);
        acceptor.listen();
        port = acceptor.local_endpoint().port();
    }

    asio::io_context ioc;
    asio::ssl::context ssl;
    tcp::acceptor acceptor;
    std::uint16_t port = 0;
};

WsTlsAcceptor::WsTlsAcceptor(const std::string& certPem, const std::string& keyPem)
    : _impl(std::make_unique<Impl>(certPem, keyPem)) {}
WsTlsAcceptor::~WsTlsAcceptor() = default;

std::uint16_t WsTlsAcceptor::Port() const {
    return _impl->port;
}

// False means that accepting itself failed, as after Shutdown(), and ends a caller's loop. True
// with a null `connection` means that one peer failed its TLS or WebSocket handshake and the next
// can be accepted.
bool WsTlsAcceptor::Accept(std::unique_ptr<WsConnection>& connection) {
    connection.reset();
    beast::error_code ec;
    tcp::socket socket(_impl->ioc);
    _impl->acceptor.accept(socket, ec);
    if (ec) return false;
    auto ws = std::make_unique<TlsServerWs>(std::move(socket), _impl->ssl);
    // TLS has to be up first, because the WebSocket handshake read by accept() travels inside it.
    ws->next_layer().handshake(asio::ssl::stream_base::server, ec);
    if (ec) return true;
    ws->accept(ec);
    if (ec) return true;
    ws->binary(true);
    connection = std::make_unique<TlsServerConnection>(std::move(ws));
    return true;
}

// Shuts the listening socket down but leaves its descriptor open, so an Accept() blocked on
// another thread does not lose it. On Linux that accept then returns with an error, and Accept()
// gives false.
void WsTlsAcceptor::Shutdown() {
    ::shutdown(_impl->acceptor.native_handle(), SHUT_RDWR);
}

// --- The devserver's side

struct IoLoop::Impl {
    asio::io_context ioc;
    std::optional<asio::signal_set> signals;
};

IoLoop::IoLoop() : _impl(std::make_unique<Impl>()) {}
IoLoop::~IoLoop() = default;

// Blocks the calling thread and runs the handlers on it, until Stop() is called or no work is
// left.
void IoLoop::Run() {
    _impl->ioc.run();
}

void IoLoop::Stop() {
    _impl->ioc.stop();
}

void IoLoop::StopOnSignals(std::vector<int> signals) {
    _impl->signals.emplace(_impl->ioc);
    for (int s : signals) _impl->signals->add(s);
    // The pending wait counts as work, so Run() does not return for lack of other work while it
    // lasts.
    _impl->signals->async_wait([ioc = &_impl->ioc](const boost::system::error_code&, int) { ioc->stop(); });
}

struct RepeatingTimer::Impl {
    explicit Impl(asio::io_context& ioc) : timer(ioc) {}
    asio::steady_timer timer;
    std::chrono::milliseconds period{};
    std::function<void()> tick;
    bool stopped = false;
};

namespace {
void Arm(const std::shared_ptr<RepeatingTimer::Impl>& impl) {
    // The next wait is armed after the tick has returned, so the period runs from the end of one
    // tick to the start of the next: a tick of 30 ms with a period of 100 ms starts about every
    // 130 ms.
    impl->timer.expires_after(impl->period);
    // Weak: a destroyed timer's last wait ends aborted and finds nothing to call.
    impl->timer.async_wait([weak = std::weak_ptr(impl)](const boost::system::error_code& ec) {
        auto self = weak.lock();
        if (ec || !self || self->stopped) return;
        // The tick may destroy its own RepeatingTimer. `self` keeps the state and the function
        // alive until the tick returns, and the test of `stopped` then prevents another wait.
        self->tick();
        if (!self->stopped) Arm(self);
    });
}
}  // namespace

RepeatingTimer::~RepeatingTimer() {
    _impl->stopped = true;
    _impl->timer.cancel();
}

std::unique_ptr<RepeatingTimer> IoLoop::Every(std::chrono::milliseconds period, std::function<void()> tick) {
    auto impl = std::make_shared<RepeatingTimer::Impl>(_impl->ioc);
    // A period of 0 or less becomes 1 ms; otherwise each wait would be over at once and the loop
    // would spin.
    impl->period = std::max(period, std::chrono::milliseconds(1));
    impl->tick = std::move(tick);
    Arm(impl);
    return std::make_unique<RepeatingTimer>(std::move(impl));
}

// Returns the first header of that name, ignoring case. A missing header and one with an empty
// value both give an empty string.
std::string HttpServerRequest::Header(std::string_view name) const {
    for (const auto& [n, value] : headers)
        if (n.size() == name.size() && ::strncasecmp(n.data(), name.data(), n.size()) == 0) return value;
    return {};
}

struct WsServerStream::Impl {
    Impl(tcp::socket socket, http::request<http::string_body> req)
        : ws(std::move(socket)), upgrade(std::move(req)) {}
    websocket::stream<beast::tcp_stream> ws;
    // The request that the HTTP side has already read from the socket; the handshake is answered
    // from it, as it cannot be read a second time.
    http::request<http::string_body> upgrade;
    beast::flat_buffer buffer;
};

WsServerStream::WsServerStream(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
WsServerStream::~WsServerStream() = default;

void WsServerStream::AsyncAccept(std::function<void(std::optional<std::string>)> done) {
    auto& ws = _impl->ws;
    // Beast's suggested server settings bring a handshake limit and an idle limit with keep-alive
    // pings, so a peer that vanished silently ends the pending read with an error.
    ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws.binary(true);
    ws.async_accept(_impl->upgrade, [done = std::move(done)](beast::error_code ec) {
        if (ec) return done(ec.message());
        done(std::nullopt);
    });
}

void WsServerStream::AsyncRead(std::function<void(std::optional<std::string>)> done) {
    _impl->ws.async_read(_impl->buffer,
                         [impl = _impl.get(), done = std::move(done)](beast::error_code ec, std::size_t) {
                             // An ordinary close and a broken connection both arrive as nullopt.
                             // `impl` is not touched on this path, so it does not matter here
                             // whether the stream still exists.
                             if (ec) return done(std::nullopt);
                             std::string bytes = beast::buffers_to_string(impl->buffer.data());
                             // Emptied before done() runs, because done() may start the next read
                             // into the same buffer or destroy the stream.
                             impl->buffer.consume(impl->buffer.size());
                             done(std::move(bytes));
                         });
}

// The bytes are not copied: the caller keeps the string unchanged until `done` runs, and starts no
// second write before that.
void WsServerStream::AsyncWrite(const std::string& bytes, std::function<void(bool)> done) {
    _impl->ws.async_write(asio::buffer(bytes),
                          [done = std::move(done)](beast::error_code ec, std::size_t) { done(!ec); });
}

void WsServerStream::AsyncClose(int code, const std::string& reason, std::function<void()> done) {
    _impl->ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(code), reason),
                          [done = std::move(done)](beast::error_code) { done(); });
}

// Ends the connection without a close frame; pending reads and writes then complete with an error.
void WsServerStream::Abort() {
    beast::error_code ignored;
    beast::get_lowest_layer(_impl->ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(_impl->ws).socket().close(ignored);
}

struct HttpServerStream::Impl {
    explicit Impl(tcp::socket socket) : stream(std::move(socket)), delay(stream.get_executor()) {}
    ~Impl() {
        // A stream that never joined a table has no valid `self`, hence the test.
        if (table) table->erase(self);
    }
    // The HTTP connections of one listener, oldest first: a full table makes room by
    // closing the oldest that waits for a request.
    using Table = std::list<Impl*>;
    void Join(std::shared_ptr<Table> t) {
        table = std::move(t);
        // List iterators stay valid when other entries come and go, so each connection can remove
        // itself without a search.
        self = table->insert(table->end(), this);
    }

    // Shared, so that a connection that outlives its listener still has a table to leave.
    std::shared_ptr<Table> table;
    Table::iterator self;
    bool idle = true;  // waiting for a request
    beast::tcp_stream stream;
    asio::steady_timer delay;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    // Kept after reading: AsyncRespond() takes the version and keep-alive from it, and
    // UpgradeToWebSocket() passes it on.
    http::request<http::string_body> req;
    // `done` gets a pointer to this copy, which holds until the next request overwrites it or the
    // stream is destroyed.
    HttpServerRequest view;
};

HttpServerStream::HttpServerStream(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
HttpServerStream::~HttpServerStream() = default;

// Idle until the request's first byte (up to `idle`), then the whole request within
// `readLimit`: a peer that trickles its header keeps no connection for longer.
void HttpServerStream::AsyncReadRequest(std::size_t bodyLimit, std::chrono::seconds idle,
                                        std::chrono::seconds readLimit,
                                        std::function<void(ReadEnd, HttpServerRequest*)> done) {
    static constexpr auto ReadRequest = [](Impl& s, std::size_t bodyLimit, std::chrono::seconds readLimit,
                                           std::function<void(ReadEnd, HttpServerRequest*)> done) {
        // A Beast parser reads one message, so each request on a kept-alive connection needs a new
        // one.
        s.parser.emplace();
        s.parser->body_limit(bodyLimit);
        s.stream.expires_after(readLimit);
        http::async_read(s.stream, s.buffer, *s.parser,
                         [impl = &s, done = std::move(done)](beast::error_code ec, std::size_t) {
                             if (ec == http::error::end_of_stream) return done(ReadEnd::EndOfStream, nullptr);
                             if (ec == http::error::body_limit) {
                                 // A caller can still send an error response here, and
                                 // AsyncRespond() reads its version and keep-alive from `req`. It
                                 // is set to HTTP/1.1 without keep-alive, since the rest of the
                                 // body is unread and would be taken for the next request.
                                 impl->req = {};
                                 impl->req.version(11);
                                 impl->req.keep_alive(false);
                                 return done(ReadEnd::BodyTooLarge, nullptr);
                             }
                             if (ec) return done(ReadEnd::Failed, nullptr);
                             impl->req = impl->parser->release();
                             const auto& req = impl->req;
                             HttpServerRequest& v = impl->view;
                             v.method = std::string(req.method_string());
                             v.target = std::string(req.target());
                             v.version = req.version();
                             v.keepAlive = req.keep_alive();
                             v.isWebSocketUpgrade = websocket::is_upgrade(req);
                             v.headers.clear();
                             for (const auto& h : req)
                                 v.headers.emplace_back(std::string(h.name_string()), std::string(h.value()));
                             v.body = req.body();
                             // Cleared only when the whole request is in, so a connection still
                             // sending its header counts as idle and may be closed to make room.
                             impl->idle = false;
                             done(ReadEnd::Request, &v);
                         });
    };
    Impl& s = *_impl;
    s.idle = true;
    // The last read may have taken in the start of the next request. The idle wait is skipped
    // then, because a peer that has sent everything would give it nothing to wait for.
    if (s.buffer.size() > 0) return ReadRequest(s, bodyLimit, readLimit, std::move(done));
    s.stream.expires_after(idle);
    s.stream.async_read_some(s.buffer.prepare(4096),
                             [impl = &s, bodyLimit, readLimit, done = std::move(done)](
                                 beast::error_code ec, std::size_t n) mutable {
                                 if (ec == asio::error::eof) return done(ReadEnd::EndOfStream, nullptr);
                                 if (ec) return done(ReadEnd::Failed, nullptr);
                                 // These bytes already belong to the request; committed to the
                                 // buffer, they are what the parser sees first.
                                 impl->buffer.commit(n);
                                 ReadRequest(*impl, bodyLimit, readLimit, std::move(done));
                             });
}

void HttpServerStream::AsyncRespond(HttpServerResponse response, std::chrono::seconds timeout,
                                    std::function<void(bool, bool)> done) {
    Impl& s = *_impl;
    // The write only refers to the response, so the handler holds it until the last byte is out.
    auto res = std::make_shared<http::response<http::string_body>>();
    res->version(s.req.version());
    res->result(static_cast<unsigned>(response.status));
    if (http::int_to_status(static_cast<unsigned>(response.status)) == http::status::unknown)
        res->reason("Error");
    // insert() keeps repeated names, such as two Set-Cookie headers. The content type is set
    // afterwards and replaces one given among the headers.
    for (auto& [name, value] : response.headers) res->insert(name, value);
    res->set(http::field::content_type, response.contentType);
    res->body() = std::move(response.body);
    res->keep_alive(s.req.keep_alive());
    // Works out Content-Length from the body, so it has to follow the body and the version.
    res->prepare_payload();
    s.stream.expires_after(timeout);
    http::async_write(s.stream, *res, [res, done = std::move(done)](beast::error_code ec, std::size_t) {
        // The first value tells whether the response was written, the second whether the
        // connection may carry another request.
        done(!ec, res->keep_alive());
    });
}

void HttpServerStream::AsyncWait(std::chrono::milliseconds delay, std::function<void()> done) {
    // Clears the deadline left by the last read or write.
    _impl->stream.expires_never();
    _impl->delay.expires_after(delay);
    // The error code is ignored, so `done` also runs when the wait is cut short.
    _impl->delay.async_wait([done = std::move(done)](beast::error_code) { done(); });
}

void HttpServerStream::Drop() {
    beast::error_code ignored;
    _impl->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    _impl->stream.socket().close(ignored);
}

// Ends the sending side only: the peer sees the end of the response, while bytes it is still
// sending can be received.
void HttpServerStream::ShutdownSend() {
    beast::error_code ignored;
    _impl->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
}

std::unique_ptr<WsServerStream> HttpServerStream::UpgradeToWebSocket() {
    _impl->stream.expires_never();
    // The socket and the request move to the new stream, so this one can neither read nor respond
    // afterwards. Its table entry stays until it is destroyed.
    return std::unique_ptr<WsServerStream>(new WsServerStream(
        std::make_unique<WsServerStream::Impl>(_impl->stream.release_socket(), std::move(_impl->req))));
}

struct TcpListener::Impl {
    explicit Impl(asio::io_context& ioc) : acceptor(ioc), backoff(ioc) {}

    void Accept() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            // The acceptor was closed or destroyed, and this object may be gone with it, so
            // nothing of it is touched.
            if (ec == asio::error::operation_aborted) return;
            if (ec.value() == EMFILE || ec.value() == ENFILE || ec.value() == ENOBUFS ||
                ec.value() == ENOMEM) {
                // Out of descriptors: the connection stays queued and accepting again at
                // once would fail at once. Make room, and wait a moment before trying.
                DropOldestIdle();
                backoff.expires_after(std::chrono::milliseconds(100));
                backoff.async_wait([this](beast::error_code waited) {
                    // An error means the wait was cancelled, as when the listener is destroyed, so
                    // `this` is left alone then too.
                    if (!waited) Accept();
                });
                return;
            }
            if (!ec) {
                // With 1000 entries and one of them idle, that one is closed and the new
                // connection let in. The table holds 1001 until the closed connection is destroyed
                // and removes its entry.
                if (table->size() >= kMaxConnections && !DropOldestIdle()) {
                    beast::error_code ignored;
                    socket.close(ignored);  // every connection is busy: this one waits for none
                } else {
                    auto impl = std::make_unique<HttpServerStream::Impl>(std::move(socket));
                    // Joined before the hand-over, because the callback may destroy the stream at
                    // once and its destructor then takes the entry out again.
                    impl->Join(table);
                    accepted(std::unique_ptr<HttpServerStream>(new HttpServerStream(std::move(impl))));
                }
            }
            // Also reached after other errors, such as a peer that gave up while queued: one
            // failed accept does not end the listening.
            Accept();
        });
    }

    // Closes the oldest connection that waits for a request; false when none does.
    bool DropOldestIdle() {
        for (HttpServerStream::Impl* c : *table) {
            // A connection closed by an earlier call may still be in the table, but it is no
            // longer marked idle, so a second call picks another one.
            if (!c->idle) continue;
            beast::error_code ignored;
            c->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
            c->stream.socket().close(ignored);
            c->idle = false;  // its read ends with an error and the connection goes
            return true;
        }
        return false;
    }

    static constexpr std::size_t kMaxConnections = 1000;
    tcp::acceptor acceptor;
    asio::steady_timer backoff;
    std::shared_ptr<HttpServerStream::Impl::Table> table = std::make_shared<HttpServerStream::Impl::Table>();
    std::function<void(std::unique_ptr<HttpServerStream>)> accepted;
};

TcpListener::TcpListener(IoLoop& loop) : _impl(std::make_unique<Impl>(loop._impl->ioc)) {}
TcpListener::~TcpListener() = default;

Result<unsigned short> TcpListener::Listen(unsigned short port) {
    using R = Result<unsigned short>;
    beast::error_code ec;
    // Bound to the loopback address, so only programs on this machine can connect.
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    auto& a = _impl->acceptor;
    a.open(endpoint.protocol(), ec);
    // Each step runs only if the ones before it succeeded, so `ec` keeps the first error. The
    // option must precede bind(); it lets a restarted server take the port while old connections
    // on it are still timing out.
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return R::Fail("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message());
    // Read back from the socket, because port 0 asks the system to choose one.
    return a.local_endpoint().port();
}

// Needs a successful Listen() first. It returns at once; connections reach `accepted` on the
// thread that runs the loop, and the callback becomes the owner of each.
void TcpListener::AcceptForever(std::function<void(std::unique_ptr<HttpServerStream>)> accepted) {
    _impl->accepted = std::move(accepted);
    _impl->Accept();
}

}  // namespace engine::net
