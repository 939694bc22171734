#include "framework/async/home_thread.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vd {
namespace {

// At home the work runs at once; from a worker it waits for the home thread's loop, in order.
TEST(RunOnThisThread, RunsAtHomeAtOnceAndCarriesOtherThreadsWorkHomeInOrder) {
    const auto home = runOnThisThread();
    std::vector<int> ran;
    home([&ran] { ran.push_back(0); });
    EXPECT_EQ(ran, std::vector<int>{0});

    std::atomic<bool> allOnHome = true;
    std::thread([&] {
        for (int i = 1; i <= 3; ++i)
            home([&, i] {
                allOnHome = allOnHome && QThread::currentThread() == QCoreApplication::instance()->thread();
                ran.push_back(i);
            });
    }).join();
    EXPECT_EQ(ran.size(), 1u) << "nothing runs on the worker";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 4; }, 10000));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(allOnHome);
}

}  // namespace
}  // namespace vd
