/*
 * Runs withTimeout on tasks that end before their limit, after it, or with an exception. Small
 * coroutines sleep on a timer and then set a flag, return or throw, while QCoro::waitFor spins an
 * event loop until the wrapped task settles. A late task goes on after its timeout and may still
 * write to a flag in the test body, so the tests wait for it before their locals go away.
 */
#include "framework/async/timeout.h"
#include "framework/logging/log_capture.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>

#include <chrono>
#include <stdexcept>
#include <string>

namespace vd {
namespace {

using namespace std::chrono_literals;

Task<std::string> answerAfter(std::chrono::milliseconds delay, std::string answer, bool& finished) {
    co_await QCoro::sleepFor(delay);
    finished = true;
    co_return answer;
}

Task<std::string> failAfter(std::chrono::milliseconds delay) {
    co_await QCoro::sleepFor(delay);
    throw std::runtime_error("probe failed");
}

TEST(WithTimeout, GivesTheValueInTimeAndNothingAfterTheLimit) {
    bool fastDone = false;
    bool slowDone = false;
    auto fast = withTimeout(answerAfter(5ms, "ready", fastDone), 500ms);
    auto slow = withTimeout(answerAfter(300ms, "late", slowDone), 20ms);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(QCoro::waitFor(fast), std::optional<std::string>("ready"));
    EXPECT_EQ(QCoro::waitFor(slow), std::nullopt);
    // The bound sits between the 20 ms limit and the 300 ms sleep, so a wait for the slow task's
    // full run would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 250ms);
    EXPECT_FALSE(slowDone) << "the overrunning task keeps running";
    QCoro::waitFor(QCoro::sleepFor(350ms));
    EXPECT_TRUE(slowDone);
}

TEST(WithTimeout, RethrowsAFailureInTimeAndDropsOneAfterTheLimit) {
    LogCapture log;
    // Caught inside a task: an exception escaping QCoro::waitFor would never end its loop.
    auto early = [](Task<std::optional<std::string>> task) -> Task<std::string> {
        try {
            co_await task;
        } catch (const std::runtime_error& error) {
            co_return error.what();
        }
        co_return "no error";
    }(withTimeout(failAfter(1ms), 500ms));
    EXPECT_EQ(QCoro::waitFor(early), "probe failed");
    auto late = withTimeout(failAfter(50ms), 5ms);
    EXPECT_EQ(QCoro::waitFor(late), std::nullopt);
    // The failure comes about 50 ms after the start; waiting past it lets a stray report reach the
    // log before the check.
    QCoro::waitFor(QCoro::sleepFor(100ms));
    EXPECT_TRUE(log.lines().empty()) << "the caller already moved on; nothing is reported";
}

TEST(WithTimeout, AVoidTaskTellsWhetherItFinishedAndAReadyTaskNeedsNoTimer) {
    bool slowDone = false;
    auto quick = []() -> Task<> { co_await QCoro::sleepFor(1ms); };
    // The coroutine reaches slowDone through the closure, so slow must stay a named local until
    // the task has ended.
    auto slow = [&slowDone]() -> Task<> {
        co_await QCoro::sleepFor(200ms);
        slowDone = true;
    };
    EXPECT_TRUE(QCoro::waitFor(withTimeout(quick(), 500ms)));
    EXPECT_FALSE(QCoro::waitFor(withTimeout(slow(), 5ms)));
    // The overrun ends on its own; waiting for it leaves no task suspended when the process exits.
    for (int waited = 0; !slowDone && waited < 10000; waited += 10) QCoro::waitFor(QCoro::sleepFor(10ms));
    EXPECT_TRUE(slowDone);
    auto ready = []() -> Task<int> { co_return 7; };
    EXPECT_EQ(QCoro::waitFor(withTimeout(ready(), 0ms)), 7);
}

}  // namespace
}  // namespace vd
