/*
 * Splits a rectangle into cells for one of five layouts and works out which part of a picture
 * fills a cell. computeCells is the way in: it caps the slot count, insets the bounds by the outer
 * margin, gives up when nothing is left, then hands the inner rectangle to the helper for the
 * layout. The helpers rely on those checks, since they divide by a slot count of at least one.
 * collageCropSrc is separate and takes a finished cell rectangle.
 */
#include "layers/collage/collage_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vd {
namespace {

// Indexed by the enum's numeric value in both directions, so the order must match CollageLayout.
constexpr std::array<std::string_view, 5> kNames{"horizontal", "vertical", "grid", "mosaic", "polaroid"};

// Slot counts beyond this are not laid out: no editor makes them, and each costs a cell.
constexpr int64_t kMaxSlots = 100000;

QRectF ltrb(double left, double top, double right, double bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The n - 1 gaps come off first and the cells share the rest equally. A width of 320 with three
// cells and a gap of 10 gives cells 100 wide, starting at 0, 110 and 220 from the left edge.
std::vector<CollageCell> uniformStrip(const QRectF& r, int64_t n, double g, bool across) {
    std::vector<CollageCell> cells;
    cells.reserve(static_cast<size_t>(n));
    if (across) {
        const double w = (r.width() - static_cast<double>(n - 1) * g) / static_cast<double>(n);
        for (int64_t i = 0; i < n; ++i) {
            const double left = r.left() + static_cast<double>(i) * (w + g);
            cells.push_back({ltrb(left, r.top(), left + w, r.bottom()), 0});
        }
    } else {
        const double h = (r.height() - static_cast<double>(n - 1) * g) / static_cast<double>(n);
        for (int64_t i = 0; i < n; ++i) {
            const double top = r.top() + static_cast<double>(i) * (h + g);
            cells.push_back({ltrb(r.left(), top, r.right(), top + h), 0});
        }
    }
    return cells;
}

std::vector<CollageCell> uniformGrid(const QRectF& r, int64_t n, double g, int64_t columns) {
    // Clamping to 1..n avoids a zero divisor and keeps columns that no slot would reach from
    // narrowing the cells.
    const int64_t c = std::clamp<int64_t>(columns, 1, n);
    // Rounds up, so a partly filled last row still gets its height: 7 slots in 3 columns make 3
    // rows.
    const int64_t rows = (n + c - 1) / c;
    const double w = (r.width() - static_cast<double>(c - 1) * g) / static_cast<double>(c);
    const double h = (r.height() - static_cast<double>(rows - 1) * g) / static_cast<double>(rows);
    std::vector<CollageCell> cells;
    cells.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double left = r.left() + static_cast<double>(i % c) * (w + g);
        const double top = r.top() + static_cast<double>(i / c) * (h + g);
        cells.push_back({ltrb(left, top, left + w, top + h), 0});
    }
    return cells;
}

// A missing, non-finite or non-positive aspect counts as a square, so the list may be shorter than
// the slot count and row sums stay above zero.
double aspectAt(const std::vector<double>& aspects, int64_t i) {
    if (i < 0 || i >= static_cast<int64_t>(aspects.size())) return 1;
    const double a = aspects[static_cast<size_t>(i)];
    return std::isfinite(a) && a > 0 ? a : 1;
}

// Fills rows greedily at an estimated height, then fits each row to the full width and stretches
// the rows together to the full height. With four square pictures in 200 by 200 and no gap, the
// estimate is 100, a row closes after two pictures, and the result is two rows of two.
std::vector<CollageCell> mosaic(const QRectF& r, int64_t n, double g, const std::vector<double>& aspects) {
    const double W = r.width(), H = r.height();
    const double target = std::round(std::sqrt(static_cast<double>(n)));
    const double e = H / std::max(target, 1.0);
    std::vector<std::vector<int64_t>> rows;
    std::vector<int64_t> row;
    double s = 0;
    for (int64_t i = 0; i < n; ++i) {
        row.push_back(i);
        s += aspectAt(aspects, i);
        if (s * e + static_cast<double>(row.size() - 1) * g >= W) {
            rows.push_back(std::move(row));
            // The vector was just moved from, so it is cleared to a known empty state before the
            // next row uses it.
            row.clear();
            s = 0;
        }
    }
    if (!row.empty()) rows.push_back(std::move(row));
    std::vector<double> heights;
    double total = 0;
    for (const std::vector<int64_t>& collageSlots : rows) {
        double sum = 0;
        for (int64_t j : collageSlots) sum += aspectAt(aspects, j);
        // The height at which this row's pictures and gaps add up to exactly W. A short last row
        // comes out taller than the others.
        const double h = sum > 0 ? (W - static_cast<double>(collageSlots.size() - 1) * g) / sum : e;
        heights.push_back(h);
        total += h;
    }
    const double gaps = static_cast<double>(rows.size() - 1) * g;
    // Applied to heights but not to widths, so rows keep spanning W while their sum reaches H.
    // Cells may therefore differ in shape from their pictures, by this factor.
    const double f = total + gaps > 0 ? (H - gaps) / total : 1;
    std::vector<CollageCell> cells(static_cast<size_t>(n));
    double y = r.top();
    for (size_t k = 0; k < rows.size(); ++k) {
        const double h = heights[k];
        double x = r.left();
        for (int64_t j : rows[k]) {
            const double w = aspectAt(aspects, j) * h;
            cells[static_cast<size_t>(j)] = {ltrb(x, y, x + w, y + h * f), 0};
            x += w + g;
        }
        y += h * f + g;
    }
    return cells;
}

// Puts a square, 86% of the shorter side, at the centre of each grid cell and tilts it. The tilt
// is a fixed function of slot index and seed, so the same input gives the same picture on each
// call.
std::vector<CollageCell> polaroid(const QRectF& r, int64_t n, double g, double seed) {
    const int64_t columns = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(n)))));
    std::vector<CollageCell> cells = uniformGrid(r, n, g, columns);
    for (size_t i = 0; i < cells.size(); ++i) {
        const QRectF cell = cells[i].rect;
        const double side = 0.86 * std::min(cell.width(), cell.height());
        const QPointF centre = cell.center();
        const double t = std::sin(static_cast<double>(i + 1) * 12.9898 + seed * 78.233) * 43758.5453;
        // The fractional part lies in 0..1 and is mapped to -0.11..0.11 radians; 0.25 gives
        // -0.055.
        const double q = t - std::floor(t);
        cells[i] = {QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), (2 * q - 1) * 0.11};
    }
    return cells;
}

}  // namespace

std::string_view collageLayoutName(CollageLayout layout) {
    return kNames[static_cast<size_t>(layout)];
}

std::optional<CollageLayout> collageLayoutFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<CollageLayout>(i);
    return std::nullopt;
}

std::vector<CollageCell> computeCells(const QRectF& bounds, int64_t columns, CollageLayout layout,
                                      const std::vector<double>& aspects, int64_t slotCount, double outerMargin,
                                      double polaroidSeed, double spacing) {
    if (slotCount <= 0) return {};
    // Above the cap the result holds fewer cells than slotCount, so callers must not index it by
    // slot unchecked.
    const int64_t n = std::min(slotCount, kMaxSlots);
    const QRectF inner = ltrb(bounds.left() + outerMargin, bounds.top() + outerMargin, bounds.right() - outerMargin,
                              bounds.bottom() - outerMargin);
    // Written as a negated comparison so that a NaN size is rejected along with zero and negative
    // ones.
    if (!(inner.width() > 0) || !(inner.height() > 0)) return {};
    switch (layout) {
        case CollageLayout::horizontal:
            return uniformStrip(inner, n, spacing, true);
        case CollageLayout::vertical:
            return uniformStrip(inner, n, spacing, false);
        case CollageLayout::grid:
            return uniformGrid(inner, n, spacing, columns);
        case CollageLayout::mosaic:
            return mosaic(inner, n, spacing, aspects);
        case CollageLayout::polaroid:
            return polaroid(inner, n, spacing, polaroidSeed);
    }
    return {};
}

QRectF collageCropSrc(double cropX, double cropY, const QRectF& cell, double pictureHeight, double pictureWidth,
                      double zoom) {
    const double z = std::clamp(std::isfinite(zoom) ? zoom : 1.0, 1.0, 8.0);
    const double sx = cell.width() / pictureWidth, sy = cell.height() / pictureHeight;
    // The larger ratio makes the picture cover the cell. A 400 by 200 picture in a 100 by 100 cell
    // has ratios 0.25 and 0.5, so 0.5 wins and the crop is 200 by 200.
    const double scale = (sx > sy ? sx : sy) * z;
    const double srcW = std::clamp(cell.width() / scale, 1.0, std::max(1.0, pictureWidth));
    const double srcH = std::clamp(cell.height() / scale, 1.0, std::max(1.0, pictureHeight));
    // Half of what the crop leaves over, so a pan of -1 or 1 lands on the picture's edge. In the
    // example above slackX is 100 and left runs from 0 through 100 to 200.
    const double slackX = (pictureWidth - srcW) / 2, slackY = (pictureHeight - srcH) / 2;
    const double px = std::clamp(cropX, -1.0, 1.0), py = std::clamp(cropY, -1.0, 1.0);
    const double left = std::clamp(pictureWidth / 2 + px * slackX - srcW / 2, 0.0, std::max(0.0, pictureWidth - srcW));
    const double top = std::clamp(pictureHeight / 2 + py * slackY - srcH / 2, 0.0, std::max(0.0, pictureHeight - srcH));
    return QRectF(left, top, srcW, srcH);
}

}  // namespace vd
