#include "framework/logging/log_capture.h"

#include <algorithm>

namespace vd {

namespace {

std::mutex g_capturesMutex;
std::vector<LogCapture*> g_captures;

}  // namespace

LogCapture::LogCapture() {
    std::lock_guard lock(g_capturesMutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_capturesMutex);
    std::erase(g_captures, this);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

void LogCapture::clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

void LogCapture::deliver(const std::string& line) {
    std::lock_guard lock(g_capturesMutex);
    for (LogCapture* capture : g_captures) {
        std::lock_guard captureLock(capture->_mutex);
        capture->_lines.push_back(line);
    }
}

}  // namespace vd
