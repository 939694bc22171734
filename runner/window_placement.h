// Where the window goes at start: the saved size clamped to the screen's available area,
// raised to the window's minimum size and centred in the area, and whether the window starts
// zoomed.
#pragma once

#include "runner/saved_window_geometry.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace vd {

struct WindowPlacement {
    // Absent when no usable size was saved or there is no screen.
    std::optional<QRectF> frame;
    bool zoom = false;

    bool operator==(const WindowPlacement&) const = default;
};

// A frame raised past the area starts at the area's top left rather than above it, so the
// title bar stays on screen.
WindowPlacement placeSavedWindow(const SavedWindowGeometry& saved, const std::optional<QRectF>& availableArea,
                                 const QSizeF& minimumSize = {0, 0});

}  // namespace vd
