/*
 * Reads a file's status by path or by descriptor and reduces both to the same four numbers, so the
 * two results can be compared.
 */
#include "framework/io/file_identity.h"

#include <sys/stat.h>

namespace vd {
namespace {

std::optional<FileIdentity> identityOf(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020.
    return FileIdentity{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino), std::int64_t(status.st_size),
                        std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileIdentity> fileIdentityOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return identityOf(status);
}

std::optional<FileIdentity> fileIdentityOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return std::nullopt;
    return identityOf(status);
}

}  // namespace vd
