/*
 * Turns a path and spacing settings into placed copies and the box around them.
 * layoutContentAlongPath cuts the offsets from both ends of the contour, asks distancesAlong for
 * positions in that range, then reads a point and direction at each one.
 * measureContentAlongPathBounds runs the same layout and supplies a fallback box when no copy is
 * placed.
 */
#include "layers/content_path/content_along_path_layout.h"

#include "core/geometry/path_metric.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vd {
namespace {

constexpr std::array<std::string_view, 2> kModes{"count", "spacing"};

// Count mode puts copies on both ends: 5 copies over 0..100 fall at 0, 25, 50, 75 and 100. Spacing
// mode steps from the start and may leave a rest at the end.
std::vector<double> distancesAlong(double from, double to, const ContentPathParams& p) {
    std::vector<double> distances;
    if (p.mode == ContentSpacingMode::spacing) {
        // A step near zero or below would pile up copies until the cap, so it becomes 1.
        const double step = p.spacingPx > 0.001 ? p.spacingPx : 1.0;
        for (int64_t i = 0; i < kMaxContentCopies; ++i) {
            const double d = from + static_cast<double>(i) * step;
            // The small tolerance keeps a last copy that rounding pushed just past the end.
            if (d > to + 0.001) break;
            distances.push_back(d);
        }
        return distances;
    }
    const int64_t n = std::clamp<int64_t>(p.count, 1, kMaxContentCopies);
    // A single copy goes in the middle; the formula below would divide by zero.
    if (n == 1) return {from + (to - from) / 2};
    distances.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        distances.push_back(from + static_cast<double>(i) * (to - from) / static_cast<double>(n - 1));
    return distances;
}

}  // namespace

std::string_view contentSpacingModeName(ContentSpacingMode mode) {
    return kModes[static_cast<size_t>(mode)];
}

std::optional<ContentSpacingMode> contentSpacingModeFromName(std::string_view name) {
    for (size_t i = 0; i < kModes.size(); ++i)
        if (kModes[i] == name) return static_cast<ContentSpacingMode>(i);
    return std::nullopt;
}

ContentPathLayout layoutContentAlongPath(const VectorPath& path, const QSizeF& itemSize, const ContentPathParams& p) {
    if (path.anchors.size() < 2) return {};
    const std::vector<PathMetric> contours = computePathMetrics(path.toUiPath());
    if (contours.empty()) return {};
    const PathMetric& contour = contours.front();
    const double length = contour.length();
    if (!(length > 0)) return {};
    const double from = std::clamp(p.startOffset, 0.0, length);
    const double to = std::clamp(length - p.endOffset, 0.0, length);
    // Overlapping offsets leave no room: on a length of 100, a start of 70 and an end of 40 give
    // 70 and 60, so nothing is placed.
    if (to < from) return {};
    const double scale = p.itemScale > 0 ? p.itemScale : 0.0001;
    const double hw = itemSize.width() / 2 * scale, hh = itemSize.height() / 2 * scale;
    ContentPathLayout layout;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (double d : distancesAlong(from, to, p)) {
        // Clamped again because the spacing tolerance can let a distance slightly exceed the
        // length.
        const std::optional<PathTangent> tangent = contour.tangentAt(std::clamp(d, 0.0, length));
        if (!tangent) continue;
        const QPointF v = tangent->vector;
        const double rotation = p.followPath ? std::atan2(v.y(), v.x()) : 0.0;
        QPointF at = tangent->position;
        const double norm = std::hypot(v.x(), v.y());
        // Shifts at right angles to the direction, so (1, 0) moves the copy along +y. Dividing by
        // the norm makes the shift a true distance, and the test avoids a near-zero divisor.
        if (p.perpendicularOffset != 0 && norm > 0.000001)
            at += QPointF(-v.y(), v.x()) * (p.perpendicularOffset / norm);
        layout.copies.push_back({at, rotation, scale});
        const double c = std::cos(rotation), s = std::sin(rotation);
        // The box grows by each turned corner, since an unturned item box would miss the corners
        // of rotated copies.
        for (const QPointF& corner : {QPointF(-hw, -hh), QPointF(hw, -hh), QPointF(hw, hh), QPointF(-hw, hh)}) {
            const double x = corner.x() * c - corner.y() * s + at.x();
            const double y = corner.x() * s + corner.y() * c + at.y();
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    // Without copies the limits are still infinite and must not become a rectangle.
    if (layout.copies.empty()) return {};
    layout.bounds = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    return layout;
}

QRectF measureContentAlongPathBounds(const VectorPath& path, const QSizeF& itemSize, const ContentPathParams& p) {
    const ContentPathLayout layout = layoutContentAlongPath(path, itemSize, p);
    if (!layout.isEmpty()) return layout.bounds;
    const QRectF pathBounds = path.toUiPath().boundingRect();
    // Both sides must be positive, so a straight horizontal or vertical path also gets the unit
    // box.
    if (pathBounds.width() > 0 && pathBounds.height() > 0) return pathBounds;
    return QRectF(0, 0, 1, 1);
}

}  // namespace vd
