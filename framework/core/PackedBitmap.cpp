#include "framework/core/PackedBitmap.h"

#include "framework/core/KeptState.h"
#include "framework/core/LargePages.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {
constexpr std::size_t kMapFrom = std::size_t(4) << 20;

std::atomic<std::size_t> g_pixelBytes{0};
std::atomic<std::size_t> g_peakPixelBytes{0};

// Mapped blocks given back are kept a while for the next picture of about their size: a
// shape as large as a page is drawn through three working blocks of 10 MB per render, and
// a fresh mapping is cleared by the kernel and faulted in on every render. Bounded: at
// most kSpareBlocks blocks of kSpareBytes in all (a block larger than that is unmapped at
// once), each unmapped when unused for kSpareIdle. Kept blocks are not pixels in use.
constexpr std::size_t kSpareBlocks = tessel::kSparePixelBlocks;
constexpr std::size_t kSpareBytes = tessel::kSparePixelBytes;
constexpr std::chrono::steady_clock::duration kSpareIdle = std::chrono::seconds(5);

struct SpareBlock {
    void* base = nullptr;
    std::size_t length = 0;
    std::chrono::steady_clock::time_point since;
    std::size_t Capacity() const { return length; }
};

std::mutex g_spareMutex;
std::vector<SpareBlock> g_spares; // the oldest first
std::size_t g_spareBytes = 0;

// Takes out of the list the blocks unused since `before`, or the oldest while over the
// bounds; the caller unmaps them outside the lock.
void TakeStale(std::chrono::steady_clock::time_point before, std::vector<SpareBlock>& out)
{
    while (!g_spares.empty()
           && (g_spares.front().since <= before || g_spares.size() > kSpareBlocks || g_spareBytes > kSpareBytes)) {
        g_spareBytes -= g_spares.front().Capacity();
        out.push_back(g_spares.front());
        g_spares.erase(g_spares.begin());
    }
}

void Unmap(const std::vector<SpareBlock>& blocks)
{
    for (const SpareBlock& b : blocks)
        tessel::UnmapLargePages(b.base, b.length);
}

// A kept block that holds `bytes` and wastes at most half of itself, the smallest such.
bool TakeSpare(std::size_t bytes, SpareBlock& taken)
{
    if (!kept_state::On(KeptState::SparePixelBlocks))
        return false;
    std::vector<SpareBlock> stale;
    bool found = false;
    {
        std::lock_guard lock(g_spareMutex);
        TakeStale(std::chrono::steady_clock::now() - kSpareIdle, stale);
        auto best = g_spares.end();
        for (auto it = g_spares.begin(); it != g_spares.end(); ++it)
            if (it->Capacity() >= bytes && it->Capacity() / 2 <= bytes
                && (best == g_spares.end() || it->Capacity() < best->Capacity()))
                best = it;
        if (best != g_spares.end()) {
            taken = *best;
            g_spareBytes -= best->Capacity();
            g_spares.erase(best);
            found = true;
        }
    }
    Unmap(stale);
    return found;
}

void GiveSpare(void* base, std::size_t length)
{
    std::vector<SpareBlock> stale;
    if (length > kSpareBytes) {
        stale.push_back(SpareBlock{base, length, {}});
    } else {
        std::lock_guard lock(g_spareMutex);
        g_spares.push_back(SpareBlock{base, length, std::chrono::steady_clock::now()});
        g_spareBytes += length;
        TakeStale(std::chrono::steady_clock::now() - kSpareIdle, stale);
    }
    Unmap(stale);
}
} // namespace

std::size_t tessel::SparePixelBytes()
{
    std::lock_guard lock(g_spareMutex);
    return g_spareBytes;
}

void tessel::ReleaseSparePixels(bool all)
{
    std::vector<SpareBlock> stale;
    {
        std::lock_guard lock(g_spareMutex);
        const auto now = std::chrono::steady_clock::now();
        TakeStale(all ? now : now - kSpareIdle, stale);
    }
    Unmap(stale);
}

void tessel::NotePixelBytes(std::size_t bytes, bool held)
{
    if (!held) {
        g_pixelBytes.fetch_sub(bytes, std::memory_order_relaxed);
        return;
    }
    const std::size_t now = g_pixelBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::size_t peak = g_peakPixelBytes.load(std::memory_order_relaxed);
    while (now > peak && !g_peakPixelBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
}

std::size_t tessel::PixelBytesInUse() { return g_pixelBytes.load(std::memory_order_relaxed); }

std::size_t tessel::PeakPixelBytes() { return g_peakPixelBytes.load(std::memory_order_relaxed); }

void tessel::ResetPeakPixelBytes() { g_peakPixelBytes.store(PixelBytesInUse(), std::memory_order_relaxed); }

void tessel::PixelDeleter::operator()(std::uint32_t* p) const
{
    if (base) {
        NotePixelBytes(noted, false);
        GiveSpare(base, length);
    } else {
        std::free(p);
        NotePixelBytes(length, false);
    }
}

tessel::PixelBuffer tessel::AllocatePixels(std::size_t count, bool zeroed)
{
    if (count > (std::size_t(-1) - 2 * tessel::kLargePage) / 4)
        return nullptr;
    const std::size_t bytes = count * 4;
    if (bytes >= kMapFrom) {
        SpareBlock spare;
        if (TakeSpare(bytes, spare)) {
            auto* pixels = static_cast<std::uint32_t*>(spare.base);
            if (zeroed)
                std::memset(pixels, 0, bytes);
            NotePixelBytes(bytes, true);
            return PixelBuffer(pixels, PixelDeleter{spare.base, spare.length, bytes});
        }
        // Anonymous pages are zero.
        std::size_t length = 0;
        if (void* base = tessel::MapLargePages(bytes, length)) {
            NotePixelBytes(bytes, true);
            return PixelBuffer(static_cast<std::uint32_t*>(base), PixelDeleter{base, length, bytes});
        }
    }
    auto* pixels = static_cast<std::uint32_t*>(zeroed ? std::calloc(count ? count : 1, sizeof(std::uint32_t))
                                                      : std::malloc((count ? count : 1) * sizeof(std::uint32_t)));
    if (!pixels)
        return nullptr;
    NotePixelBytes(bytes, true);
    return PixelBuffer(pixels, PixelDeleter{nullptr, bytes});
}

std::unique_ptr<CPackedBitmap> CPackedBitmap::Create(int width, int height, int maxSide)
{
    if (width < 1 || height < 1 || width > maxSide || height > maxSide)
        return nullptr;
    std::unique_ptr<CPackedBitmap> b(new (std::nothrow) CPackedBitmap);
    if (!b)
        return nullptr;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    b->m_pixels = tessel::AllocatePixels(count);
    if (!b->m_pixels)
        return nullptr;
    b->m_count = count;
    b->m_header.biWidth = width;
    b->m_header.biHeight = height;
    b->m_header.biSizeImage = DWORD(std::size_t(width) * std::size_t(height) * 4);
    b->m_header.biClrImportant = 0xFFFFFFFFu;
    return b;
}
