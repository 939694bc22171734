// A further start hands its command line to the running instance over the local socket.
#include "runner/single_instance.h"

#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace vd {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("instance"));
    std::vector<OpenRequest> received;
};

// What a crashed run leaves: a socket bound at path that nobody listens on any more.
void leaveDeadSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    ASSERT_LT(static_cast<size_t>(native.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

TEST_F(SingleInstanceTest, ForwardsToTheRunningInstanceAfterReplacingWhatACrashLeft) {
    for (const bool deadSocket : {false, true}) {
        SCOPED_TRACE(deadSocket ? "dead socket" : "plain file");
        received.clear();
        QFile::remove(path);
        if (deadSocket) {
            leaveDeadSocket(path);
        } else {
            QFile stale(path);
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::exists(path));

        SingleInstance running(path);
        ASSERT_TRUE(running.listen([this](const OpenRequest& request) { received.push_back(request); }));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_FALSE(QFile::permissions(path) & others) << "only this user may reach the running instance";
        const OpenRequest request{QStringLiteral("/home/u"), {QStringLiteral("a.png"), QStringLiteral("vireldeck://x")}};
        EXPECT_TRUE(SingleInstance(path).forwardToRunningInstance(request));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !received.empty(); }, 5000));
        EXPECT_EQ(received, std::vector<OpenRequest>{request});
    }
}

TEST_F(SingleInstanceTest, LeavesTheSocketOfARunningInstanceAlone) {
    // Two starts at the same moment: the one that listens second must not take over.
    SingleInstance first(path);
    ASSERT_TRUE(first.listen([this](const OpenRequest& request) { received.push_back(request); }));
    SingleInstance second(path);
    EXPECT_FALSE(second.listen([](const OpenRequest&) { ADD_FAILURE() << "the second start took the socket"; }));

    const OpenRequest request{QStringLiteral("/"), {QStringLiteral("b.png")}};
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
