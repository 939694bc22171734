#include "framework/io/atomic_file_write.h"

#include "framework/io/atomic_write_tracker.h"
#include "framework/io/file_self_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace vd {

namespace fs = std::filesystem;

namespace {

// A short name whatever the target's (a name of 255 bytes must still be writable): a dot, this
// mark, 16 hexadecimal digits and ".tmp". The name alone proves nothing, as a user may name a file
// anything: while it is a temporary the file also carries its own mark (kTemporaryFileMark), and
// only a file of this user that carries it is ever swept.
constexpr std::string_view kTemporaryMark = ".vireldeck-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kSuffixDigits = 16;
constexpr FileSelfMark kTemporaryFileMark{"user.vireldeck.temporary", "atomic write"};

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    // A system_error keeps the cause, so callers can tell a folder that refuses a new file from
    // a disk that ran full.
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

fs::path folderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

bool isHexDigits(std::string_view text) {
    return text.size() == kSuffixDigits && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool isTemporaryName(std::string_view name) {
    return name.size() == kTemporaryMark.size() + kSuffixDigits + kTemporaryEnd.size() &&
           name.starts_with(kTemporaryMark) && name.ends_with(kTemporaryEnd) &&
           isHexDigits(name.substr(kTemporaryMark.size(), kSuffixDigits));
}

// A fresh name for a temporary file in folder.
class TemporaryNames {
  public:
    explicit TemporaryNames(fs::path folder) : _folder(std::move(folder)), _random(std::random_device()()) {}
    const fs::path& folder() const { return _folder; }
    fs::path next() {
        char suffix[kSuffixDigits + 1];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(_random()));
        return _folder / (std::string(kTemporaryMark) + suffix + std::string(kTemporaryEnd));
    }

  private:
    fs::path _folder;
    std::mt19937_64 _random;
};

constexpr int kNameAttempts = 100;

// The temporary file: removed again unless it replaced the target. It stays locked until it
// is gone or has replaced the target, which tells sweepers it has a live writer. Where the file
// system makes files without a name it carries its mark whenever its name can be seen, so a
// writer killed at any moment leaves nothing a sweeper would not know as its own (elsewhere a kill
// between making and marking it leaves an unmarked one, which stays).
class TemporaryFile {
  public:
    TemporaryFile(const fs::path& target, mode_t createMode) {
        TemporaryNames names(folderOf(target));
        if (!openUnnamed(names, createMode)) openNamed(names, createMode, target);
        // A second descriptor keeps the lock after the written one is closed.
        _lockFd = ::dup(_fd);
        if (_lockFd >= 0) return;
        const int error = errno;
        ::unlink(_path.c_str());
        ::close(_fd);
        fail("Could not create a temporary file beside", target, error);
    }
    ~TemporaryFile() {
        if (_fd >= 0) ::close(_fd);
        if (!_replaced) ::unlink(_path.c_str());
        if (_lockFd >= 0) ::close(_lockFd);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& path() const { return _path; }
    int fd() const { return _fd; }

    void close(const fs::path& target) {
        const int fd = std::exchange(_fd, -1);
        if (::close(fd) != 0) fail("Could not finish writing", target, errno);
    }
    void replace(const fs::path& target) {
        if (::rename(_path.c_str(), target.c_str()) != 0) fail("Could not replace", target, errno);
        _replaced = true;
        // The file the target became carries no mark of ours (a kill just before this leaves one,
        // which names no temporary file: sweeps go by the name first).
        dropSelfMark(_lockFd, kTemporaryFileMark);
    }

  private:
    // A file without a name, marked and locked before a name shows it; false where the file
    // system makes no such file (the named road then says why when it fails too).
    bool openUnnamed(TemporaryNames& names, mode_t createMode) {
        _fd = ::open(names.folder().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
        if (_fd < 0) return false;
        setSelfMark(_fd, kTemporaryFileMark);
        const std::string self = "/proc/self/fd/" + std::to_string(_fd);
        if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
            for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
                _path = names.next();
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, _path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
                if (errno != EEXIST) break;
            }
        }
        ::close(std::exchange(_fd, -1));
        return false;
    }

    // A named file, marked at once after it was made.
    void openNamed(TemporaryNames& names, mode_t createMode, const fs::path& target) {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            _path = names.next();
            _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
            if (_fd < 0) {
                if (errno != EEXIST) fail("Could not create a temporary file beside", target, errno);
                continue;
            }
            // A sweeper that opened the new file before it was locked may hold the lock or
            // have removed it already; either way this name is lost, so take another.
            if (::flock(_fd, LOCK_EX | LOCK_NB) == 0 && isStillAt(_fd, _path)) {
                setSelfMark(_fd, kTemporaryFileMark);
                return;
            }
            ::close(std::exchange(_fd, -1));
        }
        fail("Could not find a free temporary name beside", target, EEXIST);
    }

    fs::path _path;
    int _fd = -1;
    int _lockFd = -1;
    bool _replaced = false;
};

void writeAll(int fd, std::string_view bytes, const fs::path& target) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("Could not write", target, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The mode an existing regular target has, to be kept. Whatever else stands there (a FIFO, a
// device) is never opened, only replaced, and lends the new file nothing.
std::optional<mode_t> existingMode(const fs::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) return std::nullopt;
    if (S_ISDIR(info.st_mode)) fail("Could not write", target, EISDIR);
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    return info.st_mode & 07777;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; that is no error.
void syncFolder(const fs::path& target) {
    const fs::path folder = folderOf(target);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail("Could not open the folder of", target, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL && error != ENOTSUP) fail("Could not sync the folder of", target, error);
}

}  // namespace

void sweepAbandonedTemporaries(const fs::path& folder) {
    sweepAbandoned(folder, isTemporaryName, kTemporaryFileMark);
}

void writeFileAtomically(const fs::path& path, std::string_view bytes, const AtomicWriteOptions& options) {
    writeFileAtomically(
        path, [&bytes, &path](int fd) { writeAll(fd, bytes, path); }, options);
}

void writeFileAtomically(const fs::path& path, const std::function<void(int fd)>& write,
                         const AtomicWriteOptions& options) {
    auto inFlight = AtomicWriteTracker::shared().begin();
    const std::optional<mode_t> mode = options.mode ? options.mode : existingMode(path);
    sweepAbandonedTemporaries(folderOf(path));
    TemporaryFile temporary(path, mode.value_or(0644));
    if (mode && ::fchmod(temporary.fd(), *mode) != 0) fail("Could not set the mode of", path, errno);
    write(temporary.fd());
    if (::fsync(temporary.fd()) != 0) fail("Could not sync", path, errno);
    temporary.close(path);
    if (options.beforeReplace) options.beforeReplace(temporary.path());
    temporary.replace(path);
    syncFolder(path);
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, const AtomicWriteOptions& options) {
    writeFileAtomically(fs::path(path.toStdString()),
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), options);
}

}  // namespace vd
