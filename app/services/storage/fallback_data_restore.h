// The start-up step that moves what an earlier run wrote into the fallback folder back into
// the normal application data folder, once that folder can be written again.
#pragma once

#include "framework/async/task.h"

#include <filesystem>

namespace vd {

struct FallbackRestoreResult {
    int moved = 0;
    int conflicts = 0;
    int failed = 0;

    bool operator==(const FallbackRestoreResult&) const = default;
};

// Never throws. A file that clashes with one in the normal folder keeps the newer copy in
// place and sets the other aside under the same name followed by ".before-restore".
Task<FallbackRestoreResult> restoreFallbackData();
FallbackRestoreResult restoreFallbackDataNow();

// Replaces target with source: a rename, or copy and delete across file systems.
void moveFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target);
// Removes a folder and its contents when it exists; ignores every error.
void deleteFolderQuietly(const std::filesystem::path& folder);

}  // namespace vd
