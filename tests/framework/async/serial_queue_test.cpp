#include "framework/async/serial_queue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <future>
#include <memory>
#include <numeric>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vd {
namespace {

TEST(SerialQueue, RunsJobsOneAtATimeInOrderOnOneThreadOfItsOwn) {
    std::vector<int> order;
    std::atomic<int> concurrent{0};
    std::atomic<int> maxConcurrent{0};
    std::set<std::thread::id> threads;
    std::vector<int> delivered;
    QObject context;
    SerialQueue queue;  // declared last: its jobs touch everything above
    for (int i = 0; i < 40; ++i) {
        queue.submit(
            [&, i] {
                maxConcurrent = std::max(maxConcurrent.load(), concurrent.fetch_add(1) + 1);
                order.push_back(i);
                threads.insert(std::this_thread::get_id());
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                concurrent.fetch_sub(1);
                return i;
            },
            &context, [&](Outcome<int> outcome) { delivered.push_back(outcome.take()); });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 40; }, 10000));

    std::vector<int> expected(40);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(delivered, expected);
    EXPECT_EQ(maxConcurrent.load(), 1);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST(SerialQueue, CallbackArrivesOnTheContextThreadWithTheErrorOfAThrowingJob) {
    SerialQueue queue;
    QObject context;
    QThread* deliveredOn = nullptr;
    std::string message;
    queue.submit([]() -> int { throw std::runtime_error("OPEN_FAILED"); }, &context,
                 [&](Outcome<int> outcome) {
                     deliveredOn = QThread::currentThread();
                     try {
                         outcome.take();
                     } catch (const std::exception& error) {
                         message = error.what();
                     }
                 });
    ASSERT_TRUE(QTest::qWaitFor([&] { return deliveredOn != nullptr; }, 10000));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(message, "OPEN_FAILED");
}

TEST(SerialQueue, NoCallbackOnceTheContextIsGone) {
    SerialQueue queue;
    bool called = false;
    std::atomic<bool> ran{false};
    {
        QObject context;
        queue.submit(
            [&] {
                ran = true;
                return 1;
            },
            &context, [&](Outcome<int>) { called = true; });
        while (!ran) std::this_thread::yield();
    }
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(called);
}

TEST(SerialQueue, AwaitedJobsResumeOnTheUiThreadAndErrorsDoNotStopTheQueue) {
    SerialQueue queue;
    auto flow = [&]() -> Task<std::vector<std::string>> {
        std::vector<std::string> seen;
        seen.push_back(co_await queue.run([] { return std::string("first"); }));
        seen.push_back(QThread::currentThread() == QCoreApplication::instance()->thread() ? "ui" : "other");
        try {
            co_await queue.run([]() -> std::string { throw std::runtime_error("decode failed"); });
        } catch (const std::runtime_error& error) {
            seen.push_back(error.what());
        }
        co_await queue.run([] {});
        seen.push_back(co_await queue.run([] { return std::string("after"); }));
        co_return seen;
    };
    EXPECT_EQ(QCoro::waitFor(flow()), (std::vector<std::string>{"first", "ui", "decode failed", "after"}));
}

TEST(SerialQueue, DestructionWaitsForQueuedJobs) {
    std::atomic<int> done{0};
    {
        SerialQueue queue;
        QObject context;
        for (int i = 0; i < 5; ++i)
            queue.submit(
                [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return done.fetch_add(1);
                },
                &context, [](Outcome<int>) {});
    }
    EXPECT_EQ(done.load(), 5);
}

TEST(SerialQueue, ARetiredQueueFinishesItsJobsWithoutTheCallerWaiting) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    auto queue = std::make_unique<SerialQueue>();
    auto slow = [&]() -> Task<int> {
        co_return co_await queue->run([&, released] {
            started = true;
            // A retire that waited would hold the caller here: it fails, never hangs.
            released.wait_for(std::chrono::seconds(10));
            finished = true;
            return 7;
        });
    };
    Task<int> answer = slow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    ASSERT_TRUE(started);
    SerialQueue::retire(std::move(queue));
    EXPECT_FALSE(finished) << "retire returned while the job was still running";
    release.set_value();
    EXPECT_EQ(QCoro::waitFor(std::move(answer)), 7) << "the awaiting coroutine still gets its result";
    EXPECT_TRUE(WorkerPool::waitUntilAllIdle(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace vd
