// The devserver's chat rooms under load: 500 members in one world room and 20 lines a
// second from them in turn. Measured: the time from a line's send to its arrival at each
// member (all 500 receive it), the 50th and 99th percentile. Goal: p99 under 50 ms.
//   bench_chat_rooms
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServerBench.h"
#include "engine/net/RoomClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using Map = nlohmann::ordered_json;

constexpr int kMembers = 500;
constexpr int kLinesPerSecond = 20;
// Integer division: 20 lines give 50 ms, but 30 would give 33 ms and so slightly more than 30
// lines a second.
constexpr auto kLineGap = std::chrono::milliseconds(1000 / kLinesPerSecond);
// Members keep their membership as the game's client does.
constexpr auto kKeepAliveEvery = std::chrono::seconds(30);

// Kept behind a unique_ptr, since the join handler holds the address of its member while the
// vector grows.
struct Member {
    std::unique_ptr<engine::net::RoomClient> client;
    std::shared_ptr<engine::net::Room> room;
    bool joined = false;
};

// Arrival is stamped inside the message handler, so the time one round over all the members takes
// is part of the latency measured.
void PollAll(std::vector<std::unique_ptr<Member>>& members) {
    for (auto& m : members) m->client->Poll();
}

void BM_FiveHundredMembersTwentyLinesASecond(benchmark::State& state) {
    const bench_devserver::Server server(kMembers, "bench-chat-rooms", true);
    if (!server.error.empty()) return state.SkipWithError(server.error.c_str());
    const Map options = {{"version", 40},
                         {"room_name", "1_English_app"},
                         {"channel", "1_English_app"},
                         {"pid", 1},
                         {"get_old_chat", 0}};

    // The index is the line's number: the text "L17" was sent at sentAt[17].
    std::vector<Clock::time_point> sentAt;
    std::vector<double> latencies;
    // Room for 2,048,000 samples. The 200 lines to 500 members need 100,000, so the vector does
    // not regrow while lines are being timed.
    latencies.reserve(static_cast<size_t>(kMembers) * 4096);
    std::vector<std::unique_ptr<Member>> members;
    engine::net::HttpClient http;
    for (int i = 0; i < kMembers; ++i) {
        const auto session = server.LogIn(http, i);
        if (!session) return state.SkipWithError("a sign-in failed");
        auto m = std::make_unique<Member>();
        engine::net::RoomClientSettings settings;
        settings.sessionToken = session->front().value;
        m->client = std::make_unique<engine::net::RoomClient>(server.wsUrl, settings);
        m->client->Connect();
        m->room = m->client->Join("chat_room", options);
        // The unique_ptr is moved into the vector below, but the object it owns stays where it is,
        // so this pointer remains valid.
        Member* self = m.get();
        m->room->onJoin = [self] { self->joined = true; };
        // The handler refers to two locals of this function, so the rooms must not outlive them.
        m->room->onMessage = [&sentAt, &latencies](const Map& data) {
            if (data.value("cmd", 0) != 1) return;
            const std::string text = data.value("m", "");
            // Drops the leading "L", so "L42" gives 42. The text must have digits after its first
            // character, or stoul throws.
            const size_t line = static_cast<size_t>(std::stoul(text.substr(1)));
            if (line < sentAt.size())
                latencies.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sentAt[line]).count());
        };
        members.push_back(std::move(m));
    }
    // Joining moves forward only while the clients are polled. The loop also ends at the time
    // limit, so the check after it tells the two outcomes apart.
    const auto joinBy = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < joinBy &&
           !std::all_of(members.begin(), members.end(), [](const auto& m) { return m->joined; })) {
        PollAll(members);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!std::all_of(members.begin(), members.end(), [](const auto& m) { return m->joined; }))
        return state.SkipWithError("not every member joined");

    auto nextKeepAlive = Clock::now() + kKeepAliveEvery;
    auto nextLine = Clock::now();
    for (auto _ : state) {
        // One line from the next member in turn (each sends once in 25 s, under the rate limit).
        const size_t line = sentAt.size();
        // Stamped and stored before the send, so the cost of sending counts and the handler finds
        // the entry when the line comes back.
        sentAt.push_back(Clock::now());
        members[line % members.size()]->room->Send(Map{{"cmd", 1}, {"m", "L" + std::to_string(line)}});
        // Steps from the planned time, not from now, so one late line does not push back all the
        // later ones.
        nextLine += kLineGap;
        while (Clock::now() < nextLine) {
            PollAll(members);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Due first after 30 seconds, so a run of 200 lines, about ten seconds long, ends before
        // it; longer runs need it.
        if (Clock::now() >= nextKeepAlive) {
            for (auto& m : members) m->room->Send(Map{{"cmd", 3}});
            nextKeepAlive += kKeepAliveEvery;
        }
    }
    // The last lines may still be on their way. What arrives after this half second is missing
    // from "delivered".
    const auto drainBy = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < drainBy) PollAll(members);

    std::sort(latencies.begin(), latencies.end());
    const double expected = static_cast<double>(sentAt.size()) * kMembers;
    // Needs the sorted samples and a percent below 100: with 100,000 samples, 99 reads index
    // 99,000.
    auto at = [&](size_t percent) {
        return latencies.empty() ? 0.0 : latencies[latencies.size() * percent / 100];
    };
    state.counters["p50_ms"] = at(50);
    state.counters["p99_ms"] = at(99);
    // 1 means that each line reached every member; 99,500 arrivals of 100,000 expected give 0.995.
    state.counters["delivered"] = expected > 0 ? static_cast<double>(latencies.size()) / expected : 0;
    members.clear();
}

// 200 lines: ten seconds at 20 a second, every line to all 500 members.
BENCHMARK(BM_FiveHundredMembersTwentyLinesASecond)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
