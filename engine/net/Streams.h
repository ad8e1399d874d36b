#pragma once
// WebSocket and HTTP streams over TCP (and TLS) for the room client, the raw test
// peers and the devserver. Boost.Beast and Asio are compiled in Streams.cpp only:
// this header names none of their types, so its users stay cheap to build.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Result.h"
#include "engine/net/WebSocketPeer.h"

namespace engine::net {

// --- The room client's connection

// A WebSocket client connection (ws or wss) run on a socket thread of its own;
// every event is called on that thread.
class WsClientStream {
public:
    enum class Failure { Connect, Lost, Send };
    struct Events {
        std::function<void(std::string bytes)> onFrame;
        // Connect: the step that failed (or the time-out); Lost and Send: the error.
        std::function<void(Failure failure, std::string detail)> onFailure;
        // Last event: the close code and reason (1006 without a close frame).
        std::function<void(int code, std::string reason)> onClosed;
    };

    explicit WsClientStream(Events events);
    // Stops the socket thread at once; no event follows.
    ~WsClientStream();
    WsClientStream(const WsClientStream&) = delete;
    WsClientStream& operator=(const WsClientStream&) = delete;

    // Before Start, for wss: TLS 1.2 or later, the system's trust store and caFile
    // when given. The error text of the trust store otherwise.
    Status UseTls(const std::string& caFile);
    // Resolves, connects, handshakes (TLS with peer and host name checks, then the
    // WebSocket), then reads until the end; timeout covers everything up to the open.
    void Start(const std::string& host, const std::string& port, const std::string& target,
               std::chrono::milliseconds timeout);
    // Queued after the open; frames asked for before it, or after a close, are dropped.
    void Write(std::string bytes);
    // Sends the close frame after what is queued (aborts a connect in progress).
    void Close(int code, std::string reason);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// --- Blocking peers (tests and tools)

// Connects to ws://host:port followed by target over plain TCP; each call waits at
// most timeout.
Result<std::unique_ptr<WsConnection>> ConnectBlockingWebSocket(const std::string& host, std::uint16_t port,
                                                               const std::string& target,
                                                               std::chrono::milliseconds timeout);

// A blocking wss:// listener on 127.0.0.1 with a port of its own.
class WsTlsAcceptor {
public:
    WsTlsAcceptor(const std::string& certPem, const std::string& keyPem);
    ~WsTlsAcceptor();
    WsTlsAcceptor(const WsTlsAcceptor&) = delete;
    WsTlsAcceptor& operator=(const WsTlsAcceptor&) = delete;

    std::uint16_t Port() const;
    // Waits for the next connection and runs the TLS and WebSocket handshakes.
    // Null when a handshake failed; false once the listener was shut down.
    bool Accept(std::unique_ptr<WsConnection>& connection);
    // Wakes a blocking Accept from another thread; it returns false.
    void Shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// --- The devserver's side: one io loop, HTTP and WebSocket on one port

// A call repeated on an IoLoop's thread until this is destroyed.
class RepeatingTimer {
public:
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    struct Impl;
    explicit RepeatingTimer(std::shared_ptr<Impl> impl) : _impl(std::move(impl)) {}

private:
    std::shared_ptr<Impl> _impl;
};

// An event loop run on the calling thread.
class IoLoop {
public:
    IoLoop();
    ~IoLoop();
    IoLoop(const IoLoop&) = delete;
    IoLoop& operator=(const IoLoop&) = delete;

    // Runs handlers until Stop or until nothing is left to do.
    void Run();
    void Stop();
    // Stops the loop when one of the signals arrives.
    void StopOnSignals(std::vector<int> signals);
    // Calls `tick` every `period` while the loop runs, until the timer is destroyed
    // (which must happen before the loop is).
    std::unique_ptr<RepeatingTimer> Every(std::chrono::milliseconds period, std::function<void()> tick);

private:
    friend class TcpListener;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// One HTTP request as read, headers in their order.
struct HttpServerRequest {
    std::string method;  // as sent
    std::string target;
    unsigned version = 11;  // 11 for HTTP/1.1
    bool keepAlive = true;
    bool isWebSocketUpgrade = false;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first value of a header (names compare without case); empty when absent.
    std::string Header(std::string_view name) const;
};

struct HttpServerResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // added after Server
    std::string contentType;
    std::string body;
};

class WsServerStream;

// One accepted HTTP connection. Its asynchronous calls keep only the callback: the
// owner keeps the stream alive through it. One operation at a time.
class HttpServerStream {
public:
    ~HttpServerStream();
    HttpServerStream(const HttpServerStream&) = delete;
    HttpServerStream& operator=(const HttpServerStream&) = delete;

    enum class ReadEnd { Request, EndOfStream, BodyTooLarge, Failed };
    // Reads the next request, body at most bodyLimit; the connection is closed when
    // idle passes before its first byte, or readLimit between that byte and its end.
    void AsyncReadRequest(std::size_t bodyLimit, std::chrono::seconds idle, std::chrono::seconds readLimit,
                          std::function<void(ReadEnd end, HttpServerRequest* request)> done);
    // Answers the last request (its version and keep-alive; HTTP/1.1 without
    // keep-alive after BodyTooLarge). done(ok, keepAlive) once written or failed.
    void AsyncRespond(HttpServerResponse response, std::chrono::seconds timeout,
                      std::function<void(bool ok, bool keepAlive)> done);
    // Calls done after delay (the idle limit is lifted meanwhile).
    void AsyncWait(std::chrono::milliseconds delay, std::function<void()> done);
    // Ends the connection at once, in both directions.
    void Drop();
    // Ends sending (the peer sees the end of the stream).
    void ShutdownSend();
    // Hands the connection over to a WebSocket server stream answering the last
    // request; this stream is unusable afterwards.
    std::unique_ptr<WsServerStream> UpgradeToWebSocket();

private:
    friend class TcpListener;
    struct Impl;
    explicit HttpServerStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

// A server-side WebSocket connection taken over from an HTTP upgrade. Binary
// frames, the server's suggested time-outs. One read and one write at a time.
class WsServerStream {
public:
    ~WsServerStream();
    WsServerStream(const WsServerStream&) = delete;
    WsServerStream& operator=(const WsServerStream&) = delete;

    // Completes the handshake with the upgrade request; the error text when it failed.
    void AsyncAccept(std::function<void(std::optional<std::string> error)> done);
    // The next frame; none once the connection ended.
    void AsyncRead(std::function<void(std::optional<std::string> bytes)> done);
    // `bytes` stays alive and unchanged until done.
    void AsyncWrite(const std::string& bytes, std::function<void(bool ok)> done);
    void AsyncClose(int code, const std::string& reason, std::function<void()> done);
    // Cuts the connection at the socket: outstanding operations end with an error.
    void Abort();

private:
    friend class HttpServerStream;
    struct Impl;
    explicit WsServerStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

// Accepts TCP connections on 127.0.0.1 inside an IoLoop.
class TcpListener {
public:
    explicit TcpListener(IoLoop& loop);
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Binds 127.0.0.1:port (0 picks one) with address reuse; the bound port, or why not.
    Result<unsigned short> Listen(unsigned short port);
    // Accepts connections one after another for as long as the listener lives;
    // a failed accept is skipped.
    void AcceptForever(std::function<void(std::unique_ptr<HttpServerStream>)> accepted);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::net
