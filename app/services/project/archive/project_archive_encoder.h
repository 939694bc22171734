// Turns the finished list of entries into zip bytes: Unix mode 0644, names in UTF-8, compressed
// pictures stored and everything else deflated.
#pragma once

#include "services/project/archive/project_archive.h"

#include <QFuture>

#include <ctime>
#include <string>
#include <vector>

namespace vd {

// Throws std::runtime_error when the zip cannot be assembled.
std::string encodeProjectArchiveSync(const std::vector<ArchiveEntry>& entries,
                                     std::time_t modified = std::time(nullptr));

// Runs the encoding on a one-shot worker thread named "tessaryn-save"; the entries move there, so
// the caller's thread never waits on deflating. The future carries the bytes or the error.
QFuture<std::string> encodeProjectArchive(std::vector<ArchiveEntry> entries);

}  // namespace vd
