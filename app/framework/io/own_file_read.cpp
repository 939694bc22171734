/*
 * Opens a file through openOutsideFile and turns the outcome into an OwnFileRead. checkOwnFile and
 * readOwnFile share openOwnFile and differ only in whether the bytes are read. A refusal over what
 * the file is or how large it is moves it away through setOwnFileAside; other refusals and failed
 * reads leave it in place.
 */
#include "framework/io/own_file_read.h"

#include "framework/io/outside_file.h"
#include "framework/logging/log.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <variant>

namespace vd {

namespace fs = std::filesystem;

namespace {

constexpr int kMostAsideNames = 100;

// Precise to the second, so two files set aside within one second share a stamp and need the
// numbered suffixes of setOwnFileAside.
std::string localTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// lstat does not follow links, so a link whose target is gone still counts as an entry.
bool entryExists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Whether the problem is the file's own (what it is, how large), so it goes out of the way; any
// other leaves it where it is.
bool failsACheck(OutsideFileProblem problem) {
    return problem == OutsideFileProblem::notRegular || problem == OutsideFileProblem::systemFile ||
           problem == OutsideFileProblem::tooLarge;
}

OwnFileRead setAside(const fs::path& path, std::string problem, std::string_view logTag) {
    OwnFileRead result;
    result.problem = std::move(problem);
    if (const std::optional<fs::path> aside = setOwnFileAside(path)) {
        result.status = OwnFileStatus::setAside;
        result.asideAt = *aside;
        logWarning(logTag, result.problem + " - set aside as " + aside->string() + ", starting without it");
    } else {
        result.status = OwnFileStatus::unreadable;
        result.problem += " (and it could not be set aside: " + std::string(std::strerror(errno)) + ")";
        logWarning(logTag, result.problem + " - left where it is");
    }
    return result;
}

OwnFileRead openOwnFile(const fs::path& path, std::int64_t maxBytes, std::string_view logTag, bool read) {
    // Only the opening uses the absolute path. setAside gets the path as given, so asideAt is
    // relative when path is.
    OutsideFileOpen opened = openOutsideFile(fs::absolute(path), maxBytes);
    if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) {
        if (refusal->problem == OutsideFileProblem::missing) return {};
        if (failsACheck(refusal->problem)) return setAside(path, refusal->text, logTag);
        // Not logged here, unlike a file set aside: the caller learns of it from the status and
        // the text alone.
        return OwnFileRead{OwnFileStatus::unreadable, {}, refusal->text, {}};
    }
    OwnFileRead result{OwnFileStatus::sound, {}, {}, {}};
    if (!read) return result;
    try {
        result.bytes = std::get<OutsideFile>(opened).readAll();
    } catch (const std::exception& error) {
        // A fresh result, so no bytes go with the failure. The file passed its checks and is not
        // renamed.
        return OwnFileRead{OwnFileStatus::unreadable, {}, error.what(), {}};
    }
    return result;
}

}  // namespace

OwnFileRead checkOwnFile(const fs::path& path, std::int64_t maxBytes, std::string_view logTag) {
    return openOwnFile(path, maxBytes, logTag, false);
}

OwnFileRead readOwnFile(const fs::path& path, std::int64_t maxBytes, std::string_view logTag) {
    return openOwnFile(path, maxBytes, logTag, true);
}

std::optional<fs::path> setOwnFileAside(const fs::path& path) {
    const std::string stamp = localTimeStamp();
    for (int attempt = 1; attempt <= kMostAsideNames; ++attempt) {
        fs::path aside = path;
        // The suffix goes after the whole name, which keeps the file in its folder: "state.json"
        // becomes "state.json.damaged-<stamp>", and the third attempt ends in "-3".
        aside += ".damaged-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : std::string());
        // RENAME_NOREPLACE tests the name and renames in one step, so a file that appears there
        // meanwhile is not overwritten.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        // A file system that cannot promise not to replace: the name is judged free first.
        if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
        if (entryExists(aside)) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return std::nullopt;
    }
    // setAside puts errno into its text, and after the fallback branch errno may still hold the
    // EINVAL of renameat2.
    errno = EEXIST;
    return std::nullopt;
}

}  // namespace vd
