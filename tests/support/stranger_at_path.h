// Another user's process at a path, for tests run as root (a setuid child): a listener on a local
// socket there that answers "taken" to whatever connects, reporting each connection ('C') and every
// byte it was sent, or a holder of the lock file beside it (path + ".lock"). The folder must be
// open to that user while it is made.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace vd::test {

class StrangerAtPath {
  public:
    static constexpr uid_t kUid = 65534;
    enum class Holds { socket, lock };

    StrangerAtPath(const QString& path, Holds holds) {
        // Made before the fork: the child of a process with threads only makes system calls.
        const QByteArray native = QFile::encodeName(holds == Holds::lock ? path + QStringLiteral(".lock") : path);
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(_report) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::close(ready[0]);
            ::close(_report[0]);
            if (::setgid(kUid) != 0 || ::setuid(kUid) != 0) ::_exit(1);
            if (holds == Holds::lock) holdLock(native, ready[1]);
            listenAndAnswer(native, ready[1]);
        }
        ::close(ready[1]);
        ::close(_report[1]);
        pollfd watch{ready[0], POLLIN, 0};
        char byte = 0;
        _ready = ::poll(&watch, 1, 10000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    StrangerAtPath(const StrangerAtPath&) = delete;
    StrangerAtPath& operator=(const StrangerAtPath&) = delete;
    ~StrangerAtPath() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        ::close(_report[0]);
    }

    bool ready() const { return _ready; }
    // What it reported so far.
    QByteArray seen() {
        QByteArray all;
        char buffer[4096];
        pollfd watch{_report[0], POLLIN, 0};
        while (::poll(&watch, 1, 0) == 1 && (watch.revents & POLLIN)) {
            const ssize_t got = ::read(_report[0], buffer, sizeof buffer);
            if (got <= 0) break;
            all.append(buffer, got);
        }
        return all;
    }

  private:
    [[noreturn]] void listenAndAnswer(const QByteArray& path, int ready) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 8) != 0)
            ::_exit(1);
        static_cast<void>(::write(ready, "r", 1));
        for (;;) {
            const int client = ::accept(fd, nullptr, nullptr);
            if (client < 0) continue;
            static_cast<void>(::write(_report[1], "C", 1));
            char buffer[4096];
            pollfd watch{client, POLLIN, 0};
            ssize_t got = 0;
            while (::poll(&watch, 1, 2000) == 1 && (got = ::read(client, buffer, sizeof buffer)) > 0)
                static_cast<void>(::write(_report[1], buffer, static_cast<size_t>(got)));
            static_cast<void>(::write(client, "\1", 1));
            ::close(client);
        }
    }
    [[noreturn]] static void holdLock(const QByteArray& path, int ready) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        static_cast<void>(::write(ready, "r", 1));
        for (;;) ::pause();
    }

    pid_t _pid = -1;
    int _report[2] = {-1, -1};
    bool _ready = false;
};

}  // namespace vd::test
