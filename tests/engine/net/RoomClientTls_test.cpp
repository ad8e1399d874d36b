// wss: the room client against a small TLS WebSocket peer in this test, with a
// certificate made for 127.0.0.1 on the spot.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/RoomClient.h"
#include "engine/net/RoomProtocol.h"
#include "engine/net/WebSocketPeer.h"
#include "fixtures/CleanWorld.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace engine::net;
using namespace std::chrono_literals;

// Both parts are PEM text. The peer needs the two of them, while the client is given the
// certificate alone.
struct Credentials {
    std::string certPem;
    std::string keyPem;
};

// Lets an OpenSSL PEM writer fill a memory BIO and copies the text out. `data` points into the
// BIO's own buffer, so the string has to be made before BIO_free. The plain function pointer
// accepts only lambdas without captures.
std::string Pem(int (*write)(BIO*, void*), void* object) {
    BIO* bio = BIO_new(BIO_s_mem());
    write(bio, object);
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

// A self-signed certificate for IP 127.0.0.1, valid for a day.
Credentials MakeCredentials() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows the
    // extension added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // The start lies a minute in the past, so the certificate is already valid when the handshake
    // follows at once.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate its own authority: the
    // client can later be given it as its CA file.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // A client that connects to an IP address checks it against an IP entry among the alternative
    // names; the common name alone would not do.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    // X509_add_ext stores a copy, so the extension is still ours to free.
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    // Signing comes last, because the signature covers all the fields set above and a later change
    // would break it.
    X509_sign(cert, key, EVP_sha256());
    Credentials c;
    c.certPem = Pem([](BIO* b, void* x) { return PEM_write_bio_X509(b, static_cast<X509*>(x)); }, cert);
    c.keyPem = Pem(
        [](BIO* b, void* k) {
            return PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY*>(k), nullptr, nullptr, 0, nullptr,
                                            nullptr);
        },
        key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return c;
}

// Greets, answers one join, echoes room messages and closes when asked to leave.
class TlsPeer {
public:
    explicit TlsPeer(const Credentials& c)
        : _server(c.certPem, c.keyPem, [this](WsConnection& ws) { Serve(ws); }), port(_server.Port()) {}

    std::atomic<int> handshakes{0};  // before the server, whose thread counts them

private:
    WsTlsServer _server;

public:
    // Declared after _server on purpose: members are initialised in the order of their
    // declaration, and this one asks the server for its port.
    const unsigned short port;

private:
    // Holds the conversation on one connection until a read fails, which is also how the end after
    // a leave is noticed. A frame that cannot be decoded is skipped, and a type it does not know
    // gets no answer.
    void Serve(WsConnection& ws) {
        ++handshakes;
        Send(ws, Json{{"t", rooms::kWelcome}, {"cid", "tls-1"}});
        while (true) {
            auto bytes = ws.Read();
            if (!bytes.ok()) break;
            auto frame = rooms::DecodeFrame(*bytes);
            if (!frame) continue;
            const std::string t = (*frame)["t"];
            if (t == rooms::kJoin)
                Send(ws, Json{{"t", rooms::kJoined},
                              {"rid", (*frame)["rid"]},
                              {"room_id", "r"},
                              {"room", (*frame)["room"]}});
            else if (t == rooms::kMessage)
                Send(ws, *frame);
            else if (t == rooms::kLeave)
                ws.Close(1000);
        }
    }

    // The result is dropped because a connection that has gone makes the next Read in Serve fail,
    // and that ends the loop.
    static void Send(WsConnection& ws, const Json& frame) { (void)ws.Write(rooms::EncodeFrame(frame)); }
};

class RoomClientTls : public testing_support::CleanWorld {
protected:
    // The client's callbacks run inside Poll, so it is polled before the condition is checked. A
    // false result means five seconds went by without it.
    static bool PollUntil(RoomClient& c, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            c.Poll();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
};

TEST_F(RoomClientTls, TalksOverTlsOnlyToATrustedCertificate) {
    Credentials creds = MakeCredentials();
    TlsPeer peer(creds);
    const std::string url = "wss://127.0.0.1:" + std::to_string(peer.port) + "/rooms";

    // The system store does not know this certificate: the handshake must fail.
    {
        RoomClient untrusting(url);
        std::string error;
        std::optional<int> closed;
        untrusting.onError = [&](const std::string& e) { error = e; };
        untrusting.onClose = [&](int code, const std::string&) { closed = code; };
        untrusting.Connect();
        // Waits for the close, by which time the error must have been reported as well, since both
        // are checked next.
        ASSERT_TRUE(PollUntil(untrusting, [&] { return closed.has_value(); }));
        EXPECT_EQ(*closed, rooms::kConnectionLost);
        EXPECT_NE(error.find("TLS handshake"), std::string::npos) << error;
        EXPECT_FALSE(untrusting.IsOpen());
    }

    const auto ca = TempDir() / "ca.pem";
    std::ofstream(ca) << creds.certPem;
    RoomClientSettings settings;
    // Names the peer's own certificate as the authority to trust, the one thing in these settings
    // that lets the handshake through.
    settings.caFile = ca.string();
    settings.sessionToken = "t";
    RoomClient client(url, settings);
    // Joining before Connect is allowed: the join waits for the connection to open. The handlers
    // are therefore in place before anything can arrive.
    auto room = client.Join("chat_room", Json::object());
    std::vector<Json> got;
    std::optional<int> left;
    room->onMessage = [&](const Json& m) { got.push_back(m); };
    room->onLeave = [&](int code) { left = code; };
    client.Connect();
    ASSERT_TRUE(PollUntil(client, [&] { return room->IsJoined(); }));
    EXPECT_EQ(client.ConnectionId(), "tls-1");
    // Two clients have connected by now, but the peer counts only connections that reach Serve.
    EXPECT_EQ(peer.handshakes, 1) << "the untrusting client never got through";
    ASSERT_TRUE(room->Send(Json{{"cmd", 1}, {"m", "over tls"}}));
    ASSERT_TRUE(PollUntil(client, [&] { return !got.empty(); }));
    EXPECT_EQ(got[0]["m"], "over tls");

    // The peer closes when asked to leave; the room reports the close code.
    room->Leave();
    ASSERT_TRUE(PollUntil(client, [&] { return client.State() == RoomClientState::Closed; }));
    EXPECT_EQ(left, 1000);
}

}  // namespace
