// The real executable as the one running instance under hostile local clients, a flood of
// large requests and simultaneous starts. Everything goes over the private runtime folder's
// local socket; the instances draw off screen.
#include "runner/single_instance.h"
#include "support/test_paths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace vd {
namespace {

using namespace std::chrono_literals;

constexpr qint64 kMiB = 1024 * 1024;

// Sanitizer builds keep freed memory in quarantine and shadow all of it, so resident sizes
// say nothing there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif
#else
constexpr bool kMemoryMeasured = true;
#endif

// Resident memory of a process in bytes, 0 when it is gone.
qint64 residentBytes(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    }
    return 0;
}

// Resident memory once the application has finished starting: its scene keeps loading after
// the first frame, in steps that a busy machine spaces out by seconds. Five readings a second
// apart within 4 MiB of each other, or the last one after two minutes.
qint64 settledResidentBytes(qint64 pid) {
    constexpr int kSteadySeconds = 5;
    std::deque<qint64> window{residentBytes(pid)};
    for (int second = 0; second < 120; ++second) {
        QTest::qWait(1000);
        window.push_back(residentBytes(pid));
        if (window.size() > kSteadySeconds) window.pop_front();
        const auto [low, high] = std::minmax_element(window.begin(), window.end());
        if (window.size() == kSteadySeconds && *high - *low < 4 * kMiB) return window.back();
    }
    return window.back();
}

QByteArray header(quint32 size) {
    QByteArray bytes;
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((size >> (8 * i)) & 0xff));
    return bytes;
}

// Clients that connect, send bytes and then sit idle. A full backlog is waited out briefly.
std::vector<int> openClients(const QString& path, int count, const QByteArray& bytes) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    std::vector<int> fds;
    QElapsedTimer clock;
    clock.start();
    while (static_cast<int>(fds.size()) < count && clock.elapsed() < 120000) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EAGAIN) break;
            std::this_thread::sleep_for(1ms);
            continue;
        }
        [[maybe_unused]] const auto sent =
            ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL);
        fds.push_back(fd);
    }
    return fds;
}

void closeAll(std::vector<int>& fds) {
    for (const int fd : fds) ::close(fd);
    fds.clear();
}

class SingleInstanceStress : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(test::buildPath(VD_VIRELDECK_BINARY)));
        // A home of its own: no other instance, data folder or endpoint file of the user's.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void TearDown() override { stop(app); }

    static void stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(5000);
    }

    void start(QProcess& process, const QStringList& arguments, rlim_t descriptorLimit = 0) {
        process.setProcessEnvironment(environment);
        if (descriptorLimit) {
            process.setChildProcessModifier([descriptorLimit] {
                const rlimit limit{descriptorLimit, descriptorLimit};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            });
        }
        process.start(test::buildPath(VD_VIRELDECK_BINARY), arguments);
    }

    // Starts the first instance and waits until it takes further starts. Its log goes to a
    // file: a pipe nobody drains while the test is busy would stall it.
    void startFirst(rlim_t descriptorLimit = 0) {
        app.setStandardErrorFile(logPath());
        start(app, {}, descriptorLimit);
        ASSERT_TRUE(app.waitForStarted(60000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return QFile::exists(socketPath()); }, 120000)) << appLog().toStdString();
        // Memory is measured from a started program: on a busy machine the scene is still
        // loading long after the socket is bound.
        ASSERT_TRUE(appLogged("the 3D scene is on screen", 180000)) << appLog().toStdString();
    }

    // A further start with one link; true when it exited 0 within the time.
    bool furtherStart(const QString& link, int timeoutMs = 120000) {
        QProcess second;
        start(second, {link});
        const bool finished = second.waitForFinished(timeoutMs);
        if (!finished) stop(second);
        return finished && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    }

    QByteArray appLog() const {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool appLogged(const QByteArray& text, int timeoutMs = 60000) {
        return QTest::qWaitFor([&] { return appLog().contains(text); }, timeoutMs);
    }

    QString socketPath() const { return runtime.filePath(QStringLiteral("vireldeck-instance")); }
    QString logPath() const { return config.filePath(QStringLiteral("first-instance.log")); }

    QTemporaryDir home;
    QTemporaryDir config;
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess app;
};

TEST_F(SingleInstanceStress, IdleAndSlowClientsAtTheDescriptorLimitDoNotTakeTheInstanceDown) {
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_max < 2048) GTEST_SKIP() << "this test needs 2048 descriptors of its own";
    const rlimit raised{own.rlim_max, own.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &raised), 0);

    ASSERT_NO_FATAL_FAILURE(startFirst(1024));
    const qint64 settled = settledResidentBytes(app.processId());
    std::vector<int> idle = openClients(socketPath(), 1100, header(1024));
    // Each announces 4 MiB and sends only the first of them.
    std::vector<int> slow = openClients(socketPath(), 40, header(4 * kMiB) + QByteArray(kMiB, 'x'));
    EXPECT_EQ(idle.size(), 1100u);
    EXPECT_EQ(slow.size(), 40u);
    QTest::qWait(1000);

    EXPECT_EQ(app.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(socketPath())) << "the socket is still there";
    if (kMemoryMeasured) {
        EXPECT_LT(residentBytes(app.processId()) - settled, 150 * kMiB);
    }
    // While they still hang on, a further start gets through once their time is up.
    EXPECT_TRUE(furtherStart(QStringLiteral("vireldeck://during-flood")));
    EXPECT_TRUE(appLogged("GetURL event received: vireldeck://during-flood")) << appLog().toStdString();

    closeAll(idle);
    closeAll(slow);
    EXPECT_TRUE(furtherStart(QStringLiteral("vireldeck://after-flood")));
    EXPECT_TRUE(appLogged("GetURL event received: vireldeck://after-flood")) << appLog().toStdString();
    EXPECT_EQ(app.state(), QProcess::Running);
    if (kMemoryMeasured) {
        EXPECT_LT(residentBytes(app.processId()) - settled, 150 * kMiB);
    }
    ::setrlimit(RLIMIT_NOFILE, &own);
}

TEST_F(SingleInstanceStress, FloodsOfLargeRequestsLeaveMemoryWhereItWas) {
    ASSERT_NO_FATAL_FAILURE(startFirst());

    struct Flood {
        const char* name;
        qsizetype argumentBytes;
        SingleInstance::ForwardResult expected;
    };
    // No command line holds a 256 KiB argument; the longest a request may carry is taken,
    // and the files it names go to the program.
    const std::vector<Flood> floods = {
        {"15 x 256 KiB", 256 * 1024, SingleInstance::ForwardResult::Refused},
        {"15 x the longest argument", static_cast<qsizetype>(kMaxOpenRequestTextBytes) - 16,
         SingleInstance::ForwardResult::Taken},
    };
    const SingleInstance client(socketPath());
    // The socket is bound before the instance serves it: the floods start after its first answer.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return client.forwardToRunningInstance(OpenRequest{QStringLiteral("/nowhere"), {}}, 5s) ==
                   SingleInstance::ForwardResult::Taken;
        },
        60000));
    // Requests numbered from first to last; how many were not answered as expected.
    const auto send = [&](const Flood& flood, int first, int last) {
        int unexpected = 0;
        for (int request = first; request < last; ++request) {
            OpenRequest open{QStringLiteral("/nowhere"), {}};
            for (int i = 0; i < 15; ++i) {
                QString argument = QStringLiteral("/nowhere/%1-%2-").arg(request).arg(i);
                argument += QString(flood.argumentBytes - argument.size(), QLatin1Char('a'));
                open.arguments.append(argument);
            }
            if (client.forwardToRunningInstance(open, 60s) != flood.expected) ++unexpected;
        }
        return unexpected;
    };
    // A few of each first, once the program is idle (a request must arrive within its time): what
    // the allocator keeps after the first large request is not a leak.
    ASSERT_GT(settledResidentBytes(app.processId()), 0);
    for (const Flood& flood : floods) EXPECT_EQ(send(flood, 0, 3), 0) << flood.name;
    const qint64 before = settledResidentBytes(app.processId());
    ASSERT_GT(before, 0);
    for (const Flood& flood : floods) {
        SCOPED_TRACE(flood.name);
        EXPECT_EQ(send(flood, 3, 100), 0);
        // What is kept, once the program has worked through the files it was sent: on a busy
        // machine that takes a while after the last answer.
        const qint64 after = settledResidentBytes(app.processId());
        if (kMemoryMeasured) {
            EXPECT_LT(after - before, 50 * kMiB) << "from " << before / kMiB << " MiB to " << after / kMiB << " MiB";
        }
    }
    // The running program takes each file as it comes (its bound for files waiting before the
    // program is ready is the delegate's own test); here it only has to stay up.
    EXPECT_EQ(app.state(), QProcess::Running);
}

TEST_F(SingleInstanceStress, SimultaneousStartsLeaveExactlyOneInstance) {
    // Each round races eight whole starts; a handful of rounds shows a lost or doubled instance.
    constexpr int kRounds = 6;
    constexpr int kStarts = 8;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < kStarts; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            start(*starts.back(), {QStringLiteral("vireldeck://round-%1-start-%2").arg(round).arg(i)});
        }
        auto finished = [&] {
            return std::count_if(starts.begin(), starts.end(),
                                 [](const auto& p) { return p->state() == QProcess::NotRunning; });
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished() >= kStarts - 1; }, 120000));
        QTest::qWait(300);  // would a second instance stay?
        EXPECT_EQ(finished(), kStarts - 1) << "exactly one instance stays";

        QProcess* running = nullptr;
        for (const auto& process : starts) {
            if (process->state() != QProcess::NotRunning) {
                running = process.get();
                continue;
            }
            EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        }
        if (running) {
            // Its own link and the seven forwarded ones. A start whose forward timed out while the
            // instance was busy starting its 3D scene sends its link again, so links are counted once.
            QByteArray log;
            const QByteArray prefix =
                QStringLiteral("GetURL event received: vireldeck://round-%1-").arg(round).toUtf8();
            const auto distinctLinks = [&] {
                std::set<QByteArray> links;
                for (const QByteArray& line : log.split('\n'))
                    if (const qsizetype at = line.indexOf(prefix); at >= 0) links.insert(line.mid(at).trimmed());
                return links.size();
            };
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    log += running->readAllStandardError();
                    return distinctLinks() == static_cast<size_t>(kStarts);
                },
                60000))
                << log.toStdString();
        }
        // Killed, as a crash would: the next round finds its socket left behind.
        for (const auto& process : starts) stop(*process);
    }
}

}  // namespace
}  // namespace vd
