// Where the window goes at start: the saved size clamped to the screen's available area and
// centred in it, and whether the window starts zoomed.
#pragma once

#include "runner/saved_window_geometry.h"

#include <QRectF>

#include <optional>

namespace vd {

struct WindowPlacement {
    // Absent when no usable size was saved or there is no screen.
    std::optional<QRectF> frame;
    bool zoom = false;

    bool operator==(const WindowPlacement&) const = default;
};

WindowPlacement placeSavedWindow(const SavedWindowGeometry& saved, const std::optional<QRectF>& availableArea);

}  // namespace vd
