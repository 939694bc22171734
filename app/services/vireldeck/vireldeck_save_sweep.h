// A save killed mid-write leaves its temporary file beside the file it was replacing; the next
// save into that folder sweeps it, but a folder may never see another save. So at start the
// folders of the recent projects and the application data folders are swept once.
#pragma once

#include "framework/async/task.h"

#include <filesystem>

namespace vd {

// Sweeping runs on a worker and is not waited for; failures are ignored.
Task<void> sweepAbandonedSaves(std::filesystem::path dataFolder);

}  // namespace vd
