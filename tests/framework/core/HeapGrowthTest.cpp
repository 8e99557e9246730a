// The heap grown for a large read: the new part is eligible for large pages while the
// read lasts, what is allocated there works, and afterwards large blocks reuse the heap.
#include "framework/core/HeapGrowth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <unistd.h>

namespace {

// Bytes of mappings between the heap's start and its end that carry the advice for
// large pages ("hg" among the mapping's flags).
std::size_t AdvisedHeapBytes()
{
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    std::uintptr_t from = 0, to = 0;
    std::size_t advised = 0;
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    while (std::getline(maps, line)) {
        if (line.empty())
            continue;
        // a mapping's first line starts with its range, "from-to"; its fields with "Name:"
        const std::string first = line.substr(0, line.find(' '));
        if (first.find('-') != std::string::npos && first.find(':') == std::string::npos) {
            std::istringstream range(line);
            char dash = 0;
            range >> std::hex >> from >> dash >> to;
            continue;
        }
        if (line.rfind("VmFlags:", 0) == 0 && to <= top && line.find(" hg") != std::string::npos)
            advised += to - from;
    }
    return advised;
}

bool LibraryAllocatorInUse()
{
    // a replaced allocator (the sanitizers') takes no C library settings
    return mallopt(M_TOP_PAD, 128 * 1024) == 1;
}

} // namespace

// What a growth of `bytes` may take: at most half the machine's memory.
std::size_t Grown(std::size_t bytes)
{
    const std::size_t half = std::size_t(sysconf(_SC_PHYS_PAGES)) / 2 * std::size_t(sysconf(_SC_PAGE_SIZE));
    return std::min(bytes, half);
}

TEST(HeapGrowth, ALargeReadGrowsTheHeapInLargePages)
{
    if (!LibraryAllocatorInUse()) {
        // another allocator (the sanitizers'): the heap is left as it is
        const std::size_t advised = AdvisedHeapBytes();
        const tessel::CHeapGrowth growth(std::size_t(64) << 20);
        std::unique_ptr<char[]> block(new char[1000]);
        std::memset(block.get(), 7, 1000);
        EXPECT_EQ(block[999], 7);
        EXPECT_EQ(AdvisedHeapBytes(), advised);
        return;
    }
    // A project file of 32 MB, and one of 750 MB (a text site of 20,000 pages): twice the
    // latter passes what the library's int settings hold, which once left such a file to
    // grow the heap 4 kB at a time. Nothing is touched but what is written below.
    for (const std::size_t asked : {std::size_t(64) << 20, std::size_t(1500) << 20}) {
        SCOPED_TRACE(asked >> 20);
        const std::size_t bytes = Grown(asked);
        const std::size_t before = AdvisedHeapBytes();
        const auto topBefore = reinterpret_cast<std::uintptr_t>(sbrk(0));
        std::vector<std::unique_ptr<char[]>> blocks;
        {
            const tessel::CHeapGrowth growth(asked);
            // the heap's free top holds the whole amount at once, and most of it is advised
            EXPECT_GE(mallinfo2().keepcost, bytes);
            EXPECT_GE(AdvisedHeapBytes() - before, bytes - (std::size_t(4) << 20));
            // what is made there holds what is written
            for (int i = 0; i < 2000; ++i) {
                blocks.emplace_back(new char[1000]);
                std::memset(blocks.back().get(), i & 0xFF, 1000);
            }
            for (int i = 0; i < 2000; ++i)
                EXPECT_EQ(blocks[std::size_t(i)][999], char(i & 0xFF));
        }
        blocks.clear();
        // afterwards a picture-sized block comes from the heap, not from a mapping of its own
        std::unique_ptr<char[]> picture(new char[std::size_t(4) << 20]);
        const auto at = reinterpret_cast<std::uintptr_t>(picture.get());
        EXPECT_TRUE(at >= topBefore - (std::size_t(256) << 20) && at < reinterpret_cast<std::uintptr_t>(sbrk(0)));
    }
}

TEST(HeapGrowth, ASmallReadChangesNothing)
{
    const auto topBefore = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::size_t advised = AdvisedHeapBytes();
    {
        const tessel::CHeapGrowth growth(std::size_t(1) << 20);
        EXPECT_LT(reinterpret_cast<std::uintptr_t>(sbrk(0)) - topBefore, std::size_t(1) << 20);
        EXPECT_EQ(AdvisedHeapBytes(), advised);
    }
}
#endif
