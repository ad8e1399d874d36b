#pragma once
// Bytes that a file read or a decryption fills whole: never zero-filled first.
//
// A large buffer is a mapped block of its own, and a block let go goes back to
// a small cache of this thread's, so the next load of that size runs on memory
// that is mapped already instead of faulting fresh pages in (loading the tables
// again after a world reset costs no page faults). Blocks of kHugeBytes and up
// are whole 2 MiB pages, 2 MiB-aligned and advised for huge pages where the
// system has them: memory that must be fresh then faults once per 2 MiB. Small
// buffers come from the heap, which reuses them well by itself.
//
// A buffer may be let go on another thread than the one that made it; its block
// then goes to that thread's cache. Under AddressSanitizer a cached block is
// poisoned, so bytes read through a pointer kept past its buffer are reported.
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

class ByteBuffer {
public:
    // From this size on a buffer is a block (64 KiB steps); from kHugeBytes on,
    // whole 2 MiB pages.
    static constexpr size_t kBlockBytes = size_t{128} << 10;
    static constexpr size_t kHugeBytes = size_t{1} << 20;
    // What one thread's cache keeps at most for reuse.
    static constexpr size_t kCacheBytes = size_t{64} << 20;
    static constexpr size_t kCacheBlocks = 8;

    ByteBuffer() = default;
    // `size` bytes, left as the memory had them.
    explicit ByteBuffer(size_t size);
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer() { reset(); }

    uint8_t* data() { return _data; }
    const uint8_t* data() const { return _data; }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    std::span<uint8_t> span() { return {_data, _size}; }
    std::span<const uint8_t> span() const { return {_data, _size}; }
    // The bytes the buffer took from the system: its block, or its size for a heap buffer.
    size_t capacity() const { return _block ? _block : _size; }
    // Whether the buffer is a mapped block (and goes back to the cache).
    bool IsBlock() const { return _block != 0; }

    // Keeps the first `size` bytes (no more than it has); the memory stays.
    void Shrink(size_t size) {
        if (size < _size) _size = size;
    }
    // Lets the bytes go: a block back to this thread's cache (or the system).
    void reset();

    // This thread's cache: the bytes and blocks it keeps, and letting them go.
    static size_t CachedBytes();
    static size_t CachedBlocks();
    static void ReleaseCached();

private:
    uint8_t* _data = nullptr;
    size_t _size = 0;
    size_t _block = 0;  // the mapped block's bytes; 0 for a heap buffer
};

}  // namespace engine
