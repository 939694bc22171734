// The window frame under the keys the app shell's window-state service writes, read back
// from the preference store before the window is shown.
#pragma once

#include "framework/prefs/preference_store.h"

#include <optional>

namespace vd {

struct SavedWindowGeometry {
    std::optional<bool> maximized;
    std::optional<bool> fullscreen;
    std::optional<double> width;
    std::optional<double> height;

    bool operator==(const SavedWindowGeometry&) const = default;
};

// Reads the four window keys; a value that is missing or not of its type reads as absent.
SavedWindowGeometry readSavedWindowGeometry(const PreferenceStore& store);

}  // namespace vd
