#include "engine/base/Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

namespace engine::memory {
namespace {

constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
// The heap grows and shrinks in steps this large, so it moves rarely and each step is advised once.
constexpr int kStep = 32 << 20;

struct State {
    bool tried = false;
    bool offered = false;
    uintptr_t heapStart = 0;
    uintptr_t seenBreak = 0;  // the break as last advised
    size_t advised = 0;
};
State& S() {
    static State s;
    return s;
}

bool SystemOffersLargePages() {
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    if (!std::getline(f, line)) return false;
    return line.find("[never]") == std::string::npos;
}

// Where the main heap starts, from the process's own map; 0 when it has none yet.
uintptr_t HeapStart() {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return 0;
    char line[512];
    uintptr_t start = 0;
    while (std::fgets(line, sizeof line, maps))
        if (std::strstr(line, "[heap]")) {
            unsigned long from = 0;
            if (std::sscanf(line, "%lx-", &from) == 1) start = from;
            break;
        }
    std::fclose(maps);
    return start;
}

uintptr_t CurrentBreak() {
    return reinterpret_cast<uintptr_t>(sbrk(0));
}

// Advises [from, to) and packs the pages already there; the kernel may refuse either (memory too
// fragmented, an older kernel), which costs nothing but the speed.
void Advise(uintptr_t from, uintptr_t to) {
    if (to <= from) return;
    // From the large page the range starts in (its first part was advised with the last step),
    // but nothing below the heap.
    const uintptr_t first = std::max(from & ~(kLargePage - 1), S().heapStart);
    auto* p = reinterpret_cast<void*>(first);
    const size_t n = to - first;
    if (madvise(p, n, MADV_HUGEPAGE) != 0) return;
    S().advised += to - from;
    (void)madvise(p, n, MADV_COLLAPSE);
}

}  // namespace

void KeepHeapOnLargePages() {
    State& s = S();
    if (!s.tried) {
        s.tried = true;
        s.offered = SystemOffersLargePages();
        if (!s.offered) return;
        mallopt(M_TOP_PAD, kStep);
        mallopt(M_TRIM_THRESHOLD, 2 * kStep);
        s.seenBreak = CurrentBreak();
        s.heapStart = HeapStart();
        if (!s.heapStart) s.heapStart = s.seenBreak;
        Advise(s.heapStart, s.seenBreak);
        return;
    }
    if (!s.offered) return;
    const uintptr_t now = CurrentBreak();
    if (now == s.seenBreak) return;
    // Grown: the new part is a mapping of its own and needs the advice again. Shrunk: the next
    // growth starts from here.
    if (now > s.seenBreak) Advise(s.seenBreak, now);
    s.seenBreak = now;
}

LargePages HeapLargePages() {
    return {S().offered, S().advised};
}

}  // namespace engine::memory
