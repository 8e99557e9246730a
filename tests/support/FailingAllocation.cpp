#include "support/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

// The armed countdown: only the thread that armed it fails.
thread_local long t_countdown = 0; // 0: not armed; otherwise allocations left before failing
thread_local bool t_failFromThenOn = false;
thread_local bool t_failed = false; // an allocation was made to fail

bool ShouldFail()
{
    if (t_countdown <= 0)
        return false;
    if (--t_countdown > 0)
        return false;
    t_failed = true;
    if (t_failFromThenOn)
        t_countdown = 1; // the next one fails too
    return true;
}

void* Allocate(std::size_t size)
{
    if (ShouldFail())
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return ShouldFail() ? nullptr : std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return ShouldFail() ? nullptr : std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace failing_allocation {

Arm::Arm(long n, bool onward)
{
    t_failed = false;
    t_failFromThenOn = onward;
    t_countdown = n;
}

Arm::~Arm() { t_countdown = 0; }

bool Failed() { return t_failed; }

} // namespace failing_allocation
