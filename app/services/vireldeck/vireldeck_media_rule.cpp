/*
 * Decides whether a path in a media slot may be used, by where it really lies or by its having
 * been minted in the bookmark store. Opening a file and emptying refused slots both go through
 * refusal(), so they judge alike. The minted paths are state shared through BookmarkStore, not
 * held by a rule object.
 */
#include "services/vireldeck/vireldeck_media_rule.h"

#include "framework/assets/asset_paths.h"
#include "services/shell/bookmark_store.h"
#include "framework/storage/app_data_directory.h"
#include "services/vireldeck/vireldeck_media.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace vd {
namespace {

namespace fs = std::filesystem;

// Links are followed in the part of the path that exists, so a missing file can be judged too. On
// an error the path is only tidied as text.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

bool isInside(const fs::path& path, const fs::path& folder) {
    // Compares whole path components: "/data/media2/a.png" is not inside "/data/media", as a plain
    // text prefix would suggest. The folder itself does not count.
    const auto [stop, ignored] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return stop == folder.end() && path != folder;
}

}  // namespace

VireldeckMediaRule::VireldeckMediaRule(std::vector<fs::path> ownFolders) {
    // An empty folder has no components, so isInside would find nearly every path inside it; the
    // default mediaDirectory is such a folder.
    for (const fs::path& folder : ownFolders)
        if (!folder.empty()) _ownFolders.push_back(resolved(folder));
}

VireldeckMediaRule VireldeckMediaRule::standard(const fs::path& mediaDirectory) {
    std::vector<fs::path> folders{mediaDirectory, AppDataDirectory::fallback(), fs::path(assetsDir().toStdString())};
    try {
        folders.push_back(AppDataDirectory::resolveNow());
    } catch (const std::exception&) {
        // Without a data folder only the media folder and the assets are the application's own.
    }
    return VireldeckMediaRule(std::move(folders));
}

std::optional<std::string> VireldeckMediaRule::refusal(const std::string& path) const {
    const fs::path given(path);
    if (!given.is_absolute()) return "not a file path: " + path;
    const fs::path real = resolved(given);
    // Comes before the other tests, so neither an own folder nor a minted path lifts this refusal.
    if (isSystemPath(real)) return "a system file: " + path;
    const bool own = std::any_of(_ownFolders.begin(), _ownFolders.end(),
                                 [&real](const fs::path& folder) { return isInside(real, folder); });
    if (own || BookmarkStore::isMinted(path)) return std::nullopt;
    return "not chosen on this computer: " + path;
}

OutsideFileOpen VireldeckMediaRule::open(const std::string& path) const {
    if (std::optional<std::string> refused = refusal(path))
        return OutsideFileRefusal{OutsideFileProblem::notAllowed, std::move(*refused)};
    return openOutsideFile(path, kMaxMediaBytes);
}

Json VireldeckMediaRule::withoutRefused(const Json& appIconSection, std::vector<std::string>& dropped) const {
    // Starting from what dropped holds already keeps a path from being listed twice when several
    // calls share one vector.
    std::set<std::string> seen(dropped.begin(), dropped.end());
    return mapVireldeckMedia(appIconSection, [&](const std::string& path) {
        // The prefix is tested first, since refusal() would turn a reference down as not absolute.
        if (path.starts_with(kVireldeckMediaPrefix) || !refusal(path)) return path;
        if (seen.insert(path).second) dropped.push_back(path);
        return std::string();
    });
}

void VireldeckMediaRule::choose(const Json& showcaseTimeline) {
    // The mapping looks under "showcase", hence the wrapper. It serves here only to visit the
    // paths; its result is discarded.
    mapVireldeckMedia(Json{{"showcase", showcaseTimeline}}, [](const std::string& path) {
        BookmarkStore::mint(path);
        return path;
    });
}

}  // namespace vd
