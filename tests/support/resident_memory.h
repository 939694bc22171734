// This process's resident memory and heap in use, for tests that check what work hands back.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

namespace vd::test {

// Resident memory in kB, from the kernel's status of this process; -1 when unreadable.
inline long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// What the allocator has handed out and not been given back, in kB, over all its arenas: steadier
// than the resident size, which the allocator's and GL driver's caches swing by megabytes.
inline long heapInUseKb() {
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
}

}  // namespace vd::test
