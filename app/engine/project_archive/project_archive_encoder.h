// Turns the finished list of entries into zip bytes: Unix mode 0644, names in UTF-8, compressed
// pictures stored and everything else deflated.
#pragma once

#include "engine/project_archive/project_archive.h"

#include <QFuture>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace vd {

// Throws std::runtime_error when the zip cannot be assembled.
std::string encodeProjectArchiveSync(const std::vector<ArchiveEntry>& entries,
                                     std::time_t modified = std::time(nullptr));

// How far a write has come, from 0 to 1; called on the writing thread.
using ArchiveWriteProgress = std::function<void(double fraction)>;

// Writes the zip to fd, an empty file open for writing, from its start; entries backed by a file
// are streamed from it, so memory stays small whatever the entries' sizes. Throws
// std::runtime_error when the zip cannot be assembled or written, and naming the file when one
// became shorter or no longer holds the bytes its entry's sha1 names.
void encodeProjectArchiveTo(int fd, const std::vector<ArchiveEntry>& entries, const ArchiveWriteProgress& progress = {},
                            std::time_t modified = std::time(nullptr));

// Runs the encoding on a one-shot worker thread named "tessaryn-save"; the entries move there, so
// the caller's thread never waits on deflating. The future carries the bytes or the error.
QFuture<std::string> encodeProjectArchive(std::vector<ArchiveEntry> entries);

}  // namespace vd
