/*
 * Runs open, write, fsync and unlink in turn on one probe file and turns a failing step into an
 * exception that carries errno.
 */
#include "services/storage/probe_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vd {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::system_category()));
}

}  // namespace

void writeAndDeleteProbe(const fs::path& folder, std::string_view probeName) {
    const fs::path probe = folder / probeName;
    // O_NOFOLLOW makes the open fail on a symbolic link under the probe's name instead of
    // truncating the file it points to.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) fail("cannot create the probe file", probe, errno);
    static constexpr char text[] = "ok";
    const bool written = ::write(fd, text, 2) == 2 && ::fsync(fd) == 0;
    // Saved at once, because close and unlink below may overwrite errno.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(probe.c_str());
        fail("cannot write the probe file", probe, writeError);
    }
    if (::unlink(probe.c_str()) != 0) fail("cannot delete the probe file", probe, errno);
}

}  // namespace vd
