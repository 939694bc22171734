// How long another program's UI thread is blocked, seen from outside: its top-level X window is sent
// _NET_WM_PING every 50 ms and Qt answers each on its UI thread, so the time to an answer is the
// window's freeze. For whole-program tests and benchmarks; needs an X display (no window manager).
//
//     WindowProbe probe;
//     ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
//     // The program stalls now and then while it starts: wait for a calm second first.
//     QTest::qWaitFor([&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < 250; }, cap);
//     const WindowProbe::Mark before = probe.mark();
//     ... call a tool ...
//     EXPECT_LT(probe.worstSinceMs(before), 1000) << probe.summary(before);
//
// Thread safety: start() and stop() from one thread, the figures from any; the probe pings from a
// thread and an X connection of its own.
#pragma once

#include "framework/threads/mutex.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace vd::test {

class WindowProbe {
  public:
    using Clock = std::chrono::steady_clock;
    // The start of a stretch to measure; a default Mark measures from start().
    using Mark = Clock::time_point;

    // One ping of a stretch: when it was sent (ms after start()) and how long it waited for its
    // answer within the stretch; a ping still unanswered reports its age so far.
    struct Ping {
        double sentAtMs = 0;
        double waitMs = 0;
        bool answered = false;
    };

    static constexpr std::chrono::milliseconds kInterval{50};
    // Generous: the program maps its window slowly on a machine busy with other suites.
    static constexpr int kFindWindowCapMs = 90000;

    WindowProbe() = default;
    ~WindowProbe();
    WindowProbe(const WindowProbe&) = delete;
    WindowProbe& operator=(const WindowProbe&) = delete;

    // Waits (up to `capMs`) for a mapped top-level window of process `pid` on $DISPLAY that takes
    // _NET_WM_PING, then pings it until stop(). False, with error(), when there is no display, the
    // process has ended, no such window came in time, or the probe already runs. Forgets the pings
    // of an earlier run.
    bool start(std::int64_t pid, int capMs = kFindWindowCapMs);
    // Ends the thread and its connection; the figures stay readable, unanswered pings keeping the
    // age they had.
    void stop();

    // Between a successful start() and stop(); error() tells when the X connection was lost meanwhile.
    bool running() const { return _thread.joinable(); }
    std::string error() const;
    // The X window pinged, 0 before start().
    std::uint32_t window() const { return _window; }

    Mark mark() const { return Clock::now(); }
    // The longest wait for an answer since start(): answered pings' round trips and the age of any
    // still unanswered, so a frozen UI thread shows before it thaws.
    double worstMs() const { return worstSinceMs(Mark{}); }
    // As worstMs, within the stretch from `from` on: a ping sent before it counts from `from`.
    double worstSinceMs(Mark from) const;
    int sentCount() const;
    int answeredCount() const;
    // The `count` slowest freezes since `from`, slowest first: one ping each, leaving out pings
    // whose wait overlaps a listed one's (the same freeze).
    std::vector<Ping> slowest(std::size_t count, Mark from = {}) const;
    // One line for a log or a failure message: counts, the worst wait and the slowest freezes.
    std::string summary(Mark from = {}) const;

  private:
    struct Record {
        Clock::time_point sentAt;
        Clock::time_point answeredAt;
        bool answered = false;
    };

    // One ping's wait for its answer, cut to a stretch.
    struct Wait {
        Clock::time_point begin;
        Clock::time_point end;
        Ping ping;
    };

    bool connect(std::int64_t pid, int capMs);
    void disconnect();
    void run();
    void sendPing();
    void readAnswers();
    std::vector<Wait> waitsSince(Mark from) const REQUIRES(_mutex);
    static std::vector<Ping> slowestOf(std::vector<Wait> waits, std::size_t count);
    void fail(std::string message);

    xcb_connection_t* _connection = nullptr;
    std::uint32_t _root = 0;
    std::uint32_t _window = 0;
    std::uint32_t _protocolsAtom = 0;
    std::uint32_t _pingAtom = 0;
    // Sent with every ping and echoed back: another probe's answers on the same display differ.
    std::uint32_t _tag = 0;
    std::atomic<bool> _stopping = false;
    std::thread _thread;

    mutable Mutex _mutex;
    Clock::time_point _startedAt GUARDED_BY(_mutex);
    // Unanswered pings age until here once the probe has stopped.
    Clock::time_point _stoppedAt GUARDED_BY(_mutex);
    std::vector<Record> _records GUARDED_BY(_mutex);
    std::string _error GUARDED_BY(_mutex);
};

}  // namespace vd::test
