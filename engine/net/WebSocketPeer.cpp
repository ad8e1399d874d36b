#include "engine/net/WebSocketPeer.h"

#include <sys/socket.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <thread>

namespace engine::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

class ClientConnection final : public WsConnection {
public:
    ClientConnection(std::chrono::milliseconds timeout) : _ws(_ioc), _timeout(timeout) {}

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
        return beast::buffers_to_string(buffer.data());
    }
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

class TlsServerConnection final : public WsConnection {
public:
    explicit TlsServerConnection(websocket::stream<beast::ssl_stream<tcp::socket>>& ws) : _ws(ws) {}

    Status Write(std::string_view bytes) override {
        beast::error_code ec;
        _ws.write(asio::buffer(bytes.data(), bytes.size()), ec);
        if (ec) return Status::Fail("write: " + ec.message());
        return Ok{};
    }
    Result<std::string> Read() override {
        beast::error_code ec;
        beast::flat_buffer buffer;
        _ws.read(buffer, ec);
        if (ec) return Result<std::string>::Fail("read: " + ec.message());
        return beast::buffers_to_string(buffer.data());
    }
    void Close(int code, std::string_view reason) override {
        beast::error_code ec;
        _ws.close(websocket::close_reason(static_cast<websocket::close_code>(code),
                                          beast::string_view(reason.data(), reason.size())),
                  ec);
    }

private:
    websocket::stream<beast::ssl_stream<tcp::socket>>& _ws;
};

}  // namespace

Result<std::unique_ptr<WsConnection>> ConnectWebSocket(const std::string& host, std::uint16_t port,
                                                       const std::string& target,
                                                       std::chrono::milliseconds timeout) {
    using R = Result<std::unique_ptr<WsConnection>>;
    auto connection = std::make_unique<ClientConnection>(timeout);
    if (auto opened = connection->Open(host, port, target); !opened) return R::Fail(opened.error());
    return R(std::unique_ptr<WsConnection>(std::move(connection)));
}

struct WsTlsServer::Impl {
    Impl(const std::string& certPem, const std::string& keyPem, Serve serve)
        : ssl(asio::ssl::context::tls_server), acceptor(ioc), serve(std::move(serve)) {
        ssl.use_certificate_chain(asio::buffer(certPem));
        ssl.use_private_key(asio::buffer(keyPem), asio::ssl::context::pem);
        tcp::endpoint at(asio::ip::make_address("127.0.0.1"), 0);
        acceptor.open(at.protocol());
        acceptor.bind(at);
        acceptor.listen();
        port = acceptor.local_endpoint().port();
        thread = std::thread([this] { Run(); });
    }
    ~Impl() {
        // Wakes the blocking accept; a connection being served ends with its serve.
        ::shutdown(acceptor.native_handle(), SHUT_RDWR);
        if (thread.joinable()) thread.join();
    }

    void Run() {
        while (true) {
            beast::error_code ec;
            tcp::socket socket(ioc);
            acceptor.accept(socket, ec);
            if (ec) return;
            websocket::stream<beast::ssl_stream<tcp::socket>> ws(std::move(socket), ssl);
            ws.next_layer().handshake(asio::ssl::stream_base::server, ec);
            if (ec) continue;
            ws.accept(ec);
            if (ec) continue;
            ws.binary(true);
            TlsServerConnection connection(ws);
            serve(connection);
        }
    }

    asio::io_context ioc;
    asio::ssl::context ssl;
    tcp::acceptor acceptor;
    Serve serve;
    std::uint16_t port = 0;
    std::thread thread;
};

WsTlsServer::WsTlsServer(const std::string& certPem, const std::string& keyPem, Serve serve)
    : _impl(std::make_unique<Impl>(certPem, keyPem, std::move(serve))) {}
WsTlsServer::~WsTlsServer() = default;

std::uint16_t WsTlsServer::Port() const {
    return _impl->port;
}

}  // namespace engine::net
