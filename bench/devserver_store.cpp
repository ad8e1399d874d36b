// One answered request of the devserver with its database, by how many accounts the
// database holds: a signed-in request over HTTP on 127.0.0.1, the answer after the
// commit. The cost should barely grow with the accounts. And 50 clients at once: the
// requests per second and the 99th percentile of one request's time.
//   bench_devserver_store --benchmark_filter=SignedIn --benchmark_repetitions=5
//   bench_devserver_store --benchmark_filter=Fifty --benchmark_min_time=60
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServerBench.h"
#include "engine/net/HttpClient.h"

namespace {

using bench_devserver::Exchange;
using bench_devserver::Server;
using Json = nlohmann::json;

// User and system time of the children reaped so far.
double ChildrenCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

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
// time: requests/s over all of them and the 99th percentile of one request's time. With
// draws (argument 1), every other request opens an honor box, which draws, grants and
// stores; a refused draw counts as failed. Goal: p99 below 12 ms, nothing failed.
// The server and the clients run on fixed cores of their own (see ChooseCores): where the
// scheduler put the busy-polling clients beside the server swung the figures by half.
void BM_FiftyClients(benchmark::State& state) {
    constexpr int kClients = 50;
    const bool draws = state.range(0) == 1;
    const double cpuBefore = ChildrenCpuSeconds();
    std::optional<Server> running;
    running.emplace(kClients, "bench-devserver-store", false,
                    draws ? Json{{"honor_point", std::int64_t{1} << 50}} : Json::object());
    const Server& server = *running;
    if (!server.error.empty()) return state.SkipWithError(server.error.c_str());
    const auto cores = bench_devserver::ChooseCores();
    if (!cores) return state.SkipWithError("no three cores to pin to (BENCH_CPUS=loop,helpers,client)");
    if (!bench_devserver::PinProcess(server.Pid(), cores->loop, cores->helpers))
        return state.SkipWithError("cannot pin the server");
    const bench_devserver::PinnedThread pinned(cores->client);
    if (!pinned.ok()) return state.SkipWithError("cannot pin the clients");
    state.counters["cpu_loop"] = cores->loop;
    state.counters["cpu_client"] = cores->client;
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
                ++c->n;
                Json body = {{"cmd", "/get_config"}, {"n", c->n}};
                const bool box = draws && c->n % 2 == 0;
                if (box && c->n % 4 == 0)
                    body = {{"cmd", "/take_randombox_honor_asset_2"}, {"data_key", 4}, {"n", c->n}};
                else if (box)
                    body = {{"cmd", "/take_randombox_honor_asset_1"}, {"n", c->n}};
                c->http.Send(server.Request(body, c->session),
                             [self, box, &latencies, &failed](const engine::net::HttpRequest&,
                                                              const engine::net::HttpResponse& r) {
                                 latencies.push_back(std::chrono::duration<double, std::milli>(
                                                         std::chrono::steady_clock::now() - self->sent)
                                                         .count());
                                 if (!r.IsSuccess()) {
                                     ++failed;
                                 } else if (box) {
                                     const Json reply = Json::parse(r.body, nullptr, false);
                                     if (!reply.is_object() || reply.value("status", 0) != 1) ++failed;
                                 }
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
    const auto at = [&](std::size_t permille) {
        return latencies.empty()
                   ? 0.0
                   : latencies[std::min(latencies.size() - 1, latencies.size() * permille / 1000)];
    };
    // The median beside the 99th percentile tells queueing (both grow) from stalls (only the tail does).
    state.counters["p50_ms"] = at(500);
    state.counters["p99_ms"] = at(990);
    state.counters["p999_ms"] = at(999);
    state.counters["failed"] = static_cast<double>(failed);
    clients.clear();
    // The server's own processor time per answer (once it is gone and reaped): what a busy
    // machine changes least, beside the timings it stretches.
    running.reset();
    if (!latencies.empty())
        state.counters["server_cpu_us"] =
            (ChildrenCpuSeconds() - cpuBefore) * 1e6 / static_cast<double>(latencies.size());
}

BENCHMARK(BM_SignedInRequest)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
// Run for the load figure with --benchmark_min_time=60.
BENCHMARK(BM_FiftyClients)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
