/*
 * Finds and reads CMYK profiles by identifier. The built-in identifier leads to the shipped file,
 * whose bytes are kept after the first successful read; a user identifier is validated, turned
 * into a file name and read from disk on every call. Failures in finding the user folder or
 * reading a user profile end as an empty result, not as an exception.
 */
#include "engine/color/cmyk/cmyk_profile_library.h"

#include "framework/assets/asset_paths.h"
#include "framework/io/outside_file.h"
#include "framework/logging/log.h"
#include "framework/storage/app_data_directory.h"

#include <cstdint>
#include <exception>
#include <regex>
#include <variant>

namespace vd {
namespace {

constexpr std::string_view kUserPrefix = "user:";

// As large as a profile a project may embed.
constexpr std::int64_t kMaxProfileFileBytes = std::int64_t{16} << 20;

// None for anything but a regular file within the cap: a pipe there is never opened to wait on.
std::optional<std::string> readWhole(const std::filesystem::path& file) {
    OutsideFileOpen opened = openOutsideFile(std::filesystem::absolute(file), kMaxProfileFileBytes);
    if (!std::holds_alternative<OutsideFile>(opened)) return std::nullopt;
    try {
        // The file can still fail after it was opened, so a read error also counts as no profile.
        return std::get<OutsideFile>(opened).readAll();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::filesystem::path dataFolder() {
    return AppDataDirectory::resolveNow() / "color_profiles";
}

}  // namespace

CmykProfileLibrary::CmykProfileLibrary(FolderSupplier userFolder, QString builtinPath)
    : _userFolder(userFolder ? std::move(userFolder) : FolderSupplier(dataFolder)),
      _builtinPath(builtinPath.isEmpty() ? assetPath(kBuiltinCmykProfileAsset) : std::move(builtinPath)) {}

bool CmykProfileLibrary::isValidUserId(std::string_view profileId) {
    static const std::regex userProfileHash("^[0-9a-f]{16}$");
    // The prefix test comes first, so that the iterator moved past the prefix stays within the
    // text for short identifiers.
    return profileId.starts_with(kUserPrefix) &&
           std::regex_match(profileId.begin() + kUserPrefix.size(), profileId.end(), userProfileHash);
}

std::optional<std::filesystem::path> CmykProfileLibrary::fileFor(std::string_view profileId) const {
    if (!isValidUserId(profileId)) return std::nullopt;
    try {
        const std::filesystem::path folder = createdDirectory(_userFolder());
        // "user:0123456789abcdef" becomes "0123456789abcdef.icc" in the folder. Whether that file
        // exists is not checked here; bytesFor finds out when it reads.
        return folder / (std::string(profileId.substr(kUserPrefix.size())) + ".icc");
    } catch (const std::exception& error) {
        logDebug("CmykProfileLibrary", failureText("No folder for CMYK profiles", error));
        return std::nullopt;
    }
}

std::optional<std::string> CmykProfileLibrary::bytesFor(std::string_view profileId) const {
    if (profileId == kBuiltinCmykProfileId) return builtInBytes();
    const std::optional<std::filesystem::path> file = fileFor(profileId);
    if (!file) return std::nullopt;
    try {
        return readWhole(*file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> CmykProfileLibrary::builtInBytes() const {
    // A failed read leaves the member empty, so the next call tries again.
    if (!_builtIn) _builtIn = readWhole(_builtinPath.toStdString());
    return _builtIn;
}

}  // namespace vd
