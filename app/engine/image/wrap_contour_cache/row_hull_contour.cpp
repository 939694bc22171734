/*
 * Reduces a picture to one polygon for each unbroken run of rows with opaque pixels.
 * rowHullPolygons collects the rows' spans, and at an empty row hullOf turns the run into a
 * staircase outline that withoutCollinearPoints thins. Gaps inside a row are bridged, so holes do
 * not show.
 */
#include "engine/image/wrap_contour_cache/row_hull_contour.h"

#include <cmath>
#include <optional>
#include <utility>

namespace vd {
namespace {

// Reads the row as QRgb, so the image must be 32-bit ARGB. The end is exclusive: opaque pixels 3
// to 7 give (3, 8).
std::optional<std::pair<int, int>> rowSpan(const QImage& image, int y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(row[x]) <= 127) continue;
        if (first < 0) first = x;
        last = x;
    }
    if (first < 0) return std::nullopt;
    return std::make_pair(first, last + 1);
}

QPolygonF hullOf(const std::vector<std::pair<int, int>>& spans, int firstRow) {
    QPolygonF left, right;
    for (size_t i = 0; i < spans.size(); ++i) {
        const double y = firstRow + double(i);
        left << QPointF(spans[i].first, y) << QPointF(spans[i].first, y + 1);
        right << QPointF(spans[i].second, y) << QPointF(spans[i].second, y + 1);
    }
    // Down the left side, then back up the right, so the edges do not cross.
    for (auto point = right.crbegin(); point != right.crend(); ++point) left << *point;
    return left;
}

}  // namespace

std::vector<QPolygonF> rowHullPolygons(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<QPolygonF> polygons;
    std::vector<std::pair<int, int>> spans;
    int runStart = 0;
    // Goes one step past the last row, so that a run touching the bottom edge is closed too.
    for (int y = 0; y <= pixels.height(); ++y) {
        const std::optional<std::pair<int, int>> span = y < pixels.height() ? rowSpan(pixels, y) : std::nullopt;
        if (span) {
            if (spans.empty()) runStart = y;
            spans.push_back(*span);
            continue;
        }
        if (!spans.empty()) polygons.push_back(withoutCollinearPoints(hullOf(spans, runStart)));
        spans.clear();
    }
    return polygons;
}

QPolygonF withoutCollinearPoints(const QPolygonF& polygon) {
    if (polygon.size() < 4) return polygon;
    QPolygonF kept;
    kept << polygon.front();
    for (qsizetype j = 1; j + 1 < polygon.size(); ++j) {
        const QPointF a = kept.back(), p = polygon[j], b = polygon[j + 1];
        const QPointF ab = b - a;
        const double length = std::hypot(ab.x(), ab.y());
        // The neighbours coincide, so there is no line to measure from; the point stays.
        if (length == 0) {
            kept << p;
            continue;
        }
        const QPointF ap = p - a;
        // The cross product over the length is the distance from the line. For (0,0), (0,1), (1,1)
        // it is 0.71, so a one-pixel step's corner goes; for (0,0), (0,2), (2,2) it is 1.41 and
        // the corner stays.
        if (std::abs(ap.x() * ab.y() - ap.y() * ab.x()) / length > 0.75) kept << p;
    }
    kept << polygon.back();
    return kept;
}

}  // namespace vd
