#pragma once
// Blocking WebSocket peers that speak raw binary frames, for tests and tools that
// need the wire below RoomClient: a client, and a TLS server that takes one
// connection at a time. The WebSocket code is compiled once, in Streams.cpp, so
// their users never build it again.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine::net {

// One open WebSocket connection; every call waits at most the connection's time-out.
class WsConnection {
public:
    virtual ~WsConnection() = default;
    // Sends one binary frame.
    virtual Status Write(std::string_view bytes) = 0;
    // The bytes of the next frame; an error once the peer closed or the time-out passed.
    virtual Result<std::string> Read() = 0;
    // Closes with the code and reason (a close frame, then the end of the connection).
    virtual void Close(int code, std::string_view reason = {}) = 0;
};

// Connects to ws://host:port followed by target, over plain TCP.
Result<std::unique_ptr<WsConnection>> ConnectWebSocket(const std::string& host, std::uint16_t port,
                                                       const std::string& target,
                                                       std::chrono::milliseconds timeout);

// A wss:// server on 127.0.0.1 with a port of its own, certificate and key given in
// PEM. Its thread accepts connections one after another; each one that completes
// the TLS and WebSocket handshakes goes to `serve`, and ends when serve returns. A
// failed handshake (an untrusting client) just moves on to the next connection.
class WsTlsServer {
public:
    using Serve = std::function<void(WsConnection&)>;
    WsTlsServer(const std::string& certPem, const std::string& keyPem, Serve serve);
    ~WsTlsServer();  // stops accepting and joins the thread
    WsTlsServer(const WsTlsServer&) = delete;
    WsTlsServer& operator=(const WsTlsServer&) = delete;

    std::uint16_t Port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::net
