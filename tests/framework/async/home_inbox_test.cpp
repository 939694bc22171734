#include "framework/async/home_inbox.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace vd {
namespace {

// At home a call runs at once; from a worker it is kept until the home thread asks for it or its
// loop turns, whichever comes first, and runs once, at home, in order.
TEST(HomeInbox, RunsAtHomeAtOnceAndKeepsOtherThreadsCallsUntilAskedOrTheLoopTurns) {
    HomeInbox inbox;
    std::vector<int> ran;
    EXPECT_TRUE(inbox.callOrKeep([&ran] { ran.push_back(0); }));
    EXPECT_EQ(ran, std::vector<int>{0});

    std::atomic<bool> allOnHome = true;
    const auto callFromWorker = [&](int first, int last) {
        std::thread([&, first, last] {
            for (int i = first; i <= last; ++i)
                EXPECT_FALSE(inbox.callOrKeep([&, i] {
                    allOnHome = allOnHome && QThread::currentThread() == QCoreApplication::instance()->thread();
                    ran.push_back(i);
                }));
        }).join();
    };
    callFromWorker(1, 2);
    EXPECT_EQ(ran.size(), 1u) << "nothing runs on the worker";
    inbox.runKept();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2})) << "asked for, before the loop turned";
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 3u) << "the loop's turn finds nothing left";

    callFromWorker(3, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 4; }, 10000));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(allOnHome);
}

TEST(HomeInbox, AWakeUpAfterTheInboxWentDoesNothing) {
    int ran = 0;
    {
        HomeInbox inbox;
        std::thread([&] { inbox.callOrKeep([&ran] { ++ran; }); }).join();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace vd
