// One answered request of the devserver with its database, by how many accounts the
// database holds: a signed-in request over HTTP on 127.0.0.1, the answer after the
// commit. The cost should barely grow with the accounts. And 50 clients at once: the
// requests per second and the 99th percentile of one request's time.
//   bench_devserver_store --benchmark_filter=SignedIn --benchmark_repetitions=5
//   bench_devserver_store --benchmark_filter=Fifty --benchmark_min_time=60
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Crypto.h"
#include "engine/net/HttpClient.h"
#include "tools/devserver/StateDb.h"
#include "tools/devserver/launcher/Launcher.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kPassphrase = "BenchPassphrase1";
constexpr const char* kIv = "BenchIv8";

std::string Seal(const std::string& text) {
    std::string key = kPassphrase, iv = kIv;
    auto cipher = engine::crypto::TripleDesCbcEncrypt(
        engine::crypto::AsBytes(key), engine::crypto::AsBytes(iv), engine::crypto::AsBytes(text));
    return cipher ? engine::crypto::Base64Encode(*cipher) : std::string{};
}

std::optional<engine::net::HttpResponse> Exchange(engine::net::HttpClient& client,
                                                  engine::net::HttpRequest r) {
    std::optional<engine::net::HttpResponse> got;
    client.Send(std::move(r),
                [&](const engine::net::HttpRequest&, const engine::net::HttpResponse& res) { got = res; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!got && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return got;
}

// A database of `count` accounts, each with a small feature record, as a played server has.
bool WriteDatabase(const fs::path& file, int count) {
    Json accounts = Json::array();
    Json devices = Json::object();
    for (int i = 0; i < count; ++i) {
        const std::int64_t id = 1001 + i;
        const std::string device = "bench-" + std::to_string(i);
        accounts.push_back(
            {{"playerId", id},
             {"deviceId", device},
             {"stage", 1 + i % 900},
             {"gold", 1000 * i},
             {"features", {{"weapon", {{"normal", Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})}}}}}});
        devices[device] = id;
    }
    const Json doc = {{"format", 1},
                      {"accounts",
                       {{"accounts", accounts},
                        {"devices", devices},
                        {"superseded", Json::object()},
                        {"transfer_codes", Json::object()},
                        {"next_player_id", 1001 + count}}},
                      {"sessions", Json::object()}};
    return devserver::ReplaceStateDocument(file, doc).ok();
}

// A devserver on a database of `count` accounts, in a folder of its own, gone with it.
class Server {
public:
    explicit Server(int count)
        : _folder(fs::temp_directory_path() / ("bench-devserver-store-" + std::to_string(::getpid()))) {
        std::error_code ec;
        fs::remove_all(_folder, ec);
        fs::create_directories(_folder);
        const fs::path database = _folder / "devserver.db";
        if (!WriteDatabase(database, count)) {
            error = "cannot write the database";
            return;
        }
        devserver::LaunchOptions options;
        options.binary =
            fs::read_symlink("/proc/self/exe", ec).parent_path() / "tools" / "devserver" / "devserver";
        options.passphrase = kPassphrase;
        options.iv = kIv;
        options.extraArgs = {"--state", database.string()};
        auto port = _launcher.Start(options);
        if (!port)
            error = port.error();
        else
            url = "http://127.0.0.1:" + std::to_string(*port) + "/api";
    }
    ~Server() {
        _launcher.Stop();
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }

    engine::net::HttpRequest Request(const Json& body, engine::net::HttpHeaders headers = {}) const {
        engine::net::HttpRequest r;
        r.method = engine::net::HttpMethod::Post;
        r.url = url;
        r.form = {{"request", Seal(body.dump())}};
        r.headers = std::move(headers);
        r.useCache = false;
        return r;
    }
    // Logs in device "bench-<i>" on `client`: the session's headers, none on a failure.
    std::optional<engine::net::HttpHeaders> LogIn(engine::net::HttpClient& client, int i) const {
        auto login = Exchange(client, Request({{"cmd", "/login"},
                                               {"deviceid", "bench-" + std::to_string(i)},
                                               {"version", 40},
                                               {"os", "aos"}}));
        if (!login || !login->IsSuccess()) return std::nullopt;
        const Json body = Json::parse(login->body, nullptr, false);
        const std::string* set = engine::net::FirstHeaderValue(login->headers, "Set-Cookie");
        if (!body.contains("token") || !set) return std::nullopt;
        return engine::net::HttpHeaders{{"Authorization", body["token"].get<std::string>()},
                                        {"Cookie", set->substr(0, set->find(';'))}};
    }

    std::string url;
    std::string error;

private:
    fs::path _folder;
    devserver::Launcher _launcher;
};

void BM_SignedInRequest(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Server server(count);
    if (!server.error.empty()) return state.SkipWithError(server.error.c_str());
    engine::net::HttpClient client;
    const auto session = server.LogIn(client, 0);
    if (!session) return state.SkipWithError("no session");
    std::int64_t n = 0;
    for (auto _ : state) {
        // A request of its own each time: the answer kept for its resend changes, so each commits.
        auto got = Exchange(client, server.Request({{"cmd", "/agree_terms"}, {"n", ++n}}, *session));
        if (!got || !got->IsSuccess()) return state.SkipWithError("a request failed");
    }
    state.counters["accounts"] = count;
}

// 50 signed-in clients, each with one request in flight at all times, for the run's
// time: requests/s over all of them and the 99th percentile of one request's time.
void BM_FiftyClients(benchmark::State& state) {
    constexpr int kClients = 50;
    const Server server(kClients);
    if (!server.error.empty()) return state.SkipWithError(server.error.c_str());
    struct Client {
        engine::net::HttpClient http;
        engine::net::HttpHeaders session;
        std::chrono::steady_clock::time_point sent;
        bool inFlight = false;
        std::int64_t n = 0;
    };
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kClients; ++i) {
        auto c = std::make_unique<Client>();
        auto session = server.LogIn(c->http, i);
        if (!session) return state.SkipWithError("no session");
        c->session = std::move(*session);
        clients.push_back(std::move(c));
    }
    std::vector<double> latencies;
    std::int64_t failed = 0;
    for (auto _ : state) {
        for (auto& c : clients) {
            if (!c->inFlight) {
                c->inFlight = true;
                c->sent = std::chrono::steady_clock::now();
                Client* self = c.get();
                c->http.Send(server.Request({{"cmd", "/get_config"}, {"n", ++c->n}}, c->session),
                             [self, &latencies, &failed](const engine::net::HttpRequest&,
                                                         const engine::net::HttpResponse& r) {
                                 latencies.push_back(std::chrono::duration<double, std::milli>(
                                                         std::chrono::steady_clock::now() - self->sent)
                                                         .count());
                                 if (!r.IsSuccess()) ++failed;
                                 self->inFlight = false;
                             });
            }
            c->http.Poll();
        }
    }
    std::sort(latencies.begin(), latencies.end());
    state.SetItemsProcessed(static_cast<std::int64_t>(latencies.size()));
    state.counters["requests_per_s"] =
        benchmark::Counter(static_cast<double>(latencies.size()), benchmark::Counter::kIsRate);
    state.counters["p99_ms"] = latencies.empty() ? 0.0 : latencies[latencies.size() * 99 / 100];
    state.counters["failed"] = static_cast<double>(failed);
    clients.clear();
}

BENCHMARK(BM_SignedInRequest)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
// Run for the load figure with --benchmark_min_time=60.
BENCHMARK(BM_FiftyClients)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
