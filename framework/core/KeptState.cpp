#include "framework/core/KeptState.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// The one switch, set from the start when the environment asks for the reference paint.
bool AllOffFromEnvironment()
{
    const char* value = std::getenv("TESSEL_NO_KEPT_STATE");
    return value && std::strcmp(value, "1") == 0;
}

std::atomic<bool> g_allOff{AllOffFromEnvironment()};

// Each shortcut's own switch, as "off" (all start on).
std::array<std::atomic<bool>, std::size_t(KeptState::Count)> g_off{};

// The list is in the order of the values: a row is found by its value.
constexpr bool RowsInOrder()
{
    for (std::size_t i = 0; i < kKeptStates.size(); ++i)
        if (std::size_t(kKeptStates[i].state) != i)
            return false;
    return true;
}
static_assert(RowsInOrder(), "kKeptStates holds one row per KeptState, in the order of the values");

} // namespace

namespace kept_state {

bool On(KeptState state)
{
    return !g_allOff.load(std::memory_order_relaxed) && !g_off[std::size_t(state)].load(std::memory_order_relaxed);
}

void Set(KeptState state, bool on) { g_off[std::size_t(state)].store(!on); }

void SetAllOff(bool off) { g_allOff.store(off); }

bool AllOff() { return g_allOff.load(); }

const KeptStateRow& Row(KeptState state) { return kKeptStates[std::size_t(state)]; }

} // namespace kept_state
