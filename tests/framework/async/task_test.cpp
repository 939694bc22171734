#include "framework/async/task.h"

#include "framework/async/detached.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log_capture.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <stdexcept>
#include <string>
#include <vector>

namespace vd {
namespace {

const AsyncSlot<bool> englishOnly{false};
const AsyncSlot<std::string> requestId{"none"};

Task<std::vector<bool>> twoTimerWaits() {
    std::vector<bool> seen;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(30);
    co_await timer;
    seen.push_back(englishOnly.get());
    co_await QCoro::sleepFor(std::chrono::milliseconds(30));
    seen.push_back(englishOnly.get());
    co_return seen;
}

TEST(AsyncContextTask, ScopedValueFollowsTheTaskButNotOtherEventLoopCode) {
    std::vector<bool> seenByOthers;
    QTimer other;
    other.setInterval(5);
    QObject::connect(&other, &QTimer::timeout, [&] { seenByOthers.push_back(englishOnly.get()); });
    other.start();

    Task<std::vector<bool>> task = [] {
        AsyncScope scope(englishOnly, true);
        return twoTimerWaits();
    }();
    EXPECT_FALSE(englishOnly.get());

    EXPECT_EQ(QCoro::waitFor(task), (std::vector<bool>{true, true}));
    EXPECT_GE(seenByOthers.size(), 2u);
    EXPECT_EQ(std::count(seenByOthers.begin(), seenByOthers.end(), true), 0);
    EXPECT_FALSE(englishOnly.get());
}

Task<std::string> innerStep(int delayMs) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    co_return requestId.get();
}

Task<std::vector<std::string>> outerFlow() {
    std::vector<std::string> seen;
    seen.push_back(co_await innerStep(10));
    seen.push_back(requestId.get());
    seen.push_back(co_await innerStep(0));
    {
        AsyncScope nested(requestId, std::string("nested"));
        seen.push_back(co_await innerStep(5));
    }
    QByteArray fromWorker = co_await WorkerPool::shared().run([](QByteArray in) { return in; }, "w");
    seen.push_back(requestId.get() + ":" + fromWorker.toStdString());
    co_return seen;
}

TEST(AsyncContextTask, NestedTasksAndWorkerJobsKeepTheContextOfTheirScope) {
    auto makeFlow = [](std::string id) {
        AsyncScope scope(requestId, std::move(id));
        return outerFlow();
    };
    Task<std::vector<std::string>> first = makeFlow("a");
    Task<std::vector<std::string>> second = makeFlow("b");
    EXPECT_EQ(requestId.get(), "none");
    EXPECT_EQ(QCoro::waitFor(first), (std::vector<std::string>{"a", "a", "a", "nested", "a:w"}));
    EXPECT_EQ(QCoro::waitFor(second), (std::vector<std::string>{"b", "b", "b", "nested", "b:w"}));
    EXPECT_EQ(requestId.get(), "none");
}

Task<int> failsAfterAwait() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error("tool failed");
}

TEST(AsyncContextTask, ExceptionsReachTheAwaiterAndTheContextIsRestored) {
    auto flow = []() -> Task<std::string> {
        try {
            co_await failsAfterAwait();
        } catch (const std::runtime_error& error) {
            co_return std::string(error.what()) + " in " + requestId.get();
        }
        co_return "no error";
    };
    Task<std::string> task = [&] {
        AsyncScope scope(requestId, std::string("call-7"));
        return flow();
    }();
    EXPECT_EQ(QCoro::waitFor(task), "tool failed in call-7");
    EXPECT_EQ(requestId.get(), "none");
}

TEST(AsyncContextTask, ADroppedTaskStillRunsToItsEnd) {
    bool finished = false;
    {
        auto task = [](bool& done) -> Task<> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            done = true;
        }(finished);
        EXPECT_FALSE(task.isReady());
    }
    QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(40)));
    EXPECT_TRUE(finished);
}

TEST(AsyncContextTask, AQCoroTaskCanAwaitAContextTask) {
    auto inner = []() -> Task<int> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return 41;
    };
    auto outer = [](auto makeInner) -> QCoro::Task<int> { co_return co_await makeInner() + 1; };
    EXPECT_EQ(QCoro::waitFor(outer(inner)), 42);
}

TEST(AsyncContextTask, AnErrorNobodyAwaitsReachesTheErrorSinkAsOneLine) {
    LogCapture log;
    {
        // Dropped while running, then failing.
        [[maybe_unused]] auto dropped = []() -> Task<> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            throw std::runtime_error("detached boom");
        }();
        // Finished with an error, never awaited.
        [[maybe_unused]] auto ignored = []() -> Task<int> {
            throw std::runtime_error("ignored boom");
            co_return 0;
        }();
        // Awaited: its error is the awaiter's, not the sink's.
        auto awaited = [](Task<int> task) -> Task<bool> {
            try {
                co_await task;
            } catch (const std::runtime_error&) {
                co_return true;
            }
            co_return false;
        }(failsAfterAwait());
        EXPECT_TRUE(QCoro::waitFor(awaited));
    }
    QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(30)));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Task: Uncaught error in a detached task: ignored boom",
                                                     "Task: Uncaught error in a detached task: detached boom"}));
}

TEST(AsyncContextTask, DetachedWorkSaysWhatFailedAndNothingWhenItWorks) {
    LogCapture log;
    // Failing at once, failing after a wait, and working.
    detach(
        []() -> Task<int> {
            throw std::runtime_error("no folder");
            co_return 0;
        }(),
        "[luts]", "the user's LUTs were not read");
    detach(
        []() -> Task<> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            throw std::runtime_error("disk full");
        }(),
        "[fonts]", "installed fonts were not loaded");
    detach([]() -> Task<> { co_await QCoro::sleepFor(std::chrono::milliseconds(1)); }(), "[quiet]", "never said");
    QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(30)));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[luts] the user's LUTs were not read: no folder",
                                                     "[fonts] installed fonts were not loaded: disk full"}));
}

}  // namespace
}  // namespace vd
