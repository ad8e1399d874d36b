// The devserver's database over real HTTP: what was answered survives a kill -9, a
// lost answer is still owed after a restart and a received one is not, the answers kept for a resend belong
// to valid sessions only and go when sessions expire, and stored records out of range are kept aside rather
// than loaded.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/data/Crypto.h"
#include "engine/net/Form.h"
#include "engine/net/HttpClient.h"
#include "fixtures/DevServerApi.h"
#include "tools/devserver/StateDb.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SealForDevServer;

// Sends one request by hand and reads until the server closes: the answer, if any, is
// never looked at, as when it is lost on the way.
void SendAndLose(int port, const std::string& body, const std::string& token, const std::string& cookie) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const std::string request =
        "POST /api HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nAuthorization: " +
        token + "\r\nCookie: " + cookie + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
        body;
    ASSERT_EQ(::send(s, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    char buffer[4096];
    while (::recv(s, buffer, sizeof buffer, 0) > 0) {
    }
    ::close(s);
}

class DevServerStoreTest : public testing_support::DevServerApiTest {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        database = TempDir() / "devserver.db";
        device = std::string("store-") + testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    void StartOwn(std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"--state", database.string()});
        ASSERT_TRUE(own.Start(args)) << own.Error();
        at = &own;
    }
    Json Document() {
        auto doc = devserver::ReadStateDocument(database);
        EXPECT_TRUE(doc) << doc.error();
        return doc ? Json(*doc) : Json::object();
    }
    Json Sync() {
        return Api({{"cmd", "/sync_infos"}, {"infos", Json::array({testing_support::SyncBatch(nextSync)})}});
    }
    // `count` requests of `form` with their own headers each, 50 on their way at a time
    // over the client's kept-alive connections; the statuses answered.
    std::vector<int> PostMany(int count, const std::function<engine::net::FormFields(int)>& form,
                              const std::function<engine::net::HttpHeaders(int)>& headers) {
        std::vector<int> statuses;
        int sent = 0, answered = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (answered < count && std::chrono::steady_clock::now() < deadline) {
            while (sent < count && sent - answered < 50) {
                engine::net::HttpRequest r;
                r.method = engine::net::HttpMethod::Post;
                r.url = own.BaseUrl() + "/api";
                r.form = form(sent);
                r.headers = headers(sent);
                r.useCache = false;
                client.Send(std::move(r),
                            [&](const engine::net::HttpRequest&, const engine::net::HttpResponse& res) {
                                statuses.push_back(res.status);
                                ++answered;
                            });
                ++sent;
            }
            client.Poll();
        }
        return statuses;
    }
    // The server's resident memory, KiB.
    long ResidentKiB() {
        std::ifstream status("/proc/" + std::to_string(own.Pid()) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        ADD_FAILURE() << "no VmRSS for " << own.Pid();
        return 0;
    }

    testing_support::DevServer own;
    fs::path database;
};

// Each answered request is in the database before its answer goes out: a kill -9 right
// after any answer loses nothing of it, and the database is the owner's alone.
TEST_F(DevServerStoreTest, WhatWasAnsweredOutlivesAKill) {
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    ASSERT_NO_FATAL_FAILURE(Login());
    for (int round = 0; round < 5; ++round) {
        const Json reply = Sync();
        ASSERT_EQ(reply.value("status", 0), 1) << reply.dump();
        ++nextSync;
        own.Kill();
        ASSERT_NO_FATAL_FAILURE(StartOwn());
        ASSERT_NO_FATAL_FAILURE(Login());
        EXPECT_EQ(nextSync, round + 2) << "round " << round;
    }
    struct stat st {};
    ASSERT_EQ(::stat(database.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Document()["accounts"]["accounts"].size(), 1u);
}

// Three accounts syncing as fast as they are answered, the server killed at a moment
// that moves each round: every account holds what was answered, or that and the batch
// in flight.
TEST_F(DevServerStoreTest, AKillDuringSyncsLosesNothingThatWasAnswered) {
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    struct Syncing {
        std::string device;
        std::string token;
        std::string cookie;
        std::int64_t next = 1;
        bool inFlight = false;
        std::unique_ptr<engine::net::HttpClient> client;
    };
    std::vector<Syncing> players(3);
    auto logIn = [&](Syncing& p) {
        device = p.device;
        ASSERT_NO_FATAL_FAILURE(Login());
        p.token = token;
        p.cookie = cookie;
        p.next = nextSync;
        p.inFlight = false;
        p.client = std::make_unique<engine::net::HttpClient>();
    };
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i].device = "store-syncing-" + std::to_string(i);
        ASSERT_NO_FATAL_FAILURE(logIn(players[i]));
    }
    for (int round = 0; round < 20; ++round) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(5 + (round * 7) % 40);
        while (std::chrono::steady_clock::now() < until) {
            for (auto& p : players) {
                if (!p.inFlight) {
                    p.inFlight = true;
                    engine::net::HttpRequest r;
                    r.method = engine::net::HttpMethod::Post;
                    r.url = own.BaseUrl() + "/api";
                    const Json sync = {{"cmd", "/sync_infos"},
                                       {"infos", Json::array({testing_support::SyncBatch(p.next)})}};
                    r.form = {{"request", SealForDevServer(sync.dump())}};
                    r.headers = {{"Authorization", p.token}, {"Cookie", p.cookie}};
                    r.useCache = false;
                    p.client->Send(std::move(r), [&p](const engine::net::HttpRequest&,
                                                      const engine::net::HttpResponse& res) {
                        if (Json::parse(res.body, nullptr, false).value("status", 0) == 1) ++p.next;
                        p.inFlight = false;
                    });
                }
                p.client->Poll();
            }
        }
        own.Kill();
        ASSERT_NO_FATAL_FAILURE(StartOwn());
        for (auto& p : players) {
            const std::int64_t answered = p.next;
            ASSERT_NO_FATAL_FAILURE(logIn(p));
            EXPECT_TRUE(p.next == answered || p.next == answered + 1)
                << p.device << " round " << round << ": answered up to " << answered - 1
                << ", the server expects " << p.next;
        }
    }
}

// Boxes opened by several accounts at once change a few records of each (the currencies,
// the free box's timer, the relics) and share commits: after a kill the restarted server
// holds every account as it was answered.
TEST_F(DevServerStoreTest, BoxesOpenedTogetherAreHeldAsAnsweredAfterAKill) {
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    constexpr int kPlayers = 6;
    struct Player {
        std::string device, token, cookie;
        std::unique_ptr<engine::net::HttpClient> client = std::make_unique<engine::net::HttpClient>();
    };
    std::vector<Player> players(kPlayers);
    for (int i = 0; i < kPlayers; ++i) {
        device = players[i].device = "store-boxes-" + std::to_string(i);
        ASSERT_NO_FATAL_FAILURE(Login());
        players[i].token = token;
        players[i].cookie = cookie;
        MustControl("set_currency", {{"currency", "honor_point"}, {"value", "1000000"}});
        MustControl("set_stage", {{"cur", "100"}, {"best", "100"}});  // past every box's level
    }
    const char* boxes[] = {"/take_randombox_honor_free", "/take_randombox_honor_relic",
                           "/take_randombox_honor_asset_1", "/take_randombox_honor_weapon"};
    for (const char* box : boxes) {
        int waiting = kPlayers;
        for (auto& p : players) {
            engine::net::HttpRequest r;
            r.method = engine::net::HttpMethod::Post;
            r.url = own.BaseUrl() + "/api";
            r.form = {{"request", SealForDevServer(Json{{"cmd", box}}.dump())}};
            r.headers = {{"Authorization", p.token}, {"Cookie", p.cookie}};
            r.useCache = false;
            p.client->Send(std::move(r), [&, box](const engine::net::HttpRequest&,
                                                  const engine::net::HttpResponse& res) {
                EXPECT_EQ(Json::parse(res.body, nullptr, false).value("status", 0), 1) << box << res.body;
                --waiting;
            });
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (waiting > 0 && std::chrono::steady_clock::now() < deadline)
            for (auto& p : players) p.client->Poll();
        ASSERT_EQ(waiting, 0) << box;
    }
    std::vector<Json> answered;
    for (const auto& p : players) {
        device = p.device;
        answered.push_back(HeldState());
    }
    own.Kill();
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    for (int i = 0; i < kPlayers; ++i) {
        device = players[i].device;
        EXPECT_EQ(HeldState(), answered[i]) << device;
    }
}

// Requests write only the rows they changed; a start compares every row with what it
// loaded and writes those that differ. Rows written request by request are the rows a
// whole write makes, byte for byte: the start after them rewrites none.
TEST_F(DevServerStoreTest, RowsWrittenRequestByRequestAreTheRowsAWholeWriteMakes) {
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    ASSERT_NO_FATAL_FAILURE(Login());
    MustControl("set_currency", {{"currency", "honor_point"}, {"value", "1000000"}});
    MustControl("set_stage", {{"cur", "100"}, {"best", "100"}});
    for (const char* cmd : {"/take_randombox_honor_asset_1", "/get_config", "/take_randombox_honor_weapon"})
        ASSERT_EQ(Api({{"cmd", cmd}}).value("status", 0), 1) << cmd;
    ASSERT_EQ(Sync().value("status", 0), 1);
    // The last answer's delivery mark is written as well.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Document()["served"][token].value("delivered", false) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto rows = [&] {
        own.Kill();
        auto db = devserver::StateDb::Open(database);
        EXPECT_TRUE(db) << db.error();
        auto all = db ? db->ReadAll() : engine::Result<devserver::Tables>::Fail("not opened");
        EXPECT_TRUE(all) << all.error();
        return all ? *all : devserver::Tables{};
    };
    const devserver::Tables written = rows();
    ASSERT_TRUE(written.at("served").at(token).find(R"("delivered":true)") != std::string::npos);
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    const devserver::Tables rewritten = rows();
    for (const char* table : {"accounts", "sessions", "served"})
        EXPECT_EQ(written.at(table), rewritten.at(table)) << table;
}

// A one-shot request whose answer was lost, then the server killed and started again:
// the very same request gets the answer it was owed, not "already used".
TEST_F(DevServerStoreTest, ALostAnswerIsStillOwedAfterAKillAndARestart) {
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    ASSERT_NO_FATAL_FAILURE(Login());
    MustControl("fail", {{"key", "/use_coupon"}, {"mode", "drop_reply"}, {"count", "1"}});
    const std::string text = Json{{"cmd", "/use_coupon"}, {"coupon_code", "IDLEHERO"}}.dump();
    ASSERT_NO_FATAL_FAILURE(SendAndLose(
        own.Port(), engine::net::EncodeForm({{"request", SealForDevServer(text)}}), token, cookie));
    own.Kill();
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    EXPECT_EQ(ApiText(text).value("status", 0), 1);
    // Answered and received: the same request again is a new one, and refused.
    EXPECT_EQ(ApiText(text).value("status", 0), -100023011);
}

// An answer received over a kept-alive connection is marked so within a short wait, with
// no request after it to carry the mark: the same request after a kill and a restart is a
// new one, and refused.
TEST_F(DevServerStoreTest, AReceivedAnswerIsMarkedSoAndNotServedAgainAfterAKill) {
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    ASSERT_NO_FATAL_FAILURE(Login());
    const std::string text = Json{{"cmd", "/use_coupon"}, {"coupon_code", "IDLEHERO"}}.dump();
    ASSERT_EQ(ApiText(text).value("status", 0), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool marked = false;
    Json served;
    while (!marked && std::chrono::steady_clock::now() < deadline) {
        served = Document()["served"];
        marked = served.contains(token) && served[token].value("delivered", false);
        if (!marked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(marked) << served.dump();
    own.Kill();
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    EXPECT_EQ(ApiText(text).value("status", 0), -100023011);
}

// Made-up credentials keep nothing, a session keeps one answer, and expired sessions go
// with what they kept.
TEST_F(DevServerStoreTest, AnswersAreKeptForLiveSessionsOnlyOnePerSession) {
    ASSERT_NO_FATAL_FAILURE(StartOwn({"--session-lifetime", "5"}));
    const std::string sealed = SealForDevServer(Json{{"cmd", "/get_config"}}.dump());
    for (int i = 0; i < 50; ++i) {
        const auto r = Post(
            "/api", {{"request", sealed}},
            {{"Authorization", "forged" + std::to_string(i)}, {"Cookie", "session=x" + std::to_string(i)}});
        EXPECT_EQ(r.status, 401);
    }
    EXPECT_TRUE(Document()["served"].empty()) << Document()["served"].dump();

    const auto firstLogin = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        device = "store-many-" + std::to_string(i);
        ASSERT_NO_FATAL_FAILURE(Login());
        for (int n = 0; n < 3; ++n) ASSERT_EQ(Api({{"cmd", "/get_config"}}).value("status", 0), 1);
    }
    const Json live = Document();
    EXPECT_EQ(live["served"].size(), live["sessions"].size());
    // A slow run (the sanitizers on a loaded machine) may see the first sessions expire already.
    if (std::chrono::steady_clock::now() - firstLogin < std::chrono::seconds(4)) {
        EXPECT_EQ(live["served"].size(), 20u);
        EXPECT_EQ(live["sessions"].size(), 20u);
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(5300));
    EXPECT_NE(Api({{"cmd", "/get_config"}}).value("status", 0), 1);  // the last session has expired too
    device = "store-last";
    ASSERT_NO_FATAL_FAILURE(Login());
    const Json doc = Document();
    EXPECT_EQ(doc["sessions"].size(), 1u) << doc["sessions"].dump();
    EXPECT_TRUE(doc["served"].empty()) << doc["served"].dump();
}

// Requests of a megabyte that no session sent keep nothing: 300 of them, each with
// headers of its own, leave the server's resident memory within 20 MB of where it was.
TEST_F(DevServerStoreTest, UnsignedRequestsOfAMegabyteLeaveNothingBehind) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed blocks in quarantine, so resident memory tells nothing here.
    GTEST_SKIP() << "resident memory is the sanitizer's under the sanitizer";
#endif
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    ASSERT_NO_FATAL_FAILURE(Login());
    ASSERT_EQ(Api({{"cmd", "/get_config"}}).value("status", 0), 1);
    const std::string sealed =
        SealForDevServer(Json{{"cmd", "/get_config"}, {"padding", std::string(700'000, 'p')}}.dump());
    ASSERT_GT(engine::net::EncodeForm({{"request", sealed}}).size(), 950'000u);
    ASSERT_LT(engine::net::EncodeForm({{"request", sealed}}).size(), std::size_t{1} << 20);
    const long before = ResidentKiB();
    const auto statuses = PostMany(
        300,
        [&](int) {
            return engine::net::FormFields{{"request", sealed}};
        },
        [](int i) {
            const std::string n = engine::crypto::RandomHex(16) + std::to_string(i);
            return engine::net::HttpHeaders{{"Authorization", "forged-" + n}, {"Cookie", "session=" + n}};
        });
    ASSERT_EQ(statuses.size(), 300u);
    for (int s : statuses) ASSERT_EQ(s, 401);
    const long after = ResidentKiB();
    EXPECT_LE(after - before, 20 * 1024) << before << " KiB before, " << after << " KiB after";
    EXPECT_LE(Document()["served"].size(), 1u) << "the one session's answer at most";
}

// 10,000 logins of new devices with a one-second session: once it has passed, the next
// login finds every earlier session and its kept answer gone.
TEST_F(DevServerStoreTest, TenThousandLoginsLeaveNoSessionPastItsExpiry) {
    ASSERT_NO_FATAL_FAILURE(StartOwn({"--session-lifetime", "1"}));
    const auto statuses = PostMany(
        10'000,
        [](int i) {
            return engine::net::FormFields{{"request", SealForDevServer(Json{
                                                           {"cmd", "/login"},
                                                           {"deviceid", "expiring-" + std::to_string(i)},
                                                           {"version", 40},
                                                           {"os", "aos"}}.dump())}};
        },
        [](int) { return engine::net::HttpHeaders{}; });
    ASSERT_EQ(statuses.size(), 10'000u);
    for (int s : statuses) ASSERT_EQ(s, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    device = "expiring-last";
    ASSERT_NO_FATAL_FAILURE(Login());
    const Json doc = Document();
    EXPECT_EQ(doc["sessions"].size(), 1u);
    EXPECT_TRUE(doc["served"].empty());
    EXPECT_EQ(doc["accounts"]["accounts"].size(), 10'001u);
}

// A state file of the earlier form is read through the guarded reader: one nested past
// any depth a state has is kept aside whole and the server starts empty; accounts out
// of range are kept aside one by one and the rest load.
TEST_F(DevServerStoreTest, StoredStatesOutOfRangeAreKeptAsideNotLoaded) {
    { std::ofstream(database) << std::string(70000, '[') << std::string(70000, ']'); }
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    EXPECT_TRUE(fs::exists(database.string() + ".damaged"));
    ASSERT_NO_FATAL_FAILURE(Login());
    own.Stop();
    fs::remove(database);

    auto account = [](std::int64_t id, const std::string& device, const nlohmann::json& more) {
        nlohmann::json a = {{"playerId", id}, {"deviceId", device}, {"stage", 3}, {"gold", 10}};
        for (const auto& [k, v] : more.items()) a[k] = v;
        return a;
    };
    const nlohmann::json accounts = {
        {"accounts",
         {account(1001, "good", {}), account(1002, "far", {{"stage", 1e30}}),
          account(1003, "below", {{"stage", -5}}), account(1004, "poor", {{"gold", -1}}),
          account(1005, "past", {{"stage", 1000000}}), account(1006, "long", {{"name", "NineChars"}}),
          account(1007, "spaced", {{"name", "a b"}}), account(1008, "named", {{"name", "Guest123"}})}},
        {"devices",
         {{"good", 1001},
          {"far", 1002},
          {"below", 1003},
          {"poor", 1004},
          {"past", 1005},
          {"long", 1006},
          {"spaced", 1007},
          {"named", 1008}}},
        {"superseded", nlohmann::json::object()},
        {"transfer_codes", nlohmann::json::object()},
        {"next_player_id", 1009}};
    const fs::path earlier = TempDir() / "earlier.json";
    std::ofstream(earlier) << nlohmann::json{{"format", 1},
                                             {"accounts", accounts},
                                             {"sessions", nlohmann::json::object()}}
                                  .dump();
    database = earlier;
    ASSERT_NO_FATAL_FAILURE(StartOwn());
    EXPECT_TRUE(fs::exists(earlier.string() + ".imported"));
    const Json doc = Document();
    ASSERT_EQ(doc["accounts"]["accounts"].size(), 2u) << doc.dump();
    EXPECT_EQ(doc["accounts"]["accounts"][0]["playerId"], 1001);
    EXPECT_EQ(doc["accounts"]["accounts"][1]["playerId"], 1008);
    for (const char* kept : {"accounts/1002", "accounts/1003", "accounts/1004", "accounts/1005",
                             "accounts/1006", "accounts/1007"})
        EXPECT_TRUE(doc["aside"].contains(kept)) << kept << ": " << doc["aside"].dump();
    // A device whose account was kept aside starts a new one, with a new id.
    device = "far";
    ASSERT_NO_FATAL_FAILURE(Login());
    const Json after = Document();
    bool found = false;
    for (const auto& a : after["accounts"]["accounts"])
        if (a["deviceId"] == "far") found = a["playerId"] == 1009;
    EXPECT_TRUE(found) << after.dump();
}

}  // namespace
