/*
 * Remembers one folder per panel purpose in the preference store and returns it only while it is
 * still a directory. rememberFile hands the file's parent to rememberDir, which stores the path
 * and then has BookmarkStore mint it; last passes the stored text through BookmarkStore before
 * testing it.
 */
#include "services/storage/file_dialog_directory.h"

#include "framework/logging/log.h"
#include "framework/prefs/preference_store.h"
#include "services/shell/bookmark_store.h"

#include <filesystem>

namespace vd {

// Folders are stored under these keys, so changing one loses the folder remembered for that
// purpose.
const char* fileDialogPreferenceKey(FileDialogPurpose purpose) {
    switch (purpose) {
        case FileDialogPurpose::projects:
            return "tessaryn_last_dir_projects";
        case FileDialogPurpose::importImage:
            return "tessaryn_last_dir_import";
        case FileDialogPurpose::exportFile:
            return "tessaryn_last_dir_export";
        case FileDialogPurpose::lutLibrary:
            return "tessaryn_last_dir_lut";
        case FileDialogPurpose::colorProfile:
            return "tessaryn_last_dir_color_profile";
    }
    return "tessaryn_last_dir_projects";
}

Task<std::optional<std::string>> FileDialogDirectory::last(PreferenceStore& preferences, FileDialogPurpose purpose) {
    const std::optional<std::string> stored = preferences.getString(fileDialogPreferenceKey(purpose));
    if (!stored || stored->empty()) co_return std::nullopt;
    const std::string path = BookmarkStore::resolve(*stored);
    if (path.empty()) co_return std::nullopt;
    std::error_code error;
    // The error_code form makes a path that cannot be examined count as no folder instead of
    // throwing.
    if (!std::filesystem::is_directory(path, error)) co_return std::nullopt;
    co_return path;
}

Task<void> FileDialogDirectory::rememberFile(PreferenceStore& preferences, FileDialogPurpose purpose,
                                             std::string path) {
    // "/art/cat.png" is remembered as "/art".
    co_await rememberDir(preferences, purpose, std::filesystem::path(path).parent_path().string());
}

Task<void> FileDialogDirectory::rememberDir(PreferenceStore& preferences, FileDialogPurpose purpose,
                                            std::string folder) {
    try {
        // Stored before minting, so a failure in the second step leaves the preference set.
        preferences.setString(fileDialogPreferenceKey(purpose), folder);
        BookmarkStore::mint(folder);
    } catch (const std::exception& error) {
        logDebug("FileDialogDirectory", std::string("failed to persist directory: ") + error.what());
    }
    // Makes this function a coroutine, as nothing else in it awaits.
    co_return;
}

}  // namespace vd
