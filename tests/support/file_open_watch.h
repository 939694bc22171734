// Whether anyone opened a file while a test ran, as the kernel reports it (inotify): for tests
// that show a reader opened nothing but what it was given, whichever process or library did it.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vd::test {

class FileOpenWatch {
  public:
    explicit FileOpenWatch(const std::string& path)
        : _fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          _watch(_fd < 0 ? -1 : inotify_add_watch(_fd, path.c_str(), IN_OPEN)) {}
    ~FileOpenWatch() {
        if (_fd >= 0) ::close(_fd);
    }
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    // False when the file could not be watched (the counts below then mean nothing).
    bool watching() const { return _watch >= 0; }

    // Opens since the watch began or since the last call.
    int opens() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(_fd, buffer, sizeof buffer);
            if (got <= 0) return count;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN) ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    int _fd;
    int _watch;
};

}  // namespace vd::test
