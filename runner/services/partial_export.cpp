#include "runner/services/partial_export.h"

#include "framework/io/file_self_mark.h"

#include <sys/file.h>

namespace vd {

namespace fs = std::filesystem;

namespace {

constexpr FileSelfMark kPartialExportMark{"user.vireldeck.partial", "partial export"};
constexpr std::string_view kPartialEnd = ".part";
constexpr std::size_t kPartialDigits = 16;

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
    sweepAbandoned(folder, isPartialExportName, kPartialExportMark);
}

}  // namespace vd
