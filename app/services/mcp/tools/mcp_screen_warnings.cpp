/*
 * Finds the screen media whose files are missing and adds the resulting texts to a tool's answer.
 * The file lookup runs on a worker, and the coroutine then resumes to word each path.
 */
#include "services/mcp/tools/mcp_screen_warnings.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "services/showcase/media/showcase_missing_screen.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <variant>

namespace vd {

Task<std::vector<std::string>> mcpMissingScreenWarnings(ShowcaseSettings settings, const ShowcaseCatalogEntry* device) {
    // False for a null device, so the outer screen's medium then neither triggers a lookup nor is
    // reported.
    const bool outerShown = device && device->hinge && device->innerScreen;
    const bool anyMedium = !std::holds_alternative<AppIconScreen>(settings.screen) ||
                           (outerShown && !std::holds_alternative<AppIconScreen>(settings.outerScreen));
    // With app icon screens alone there is no file to look for, so the hop to the worker is saved.
    if (!anyMedium) co_return std::vector<std::string>{};
    // A path on a slow or gone network share must not hold the window's thread.
    const Executor onWorker = workerPoolExecutor();
    // The closure owns the settings while the worker reads them. They are moved from here on, so
    // anything needed from them is read above.
    std::function<std::vector<std::string>()> look = [settings = std::move(settings), outerShown] {
        return showcaseMissingScreenPaths(settings, outerShown);
    };
    OffThreadAwaiter<std::vector<std::string>> looking(onWorker, std::move(look));
    const std::vector<std::string> missing = co_await looking;
    // Worded back on the window's thread, where the texts are looked up.
    std::vector<std::string> warnings;
    for (const std::string& path : missing) warnings.push_back(showcaseMissingScreenText(path).toStdString());
    co_return warnings;
}

void mcpAddWarnings(Json& answer, const std::vector<std::string>& warnings) {
    if (warnings.empty()) return;
    // Indexing creates a null member when there is none, which the next line turns into an array.
    Json& listed = answer["warnings"];
    if (!listed.is_array()) listed = Json::array();
    for (const std::string& warning : warnings) listed.push_back(warning);
}

}  // namespace vd
