/*
 * Gathers folders into a set, so one that holds several recent projects is swept once, then hands
 * the set to a worker. Loading the recents comes first and is awaited; the directory walk and the
 * sweeping happen in the posted job, which owns copies of what it needs.
 */
#include "services/vireldeck/vireldeck_save_sweep.h"

#include "framework/async/worker_pool.h"
#include "framework/io/atomic_file_write.h"
#include "services/vireldeck/vireldeck_recents.h"

#include <set>
#include <string>
#include <vector>

namespace vd {
namespace {

namespace fs = std::filesystem;

// The stores keep their files at most two folders down the data folder.
constexpr int kDataFolderDepth = 2;

void sweepFolders(std::set<fs::path> folders, const fs::path& dataFolder) {
    std::error_code error;
    fs::recursive_directory_iterator walk(dataFolder, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (!walk->is_directory(error)) continue;
        folders.insert(walk->path());
        // Entries directly in the data folder have depth 0 and are entered; their subfolders have
        // depth 1, and 1 + 1 reaches the limit, so those are swept but not entered.
        if (walk.depth() + 1 >= kDataFolderDepth) walk.disable_recursion_pending();
    }
    for (const fs::path& folder : folders) sweepAbandonedTemporaries(folder);
}

}  // namespace

Task<void> sweepAbandonedSaves(fs::path dataFolder) {
    VireldeckRecents recents;
    const std::vector<std::string> paths = co_await recents.load();
    std::set<fs::path> folders{dataFolder};
    for (const std::string& path : paths) folders.insert(fs::path(path).parent_path());
    WorkerPool::shared().post([folders = std::move(folders), dataFolder] { sweepFolders(folders, dataFolder); });
}

}  // namespace vd
