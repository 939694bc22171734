// What an agent is told when the Showcase names a screen picture or video whose file is not
// there: the notice the window shows for it, in an answer's `warnings`.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/timeline/showcase_settings.h"

#include <string>
#include <vector>

namespace vd {

// One warning per missing medium of the screens the device shows (the cover screen only on a
// foldable, `device` null: the main screen alone). The files are looked at on a worker.
Task<std::vector<std::string>> mcpMissingScreenWarnings(ShowcaseSettings settings, const ShowcaseCatalogEntry* device);

// `warnings` appended to the answer's own, which it gets when it has none yet.
void mcpAddWarnings(Json& answer, const std::vector<std::string>& warnings);

}  // namespace vd
