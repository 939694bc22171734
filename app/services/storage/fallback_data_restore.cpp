/*
 * Moves files left in the fallback folder back to the same relative places in the normal one. It
 * first checks that this run is not using the fallback, so the choice between the folders must be
 * made before it is called. Files are moved one at a time and a failure is counted without
 * stopping the rest; the fallback folder is deleted only when none failed.
 */
#include "services/storage/fallback_data_restore.h"

#include "framework/logging/log.h"
#include "framework/storage/app_data_directory.h"
#include "services/storage/probe_file.h"

#include <vector>

namespace vd {

namespace fs = std::filesystem;

namespace {

constexpr const char* tag = "restoreFallbackData";
constexpr const char* restoreProbe = ".tessaryn_restore_probe";

bool isEmptyFolder(const fs::path& folder) {
    return fs::is_directory(folder) && fs::directory_iterator(folder) == fs::directory_iterator();
}

}  // namespace

void moveFileReplacing(const fs::path& source, const fs::path& target) {
    // symlink_status looks at the link itself, so a dangling link at the target is found and
    // removed too.
    if (fs::exists(fs::symlink_status(target))) fs::remove(target);
    try {
        fs::rename(source, target);
    } catch (const fs::filesystem_error&) {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        // The copy gets the source's time, because the restore decides by modification time which
        // of two files is newer.
        fs::last_write_time(target, fs::last_write_time(source));
        // Removed last, so a copy that throws leaves the source in place.
        fs::remove(source);
    }
}

void deleteFolderQuietly(const fs::path& folder) {
    std::error_code ignored;
    if (fs::exists(folder, ignored)) fs::remove_all(folder, ignored);
}

FallbackRestoreResult restoreFallbackDataNow() {
    FallbackRestoreResult result;
    // While the fallback is in use, its files belong to this run and stay where they are.
    if (AppDataDirectory::usingFallback()) return result;
    fs::path fallback;
    fs::path normal;
    try {
        fallback = AppDataDirectory::fallback();
        if (!fs::exists(fallback) || isEmptyFolder(fallback)) {
            deleteFolderQuietly(fallback);
            return result;
        }
        normal = AppDataDirectory::primary();
        // Proves that the normal folder takes writes before any file is moved.
        writeAndDeleteProbe(normal, restoreProbe);
    } catch (...) {
        return result;
    }

    // The list is completed first, because moving files during the walk would change the tree
    // under the iterator.
    std::vector<fs::path> files;
    try {
        for (const auto& entry : fs::recursive_directory_iterator(fallback))
            if (!entry.is_symlink() && entry.is_regular_file()) files.push_back(entry.path());
    } catch (const std::exception& error) {
        logDebug(tag, std::string("could not list ") + fallback.string() + " - " + error.what());
        return result;
    }

    for (const fs::path& file : files) {
        // With a fallback folder "f", "f/hdris/library.json" becomes "hdris/library.json" and
        // lands under that path in the normal folder.
        const fs::path relative = file.lexically_relative(fallback);
        const fs::path destination = normal / relative;
        try {
            fs::create_directories(destination.parent_path());
            if (!fs::exists(fs::symlink_status(destination))) {
                moveFileReplacing(file, destination);
            } else {
                // A clash also counts as moved or failed below, so the three numbers do not add up
                // to the number of files.
                ++result.conflicts;
                fs::path setAside = destination;
                setAside += ".before-restore";
                // With equal times the copy in the normal folder stays.
                if (fs::last_write_time(file) > fs::last_write_time(destination)) {
                    // The existing file must be set aside first, since the next move deletes
                    // whatever stands at the destination.
                    moveFileReplacing(destination, setAside);
                    moveFileReplacing(file, destination);
                } else {
                    moveFileReplacing(file, setAside);
                }
            }
            ++result.moved;
        } catch (const std::exception& error) {
            logDebug(tag, "could not move " + relative.string() + " - " + error.what());
            ++result.failed;
        }
    }

    // After a failure the folder stays, so a later call can try the remaining files again.
    if (result.failed == 0) deleteFolderQuietly(fallback);
    logDebug(tag, "moved " + std::to_string(result.moved) + ", conflicts " + std::to_string(result.conflicts) +
                      ", failed " + std::to_string(result.failed));
    return result;
}

Task<FallbackRestoreResult> restoreFallbackData() {
    co_return restoreFallbackDataNow();
}

}  // namespace vd
