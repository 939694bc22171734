#include "framework/io/atomic_file_write.h"

#include "framework/io/atomic_write_tracker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

namespace vd {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// The temporary file: removed again unless it replaced the target.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& target, mode_t createMode) {
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            char suffix[20];
            std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
            _path = folder / ("." + target.filename().string() + ".tmp-" + suffix);
            _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
            if (_fd >= 0)
                return;
            if (errno != EEXIST)
                fail("Could not create a temporary file beside", target, errno);
        }
        fail("Could not find a free temporary name beside", target, EEXIST);
    }
    ~TemporaryFile() {
        if (_fd >= 0)
            ::close(_fd);
        if (!_replaced)
            ::unlink(_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& path() const { return _path; }
    int fd() const { return _fd; }

    void close(const fs::path& target) {
        const int fd = std::exchange(_fd, -1);
        if (::close(fd) != 0)
            fail("Could not finish writing", target, errno);
    }
    void replace(const fs::path& target) {
        if (::rename(_path.c_str(), target.c_str()) != 0)
            fail("Could not replace", target, errno);
        _replaced = true;
    }

private:
    fs::path _path;
    int _fd = -1;
    bool _replaced = false;
};

void writeAll(int fd, std::string_view bytes, const fs::path& target) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("Could not write", target, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The mode an existing target has, to be kept.
std::optional<mode_t> existingMode(const fs::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return std::nullopt;
    if (S_ISDIR(info.st_mode))
        fail("Could not write", target, EISDIR);
    return info.st_mode & 07777;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; that is no error.
void syncFolder(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail("Could not open the folder of", target, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL && error != ENOTSUP)
        fail("Could not sync the folder of", target, error);
}

}  // namespace

void writeFileAtomically(const fs::path& path, std::string_view bytes, const AtomicWriteOptions& options) {
    auto inFlight = AtomicWriteTracker::shared().begin();
    const std::optional<mode_t> mode = options.mode ? options.mode : existingMode(path);
    TemporaryFile temporary(path, mode.value_or(0644));
    if (mode && ::fchmod(temporary.fd(), *mode) != 0)
        fail("Could not set the mode of", path, errno);
    writeAll(temporary.fd(), bytes, path);
    if (::fsync(temporary.fd()) != 0)
        fail("Could not sync", path, errno);
    temporary.close(path);
    if (options.beforeReplace)
        options.beforeReplace(temporary.path());
    temporary.replace(path);
    syncFolder(path);
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, const AtomicWriteOptions& options) {
    writeFileAtomically(fs::path(path.toStdString()),
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), options);
}

}  // namespace vd
