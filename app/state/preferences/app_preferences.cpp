/*
 * Builds a changed copy of the preferences from optional arguments: an absent one keeps the
 * current value, and the original is not touched.
 */
#include "state/preferences/app_preferences.h"

#include <nlohmann/json.hpp>

namespace vd {

AppPreferences AppPreferences::copyWith(std::optional<std::string> checker, std::optional<bool> invertScroll,
                                        std::optional<bool> share, std::optional<bool> mcp, std::optional<bool> consent,
                                        std::optional<bool> folderIcon, std::optional<std::string> folder,
                                        std::optional<Json> preset, std::optional<FileBytes> presetLogo,
                                        std::optional<StoredBrandKits> kits,
                                        std::optional<std::map<std::string, FileBytes>> kitLogos,
                                        std::optional<bool> kitsLoaded, std::optional<bool> presetLoaded,
                                        bool clearProjectsFolder, bool clearWatermarkPreset,
                                        bool clearWatermarkPresetLogoBytes) const {
    AppPreferences next = *this;
    if (checker) next.checkerPresetId = std::move(*checker);
    if (invertScroll) next.invertMouseScroll = *invertScroll;
    if (share) next.shareUsageData = *share;
    if (mcp) next.mcpAutoStart = *mcp;
    if (consent) next.consentResolved = *consent;
    if (folderIcon) next.showGroupFolderIcon = *folderIcon;
    // For the three optional fields clearing comes before setting, so a value passed together with
    // its clear flag wins. The flags are needed because an absent argument already means no change
    // and could not empty a field.
    if (clearProjectsFolder) next.projectsFolder.reset();
    // The whole optional is moved in, as the field is optional too; kits below is unwrapped
    // because brandKits is a plain value.
    if (folder) next.projectsFolder = std::move(folder);
    if (clearWatermarkPreset) next.watermarkPreset.reset();
    if (preset) next.watermarkPreset = std::move(preset);
    if (clearWatermarkPresetLogoBytes) next.watermarkPresetLogoBytes.reset();
    if (presetLogo) next.watermarkPresetLogoBytes = std::move(presetLogo);
    if (kits) next.brandKits = std::move(*kits);
    if (kitLogos) next.brandLogoBytes = std::move(*kitLogos);
    if (kitsLoaded) next.brandKitsLoaded = *kitsLoaded;
    if (presetLoaded) next.watermarkPresetLoaded = *presetLoaded;
    return next;
}

}  // namespace vd
