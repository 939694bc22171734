/*
 * Probes the normal data folder by writing and deleting a file. When that raises a filesystem
 * error, runNow probes the fallback folder, switches the application to it if it can be written,
 * and publishes the filled-in problem through problem().
 */
#include "services/storage/data_folder_check.h"

#include "framework/logging/log.h"
#include "framework/storage/app_data_directory.h"
#include "services/storage/probe_file.h"

namespace vd {

namespace fs = std::filesystem;

namespace {

// The error may name the probe file itself, in which case the folder meant is its parent.
std::string folderOf(const fs::path& path) {
    if (path.filename() == DataFolderCheck::probeName) return path.parent_path().string();
    return path.string();
}

std::optional<std::string> usableFallback() {
    try {
        const fs::path folder = createdDirectory(AppDataDirectory::fallback());
        // An existing folder may still refuse files, so only a completed probe makes the fallback
        // count as usable.
        writeAndDeleteProbe(folder, DataFolderCheck::probeName);
        return folder.string();
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> parentMode(const std::string& folder) {
    if (folder.empty()) return std::nullopt;
    try {
        const fs::path parent = fs::path(folder).parent_path();
        const fs::file_status status = fs::status(parent);
        // A parent that does not exist has no permissions to show, so it gets a word of its own.
        if (!fs::exists(status)) return std::string("missing");
        return permissionText(status.permissions());
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

std::string permissionText(fs::perms permissions) {
    using P = fs::perms;
    // The order of the table is the order of the letters: 0755 gives "rwxr-xr-x". Bits outside
    // these nine are not shown.
    static constexpr std::pair<P, char> bits[] = {
        {P::owner_read, 'r'},  {P::owner_write, 'w'},  {P::owner_exec, 'x'},  //
        {P::group_read, 'r'},  {P::group_write, 'w'},  {P::group_exec, 'x'},  //
        {P::others_read, 'r'}, {P::others_write, 'w'}, {P::others_exec, 'x'}};
    std::string text;
    for (const auto& [bit, letter] : bits) text += (permissions & bit) != P::none ? letter : '-';
    return text;
}

std::string DataFolderProblem::toString() const {
    return "DataFolderProblem: " + reason + "; parent " + parentMode.value_or("unknown") + "; fallback " +
           (fallbackPath ? "in use" : "refused too");
}

ValueNotifier<std::optional<DataFolderProblem>>& DataFolderCheck::problem() {
    // Created on first use and shared by all callers, so a listener and runNow work on the same
    // value.
    static ValueNotifier<std::optional<DataFolderProblem>> value(std::nullopt);
    return value;
}

std::optional<DataFolderProblem> DataFolderCheck::runNow() {
    // Stays empty if looking up the folder itself throws, which the handler below tests before
    // using it.
    std::optional<fs::path> normal;
    try {
        normal = AppDataDirectory::primary();
        writeAndDeleteProbe(*normal, probeName);
        return std::nullopt;
    } catch (const fs::filesystem_error& error) {
        DataFolderProblem found;
        // The path named by the error comes first, then the normal folder; with neither, the
        // folder stays empty and its parent's mode unknown.
        if (!error.path1().empty())
            found.folder = folderOf(error.path1());
        else if (normal)
            found.folder = normal->string();
        found.fallbackPath = usableFallback();
        // Switches only once the fallback has passed its own probe.
        if (normal && found.fallbackPath) AppDataDirectory::setUsingFallback(true);
        found.reason = error.code() ? error.code().message() : std::string(error.what());
        found.parentMode = parentMode(found.folder);
        // Published after the switch and with every field set, so listeners see the final state.
        problem().setValue(found);
        logDebug("DataFolderCheck", found.folder + " unusable - " + found.reason);
        return found;
    } catch (...) {
        return std::nullopt;
    }
}

Task<std::optional<DataFolderProblem>> DataFolderCheck::run() {
    co_return runNow();
}

}  // namespace vd
