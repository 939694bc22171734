// The start-up test of the application data folder: when a probe file cannot be written
// there, the rest of the run uses the fallback folder and the problem is published.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/value_notifier.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vd {

struct DataFolderProblem {
    std::string folder;
    // The system's error message, or the error's own text when it has none.
    std::string reason;
    std::optional<std::string> fallbackPath;
    // Permissions of the folder's parent ("rwxr-xr-x"), "missing", or none when unknown.
    std::optional<std::string> parentMode;

    bool operator==(const DataFolderProblem&) const = default;
    std::string toString() const;
};

class DataFolderCheck {
  public:
    static constexpr const char* probeName = ".tessaryn_write_probe";

    // None when the normal folder can be written; never throws.
    static Task<std::optional<DataFolderProblem>> run();
    static std::optional<DataFolderProblem> runNow();

    // The last problem found; none until one is.
    static ValueNotifier<std::optional<DataFolderProblem>>& problem();
};

// "rwxr-xr-x" style text of a permission set.
std::string permissionText(std::filesystem::perms permissions);

}  // namespace vd
