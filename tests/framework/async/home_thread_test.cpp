#include "framework/async/home_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace vd {
namespace {

// Runs the event loop until done() or ten seconds have passed.
bool spinHomeUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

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
    ASSERT_TRUE(spinHomeUntil([&] { return ran.size() == 4; }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(allOnHome);
}

}  // namespace
}  // namespace vd
