// Broadcast cost per delivery, and a check that a steady-state broadcast allocates nothing
// (counted by the replaced global operator new below).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/Handler.h"
#include "core/Msg.h"

namespace {
std::atomic<long> g_allocations{0};
}

// GCC pairs the inlined malloc/free across these replacements and warns; they do match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace ObserverSystem;

struct Sink : Listener {
    void OnEvent(const Msg::Base& msg) override { sum += static_cast<long>(msg._type); }
    long sum = 0;
};

void BM_Broadcast(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<std::unique_ptr<Sink>> sinks;
    for (size_t i = 0; i < count; ++i) {
        sinks.push_back(std::make_unique<Sink>());
        Handler::RegListner(sinks.back().get(), EType::OnDamage);
    }
    const Msg::OnDamage msg(1, nullptr, 100, 90);
    Handler::Broadcast(msg);  // warm: the slot's snapshot reaches its size once

    const long before = g_allocations.load();
    for (auto _ : state) {
        Handler::Broadcast(msg);
    }
    const long allocated = g_allocations.load() - before;

    // Seconds per delivery, printed with an SI prefix ("6n" is 6 ns).
    state.counters["per_delivery"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_broadcast"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    if (allocated != 0) state.SkipWithError("a steady-state broadcast allocated memory");

    for (auto& s : sinks) benchmark::DoNotOptimize(s->sum);
    Handler::ClearListener();
}
BENCHMARK(BM_Broadcast)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
