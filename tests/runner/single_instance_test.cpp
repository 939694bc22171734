// A further start hands its command line to the running instance over the local socket.
#include "runner/single_instance.h"

#include "support/stranger_at_path.h"

#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>

namespace vd {
namespace {

using namespace std::chrono_literals;
using Forward = SingleInstance::ForwardResult;

// The running instance answers from this thread's event loop, so a further start forwards
// from another thread, as it would from another process.
template <typename Result>
Result whileServing(std::function<Result()> work) {
    std::future<Result> future = std::async(std::launch::async, std::move(work));
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.wait_for(0s) == std::future_status::ready; }, 30000));
    return future.get();
}

Forward forward(const QString& path, const OpenRequest& request) {
    return whileServing<Forward>([&] { return SingleInstance(path).forwardToRunningInstance(request, 5s); });
}

class SingleInstanceTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("instance"));
    std::vector<OpenRequest> received;
    SingleInstance::RequestHandler record = [this](const OpenRequest& request) { received.push_back(request); };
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
        const OpenRequest request{QStringLiteral("/home/u"),
                                  {QStringLiteral("a.png"), QStringLiteral("vireldeck://x")}};
        EXPECT_EQ(forward(path, request), Forward::Taken);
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
    EXPECT_EQ(forward(path, request), Forward::Taken);
    EXPECT_EQ(received, std::vector<OpenRequest>{request});
}

TEST_F(SingleInstanceTest, NothingToForwardToWithoutARunningInstance) {
    EXPECT_EQ(SingleInstance(path).forwardToRunningInstance({QStringLiteral("/"), {}}), Forward::Unanswered);
    EXPECT_EQ(SingleInstance(QString()).forwardToRunningInstance({QStringLiteral("/"), {}}), Forward::Unanswered);
}

QByteArray framed(const QByteArray& payload) {
    const auto size = static_cast<quint32>(payload.size());
    QByteArray bytes;
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((size >> (8 * i)) & 0xff));
    return bytes + payload;
}

QByteArray framed(const OpenRequest& request) {
    const auto payload = encodeOpenRequest(request);
    return framed(QByteArray(reinterpret_cast<const char*>(payload.data()), static_cast<qsizetype>(payload.size())));
}

// Sends bytes as a client and returns what the instance answers before it closes.
QByteArray exchange(const QString& path, const QByteArray& bytes) {
    return whileServing<QByteArray>([&] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(2000)) return QByteArray("not connected");
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(5000)) {
        }
        return socket.readAll();
    });
}

TEST_F(SingleInstanceTest, AnswersWhetherItTookEachRequestAndKeepsServing) {
    SingleInstance running(path);
    ASSERT_TRUE(running.listen(record));
    const OpenRequest good{QStringLiteral("/"), {QStringLiteral("a.png")}};
    const QStringList tooMany(kMaxOpenRequestArguments + 1, QStringLiteral("a.png"));
    struct Row {
        const char* name;
        QByteArray bytes;
        QByteArray answer;
    };
    const std::vector<Row> table = {
        {"taken", framed(good), QByteArray(1, '\1')},
        {"announces more than a request may hold", QByteArray("\xff\xff\xff\x7f", 4), QByteArray(1, '\0')},
        {"not a request", QByteArray("\x02\x00\x00\x00\x63\x00", 6), QByteArray(1, '\0')},
        {"more bytes than announced", framed(good) + "x", QByteArray(1, '\0')},
        {"too many arguments", framed(OpenRequest{QStringLiteral("/"), tooMany}), QByteArray(1, '\0')},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(exchange(path, row.bytes), row.answer);
    }
    EXPECT_EQ(received, std::vector<OpenRequest>{good});
    EXPECT_EQ(running.connectionCount(), 0);
    EXPECT_EQ(running.bufferedBytes(), 0);
}

// Clients that connect, send a header announcing size bytes and then sit idle.
std::vector<int> idleClients(const QString& path, int count, quint32 size, const QByteArray& body = {}) {
    std::vector<int> fds;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    QByteArray header;
    for (int i = 0; i < 4; ++i) header.append(static_cast<char>((size >> (8 * i)) & 0xff));
    header += body;
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(fd);
            continue;
        }
        [[maybe_unused]] const auto sent =
            ::send(fd, header.constData(), static_cast<size_t>(header.size()), MSG_NOSIGNAL);
        fds.push_back(fd);
        if (i % 16 == 15) QTest::qWait(1);
    }
    return fds;
}

// Clients the instance has closed (their read sees the end).
int closedCount(const std::vector<int>& fds) {
    int closed = 0;
    for (const int fd : fds) {
        char byte = 0;
        // A close with bytes left unread reaches the client as a reset.
        const auto got = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        if (got == 0 || (got < 0 && errno == ECONNRESET)) ++closed;
    }
    return closed;
}

void closeAll(std::vector<int>& fds) {
    for (const int fd : fds) ::close(fd);
    fds.clear();
}

TEST_F(SingleInstanceTest, TakesTheLargestRequestsArrivingInChunks) {
    SingleInstance running(path);
    ASSERT_TRUE(running.listen(record));
    const QString longest(static_cast<qsizetype>(kMaxOpenRequestTextBytes), QLatin1Char('a'));
    const OpenRequest request{QStringLiteral("/"), QStringList(200, longest)};
    EXPECT_EQ(forward(path, request), Forward::Taken);
    EXPECT_EQ(received, std::vector<OpenRequest>{request});
}

TEST_F(SingleInstanceTest, BoundsConnectionsAndDropsIdleOnes) {
    SingleInstance::Limits limits;
    limits.maxConnections = 4;
    limits.requestTimeout = 1500ms;
    SingleInstance running(path, limits);
    ASSERT_TRUE(running.listen(record));

    std::vector<int> clients = idleClients(path, 12, 100);
    ASSERT_EQ(clients.size(), 12u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedCount(clients) == 8; }, 5000)) << closedCount(clients);
    EXPECT_EQ(running.connectionCount(), 4) << "the rest are closed at once";

    ASSERT_TRUE(QTest::qWaitFor([&] { return closedCount(clients) == 12; }, 5000)) << "idle ones are dropped";
    EXPECT_EQ(running.connectionCount(), 0);
    EXPECT_EQ(running.bufferedBytes(), 0);
    closeAll(clients);

    const OpenRequest request{QStringLiteral("/"), {QStringLiteral("after.png")}};
    EXPECT_EQ(forward(path, request), Forward::Taken);
    EXPECT_EQ(received, std::vector<OpenRequest>{request});
}

TEST_F(SingleInstanceTest, BoundsTheBytesBufferedAcrossConnections) {
    SingleInstance::Limits limits;
    limits.maxRequestBytes = 512 * 1024;
    limits.maxBufferedBytes = 1024 * 1024;
    SingleInstance running(path, limits);
    ASSERT_TRUE(running.listen(record));

    // Slow clients announcing 400 KiB and sending only part of it: two fit, the third does not.
    std::vector<int> slow = idleClients(path, 3, 400 * 1024, QByteArray(100 * 1024, 'x'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedCount(slow) == 1; }, 5000));
    EXPECT_EQ(running.connectionCount(), 2);
    EXPECT_EQ(running.bufferedBytes(), 2 * (4 + 400 * 1024));

    // A small request still fits beside them.
    const OpenRequest request{QStringLiteral("/"), {QStringLiteral("small.png")}};
    EXPECT_EQ(forward(path, request), Forward::Taken);
    EXPECT_EQ(received, std::vector<OpenRequest>{request});
    closeAll(slow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.connectionCount() == 0; }, 5000));
    EXPECT_EQ(running.bufferedBytes(), 0);
}

TEST_F(SingleInstanceTest, ClosesItsConnectionsWhenDestroyed) {
    std::vector<int> clients;
    {
        SingleInstance running(path);
        ASSERT_TRUE(running.listen(record));
        clients = idleClients(path, 3, 100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return running.connectionCount() == 3; }, 5000));
    }
    QTest::qWait(10);
    EXPECT_EQ(closedCount(clients), 3);
    closeAll(clients);
}

TEST_F(SingleInstanceTest, ListensAgainWhenTakingAConnectionFailed) {
    SingleInstance running(path);
    ASSERT_TRUE(running.listen(record));

    // With no descriptor left, accepting fails and Qt closes the server.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> clients = idleClients(path, 2, 100);
    int highest = 0;
    for (int fd = 0; fd < 4096; ++fd)
        if (::fcntl(fd, F_GETFD) != -1) highest = fd;
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(highest + 1);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<int> filler;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) filler.push_back(fd);
    const bool closed = QTest::qWaitFor([&] { return !running.isListening(); }, 3000);
    closeAll(filler);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    closeAll(clients);
    ASSERT_TRUE(closed) << "the server did not fail: nothing to recover from";

    ASSERT_TRUE(QTest::qWaitFor([&] { return running.isListening(); }, 5000));
    const OpenRequest request{QStringLiteral("/"), {QStringLiteral("again.png")}};
    EXPECT_EQ(forward(path, request), Forward::Taken);
    EXPECT_EQ(received, std::vector<OpenRequest>{request});
}

TEST_F(SingleInstanceTest, AStartForwardsOrBecomesTheInstance) {
    SingleInstance first(path);
    EXPECT_EQ(first.start({QStringLiteral("/"), {}}, record, 2s), SingleInstance::StartResult::Running);
    const OpenRequest request{QStringLiteral("/"), {QStringLiteral("second.png")}};
    EXPECT_EQ(whileServing<SingleInstance::StartResult>([&] {
                  return SingleInstance(path).start(
                      request, [](const OpenRequest&) {}, 5s);
              }),
              SingleInstance::StartResult::Forwarded);
    EXPECT_EQ(received, std::vector<OpenRequest>{request});
    EXPECT_EQ(SingleInstance(QString()).start(request, record), SingleInstance::StartResult::Alone);
}

TEST_F(SingleInstanceTest, AStartGivesUpOnAnInstanceThatNeverAnswers) {
    // A listener that takes connections and never reads them: no second instance either.
    QLocalServer mute;
    ASSERT_TRUE(mute.listen(path));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(SingleInstance(path).start({QStringLiteral("/"), {}}, record, 1500ms),
              SingleInstance::StartResult::Unanswered);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_TRUE(mute.isListening());
}

TEST_F(SingleInstanceTest, AStartSendsAStrangerNothingAndTakesItsPlaceOnlyInItsOwnFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user takes root to make";
    struct Row {
        const char* name;
        test::StrangerAtPath::Holds holds;
        // The folder's mode once the stranger is in place.
        mode_t folderMode;
        // The stranger's socket file made this user's, the listener still theirs.
        bool fileMadeOurs;
        SingleInstance::StartResult result;
        QByteArray seen;
    };
    const Row rows[] = {
        {"a socket in this user's folder", test::StrangerAtPath::Holds::socket, 0700, false,
         SingleInstance::StartResult::Running, ""},
        {"a listener behind a file of this user's", test::StrangerAtPath::Holds::socket, 0700, true,
         SingleInstance::StartResult::Running, "C"},
        {"a socket in a folder others may write into", test::StrangerAtPath::Holds::socket, 01777, false,
         SingleInstance::StartResult::Alone, ""},
        {"the lock held", test::StrangerAtPath::Holds::lock, 0700, false, SingleInstance::StartResult::Running, ""},
    };
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray native = QFile::encodeName(path);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ::unlink(native.constData());
        ::unlink((native + ".lock").constData());
        ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
        test::StrangerAtPath stranger(path, row.holds);
        ASSERT_TRUE(stranger.ready());
        ASSERT_EQ(::chmod(folder.constData(), row.folderMode), 0);
        if (row.fileMadeOurs) ASSERT_EQ(::lchown(native.constData(), ::geteuid(), ::getegid()), 0);

        const auto started = std::chrono::steady_clock::now();
        SingleInstance start(path);
        const OpenRequest request{QStringLiteral("/home/someone/private"), {QStringLiteral("secret.vireldeck")}};
        EXPECT_EQ(start.start(request, record, 10s), row.result);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
        QTest::qWait(50);
        EXPECT_EQ(stranger.seen(), row.seen) << "the stranger was sent the start's request";
        if (row.result == SingleInstance::StartResult::Running) {
            EXPECT_EQ(forward(path, {QStringLiteral("/"), {QStringLiteral("next.png")}}), Forward::Taken);
        } else {
            struct stat info {};
            EXPECT_TRUE(::lstat(native.constData(), &info) == 0 && info.st_uid == test::StrangerAtPath::kUid);
        }
    }
    received.clear();
}

}  // namespace
}  // namespace vd
