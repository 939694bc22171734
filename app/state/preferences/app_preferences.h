// The application-wide choices of the user, from the preference store and three JSON stores.
#pragma once

#include "state/preferences/preference_codecs.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

using FileBytes = std::vector<std::uint8_t>;

struct AppPreferences {
    std::string checkerPresetId = "dark";
    bool invertMouseScroll = false;
    bool shareUsageData = true;
    bool mcpAutoStart = false;
    // Not stored: true once the two values above have been read.
    bool consentResolved = false;
    bool showGroupFolderIcon = true;
    std::optional<std::string> projectsFolder;
    // The preset's object as the watermark settings read it (see preference_codecs.h).
    std::optional<Json> watermarkPreset;
    std::optional<FileBytes> watermarkPresetLogoBytes;
    StoredBrandKits brandKits;
    std::map<std::string, FileBytes> brandLogoBytes;
    // Not stored: the brand and watermark stores were read, so they may be written.
    bool brandKitsLoaded = false;
    bool watermarkPresetLoaded = false;

    static constexpr std::string_view checkerPresetKey = "tessaryn_checker_preset_id";
    static constexpr std::string_view invertMouseScrollKey = "tessaryn_invert_mouse_scroll";
    static constexpr std::string_view shareUsageDataKey = "tessaryn_analytics_enabled";
    static constexpr std::string_view mcpAutoStartKey = "tessaryn_mcp_autostart";
    static constexpr std::string_view groupFolderIconKey = "tessaryn_group_folder_icon";

    AppPreferences copyWith(
        std::optional<std::string> checkerPresetId = std::nullopt, std::optional<bool> invertMouseScroll = std::nullopt,
        std::optional<bool> shareUsageData = std::nullopt, std::optional<bool> mcpAutoStart = std::nullopt,
        std::optional<bool> consentResolved = std::nullopt, std::optional<bool> showGroupFolderIcon = std::nullopt,
        std::optional<std::string> projectsFolder = std::nullopt, std::optional<Json> watermarkPreset = std::nullopt,
        std::optional<FileBytes> watermarkPresetLogoBytes = std::nullopt,
        std::optional<StoredBrandKits> brandKits = std::nullopt,
        std::optional<std::map<std::string, FileBytes>> brandLogoBytes = std::nullopt,
        std::optional<bool> brandKitsLoaded = std::nullopt, std::optional<bool> watermarkPresetLoaded = std::nullopt,
        bool clearProjectsFolder = false, bool clearWatermarkPreset = false,
        bool clearWatermarkPresetLogoBytes = false) const;

    bool operator==(const AppPreferences&) const = default;
};

}  // namespace vd
