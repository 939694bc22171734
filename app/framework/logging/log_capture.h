// Test hook: while a LogCapture lives, every line logged (from any thread) is also kept by it.
#pragma once

#include "framework/threads/mutex.h"

#include <string>
#include <string_view>
#include <vector>

namespace vd {

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some captured line contains text.
    bool contains(std::string_view text) const;
    void clear();

    // Called by the logger for each formatted line.
    static void deliver(const std::string& line);

  private:
    mutable Mutex _mutex;
    std::vector<std::string> _lines GUARDED_BY(_mutex);
};

}  // namespace vd
