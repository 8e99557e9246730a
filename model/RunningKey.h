// A running hash of the values that decide some drawing: what kept pictures and the window's
// key are compared on. Equal values in the same order give the same key in one run.
#pragma once
#include <cstdint>

class CRunningKey {
public:
    void Mix(std::uint64_t v)
    {
        m_h ^= v + 0x9e3779b97f4a7c15ull + (m_h << 6) + (m_h >> 2);
        m_h *= 1099511628211ull;
    }
    void Pair(int a, int b) { Mix(std::uint64_t(std::uint32_t(a)) << 32 | std::uint32_t(b)); }
    void Pointer(const void* p) { Mix(reinterpret_cast<std::uintptr_t>(p)); }
    std::uint64_t Value() const { return m_h; }

private:
    std::uint64_t m_h = 1469598103934665603ull;
};
