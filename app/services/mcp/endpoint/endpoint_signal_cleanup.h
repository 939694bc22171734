// The endpoint file outlives a process that is stopped by a signal unless the signal removes it:
// SIGTERM and SIGINT end the process without unwinding, so a handler removes the file (only
// while it still holds what this run wrote) and then lets the signal do what it would have done.
#pragma once

#include <string>

namespace vd {

// From now on until disarmed, SIGTERM and SIGINT remove path when it holds exactly contents.
// Signals that this process ignores are left alone.
void armEndpointSignalCleanup(const std::string& path, const std::string& contents);
// Disarms when path is the armed one.
void disarmEndpointSignalCleanup(const std::string& path);

}  // namespace vd
