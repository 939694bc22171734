// This process's resident memory, for tests that check what work hands back.
#pragma once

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

}  // namespace vd::test
