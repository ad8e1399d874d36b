// The real HTTP client against the devserver on 127.0.0.1.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "SuiteServer.h"
#include "engine/data/Crypto.h"
#include "engine/net/HttpClient.h"
#include "fixtures/DevServer.h"

namespace {

using namespace engine::net;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Turns a request into the sealed text "/api" expects: dumped as JSON, encrypted with Triple DES
// in CBC mode, then written as Base64. The temporary string from dump() lives until the encrypting
// call has returned. An empty result means the encryption failed.
std::string Seal(const Json& request) {
    std::string key = testing_support::kTestPassphrase;
    std::string iv = testing_support::kTestIv;
    auto cipher = engine::crypto::TripleDesCbcEncrypt(
        engine::crypto::AsBytes(key), engine::crypto::AsBytes(iv), engine::crypto::AsBytes(request.dump()));
    return cipher ? engine::crypto::Base64Encode(*cipher) : std::string{};
}

// The session is static because gtest makes a new fixture object for each test: one login then
// serves the whole suite. Faults live in the server, which the tests share, so they are cleared
// before each test.
class HttpClientTest : public net_test::SuiteServerTest {
protected:
    // The order matters: the base set-up comes first, then the faults are cleared, and only then
    // is the login sent, so no fault left by an earlier test can hit it.
    void SetUp() override {
        SuiteServerTest::SetUp();
        ASSERT_TRUE(Control({{"action", "clear_faults"}}).IsSuccess());
        // "/echo" answers a signed-in session only: one for the suite's server.
        if (token.empty()) {
            // An ASSERT inside LogIn only returns from LogIn. This wrapper makes SetUp stop as
            // well, so the test body does not run without a session.
            ASSERT_NO_FATAL_FAILURE(LogIn());
        }
    }
    // The static token would outlive the server it belongs to. Emptying it makes SetUp log in
    // again if the suite runs once more in the same process, as with --gtest_repeat.
    static void TearDownTestSuite() {
        token.clear();
        SuiteServerTest::TearDownTestSuite();
    }

    // Runs while the token is empty, so the request Api builds carries no session headers. The
    // token comes from the reply's body and the cookie from its Set-Cookie header; both must be
    // there.
    static void LogIn() {
        HttpClient client;
        HttpRequest r =
            Api(Json{{"cmd", "/login"}, {"deviceid", "http-client"}, {"version", 40}, {"os", "aos"}});
        auto got = Exchange(client, r);
        ASSERT_TRUE(got && got->IsSuccess());
        const Json body = Json::parse(got->body, nullptr, false);
        const std::string* set = FirstHeaderValue(got->headers, "Set-Cookie");
        ASSERT_TRUE(body.contains("token") && set) << got->body;
        token = body["token"].get<std::string>();
        // Keeps the part before the first ';', since attributes such as Path are not sent back to
        // a server.
        cookie = set->substr(0, set->find(';'));
    }

    // Only builds the request; the caller sends it. The session headers are added when there is a
    // session, and `path` lets a test name the command by the URL instead of by "cmd".
    static HttpRequest Api(const Json& request, std::string path = "/api") {
        HttpRequest r;
        r.method = HttpMethod::Post;
        r.url = server->BaseUrl() + path;
        r.form = {{"request", Seal(request)}};
        if (!token.empty()) r.headers = {{"Cookie", cookie}, {"Authorization", token}};
        r.useCache = false;
        return r;
    }
    static inline std::string token;
    static inline std::string cookie;

    static Json Cmd(const char* cmd) {
        Json j = Json::object();
        j["cmd"] = cmd;
        return j;
    }

    // Arms one fault for the given key. With a count of 1 the next matching request uses it up and
    // the one after is answered normally. `arg` goes out as "ms" for a delay and as "status"
    // otherwise: ("/echo", "delay", "3000") sends ms=3000, ("/echo", "status", "503") sends
    // status=503.
    static void Fail(const std::string& key, const std::string& mode, const std::string& arg = {}) {
        FormFields f = {{"action", "fail"}, {"key", key}, {"mode", mode}, {"count", "1"}};
        if (!arg.empty()) f.emplace_back(mode == "delay" ? "ms" : "status", arg);
        ASSERT_TRUE(Control(std::move(f)).IsSuccess()) << key << " " << mode;
    }

    // Text that is not JSON gives a discarded value instead of an exception, which the "non_json"
    // case relies on.
    static Json Body(const HttpResponse& r) { return Json::parse(r.body, nullptr, false); }
};

TEST_F(HttpClientTest, KeepAliveReusesOneConnectionAndIdleLimitIsHonoured) {
    HttpClient client;
    // Each exchange ends before the next begins, so one connection is enough for all five. The
    // number sent comes back in the echo, which ties each reply to its own request.
    for (int i = 0; i < 5; ++i) {
        Json req = Cmd("/echo");
        req["n"] = i;
        auto got = Exchange(client, Api(req));
        ASSERT_TRUE(got);
        ASSERT_TRUE(got->IsSuccess()) << got->error << got->body;
        EXPECT_EQ(Body(*got)["request"]["n"], i);
    }
    EXPECT_EQ(client.Stats().connectionsOpened, 1u);
    EXPECT_EQ(client.Stats().openConnections, 1);
    // Idle means that no request is active or queued; the kept connection may still be open, as
    // the count of 1 above shows.
    EXPECT_TRUE(client.IsIdle());

    HttpClient noReuse;
    HttpSettings s;
    // Without keep-alive each of the three requests opens its own connection, and none is left
    // open afterwards.
    s.keepAlive = false;
    noReuse.SetSettings(s);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Exchange(noReuse, Api(Cmd("/echo")))->IsSuccess());
    EXPECT_EQ(noReuse.Stats().connectionsOpened, 3u);
    EXPECT_EQ(noReuse.Stats().openConnections, 0);

    HttpClient shortIdle;
    // Back to the defaults first. With keepAlive still false the connection would close after the
    // reply, and there would be no idle one to time.
    s = {};
    s.maxConnectionIdleTime = 1s;
    shortIdle.SetSettings(s);
    ASSERT_TRUE(Exchange(shortIdle, Api(Cmd("/echo")))->IsSuccess());
    shortIdle.Poll();
    EXPECT_EQ(shortIdle.Stats().openConnections, 1);
    // Just over the limit of one second. The client is polled again before the count is read,
    // because its work is done in Poll.
    std::this_thread::sleep_for(1100ms);
    shortIdle.Poll();
    EXPECT_EQ(shortIdle.Stats().openConnections, 0) << "closed after the idle limit";
    ASSERT_TRUE(Exchange(shortIdle, Api(Cmd("/echo")))->IsSuccess());
    // connectionsOpened counts all connections made so far, so the one closed for idleness is
    // still included.
    EXPECT_EQ(shortIdle.Stats().connectionsOpened, 2u);
}

TEST_F(HttpClientTest, SendsFormsAndHeadersAndReadsRepeatedReplyHeadersInOrder) {
    HttpClient client;
    Json req = Cmd("/echo");
    // The echo command turns this list into Set-Cookie headers on its reply, one for each entry.
    // Both must come back separately and in this order, neither joined nor overwritten.
    req["set_cookies"] = {"session=abc; Path=/; HttpOnly", "second=2"};
    HttpRequest r = Api(req);
    auto got = Exchange(client, r);
    ASSERT_TRUE(got && got->IsSuccess());
    EXPECT_EQ(HeaderValues(got->headers, "SET-COOKIE"),
              (std::vector<std::string>{"session=abc; Path=/; HttpOnly", "second=2"}));
    Json body = Body(*got);
    // The echo reports the headers it received, so these checks show that the session headers of
    // Api went over the wire unchanged.
    EXPECT_EQ(body["cookie"], cookie);
    EXPECT_EQ(body["authorization"], token);
    EXPECT_EQ(body["request"]["cmd"], "/echo");

    // No method is set, and the "GET" expected below pins the default. In the query a '+' stands
    // for a space and %2B for a real plus, so "a+b" arrives as "a b" and "%2B" as "+".
    HttpRequest get;
    get.url = server->BaseUrl() + "/__echo?x=a+b&y=%2B";
    // Switching the cache off must also tell the server so: the loop below looks for a
    // Cache-Control header that contains "no-cache".
    get.useCache = false;
    got = Exchange(client, get);
    ASSERT_TRUE(got && got->IsSuccess());
    body = Body(*got);
    EXPECT_EQ(body["method"], "GET");
    EXPECT_EQ(body["form"], Json::parse(R"([["x","a b"],["y","+"]])"));
    bool noCache = false;
    for (const auto& h : body["headers"])
        if (h[0] == "Cache-Control" && h[1].get<std::string>().find("no-cache") != std::string::npos)
            noCache = true;
    EXPECT_TRUE(noCache);

    HttpRequest post;
    post.method = HttpMethod::Post;
    post.url = server->BaseUrl() + "/__echo";
    // The same name twice must arrive as two fields, which is why the echo lists pairs and not an
    // object. The '&' and '=' in the first value would split it if they were not escaped; the
    // second value is UTF-8 text.
    post.form = {{"name", "A&B=C"}, {"name", "\xED\x95\x9C"}};
    got = Exchange(client, post);
    ASSERT_TRUE(got && got->IsSuccess());
    EXPECT_EQ(Body(*got)["form"], Json::parse(R"([["name","A&B=C"],["name","한"]])"));
}

// An error status is still an answer: the request counts as finished and has a response, and only
// IsSuccess is false. The next test covers the requests that get no answer at all.
TEST_F(HttpClientTest, ErrorStatusesArriveAsResponses) {
    HttpClient client;
    Fail("/echo", "status", "503");
    auto got = Exchange(client, Api(Cmd("/echo")));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->hasResponse);
    EXPECT_TRUE(got->IsFinished());
    EXPECT_FALSE(got->IsSuccess());
    EXPECT_EQ(got->status, 503);

    Fail("/echo", "999");
    got = Exchange(client, Api(Cmd("/echo")));
    ASSERT_TRUE(got && got->IsFinished());
    // 999 lies outside the standard classes of HTTP status, yet the client must hand it on
    // unchanged.
    EXPECT_EQ(got->status, 999);

    Fail("/echo", "non_json");
    got = Exchange(client, Api(Cmd("/echo")));
    // IsSuccess looks at the exchange and its status, not at the body, so a caller has to check
    // the parsed body itself.
    ASSERT_TRUE(got && got->IsSuccess());
    EXPECT_TRUE(Body(*got).is_discarded());

    got = Exchange(client, Api(Cmd("/echo")));
    ASSERT_TRUE(got && got->IsSuccess()) << "each fault hit one request only";
}

TEST_F(HttpClientTest, DroppedRefusedAndTimedOutRequestsHaveNoResponse) {
    {
        HttpClient client;
        // The server ends the connection without a reply, which must show as an error with a text
        // and not as an empty response.
        Fail("/echo", "drop");
        auto got = Exchange(client, Api(Cmd("/echo")));
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->hasResponse);
        EXPECT_EQ(got->state, HttpState::Error);
        EXPECT_FALSE(got->error.empty());
    }
    {
        HttpClient client;
        Fail("/echo", "delay", "3000");
        HttpRequest r = Api(Cmd("/echo"));
        // The server waits ten times as long as this limit, so the client's own timeout ends the
        // request, and the state says so instead of giving a plain error.
        r.timeout = 300ms;
        auto got = Exchange(client, r);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->state, HttpState::TimedOut);
        EXPECT_FALSE(got->hasResponse);
    }
    {
        // A port nothing listens on: the devserver's own, once a throwaway one has stopped.
        testing_support::DevServer gone;
        ASSERT_TRUE(gone.Start());
        // The address is read while the server still runs. After Stop its port has no listener, so
        // the connect is refused at once and no timeout is involved.
        std::string url = gone.BaseUrl() + "/api";
        gone.Stop();
        HttpClient client;
        HttpRequest r;
        r.url = url;
        auto got = Exchange(client, r);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->state, HttpState::Error);
        EXPECT_FALSE(got->hasResponse);
    }
}

TEST_F(HttpClientTest, ConnectTimeOutIsToldApartFromRequestTimeOut) {
    // A listener that never accepts, its queue filled: further connects get no answer.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    socklen_t len = sizeof at;
    getsockname(listener, reinterpret_cast<sockaddr*>(&at), &len);
    std::vector<int> fillers;
    // With a backlog of 0 these four connects take up more than the queue holds. Linux then leaves
    // further connects unanswered instead of refusing them. The sockets are non-blocking because a
    // connect to a full queue would otherwise hold up the test itself.
    for (int i = 0; i < 4; ++i) {
        int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
        fillers.push_back(s);
    }
    // Lets the fillers' handshakes settle, so that the queue is full before the client under test
    // tries.
    std::this_thread::sleep_for(50ms);

    HttpClient client;
    HttpRequest r;
    r.url = "http://127.0.0.1:" + std::to_string(ntohs(at.sin_port)) + "/";
    r.connectTimeout = 300ms;
    auto got = Exchange(client, r);
    // All sockets are closed before the first ASSERT, which would return from the test and leave
    // them open.
    for (int s : fillers) close(s);
    close(listener);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->state, HttpState::ConnectionTimedOut) << got->error;
    EXPECT_FALSE(got->hasResponse);
}

TEST_F(HttpClientTest, AbortAllDropsActiveAndQueuedRequestsSilently) {
    HttpClient client;
    HttpSettings s;
    // With one connection per server only one of the three requests can be under way, which leaves
    // two in the queue for AbortAll to drop.
    s.maxConnectionsPerServer = 1;
    client.SetSettings(s);
    // Sent directly because Fail always asks for a count of 1, and here the fault is set without
    // one. Whatever is left of it is cleared by the next SetUp.
    ASSERT_TRUE(
        Control({{"action", "fail"}, {"key", "/echo"}, {"mode", "delay"}, {"ms", "2000"}}).IsSuccess());

    int calls = 0;
    for (int i = 0; i < 3; ++i)
        client.Send(Api(Cmd("/echo")), [&](const HttpRequest&, const HttpResponse&) { ++calls; });
    // Send only queues: until the first Poll all three requests are still waiting.
    EXPECT_EQ(client.Stats().queuedRequests, 3);
    // Twenty rounds of about 2 ms give the first request time to start, yet stay far below the
    // server's delay of 2000 ms, so it cannot have finished.
    for (int i = 0; i < 20; ++i) {
        client.Poll();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(client.Stats().activeRequests, 1);
    EXPECT_EQ(client.Stats().queuedRequests, 2);
    EXPECT_FALSE(client.IsIdle());

    client.AbortAll();
    EXPECT_TRUE(client.IsIdle());
    EXPECT_EQ(client.Stats().activeRequests + client.Stats().queuedRequests, 0);
    // Goes on polling after the abort, so a callback that had survived it would get its chance to
    // run and raise `calls`.
    const auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until) client.Poll();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, GarbageOnTheWireClosesThatConnectionOnly) {
    // Written to a raw socket, since the HTTP client would not send such bytes. The second text
    // announces 99999999 bytes of body and brings one, so the server has to answer or close
    // without waiting for the rest.
    for (const std::string& junk : {std::string("NONSENSE\r\n\r\n"),
                                    std::string("POST /api HTTP/1.1\r\nContent-Length: 99999999\r\n\r\nx"),
                                    std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03")}) {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<uint16_t>(server->Port()));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        ASSERT_EQ(write(s, junk.data(), junk.size()), static_cast<ssize_t>(junk.size()));
        // Bounds the read to two seconds. If the server neither answers nor closes, read returns
        // -1 and the comparison with 0 below fails instead of the test hanging.
        timeval limit{2, 0};
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[512];
        ssize_t n = read(s, buffer, sizeof buffer);
        // Either an error reply or a plain close; never a hang.
        if (n > 0)
            EXPECT_NE(std::string(buffer, static_cast<size_t>(n)).find("HTTP/1.1 4"), std::string::npos);
        else
            EXPECT_EQ(n, 0);
        close(s);
    }
    // A new connection is answered as usual, so the damage stayed with the connections above.
    HttpClient client;
    auto got = Exchange(client, Api(Cmd("/echo")));
    ASSERT_TRUE(got && got->IsSuccess());
}

TEST_F(HttpClientTest, ServerRefusesMalformedEnvelopesClearlyAndKeepsServing) {
    HttpClient client;
    // Sends the form exactly as given, neither sealed nor with session headers, so each case can
    // spoil one layer of the envelope.
    auto post = [&](FormFields form) {
        HttpRequest r;
        r.method = HttpMethod::Post;
        r.url = server->BaseUrl() + "/api";
        r.form = std::move(form);
        return Exchange(client, r);
    };
    std::string key = testing_support::kTestPassphrase, iv = testing_support::kTestIv;
    // Properly encrypted text that is not JSON: it passes the Base64 and decryption steps and must
    // be stopped by the parser.
    auto notJson = engine::crypto::TripleDesCbcEncrypt(
        engine::crypto::AsBytes(key), engine::crypto::AsBytes(iv), engine::crypto::AsBytes("not { json"));
    ASSERT_TRUE(notJson);
    struct Case {
        FormFields form;
        int status;
        const char* error;
    };
    // The cases go inwards layer by layer: Base64, decryption, JSON, the type of "cmd", the
    // command's name. Triple DES works on blocks of 8 bytes, so the 5 bytes of "short" are no
    // whole block, while the 16 bytes before it are two and fail only in the decryption itself.
    // The last form has no "request" field at all.
    const Case cases[] = {
        {{{"request", "%%%not base64"}}, 400, "not valid Base64"},
        {{{"request", engine::crypto::Base64Encode(std::string_view("0123456789abcdef"))}},
         400,
         "could not be decrypted"},
        {{{"request", engine::crypto::Base64Encode(std::string_view("short"))}},
         400,
         "could not be decrypted"},
        {{{"request", engine::crypto::Base64Encode(*notJson)}}, 400, "not a JSON object"},
        {{{"request", Seal(Json::parse(R"({"cmd": 5})"))}}, 400, "\"cmd\" must be text"},
        {{{"request", Seal(Cmd("/no_such_thing"))}}, 404, "unknown command /no_such_thing"},
        {{{"other", "x"}}, 404, "nothing is served"},
    };
    for (const auto& c : cases) {
        auto got = post(c.form);
        ASSERT_TRUE(got && got->IsFinished()) << c.error;
        EXPECT_EQ(got->status, c.status) << c.error;
        Json body = Body(*got);
        ASSERT_TRUE(body.is_object()) << got->body;
        // Refusals carry a JSON object too: its own status is -1 whatever the HTTP status is, and
        // the reason is in "error".
        EXPECT_EQ(body["status"], -1);
        EXPECT_NE(body["error"].get<std::string>().find(c.error), std::string::npos) << body.dump();
    }
    // Without "cmd" the path names the command.
    auto got = Exchange(client, Api(Json::object(), "/echo"));
    ASSERT_TRUE(got && got->IsSuccess()) << got->body;
    ASSERT_TRUE(Exchange(client, Api(Cmd("/echo")))->IsSuccess());
}

}  // namespace

namespace {

using namespace engine::net;

// Uses servers of its own, because these settings are given at the start and cannot be tried on
// the one the suite shares.
TEST(DevServerCommandLine, FaultsFromTheCommandLineHoldAndBadSettingsStopTheStart) {
    testing_support::DevServer server;
    // A fault is written as key=mode:argument, here status 502 for "/__echo" and a delay of 10 ms
    // for "/nothing".
    ASSERT_TRUE(server.Start({"--fail", "/__echo=status:502", "--fail", "/nothing=delay:10"}))
        << server.Error();
    HttpClient client;
    // Two requests, as one alone could not tell a lasting fault from one that is used up by its
    // first hit.
    for (int i = 0; i < 2; ++i) {
        HttpRequest r;
        r.url = server.BaseUrl() + "/__echo";
        std::optional<HttpResponse> got;
        client.Send(r, [&](const HttpRequest&, const HttpResponse& res) { got = res; });
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // The reply arrives in a callback run by Poll, so the loop has to keep polling; the
        // deadline makes a lost reply fail the test instead of hanging it.
        while (!got && std::chrono::steady_clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 502) << "a command-line fault lasts until cleared";
    }

    testing_support::DevServer bad;
    // One DevServer object takes all four attempts, so a failed start must leave it able to try
    // again. Each list needs at least two entries, because the message prints args[0] and args[1].
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--passphrase", "short"}, std::vector<std::string>{"--iv", "toolongiv"},
          std::vector<std::string>{"--fail", "/x=explode"},
          std::vector<std::string>{"--settings", "/nonexistent/settings.json"}}) {
        EXPECT_FALSE(bad.Start(args, 5s)) << args[0] << " " << args[1];
        EXPECT_FALSE(bad.Running());
    }
}

}  // namespace
