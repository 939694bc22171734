// A further start hands its command line to the running instance over the local socket.
#include "runner/single_instance.h"

#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace vd {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("instance"));
    std::vector<OpenRequest> received;
};

TEST_F(SingleInstanceTest, ForwardsToTheRunningInstance) {
    // A socket file left by a crashed run must not stop the next one from listening.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    SingleInstance running(path);
    ASSERT_TRUE(running.listen([this](const OpenRequest& request) { received.push_back(request); }));
    const OpenRequest request{QStringLiteral("/home/u"), {QStringLiteral("a.png"), QStringLiteral("vireldeck://x")}};
    EXPECT_TRUE(SingleInstance(path).forwardToRunningInstance(request));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !received.empty(); }, 5000));
    EXPECT_EQ(received, std::vector<OpenRequest>{request});
}

TEST_F(SingleInstanceTest, NothingToForwardToWithoutARunningInstance) {
    EXPECT_FALSE(SingleInstance(path).forwardToRunningInstance({QStringLiteral("/"), {}}));
    EXPECT_FALSE(SingleInstance(QString()).forwardToRunningInstance({QStringLiteral("/"), {}}));
}

TEST_F(SingleInstanceTest, DropsOversizedAndUnreadableRequestsAndKeepsServing) {
    SingleInstance running(path);
    ASSERT_TRUE(running.listen([this](const OpenRequest& request) { received.push_back(request); }));
    for (const QByteArray& junk : {QByteArray("\xff\xff\xff\x7f", 4), QByteArray("\x02\x00\x00\x00\x63\x00", 6)}) {
        QLocalSocket socket;
        socket.connectToServer(path);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(junk);
        socket.waitForBytesWritten(2000);
        QTest::qWait(50);
    }
    const OpenRequest request{QStringLiteral("/"), {QStringLiteral("after.png")}};
    EXPECT_TRUE(SingleInstance(path).forwardToRunningInstance(request));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !received.empty(); }, 5000));
    EXPECT_EQ(received, std::vector<OpenRequest>{request});
}

}  // namespace
}  // namespace vd
