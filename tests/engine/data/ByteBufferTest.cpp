#include "engine/data/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

using engine::ByteBuffer;
constexpr size_t kMiB = size_t{1} << 20;

class ByteBufferCache : public testing::Test {
protected:
    void SetUp() override { ByteBuffer::ReleaseCached(); }
    void TearDown() override { ByteBuffer::ReleaseCached(); }
};

// A load lets its buffer go and the next load of that size gets the same
// memory, already mapped; memory still held is never handed out again.
TEST_F(ByteBufferCache, ALargeBufferLetGoServesTheNextOneAndNoneInUse) {
    ByteBuffer first(3 * kMiB);
    ASSERT_TRUE(first.IsBlock());
    EXPECT_EQ(first.size(), 3 * kMiB);
    EXPECT_EQ(first.capacity(), 4 * kMiB);  // whole huge pages
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first.data()) % (2 * kMiB), 0u);
    std::memset(first.data(), 0x5A, first.size());
    const uint8_t* memory = first.data();
    first.reset();
    EXPECT_EQ(ByteBuffer::CachedBytes(), 4 * kMiB);

    ByteBuffer second(3 * kMiB + 12345);
    EXPECT_EQ(second.data(), memory);
    EXPECT_EQ(ByteBuffer::CachedBytes(), 0u);
    ByteBuffer third(3 * kMiB);
    EXPECT_NE(third.data(), memory);

    // Heap buffers are the heap's: never cached. A mid-sized one is a block of 64 KiB steps.
    ByteBuffer small(1000);
    EXPECT_FALSE(small.IsBlock());
    small.reset();
    ByteBuffer mid(ByteBuffer::kBlockBytes + 1);
    EXPECT_TRUE(mid.IsBlock());
    EXPECT_EQ(mid.capacity(), ByteBuffer::kBlockBytes + (size_t{64} << 10));
    mid.reset();
    EXPECT_EQ(ByteBuffer::CachedBytes(), ByteBuffer::kBlockBytes + (size_t{64} << 10));
    EXPECT_EQ(ByteBuffer::CachedBlocks(), 1u);
}

TEST_F(ByteBufferCache, TheSmallestFittingBlockIsTakenAndTheCacheStaysBounded) {
    { ByteBuffer two(2 * kMiB), six(5 * kMiB); }
    ASSERT_EQ(ByteBuffer::CachedBytes(), 8 * kMiB);
    ByteBuffer fits(kMiB + 1);
    EXPECT_EQ(fits.capacity(), 2 * kMiB);
    ByteBuffer larger(3 * kMiB);
    EXPECT_EQ(larger.capacity(), 6 * kMiB);  // the cached block, not a fresh one
    EXPECT_EQ(ByteBuffer::CachedBlocks(), 0u);
    fits.reset();
    larger.reset();

    // More blocks than it keeps, and one larger than all it keeps: the rest go back to the system.
    {
        std::vector<ByteBuffer> many;
        for (size_t i = 0; i < ByteBuffer::kCacheBlocks + 3; ++i) many.emplace_back(kMiB);
    }
    EXPECT_EQ(ByteBuffer::CachedBlocks(), ByteBuffer::kCacheBlocks);
    ByteBuffer::ReleaseCached();
    ByteBuffer::ReleaseCached();  // twice is harmless
    { ByteBuffer huge(ByteBuffer::kCacheBytes + 1); }
    EXPECT_EQ(ByteBuffer::CachedBytes(), 0u);
}

TEST_F(ByteBufferCache, MovesHandTheMemoryOnAndOtherThreadsKeepTheirOwn) {
    ByteBuffer a(2 * kMiB);
    const uint8_t* memory = a.data();
    ByteBuffer b(std::move(a));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(b.data(), memory);
    ByteBuffer c(kMiB);
    c = std::move(b);  // c's own block goes back to the cache
    EXPECT_EQ(c.data(), memory);
    EXPECT_EQ(ByteBuffer::CachedBlocks(), 1u);
    c.Shrink(10);
    EXPECT_EQ(c.size(), 10u);
    EXPECT_EQ(c.capacity(), 2 * kMiB);
    c.Shrink(100);  // never grows
    EXPECT_EQ(c.size(), 10u);

    // A buffer let go on another thread goes to that thread's cache, which its exit unmaps.
    std::thread([moved = std::move(c)]() mutable {
        moved.reset();
        EXPECT_EQ(ByteBuffer::CachedBytes(), 2 * kMiB);
    }).join();
    EXPECT_EQ(ByteBuffer::CachedBlocks(), 1u);
    EXPECT_EQ(ByteBuffer(0).data(), nullptr);
}

}  // namespace
