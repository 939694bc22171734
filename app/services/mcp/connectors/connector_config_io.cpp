/*
 * Reads and replaces client configuration files through POSIX calls. Reading turns failures into a
 * result kind, while writing throws, so its caller can report why it failed. A write resolves a
 * link, takes the mode and bytes of the present file, saves a backup if none exists, then fills a
 * temporary file and renames it over the target. That order keeps the old file whole until the new
 * bytes are flushed and closed.
 */
#include "services/mcp/connectors/connector_config_io.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace vd {
namespace {

namespace fs = std::filesystem;

// Larger files are not client configurations; refusing them keeps a stray path from filling memory.
constexpr off_t kMaxConfigBytes = 64 * 1024 * 1024;

[[noreturn]] void throwErrno(const std::string& what, const std::string& path) {
    // Saved first, because building the message can change errno.
    const int code = errno;
    std::string message = what;
    message.append(" ").append(path).append(": ").append(std::strerror(code));
    throw std::system_error(code, std::generic_category(), message);
}

// Owns one descriptor and closes it on scope exit, also when an exception passes; a negative value
// means none is held. Copying is disabled because two owners would close the same number twice.
class Fd {
  public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return _fd; }
    int release() {
        const int fd = _fd;
        _fd = -1;
        return fd;
    }

  private:
    int _fd;
};

void writeAll(int fd, const char* data, size_t size, const std::string& path) {
    while (size > 0) {
        // A write may take fewer bytes than asked: if 4096 of 10000 go out, the loop continues
        // with the remaining 5904.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throwErrno("Could not write", path);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

bool validUtf8(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString does the decoding and sets the error flag, so it must come before
    // hasError(). Stateless makes a sequence cut off at the end an error too.
    const QString decoded = decoder.decode(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    (void)decoded;
    return !decoder.hasError();
}

// A new file at path holding bytes, created exclusively with mode so that it is never wider than
// the file it stands beside.
void createWith(const std::string& path, const std::string& bytes, mode_t mode) {
    // O_EXCL fails if the name is taken, even by a link, so callers check or clear the name first.
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777));
    if (fd.get() < 0) throwErrno("Could not create", path);
    // The umask may have narrowed the mode; the file gets exactly the original's.
    if (::fchmod(fd.get(), mode & 07777) != 0) throwErrno("Could not set the mode of", path);
    writeAll(fd.get(), bytes.data(), bytes.size(), path);
    if (::fsync(fd.get()) != 0) throwErrno("Could not flush", path);
    // release() gives up ownership first, so the destructor can't close the number again, and a
    // failing close is still reported.
    if (::close(fd.release()) != 0) throwErrno("Could not close", path);
}

std::string readAll(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the regular-file
    // test could refuse it.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) throwErrno("Could not open", path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throwErrno("Could not examine", path);
    if (!S_ISREG(info.st_mode)) throw std::runtime_error(path + " is not a regular file");
    if (info.st_size > kMaxConfigBytes) throw std::runtime_error(path + " is too large");
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            throwErrno("Could not read", path);
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
        // Checked again here, since the file can grow after fstat.
        if (static_cast<off_t>(content.size()) > kMaxConfigBytes) throw std::runtime_error(path + " is too large");
    }
    return content;
}

}  // namespace

HostConfigRead readHostConfig(const std::string& file) {
    std::error_code error;
    const bool exists = fs::exists(file, error);
    if (error) return {HostConfigReadKind::unreadable, {}};
    if (!exists) return {HostConfigReadKind::missing, {}};
    try {
        std::string content = readAll(file);
        if (!validUtf8(content)) return {HostConfigReadKind::unreadable, {}};
        return {HostConfigReadKind::ok, std::move(content)};
    } catch (const std::exception&) {
        return {HostConfigReadKind::unreadable, {}};
    }
}

std::optional<std::string> writeHostConfig(const std::string& file, const std::string& content) {
    std::string path = file;
    // Renaming over a link would replace the link itself, so the work moves to its target.
    if (fs::is_symlink(path)) path = fs::canonical(path).string();
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent);

    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) throwErrno("Could not examine", path);
    // A new file gets the mode an editor would give it; an existing one keeps its own.
    const mode_t mode = exists ? info.st_mode : 0644;
    // Read even when a backup already exists, so a file that readAll refuses stops the write
    // before it is replaced.
    const std::string original = exists ? readAll(path) : std::string();

    std::optional<std::string> backup;
    if (exists) {
        const std::string backupPath = path + ".tessaryn-backup";
        struct stat backupInfo {};
        // lstat also finds a dangling link; whatever holds the backup name is left alone.
        if (::lstat(backupPath.c_str(), &backupInfo) != 0) {
            if (errno != ENOENT) throwErrno("Could not examine", backupPath);
            createWith(backupPath, original, mode);
            backup = backupPath;
        }
    }

    // Placed in the target's folder, because rename can't move a file across file systems.
    const std::string temporary = path + ".tessaryn-" + std::to_string(::getpid()) + ".tmp";
    try {
        // A leftover from an earlier run of the same id is ours to replace; unlink never follows a link.
        if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) throwErrno("Could not remove", temporary);
        createWith(temporary, content, mode);
        if (::rename(temporary.c_str(), path.c_str()) != 0) throwErrno("Could not replace", path);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    return backup;
}

}  // namespace vd
