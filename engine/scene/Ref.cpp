#include "engine/scene/Ref.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace engine::detail {
namespace {
constexpr uint32_t kFirstCapacity = 1024;
constexpr std::align_val_t kLine{64};
alignas(64) WatchGeneration firstTable[kFirstCapacity];

struct WatchTable {
    uint32_t used = 1;  // slot 0 is the empty Refs'
    uint32_t capacity = kFirstCapacity;
    size_t retired = 0;
    std::vector<uint32_t> free;  // most recently freed last: its line is likely still warm
};
WatchTable& Table() {
    // Never freed: objects destroyed during exit still release their slots.
    static WatchTable& table = *new WatchTable;
    return table;
}
}  // namespace

WatchGeneration* watchGenerations = firstTable;

uint32_t AcquireWatchSlot() {
    WatchTable& t = Table();
    if (!t.free.empty()) {
        const uint32_t slot = t.free.back();
        t.free.pop_back();
        return slot;
    }
    if (t.used == t.capacity) {
        // Past 2^32 slots the index itself would wrap; no process gets near that.
        const uint32_t grown = t.capacity * 2;
        auto* table = static_cast<WatchGeneration*>(::operator new[](sizeof(WatchGeneration) * grown, kLine));
        std::memcpy(table, watchGenerations, sizeof(WatchGeneration) * t.capacity);
        std::fill(table + t.capacity, table + grown, WatchGeneration{0});
        if (watchGenerations != firstTable) ::operator delete[](watchGenerations, kLine);
        watchGenerations = table;
        t.capacity = grown;
    }
    return t.used++;
}

void ReleaseWatchSlot(uint32_t slot) {
    WatchGeneration& generation = watchGenerations[slot];
    if (generation + 1 >= kRetiredGeneration) {
        // Reusing it would bring back a generation an old Ref may still hold.
        generation = kRetiredGeneration;
        ++Table().retired;
        return;
    }
    ++generation;
    Table().free.push_back(slot);
}

size_t RetiredWatchSlots() {
    return Table().retired;
}

void SetWatchGenerationForTest(uint32_t slot, WatchGeneration generation) {
    watchGenerations[slot] = generation;
}

}  // namespace engine::detail
