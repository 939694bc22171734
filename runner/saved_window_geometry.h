// The window frame the logic saved at the end of the previous run, read back from the
// preference store before the window is shown.
#pragma once

#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace vd {

struct SavedWindowGeometry {
    std::optional<bool> maximized;
    std::optional<bool> fullscreen;
    std::optional<double> width;
    std::optional<double> height;

    bool operator==(const SavedWindowGeometry&) const = default;
};

// The preference store the logic writes: an INI file under the user's config folder.
std::unique_ptr<QSettings> openHostPreferences();

// Reads the four window keys; a value that is missing or not of its type reads as absent.
SavedWindowGeometry readSavedWindowGeometry(const QSettings& settings);

// Preference values as the INI store gives them back (usually text), with the exact-
// conversion rule: 0 or 1 count as booleans and integers as doubles; nothing else does.
std::optional<bool> preferenceBool(const QVariant& value);
std::optional<double> preferenceDouble(const QVariant& value);

}  // namespace vd
