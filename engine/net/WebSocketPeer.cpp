/*
 * Forwards the plain client connection to the blocking stream code, and runs the TLS server as one
 * thread that accepts a connection, serves it and drops it before taking the next.
 */
#include "engine/net/WebSocketPeer.h"

#include <thread>

#include "engine/net/Streams.h"

namespace engine::net {

Result<std::unique_ptr<WsConnection>> ConnectWebSocket(const std::string& host, std::uint16_t port,
                                                       const std::string& target,
                                                       std::chrono::milliseconds timeout) {
    return ConnectBlockingWebSocket(host, port, target, timeout);
}

struct WsTlsServer::Impl {
    Impl(const std::string& certPem, const std::string& keyPem, Serve serve)
        : acceptor(certPem, keyPem), serve(std::move(serve)) {
        // Started in the body, after acceptor and serve are built, because Run uses both from its
        // first step.
        thread = std::thread([this] { Run(); });
    }
    ~Impl() {
        // Wakes the blocking accept; a connection being served ends with its serve.
        acceptor.Shutdown();
        // Joining before the shutdown could wait forever on a thread blocked in Accept.
        if (thread.joinable()) thread.join();
    }

    void Run() {
        std::unique_ptr<WsConnection> connection;
        while (acceptor.Accept(connection)) {
            // A failed handshake (an untrusting client) just moves on to the next connection.
            if (connection) serve(*connection);
            // Ends the served connection now; otherwise it would stay open while the next Accept
            // blocks.
            connection.reset();
        }
    }

    WsTlsAcceptor acceptor;
    Serve serve;
    std::thread thread;
};

WsTlsServer::WsTlsServer(const std::string& certPem, const std::string& keyPem, Serve serve)
    : _impl(std::make_unique<Impl>(certPem, keyPem, std::move(serve))) {}
WsTlsServer::~WsTlsServer() = default;

std::uint16_t WsTlsServer::Port() const {
    return _impl->acceptor.Port();
}

}  // namespace engine::net
