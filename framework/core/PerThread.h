// An object of its own for each thread, made on its first use there. A thread_local whose
// type has a destructor has the C library register that destructor at the first use, and
// the C library ends the process when that registration finds no memory; made with new, an
// object that cannot be had is an ordinary failure (std::bad_alloc) that the user's action
// is told of. Each object lives as long as the process (a few per thread), and one list
// holds them, so that a leak check sees them as held.
#pragma once
#include <mutex>
#include <new>
#include <vector>

namespace tessel {

namespace per_thread_detail {
inline void Hold(const void* object)
{
    static std::mutex lock;
    static std::vector<const void*>* held = new std::vector<const void*>;
    const std::lock_guard<std::mutex> guard(lock);
    held->push_back(object); // may throw: the caller gives the object back
}
} // namespace per_thread_detail

// The calling thread's object of this call site, made by make() (which returns it from new)
// on the thread's first call. Each lambda is a type of its own, so each site has its own.
template <class Make> auto& PerThread(Make make)
{
    using T = std::remove_pointer_t<decltype(make())>;
    thread_local T* object = nullptr; // a plain pointer: nothing to register
    if (!object) {
        T* made = make();
        try {
            per_thread_detail::Hold(made);
        } catch (...) {
            delete made;
            throw;
        }
        object = made;
    }
    return *object;
}

} // namespace tessel
