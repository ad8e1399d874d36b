#include "engine/data/ByteBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BYTEBUFFER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ENGINE_BYTEBUFFER_ASAN)
#define ENGINE_BYTEBUFFER_ASAN 1
#endif
#ifdef ENGINE_BYTEBUFFER_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kStep = size_t{64} << 10;

size_t BlockBytesFor(size_t size) {
    const size_t unit = size >= ByteBuffer::kHugeBytes ? kHugePage : kStep;
    return (size + unit - 1) / unit * unit;
}

// A fresh block, or none where the system has no mapping to give.
uint8_t* MapBlock(size_t bytes) {
    constexpr int kProt = PROT_READ | PROT_WRITE;
    constexpr int kFlags = MAP_PRIVATE | MAP_ANONYMOUS;
    if (bytes < kHugePage) {
        void* p = ::mmap(nullptr, bytes, kProt, kFlags, -1, 0);
        return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
    }
    // Aligned to a huge page: one page more is mapped and the ends cut off.
    const size_t mapped = bytes + kHugePage;
    void* p = ::mmap(nullptr, mapped, kProt, kFlags, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) ::munmap(p, aligned - start);
    const uintptr_t used = aligned + bytes;
    if (start + mapped > used) ::munmap(reinterpret_cast<void*>(used), start + mapped - used);
#ifdef MADV_HUGEPAGE
    // Refused where the kernel has no transparent huge pages: then plain pages serve.
    (void)::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<uint8_t*>(aligned);
}

void UnmapBlock(uint8_t* p, size_t bytes) {
    UNPOISON(p, bytes);  // a later mapping at this address must not read as poisoned
    ::munmap(p, bytes);
}

// The blocks one thread let go, kept for its next buffers.
struct Cache {
    struct Block {
        uint8_t* data;
        size_t bytes;
    };
    Block blocks[ByteBuffer::kCacheBlocks]{};
    size_t count = 0;
    size_t bytes = 0;

    ~Cache();

    // The smallest kept block of at least `want` bytes, or none.
    Block Take(size_t want) {
        size_t best = count;
        for (size_t i = 0; i < count; ++i)
            if (blocks[i].bytes >= want && (best == count || blocks[i].bytes < blocks[best].bytes)) best = i;
        if (best == count) return {nullptr, 0};
        const Block b = blocks[best];
        blocks[best] = blocks[--count];
        bytes -= b.bytes;
        UNPOISON(b.data, b.bytes);
        return b;
    }
    void Keep(uint8_t* data, size_t size) {
        if (count == ByteBuffer::kCacheBlocks || bytes + size > ByteBuffer::kCacheBytes) {
            UnmapBlock(data, size);
            return;
        }
        POISON(data, size);
        blocks[count++] = {data, size};
        bytes += size;
    }
    void Release() {
        for (size_t i = 0; i < count; ++i) UnmapBlock(blocks[i].data, blocks[i].bytes);
        count = 0;
        bytes = 0;
    }
};

// Trivially destructible, so it still reads right while the thread's objects
// are destroyed: a buffer let go after the cache is gone is unmapped at once.
thread_local bool tCacheGone = false;

Cache& ThreadCache() {
    thread_local Cache cache;
    return cache;
}

Cache::~Cache() {
    Release();
    tCacheGone = true;
}

}  // namespace

ByteBuffer::ByteBuffer(size_t size) : _size(size) {
    if (size == 0) return;
    if (size < kBlockBytes) {
        _data = new uint8_t[size];
        return;
    }
    if (size > SIZE_MAX / 2) throw std::bad_alloc();
    const size_t bytes = BlockBytesFor(size);
    if (!tCacheGone) {
        if (const auto kept = ThreadCache().Take(bytes); kept.data) {
            _data = kept.data;
            _block = kept.bytes;
            return;
        }
    }
    if (uint8_t* mapped = MapBlock(bytes)) {
        _data = mapped;
        _block = bytes;
        return;
    }
    _data = new uint8_t[size];  // no mapping to be had: the heap may still serve
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : _data(std::exchange(other._data, nullptr)),
      _size(std::exchange(other._size, 0)),
      _block(std::exchange(other._block, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        reset();
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
        _block = std::exchange(other._block, 0);
    }
    return *this;
}

void ByteBuffer::reset() {
    if (_data) {
        if (!_block)
            delete[] _data;
        else if (tCacheGone)
            UnmapBlock(_data, _block);
        else
            ThreadCache().Keep(_data, _block);
    }
    _data = nullptr;
    _size = 0;
    _block = 0;
}

size_t ByteBuffer::CachedBytes() {
    return tCacheGone ? 0 : ThreadCache().bytes;
}
size_t ByteBuffer::CachedBlocks() {
    return tCacheGone ? 0 : ThreadCache().count;
}
void ByteBuffer::ReleaseCached() {
    if (!tCacheGone) ThreadCache().Release();
}

}  // namespace engine
