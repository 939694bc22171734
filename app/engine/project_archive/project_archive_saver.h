// Saving an editor project archive: the finished entries are encoded and written on a worker, so
// the UI thread never waits on deflating or on the disk, and the save counts as in flight.
#pragma once

#include "engine/project_archive/project_archive.h"

#include <QFuture>

#include <filesystem>
#include <vector>

namespace vd {

// Call on the UI thread. The future answers the path written or carries the error; the save
// ends in SavesInFlight::shared() either way.
QFuture<std::filesystem::path> saveProjectArchive(std::vector<ArchiveEntry> entries, std::filesystem::path path);

// <appData>/autosave/autosave.tessaryn, the folder created with its parents when missing.
std::filesystem::path autoSavePath(const std::filesystem::path& appDataDirectory);

}  // namespace vd
