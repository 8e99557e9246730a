// Growing the heap in large pages while a big file is read into many small objects.
#pragma once
#include <cstddef>

namespace tessel {

// While one lives, the heap holds `bytes` of free memory grown at once (at most half the
// machine's memory, whatever the file's size) and given to the kernel as eligible for
// 2 MB pages; should the read need more, it grows by up to a gigabyte at a time. Reading
// a large project allocates tens or thousands of megabytes of small objects in one go,
// and on a virtual machine the first touch of each 4 kB page costs tens of microseconds,
// and the kernel's tables of so many small pages cost more with every gigabyte: nearly
// all of that is spared. Nothing changes for smaller reads, for other allocators than the
// C library's, or where the kernel gives no large pages. Afterwards blocks up to 32 MB
// come from the heap and up to 64 MB of free heap is kept (where the library's own
// adjustment would settle).
class CHeapGrowth {
public:
    explicit CHeapGrowth(std::size_t bytes);
    ~CHeapGrowth();
    // Whether the grown part is advised for large pages (on by default); the heap grows
    // the same either way. Benchmarks measure both.
    static void SetLargePages(bool advise);
    static bool LargePages();
    CHeapGrowth(const CHeapGrowth&) = delete;
    CHeapGrowth& operator=(const CHeapGrowth&) = delete;

private:
    bool m_bActive = false;
};

} // namespace tessel
