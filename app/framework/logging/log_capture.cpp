/*
 * Copies each delivered line into every registered capture. Where both locks are needed, the
 * list's is taken before the capture's own.
 */
#include "framework/logging/log_capture.h"

#include <algorithm>

namespace vd {

namespace {

Mutex g_capturesMutex;
std::vector<LogCapture*> g_captures GUARDED_BY(g_capturesMutex);

}  // namespace

LogCapture::LogCapture() {
    MutexLock lock(g_capturesMutex);
    g_captures.push_back(this);
}

// Waits for a delivery in progress, so deliver never reaches a capture that has finished
// destruction.
LogCapture::~LogCapture() {
    MutexLock lock(g_capturesMutex);
    std::erase(g_captures, this);
}

// Returns a copy, so the caller can go through it while other threads log.
std::vector<std::string> LogCapture::lines() const {
    MutexLock lock(_mutex);
    return _lines;
}

bool LogCapture::contains(std::string_view text) const {
    MutexLock lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

void LogCapture::clear() {
    MutexLock lock(_mutex);
    _lines.clear();
}

void LogCapture::deliver(const std::string& line) {
    MutexLock lock(g_capturesMutex);
    for (LogCapture* capture : g_captures) {
        MutexLock captureLock(capture->_mutex);
        capture->_lines.push_back(line);
    }
}

}  // namespace vd
