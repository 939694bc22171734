// The editor's standing settings: autosave, snapping, new-document defaults and recents.
#pragma once

#include "core/units/document_unit.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vd {

class PreferenceStore;

struct DocumentSize {
    double width = 1920.0;
    double height = 1080.0;
    bool operator==(const DocumentSize&) const = default;
};

struct EditingPrefs {
    bool autoSaveEnabled = true;
    std::int64_t autoSaveIntervalSeconds = 60;
    bool snapEnabled = true;
    double snapThresholdPx = 4.0;
    DocumentSize defaultDocumentSize;
    double defaultDocumentDpi = 96.0;
    DocumentUnit displayUnit = DocumentUnit::px;
    std::int64_t recentFilesLimit = 10;
    bool embedFontsOnSave = true;

    static constexpr std::string_view autoSaveEnabledKey = "tessaryn_settings_autosave_enabled";
    static constexpr std::string_view autoSaveIntervalKey = "tessaryn_settings_autosave_interval";
    static constexpr std::string_view snapEnabledKey = "tessaryn_settings_snap_enabled";
    static constexpr std::string_view snapThresholdKey = "tessaryn_settings_snap_threshold";
    static constexpr std::string_view defaultDocWidthKey = "tessaryn_settings_default_doc_width";
    static constexpr std::string_view defaultDocHeightKey = "tessaryn_settings_default_doc_height";
    static constexpr std::string_view defaultDocDpiKey = "tessaryn_settings_default_doc_dpi";
    static constexpr std::string_view displayUnitKey = "tessaryn_settings_display_unit";
    static constexpr std::string_view recentLimitKey = "tessaryn_settings_recent_limit";
    static constexpr std::string_view embedFontsKey = "tessaryn_settings_embed_fonts";

    EditingPrefs copyWith(std::optional<bool> autoSaveEnabled = std::nullopt,
                          std::optional<std::int64_t> autoSaveIntervalSeconds = std::nullopt,
                          std::optional<bool> snapEnabled = std::nullopt,
                          std::optional<double> snapThresholdPx = std::nullopt,
                          std::optional<DocumentSize> defaultDocumentSize = std::nullopt,
                          std::optional<double> defaultDocumentDpi = std::nullopt,
                          std::optional<DocumentUnit> displayUnit = std::nullopt,
                          std::optional<std::int64_t> recentFilesLimit = std::nullopt,
                          std::optional<bool> embedFontsOnSave = std::nullopt) const;

    bool operator==(const EditingPrefs&) const = default;
    size_t hash() const;

    // Each value that is missing, of another kind or (for the unit) not one of the five names
    // keeps its default; the size is taken only when both sides are stored. Nothing is clamped:
    // the readers of these values bound them where they use them.
    static EditingPrefs read(const PreferenceStore& store);
};

}  // namespace vd
