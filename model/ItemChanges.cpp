/*
 * Two process-wide relaxed atomic counters: one hands out ever-increasing item stamps, the other
 * moves an epoch on when items may change unstamped.
 */
#include "model/ItemChanges.h"

#include <atomic>

namespace {

std::atomic<std::uint64_t> g_stamp{0};
std::atomic<std::uint64_t> g_epoch{0};

} // namespace

namespace item_changes {

// fetch_add returns the old value, so the first stamp is 1.
std::uint64_t NextStamp() { return g_stamp.fetch_add(1, std::memory_order_relaxed) + 1; }
std::uint64_t LastStamp() { return g_stamp.load(std::memory_order_relaxed); }
void Unknown() { g_epoch.fetch_add(1, std::memory_order_relaxed); }
std::uint64_t Epoch() { return g_epoch.load(std::memory_order_relaxed); }

} // namespace item_changes
