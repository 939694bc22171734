/*
 * Keeps one path and its expected bytes in static buffers, so that a SIGTERM or SIGINT handler can
 * delete that file. Arming lowers an atomic flag, fills the buffers and raises the flag again; the
 * handler touches nothing while it is down. Disarming only lowers the flag, and the handlers stay
 * installed for the next arming.
 */
#include "services/mcp/endpoint/endpoint_signal_cleanup.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace vd {
namespace {

// Fixed buffers: a handler may use neither the heap nor locks.
constexpr std::size_t kPathRoom = 4096;
constexpr std::size_t kContentsRoom = 1024;
char g_path[kPathRoom];
char g_contents[kContentsRoom];
std::size_t g_contentsSize = 0;
std::atomic<bool> g_armed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct sigaction g_previous[2];
const int kSignals[2] = {SIGTERM, SIGINT};

void removeIfOurs() {
    if (!g_armed.load()) return;
    const int fd = ::open(g_path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    // One byte more than the longest contents: a file of 1025 bytes or more gives got = 1025,
    // which no stored size equals, so it stays.
    char seen[kContentsRoom + 1];
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, seen + got, sizeof seen - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
        if (got == sizeof seen) break;
    }
    ::close(fd);
    if (got == g_contentsSize && std::memcmp(seen, g_contents, got) == 0) ::unlink(g_path);
}

// The signal is blocked while its own handler runs, so the raise at the end takes effect only
// after the return, under the restored disposition.
void onSignal(int signal) {
    removeIfOurs();
    // What the signal would have done without us: usually the end of the process.
    for (int i = 0; i < 2; ++i)
        if (kSignals[i] == signal) ::sigaction(signal, &g_previous[i], nullptr);
    ::raise(signal);
}

void installOnce() {
    // Once per process: a second pass would record onSignal as its own predecessor, and the raise
    // would then lead back here without end.
    static const bool installed = [] {
        for (int i = 0; i < 2; ++i) {
            struct sigaction current {};
            if (::sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
            struct sigaction ours {};
            ours.sa_handler = onSignal;
            sigemptyset(&ours.sa_mask);
            ::sigaction(kSignals[i], &ours, &g_previous[i]);
        }
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace

void armEndpointSignalCleanup(const std::string& path, const std::string& contents) {
    g_armed.store(false);
    // The path also needs its final zero byte, so 4095 bytes fit there and 1024 in the contents;
    // anything longer leaves the cleanup disarmed.
    if (path.size() >= kPathRoom || contents.size() > kContentsRoom) return;
    std::memcpy(g_path, path.c_str(), path.size() + 1);
    std::memcpy(g_contents, contents.data(), contents.size());
    g_contentsSize = contents.size();
    installOnce();
    g_armed.store(true);
}

void disarmEndpointSignalCleanup(const std::string& path) {
    if (g_armed.load() && path == g_path) g_armed.store(false);
}

}  // namespace vd
