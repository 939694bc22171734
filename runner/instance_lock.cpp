#include "runner/instance_lock.h"

#include "runner/private_folder.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace vd {

namespace {

bool isOwn(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// The lock file, made 0600 if missing. Another user's, which they could hold for ever, is
// replaced where the folder is this user's alone, and otherwise not used.
int openLockFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    constexpr int kFlags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(native.constData(), kFlags, 0600);
    if (fd >= 0 && isOwn(fd)) return fd;
    if (fd >= 0) ::close(fd);
    const std::optional<uid_t> owner = ownerOf(path);
    if (!owner || *owner == ::geteuid() || !isPrivateFolder(QFileInfo(path).absolutePath()) ||
        ::unlink(native.constData()) != 0)
        return -1;
    return ::open(native.constData(), kFlags | O_EXCL, 0600);
}

}  // namespace

InstanceLock::InstanceLock(const QString& path, std::chrono::milliseconds timeout) {
    const int fd = openLockFile(path);
    if (fd < 0) return;
    // The holder only probes the socket and binds it; polling keeps a stopped holder from
    // blocking this start for ever.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            _state = State::Busy;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    _fd = fd;
    _state = State::Held;
}

InstanceLock::~InstanceLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace vd
