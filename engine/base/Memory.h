#pragma once
// Keeps the main heap on the system's large pages where it offers them. A crowded frame walks
// objects spread over tens of megabytes; on 4 KiB pages nearly every object is a fresh address
// translation, on 2 MiB pages a few dozen cover the whole heap.
#include <cstddef>

namespace engine::memory {

// The first call advises and packs the heap built so far and lets it grow in large steps; later
// calls only advise what the heap grew by since. Cheap when the heap did not move: call it once a
// frame. Does nothing where the system has large pages switched off.
void KeepHeapOnLargePages();

struct LargePages {
    bool offered = false;     // the system lets a program ask for them
    size_t advisedBytes = 0;  // heap bytes asked for so far
};
LargePages HeapLargePages();

// Asks for every line of `bytes` bytes from `at` without reading them: safe on memory that
// is gone, where it costs a wasted fetch.
inline void Prefetch(const void* at, size_t bytes) {
    for (size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(static_cast<const char*>(at) + offset);
}

}  // namespace engine::memory
