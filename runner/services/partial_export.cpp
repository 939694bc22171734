#include "runner/services/partial_export.h"

#include "framework/io/file_self_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace vd {

namespace fs = std::filesystem;

namespace {

constexpr FileSelfMark kPartialExportMark{"user.vireldeck.partial", "partial export"};
constexpr std::string_view kPartialEnd = ".part";
constexpr std::size_t kPartialDigits = 16;

// Judged by its entry first, so a device or a pipe under such a name is never opened; then by the
// open file, which must be the entry still.
void removeIfAbandoned(const fs::path& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && isSameFile(info, named) && hasSelfMark(fd, info, kPartialExportMark) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && isStillAt(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

}  // namespace

bool isPartialExportName(std::string_view name) {
    // A dot, at least one character of the target's name, a dot, the digits and the end.
    if (name.size() < 3 + kPartialDigits + kPartialEnd.size() || name.front() != '.' || !name.ends_with(kPartialEnd))
        return false;
    const std::string_view digits = name.substr(name.size() - kPartialEnd.size() - kPartialDigits, kPartialDigits);
    return name[name.size() - kPartialEnd.size() - kPartialDigits - 1] == '.' &&
           digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

void claimPartialExport(int fd) {
    // A fresh file nobody else holds: the lock is taken at once.
    static_cast<void>(::flock(fd, LOCK_EX | LOCK_NB));
    setSelfMark(fd, kPartialExportMark);
}

void unmarkPartialExport(int fd) {
    dropSelfMark(fd, kPartialExportMark);
}

void sweepAbandonedPartialExports(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path path = entry->path();
        if (isPartialExportName(path.filename().native())) removeIfAbandoned(path);
    }
}

}  // namespace vd
