// The CMYK profiles on disk: the built-in default shipped with the application, and the user's
// profiles in the "color_profiles" folder of the data directory, one "<16 hex digits>.icc" file
// each, named by the profile's content hash.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

inline constexpr const char* kBuiltinCmykProfileId = "builtin:cmyk-default";
inline constexpr const char* kBuiltinCmykProfileDescription = "FOGRA39L Coated";
inline constexpr const char* kBuiltinCmykProfileAsset = "color/profiles/FOGRA39L_coated.icc";

class CmykProfileLibrary {
  public:
    using FolderSupplier = std::function<std::filesystem::path()>;

    // By default the folder under the data directory and the shipped asset.
    explicit CmykProfileLibrary(FolderSupplier userFolder = {}, QString builtinPath = {});

    // The built-in bytes (read once, then kept) or a user profile's file; none for an invalid
    // identifier, a missing file or a read error.
    std::optional<std::string> bytesFor(std::string_view profileId) const;
    // The user profile's file; none unless the identifier is "user:" and 16 lower-case hex digits.
    std::optional<std::filesystem::path> fileFor(std::string_view profileId) const;

    static bool isValidUserId(std::string_view profileId);

  private:
    std::optional<std::string> builtInBytes() const;

    FolderSupplier _userFolder;
    QString _builtinPath;
    mutable std::optional<std::string> _builtIn;
};

}  // namespace vd
