/*
 * Works out the start frame and the zoom flag separately, so a window with no usable saved size
 * can still start zoomed.
 */
#include "runner/window_placement.h"

#include <algorithm>

namespace vd {

namespace {

std::optional<QRectF> centredFrame(const SavedWindowGeometry& saved, const std::optional<QRectF>& area,
                                   const QSizeF& minimum) {
    // Written as !(x > 0) so that NaN is turned away along with zero and negative sizes.
    if (!saved.width || !saved.height || !(*saved.width > 0) || !(*saved.height > 0) || !area) return std::nullopt;
    // The minimum is applied last and wins: area 800, saved 1000 and minimum 900 give 900.
    const double width = std::max(minimum.width(), std::min(area->width(), *saved.width));
    const double height = std::max(minimum.height(), std::min(area->height(), *saved.height));
    return QRectF(area->x() + std::max(0.0, (area->width() - width) * 0.5),
                  area->y() + std::max(0.0, (area->height() - height) * 0.5), width, height);
}

}  // namespace

WindowPlacement placeSavedWindow(const SavedWindowGeometry& saved, const std::optional<QRectF>& availableArea,
                                 const QSizeF& minimumSize) {
    // A saved full screen comes back zoomed; entering full screen is left to the logic.
    const bool zoom = saved.maximized.value_or(true) || saved.fullscreen.value_or(false);
    return {centredFrame(saved, availableArea, minimumSize), zoom};
}

}  // namespace vd
