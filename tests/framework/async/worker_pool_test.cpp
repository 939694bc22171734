/*
 * Exercises WorkerPool through parallelFor, which blocks the caller until the loop is done, and
 * run, which is awaited and gives a job's byte array back on the awaiting thread. The bodies
 * record thread ids, counts and exceptions; what several threads touch is atomic, and plain
 * variables rely on a single writer or a join. Coroutines resume through an event loop, which
 * QCoro::waitFor spins on the main thread and one test runs itself on a second thread.
 */
#include "framework/async/worker_pool.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vd {
namespace {

TEST(WorkerPoolParallelFor, VisitsEveryIndexExactlyOnce) {
    for (int workers : {1, 3}) {
        WorkerPool pool(workers);
        for (int count : {0, 1, 2, 7, 1000}) {
            std::vector<std::atomic<int>> visits(count);
            pool.parallelFor(count, [&](int i) { visits[i].fetch_add(1); });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(visits[i].load(), 1) << "workers " << workers << " count " << count << " index " << i;
        }
    }
}

TEST(WorkerPoolParallelFor, CallerFinishesTheLoopWhenEveryWorkerIsBusy) {
    WorkerPool pool(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The only worker blocks here until release is set. The job holds its own copy of the shared
    // future, which keeps the state alive although release is declared after the pool and so
    // destroyed before it.
    pool.post([released] { released.wait(); });

    std::set<std::thread::id> threads;
    // The set needs no lock because the caller runs all ten indices. If parallelFor waited for the
    // blocked worker, release would never be set and the test would hang.
    pool.parallelFor(10, [&](int) { threads.insert(std::this_thread::get_id()); });
    release.set_value();

    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(WorkerPoolParallelFor, NestedCallsInsideWorkersRunInline) {
    WorkerPool pool(2);
    std::atomic<int> total{0};
    std::atomic<int> innerOffThread{0};
    pool.parallelFor(8, [&](int) {
        const auto outerThread = std::this_thread::get_id();
        const bool onWorker = pool.ownsCurrentThread();
        pool.parallelFor(8, [&](int) {
            total.fetch_add(1);
            // Only outer bodies on a worker are held to this; the calling thread may share out its
            // inner loop.
            if (onWorker && std::this_thread::get_id() != outerThread) innerOffThread.fetch_add(1);
        });
    });
    EXPECT_EQ(total.load(), 64);
    EXPECT_EQ(innerOffThread.load(), 0);
}

TEST(WorkerPoolParallelFor, RethrowsTheBodysExceptionAfterTheLoopHasSettled) {
    WorkerPool pool(3);
    std::atomic<int> running{0};
    // Starts at -1 so that the final check for 0 also fails if the catch block never ran.
    std::atomic<int> runningAtReturn{-1};
    try {
        pool.parallelFor(200, [&](int i) {
            running.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            // The count drops before the throw, so the failing index does not stay counted. A
            // value above 0 at the catch would mean that other bodies were still running.
            running.fetch_sub(1);
            if (i == 5) throw std::runtime_error("band 5 failed");
        });
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& error) {
        runningAtReturn = running.load();
        EXPECT_STREQ(error.what(), "band 5 failed");
    }
    EXPECT_EQ(runningAtReturn.load(), 0);
    // The pool is still usable afterwards.
    std::atomic<int> count{0};
    pool.parallelFor(10, [&](int) { count.fetch_add(1); });
    EXPECT_EQ(count.load(), 10);
}

TEST(WorkerPoolRun, RunsOnAWorkerAndResumesOnTheAwaitingThread) {
    WorkerPool pool(2);
    // Written on a worker and read by the test, hence atomic; resumedOn is written by the awaiting
    // thread itself and can be plain.
    std::atomic<QThread*> jobThread{nullptr};
    QThread* resumedOn = nullptr;
    auto task = [&]() -> Task<QByteArray> {
        QByteArray result = co_await pool.run(
            [&](QByteArray input) {
                jobThread = QThread::currentThread();
                return input.toUpper();
            },
            QByteArray("pixels"));
        resumedOn = QThread::currentThread();
        co_return result;
    };
    EXPECT_EQ(QCoro::waitFor(task()), QByteArray("PIXELS"));
    EXPECT_EQ(resumedOn, QCoreApplication::instance()->thread());
    EXPECT_NE(jobThread.load(), QCoreApplication::instance()->thread());
}

TEST(WorkerPoolRun, JobExceptionIsRethrownOnTheAwaiter) {
    WorkerPool pool(1);
    auto flow = [&]() -> Task<std::string> {
        try {
            co_await pool.run([](QByteArray) -> QByteArray { throw std::runtime_error("encode failed"); }, {});
        } catch (const std::runtime_error& error) {
            co_return error.what();
        }
        co_return "no error";
    };
    EXPECT_EQ(QCoro::waitFor(flow()), "encode failed");
    // A second job on the same single worker shows that the exception did not end it.
    EXPECT_EQ(QCoro::waitFor(pool.run([](QByteArray in) { return in + "!"; }, "ok")), QByteArray("ok!"));
}

TEST(WorkerPoolRun, ManyJobsInFlightEachGetTheirOwnResult) {
    WorkerPool pool(3);
    std::vector<Task<QByteArray>> tasks;
    for (int i = 0; i < 50; ++i)
        tasks.push_back(pool.run([](QByteArray in) { return in + in; }, QByteArray::number(i)));
    // Results are collected in submission order, whatever order the three workers finish in; job
    // 12 must give "1212".
    for (int i = 0; i < 50; ++i) EXPECT_EQ(QCoro::waitFor(tasks[i]), QByteArray::number(i) + QByteArray::number(i));
}

TEST(WorkerPoolRun, ResumesOnASecondaryThreadThatAwaited) {
    WorkerPool pool(1);
    QThread* resumedOn = nullptr;
    QThread* secondary = nullptr;
    // A plain thread running its own event loop: joining it orders everything for the
    // sanitizers, which QThread's own start and wait do out of their sight.
    std::thread thread([&] {
        QEventLoop loop;
        secondary = QThread::currentThread();
        // The pointers and the loop come in as parameters, which are kept in the coroutine frame.
        // Captures would live in the closure, which is gone after this statement while the task is
        // still suspended.
        auto task = [](WorkerPool& workers, QThread*& resumed, QEventLoop& loop) -> Task<> {
            Task<QByteArray> job = workers.run([](QByteArray in) { return in; }, "x");
            co_await job;
            resumed = QThread::currentThread();
            loop.quit();
        }(pool, resumedOn, loop);
        loop.exec();
    });
    thread.join();
    EXPECT_EQ(resumedOn, secondary);
    EXPECT_NE(resumedOn, QThread::currentThread());
}

TEST(WorkerPoolShared, HasOneWorkerFewerThanTheCoresButAtLeastOne) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // With 8 cores this expects 7. hardware_concurrency may return 0 when the count is unknown,
    // and the maximum then gives 1.
    EXPECT_EQ(WorkerPool::shared().workerCount(), std::max(1, cores - 1));
    EXPECT_EQ(&WorkerPool::shared(), &WorkerPool::shared());
}

}  // namespace
}  // namespace vd
