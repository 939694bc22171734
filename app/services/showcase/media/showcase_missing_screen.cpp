/*
 * Finds the screen media paths that lead to no file and words the message shown for them.
 */
#include "services/showcase/media/showcase_missing_screen.h"

#include "core/l10n/localized.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <variant>

namespace vd {
namespace {

// The pointer refers into the given source and is valid only as long as it; null means the screen
// has no file to look for.
const std::string* mediumPath(const ShowcaseScreenSource& source) {
    if (const auto* picture = std::get_if<PictureScreen>(&source)) return &picture->path;
    if (const auto* video = std::get_if<VideoScreen>(&source)) return &video->path;
    return nullptr;
}

}  // namespace

QString showcaseScreenFileName(const std::string& path) {
    // Both separators count, so "a/b\c.png" gives "c.png"; a path without one is returned whole.
    const size_t cut = path.find_last_of("/\\");
    return QString::fromStdString(cut == std::string::npos ? path : path.substr(cut + 1));
}

QString showcaseMissingScreenText(const std::string& path) {
    return localized("%@ could not be found. The App icon screen is shown instead.", {showcaseScreenFileName(path)});
}

std::vector<std::string> showcaseMissingScreenPaths(const ShowcaseSettings& settings, bool outerShown) {
    std::vector<std::string> missing;
    for (const ShowcaseScreenSource* source : {&settings.screen, outerShown ? &settings.outerScreen : nullptr}) {
        const std::string* path = source ? mediumPath(*source) : nullptr;
        // Skips a path already listed, so two screens that share one missing file report it once.
        if (!path || std::find(missing.begin(), missing.end(), *path) != missing.end()) continue;
        // With the error code, a failed lookup returns false and does not throw, so the path
        // counts as missing.
        std::error_code error;
        // A link to a file counts as the file, as the screen's reader takes it.
        if (path->empty() || !std::filesystem::is_regular_file(*path, error)) missing.push_back(*path);
    }
    return missing;
}

}  // namespace vd
