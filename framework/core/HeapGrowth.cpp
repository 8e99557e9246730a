#include "framework/core/HeapGrowth.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tessel {

namespace {

std::atomic<bool> g_largePages{true};

#if defined(__GLIBC__) && defined(__linux__)
constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kWorthIt = std::size_t(16) << 20;
// Any of these settings ends the C library's own adjustment of when a block is mapped
// apart and when the heap's top goes back (it raises both as large blocks are freed).
// Afterwards they are left where that adjustment ends up on a 64-bit system, so that
// large pictures made and freed while editing keep reusing heap memory instead of
// mapping fresh pages each time.
constexpr int kDefaultTopPad = 128 * 1024;
constexpr int kSettledMmapThreshold = 32 * 1024 * 1024;
constexpr int kSettledTrimThreshold = 2 * kSettledMmapThreshold;
// Below the smallest threshold at which the C library maps a block of its own.
constexpr std::size_t kProbe = 64 * 1024;
#endif

} // namespace

CHeapGrowth::CHeapGrowth([[maybe_unused]] std::size_t bytes)
{
#if defined(__GLIBC__) && defined(__linux__)
    // twice the rounded size must stay an int for mallopt
    if (bytes < kWorthIt || bytes > (std::size_t(1) << 30) - kLargePage)
        return;
    bytes = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    // freed blocks go back to the top, not to the kernel, until the read is over
    if (mallopt(M_TRIM_THRESHOLD, int(2 * bytes)) != 1 || mallopt(M_TOP_PAD, int(bytes)) != 1)
        return;
    m_bActive = true;
    auto* const before = static_cast<char*>(sbrk(0));
    if (before == reinterpret_cast<char*>(-1))
        return;
    // Blocks use up what the top holds (when less than asked), so that the heap grows
    // once by the pad; freed again, they join the top.
    std::vector<void*> probes;
    for (std::size_t taken = 0; taken < bytes && static_cast<char*>(sbrk(0)) == before; taken += kProbe)
        probes.push_back(std::malloc(kProbe));
    for (void* p : probes)
        std::free(p);
    // the free top, grown now or before, is what the objects read next are made in
    auto* const after = static_cast<char*>(sbrk(0));
    if (after == reinterpret_cast<char*>(-1))
        return;
    const std::size_t top = mallinfo2().keepcost;
    const auto end = reinterpret_cast<std::uintptr_t>(after);
    const auto from = (end - std::min<std::uintptr_t>(top, end) + kLargePage - 1) & ~(kLargePage - 1);
    const auto to = end & ~(kLargePage - 1);
    if (to > from && g_largePages.load(std::memory_order_relaxed))
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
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
