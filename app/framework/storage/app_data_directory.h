// The folder that holds every file the application keeps for itself. Normally the platform's
// application data folder; once the start-up check finds it unwritable, a folder inside the
// cache folder for the rest of the run (moved back at the next start, see fallback_data_restore.h).
#pragma once

#include "framework/async/task.h"

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace vd {

// The platform answered no folder at all.
class MissingPlatformDirectoryException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AppDataDirectory {
  public:
    using Supplier = std::function<std::filesystem::path()>;

    // The normal folder, created when missing; throws std::filesystem::filesystem_error when
    // it cannot be made and MissingPlatformDirectoryException when the platform has none.
    static std::filesystem::path primary();
    // "app_data" inside the platform's cache folder (not created here).
    static std::filesystem::path fallback();

    static bool usingFallback();
    static void setUsingFallback(bool value);

    // Answers the folder to use now; asks the platform anew on every call. A normal folder
    // refused with a file-system error gives the fallback folder and a log line.
    static Task<std::filesystem::path> resolve();
    static std::filesystem::path resolveNow();

    // For tests: replace the suppliers (empty restores the platform's) and reset the flag.
    static void setSuppliers(Supplier primary, Supplier fallback);
    static void reset();
};

// Creates path with its parents and answers it.
std::filesystem::path createdDirectory(const std::filesystem::path& path);

}  // namespace vd
