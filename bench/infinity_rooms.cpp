// The devserver's co-op rooms under load: 1,000 owners waiting in their rooms and polling
// every 5 s (200 polls a second), and 100 joins a second, two joiners racing for each
// room, each spread evenly over its second. Measured: the time from a request's send to its answer, the 50th
// and 99th percentile, and the rooms that two joins entered (must be 0). Goal: p99 under 20 ms.
//   bench_infinity_rooms
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServerBench.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// One benchmark signs in every account, lets each owner create a room, then plays one second of
// traffic per iteration. Each second it builds a list of sends, fires them at even steps, waits
// for the answers and adds their times and join results to totals that last the whole run. The
// http client is shared by all accounts, with the session headers telling them apart, and the loop
// keeps calling http.Poll() while it waits.
constexpr int kOwners = 1000;
constexpr int kJoiners = 1000;
// 1000 / 5 = 200, so the polling comes back to the same owner every fifth iteration.
constexpr int kPollsPerSecond = kOwners / 5;
constexpr int kRoomsPerSecond = 50;  // two joins each: 100 joins a second

// answer stays empty until the callback runs and is what the wait and the tally test; answered
// means something only once answer is set.
struct Pending {
    Clock::time_point sent, answered;
    std::optional<engine::net::HttpResponse> answer;
};

void BM_ThousandOwnersPollingHundredJoinsASecond(benchmark::State& state) {
    const bench_devserver::Server server(kOwners + kJoiners, "bench-infinity-rooms");
    if (!server.error.empty()) return state.SkipWithError(server.error.c_str());
    engine::net::HttpClient http;
    std::vector<engine::net::HttpHeaders> sessions;
    for (int i = 0; i < kOwners + kJoiners; ++i) {
        auto s = server.LogIn(http, i);
        if (!s) return state.SkipWithError("a sign-in failed");
        sessions.push_back(std::move(*s));
    }
    std::vector<Json> codes;
    for (int i = 0; i < kOwners; ++i) {
        auto r =
            bench_devserver::Exchange(http, server.Request({{"cmd", "/infinity_room_create"}}, sessions[i]));
        // Parsing without exceptions turns a bad body into a discarded value, and a missing reply
        // becomes null; both fail the is_object() test below.
        const Json body = r ? Json::parse(r->body, nullptr, false) : Json();
        if (!body.is_object() || body.value("status", 0) != 1)
            return state.SkipWithError("a room was refused");
        // Pushed in owner order, so codes[i] is the room of account i.
        codes.push_back(body["room_code"]);
    }

    std::vector<double> latencies;
    std::map<std::size_t, int> joinsWon;  // room -> successful joins
    // Both carry over between iterations. nextPoll wraps round the owners; nextRoom does not, so
    // no room is raced for twice, and after 20 iterations only polls would be left.
    std::size_t nextPoll = 0, nextRoom = 0;
    for (auto _ : state) {
        const auto second = Clock::now();
        std::vector<Pending> pending;
        std::vector<std::size_t> roomOf;
        pending.reserve(kPollsPerSecond + 2 * kRoomsPerSecond);
        // pending and roomOf grow together, so one index names the same request in both; room is
        // SIZE_MAX for a poll. The entry is added before Send, so it exists whenever the callback
        // runs, and the callback holds an index, which stays valid if the vector grows.
        auto send = [&](Json body, const engine::net::HttpHeaders& session, std::size_t room) {
            pending.push_back({Clock::now(), {}, std::nullopt});
            roomOf.push_back(room);
            const std::size_t at = pending.size() - 1;
            http.Send(server.Request(body, session),
                      [&pending, at](const auto&, const engine::net::HttpResponse& r) {
                          pending[at].answer = r;
                          pending[at].answered = Clock::now();
                      });
        };
        // Spread over the second: a poll every 5 ms, and a pair of racing joins every 20 ms.
        std::vector<std::function<void()>> due;
        for (int k = 0; k < kPollsPerSecond; ++k, nextPoll = (nextPoll + 1) % kOwners) {
            // Copied because the closure runs after nextPoll has moved on.
            const std::size_t owner = nextPoll;
            due.push_back([&, owner] { send({{"cmd", "/infinity_room_enter"}}, sessions[owner], SIZE_MAX); });
            // 200 / 50 = 4, so a pair of joins follows the polls at k = 0, 4, 8 and so on: 250
            // entries a second while rooms last.
            if (k % (kPollsPerSecond / kRoomsPerSecond) == 0 && nextRoom < codes.size()) {
                const std::size_t room = nextRoom++;
                due.push_back([&, room] {
                    // The pair uses two different accounts: room 3 takes joiners 6 and 7, which
                    // are sessions 1006 and 1007. The first 500 rooms use each joiner once.
                    for (int j = 0; j < 2; ++j)
                        send({{"cmd", "/infinity_room_join"}, {"room_code", codes[room]}, {"is_help", 0}},
                             sessions[kOwners + (2 * room + j) % kJoiners], room);
                });
            }
        }
        // 250 entries give a step of 4,000 microseconds, and 200 entries 5,000. The polls are
        // added every time, so the divisor is never zero.
        const auto step = std::chrono::microseconds(1'000'000 / static_cast<int>(due.size()));
        for (std::size_t k = 0; k < due.size(); ++k) {
            // Send times count from the start of the second, not from the previous send, so one
            // delay does not push back the rest; a late entry goes out at once.
            while (Clock::now() < second + step * static_cast<int>(k)) {
                http.Poll();
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            due[k]();
        }
        const auto deadline = second + std::chrono::seconds(10);
        while (Clock::now() < deadline && !std::all_of(pending.begin(), pending.end(), [](const Pending& p) {
                   return p.answer.has_value();
               })) {
            http.Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (!pending[i].answer) continue;
            latencies.push_back(
                std::chrono::duration<double, std::milli>(pending[i].answered - pending[i].sent).count());
            const Json body = Json::parse(pending[i].answer->body, nullptr, false);
            // The SIZE_MAX test keeps a poll's status 1 from counting as a join.
            if (roomOf[i] != SIZE_MAX && body.is_object() && body.value("status", 0) == 1)
                ++joinsWon[roomOf[i]];
        }
        // Holds the rate at one batch a second, so the iteration time shows this pacing rather
        // than the server's cost.
        std::this_thread::sleep_until(second + std::chrono::seconds(1));
    }
    std::sort(latencies.begin(), latencies.end());
    // With 3,000 sorted samples, at(99) reads index 2970; a percent below 100 keeps the index in
    // range.
    auto at = [&](std::size_t percent) {
        return latencies.empty() ? 0.0 : latencies[latencies.size() * percent / 100];
    };
    state.counters["p50_ms"] = at(50);
    state.counters["p99_ms"] = at(99);
    state.counters["double_joins"] = static_cast<double>(
        std::count_if(joinsWon.begin(), joinsWon.end(), [](const auto& r) { return r.second > 1; }));
    state.counters["rooms_joined"] = static_cast<double>(joinsWon.size());
}

// Ten seconds: every owner polls twice, 500 rooms are raced for.
BENCHMARK(BM_ThousandOwnersPollingHundredJoinsASecond)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
