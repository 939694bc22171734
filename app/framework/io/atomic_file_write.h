// Replacing a file so that readers (and a crash) see either the old bytes or the new ones:
// a temporary file beside the target, written whole and synced, renamed over the target.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace vd {

struct AtomicWriteOptions {
    // Mode of a new file; by default an existing regular target's mode is kept, else 0644 less umask.
    std::optional<mode_t> mode;
    // Runs after the temporary file is written and synced, just before it replaces the
    // target (lets tests stop a write there).
    std::function<void(const std::filesystem::path& temporary)> beforeReplace;
};

// Throws std::system_error (a std::runtime_error) naming the path and the cause, with its errno;
// the temporary file is removed on failure. Temporary files in the target's folder that this
// user's writers made and no live writer holds (left by a writer that died) are removed first.
// Counted by AtomicWriteTracker::shared() while it runs. The target itself is never opened: what
// stands there (a FIFO, a device) is replaced by the rename.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const AtomicWriteOptions& options = {});
void writeFileAtomically(const QString& path, const QByteArray& bytes, const AtomicWriteOptions& options = {});
// The same with the bytes written by write into the temporary file's descriptor (positioned at
// its start), so a large file never has to be held in memory; what write throws propagates and
// the target stays as it was.
void writeFileAtomically(const std::filesystem::path& path, const std::function<void(int fd)>& write,
                         const AtomicWriteOptions& options = {});

// Removes the temporary files in folder that a writer of this user made (by their name and the
// mark each carries of itself, never by a name alone) and no live writer holds. Best effort: a
// folder that cannot be read is left alone, and so is a leftover on a file system that keeps no
// marks.
void sweepAbandonedTemporaries(const std::filesystem::path& folder);

}  // namespace vd
