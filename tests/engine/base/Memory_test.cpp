#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Memory.h"

namespace {

// The kernel's lines on the mapping that holds `address`: its heading (range, rights, name)
// and its flags; both empty when no mapping does.
struct Mapping {
    std::string head;
    std::string flags;
};
Mapping MappingAt(const void* address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    Mapping found;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            if (inside) found.head = line;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) {
            found.flags = line;
            return found;
        }
    }
    return found;
}

bool Advised(const void* address) {
    return MappingAt(address).flags.find(" hg") != std::string::npos;
}

// Whether `address` lies in the program-break heap; a sanitizer's allocator keeps its blocks
// in mappings of its own, which the advice is not about.
bool InBreakHeap(const void* address) {
    const std::string head = MappingAt(address).head;
    return head.size() >= 6 && head.compare(head.size() - 6, 6, "[heap]") == 0;
}

struct Blocks {
    std::vector<std::unique_ptr<char[]>> held;
    // Heap blocks (under the size that would get a mapping of their own), each filled with its number.
    void Grow(size_t bytes) {
        constexpr size_t kBlock = 64 << 10;
        for (size_t n = 0; n < bytes; n += kBlock) {
            held.emplace_back(new char[kBlock]);
            std::fill_n(held.back().get(), kBlock, static_cast<char>(held.size()));
        }
    }
    bool Intact() const {
        for (size_t i = 0; i < held.size(); ++i)
            for (size_t j = 0; j < (64 << 10); j += 4093)
                if (held[i][j] != static_cast<char>(i + 1)) return false;
        return true;
    }
};

TEST(HeapLargePages, TheHeapStaysAdvisedAsItGrowsShrinksAndGrowsAgainAndKeepsWhatItHolds) {
    Blocks blocks;
    blocks.Grow(8 << 20);
    engine::memory::KeepHeapOnLargePages();
    if (!engine::memory::HeapLargePages().offered) GTEST_SKIP() << "the system has large pages switched off";
    if (!InBreakHeap(blocks.held.back().get()))
        GTEST_SKIP() << "the allocator keeps its blocks outside the heap";
    EXPECT_TRUE(Advised(blocks.held.back().get()));
    EXPECT_TRUE(blocks.Intact());

    // Past the first step: a new part of the heap, advised at the next call.
    blocks.Grow(48 << 20);
    const void* grown = blocks.held.back().get();
    engine::memory::KeepHeapOnLargePages();
    EXPECT_TRUE(Advised(grown));
    EXPECT_TRUE(blocks.Intact());

    // Given back to the system and taken again.
    blocks.held.resize(blocks.held.size() / 4);
    malloc_trim(0);
    engine::memory::KeepHeapOnLargePages();
    blocks.Grow(48 << 20);
    engine::memory::KeepHeapOnLargePages();
    EXPECT_TRUE(Advised(blocks.held.back().get()));
    EXPECT_TRUE(blocks.Intact());
    EXPECT_GE(engine::memory::HeapLargePages().advisedBytes, size_t{8} << 20);
}

}  // namespace
