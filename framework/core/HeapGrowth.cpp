#include "framework/core/HeapGrowth.h"

#include "framework/core/LargePages.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tessel {

namespace {

std::atomic<bool> g_largePages{true};

#if defined(__GLIBC__) && defined(__linux__)
constexpr std::size_t kWorthIt = std::size_t(16) << 20;
// Any of these settings ends the C library's own adjustment of when a block is mapped
// apart and when the heap's top goes back (it raises both as large blocks are freed).
// Afterwards they are left where that adjustment ends up on a 64-bit system, so that
// large pictures made and freed while editing keep reusing heap memory instead of
// mapping fresh pages each time.
constexpr int kDefaultTopPad = 128 * 1024;
constexpr int kDefaultMmapMax = 65536;
constexpr int kSettledMmapThreshold = 32 * 1024 * 1024;
constexpr int kSettledTrimThreshold = 2 * kSettledMmapThreshold;
// Should the read outgrow what was grown for it, the heap grows again by this much at a
// time (an int for mallopt, whatever the file's size).
constexpr std::size_t kMaxReadPad = std::size_t(1) << 30;

// Half the machine's memory: a larger growth would only be refused or crowd out the rest.
std::size_t GrowthCeiling()
{
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0)
        return kMaxReadPad;
    return std::size_t(pages) / 2 * std::size_t(size);
}
#endif

} // namespace

CHeapGrowth::CHeapGrowth([[maybe_unused]] std::size_t bytes)
{
#if defined(__GLIBC__) && defined(__linux__)
    if (bytes < kWorthIt)
        return;
    bytes = std::min(bytes, GrowthCeiling());
    bytes = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    // Freed blocks go back to the top, not to the kernel, until the read is over (-1:
    // never). The pad is the library's own while the heap grows below.
    if (mallopt(M_TRIM_THRESHOLD, -1) != 1 || mallopt(M_TOP_PAD, kDefaultTopPad) != 1)
        return;
    m_bActive = true;
    // One block of the whole size from the heap itself (no mapping of its own): the heap
    // grows once by what its top lacks, however large the file. Only the headers at its
    // ends are written, so its pages are still untouched when advised; freed, it is the
    // free memory the objects read next are made in (the top, or a free block as large).
    mallopt(M_MMAP_MAX, 0);
    void* const block = std::malloc(bytes);
    mallopt(M_MMAP_MAX, kDefaultMmapMax);
    if (block) {
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        const std::uintptr_t from = (at + kLargePage - 1) & ~(kLargePage - 1);
        const std::uintptr_t to = (at + bytes) & ~(kLargePage - 1);
        if (to > from && g_largePages.load(std::memory_order_relaxed))
            madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
        std::free(block);
    }
    mallopt(M_TOP_PAD, int(std::min(bytes, kMaxReadPad)));
#endif
}

void CHeapGrowth::SetLargePages(bool advise) { g_largePages = advise; }

bool CHeapGrowth::LargePages() { return g_largePages.load(); }

CHeapGrowth::~CHeapGrowth()
{
#if defined(__GLIBC__) && defined(__linux__)
    if (!m_bActive)
        return;
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_MMAP_THRESHOLD, kSettledMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kSettledTrimThreshold);
#endif
}

} // namespace tessel
