/*
 * Works out the application's data folder from two suppliers and a fallback flag shared by the
 * whole process. resolveNow takes the fallback at once when the flag is set; otherwise it tries
 * the primary folder and uses the fallback only if the file system refuses it.
 */
#include "framework/storage/app_data_directory.h"

#include "framework/logging/log.h"

#include <QStandardPaths>

namespace vd {

namespace fs = std::filesystem;

namespace {

// Written on the UI thread only, like everything that resolves the folder.
struct Suppliers {
    AppDataDirectory::Supplier primary;
    AppDataDirectory::Supplier fallback;
    bool usingFallback = false;
};

Suppliers& state() {
    // Built on first use, so it is ready even when called while other static objects are being
    // initialised.
    static Suppliers suppliers;
    return suppliers;
}

fs::path platformFolder(QStandardPaths::StandardLocation location, const char* what) {
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty()) throw MissingPlatformDirectoryException(std::string("The platform has no ") + what);
    return fs::path(path.toStdString());
}

}  // namespace

fs::path createdDirectory(const fs::path& path) {
    fs::create_directories(path);
    return path;
}

fs::path AppDataDirectory::primary() {
    // A supplier's folder is returned as it is; only the platform's own folder is created here.
    if (state().primary) return state().primary();
    return createdDirectory(platformFolder(QStandardPaths::AppDataLocation, "application data folder"));
}

fs::path AppDataDirectory::fallback() {
    if (state().fallback) return state().fallback();
    return platformFolder(QStandardPaths::CacheLocation, "cache folder") / "app_data";
}

bool AppDataDirectory::usingFallback() {
    return state().usingFallback;
}

void AppDataDirectory::setUsingFallback(bool value) {
    state().usingFallback = value;
}

fs::path AppDataDirectory::resolveNow() {
    if (state().usingFallback) return createdDirectory(fallback());
    try {
        // A missing platform folder is not a file-system error and passes through to the caller.
        // The flag is not set here either, so after a refusal the next call tries the primary
        // folder again.
        return primary();
    } catch (const fs::filesystem_error& error) {
        const fs::path folder = createdDirectory(fallback());
        logDebug("AppDataDirectory",
                 error.path1().string() + " refused (" + error.code().message() + ") - using " + folder.string());
        return folder;
    }
}

Task<fs::path> AppDataDirectory::resolve() {
    co_return resolveNow();
}

void AppDataDirectory::setSuppliers(Supplier primary, Supplier fallback) {
    state().primary = std::move(primary);
    state().fallback = std::move(fallback);
    // Cleared so that the new primary supplier is asked first.
    state().usingFallback = false;
}

void AppDataDirectory::reset() {
    setSuppliers({}, {});
}

}  // namespace vd
