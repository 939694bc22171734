/*
 * Fills a silhouette with triangles: the contours are filtered and clamped, a spacing is chosen
 * that fits the vertex budget, then outline samples, interior lattice points and the extra points
 * go through one Delaunay triangulation. Triangles whose centroid lies outside the silhouette are
 * dropped, and the vertices left are renumbered. The one spacing governs the resampling, the
 * lattice, the clearance from the outline and the snapping distance. Whatever fails gives an empty
 * optional, and a serial is drawn only for a finished mesh.
 */
#include "engine/puppet/puppet_mesh.h"

#include "core/geometry/polygon_ops.h"
#include "engine/puppet/puppet_delaunay.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace vd {
namespace {

using Contours = std::vector<std::vector<QPointF>>;

// A silhouette is traced from the layer's own pixels, so it lies in the layer's bounds; points
// from a damaged file are held within the bounds grown by their own size on every side. Far-flung
// slivers would otherwise spend the whole vertex budget on triangles no one sees, and make point
// location among them crawl.
Contours usableContours(const Contours& contours, const QRectF& rect) {
    Contours kept;
    // The first contour decides: if it has fewer than 3 points nothing is kept, even when later
    // contours would do. A later short contour is merely skipped.
    if (contours.empty() || contours.front().size() < 3) return kept;
    // For a 100 x 50 rectangle at the origin, points are held to -100..200 across and -50..100
    // down.
    const QRectF reach = rect.adjusted(-rect.width(), -rect.height(), rect.width(), rect.height());
    for (const auto& contour : contours) {
        if (contour.size() < 3) continue;
        std::vector<QPointF>& held = kept.emplace_back(contour);
        for (QPointF& p : held)
            if (std::isfinite(p.x()) && std::isfinite(p.y()))
                p = QPointF(std::clamp(p.x(), reach.left(), reach.right()), std::clamp(p.y(), reach.top(), reach.bottom()));
    }
    return kept;
}

// Starts from an inverted infinite box that the first contour replaces. Without contours both
// sizes stay minus infinity; their product is plus infinity, so puppetMeshSpacing finds no spacing
// that fits.
QRectF contourBounds(const Contours& contours) {
    double left = std::numeric_limits<double>::infinity(), top = left, right = -left, bottom = -left;
    for (const auto& contour : contours) {
        const QRectF b = boundsOfPoints(contour);
        left = std::min(left, b.left());
        top = std::min(top, b.top());
        right = std::max(right, b.right());
        bottom = std::max(bottom, b.bottom());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

double perimeter(const Contours& contours) {
    double total = 0;
    for (const auto& contour : contours)
        for (std::size_t i = 0; i < contour.size(); ++i) {
            // The modulo adds the edge from the last point back to the first: a unit square given
            // as 4 points measures 4, not 3.
            const QPointF d = contour[(i + 1) % contour.size()] - contour[i];
            total += std::hypot(d.x(), d.y());
        }
    return total;
}

// Even-odd over all contours: a contour inside another is a hole.
bool insideSilhouette(QPointF p, const Contours& contours) {
    // A point in a hole lies in the outer contour and the hole, count 2, so it is outside; on an
    // island within that hole the count is 3 and it is inside again.
    int count = 0;
    for (const auto& contour : contours)
        if (pointInPolygon(p, contour)) ++count;
    return count % 2 == 1;
}

// Outline samples hashed into square cells one spacing wide. The distance asked about is shorter
// than a cell, so a sample near enough must be in the point's own cell or one of the eight around
// it.
class BoundaryGrid {
  public:
    BoundaryGrid(const std::vector<QPointF>& samples, double spacing) : _spacing(spacing) {
        for (const QPointF& p : samples) _cells[cellOf(p)].push_back(p);
    }
    bool tooClose(QPointF p) const {
        const auto [cx, cy] = cellOf(p);
        // At spacing 10 the limit is 6.2: a lattice point 6 away from an outline sample is
        // refused, one 6.5 away stays.
        const double limit = 0.62 * _spacing;
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dx = -1; dx <= 1; ++dx) {
                const auto it = _cells.find({cx + dx, cy + dy});
                if (it == _cells.end()) continue;
                for (const QPointF& q : it->second)
                    if (std::hypot(q.x() - p.x(), q.y() - p.y()) < limit) return true;
            }
        return false;
    }

  private:
    using Cell = std::pair<std::int64_t, std::int64_t>;
    struct CellHash {
        std::size_t operator()(const Cell& c) const {
            return std::hash<std::uint64_t>()(std::uint64_t(c.first) * 1000003u ^ std::uint64_t(c.second));
        }
    };
    Cell cellOf(QPointF p) const {
        // Rounding down keeps cells equally wide on both sides of zero: at spacing 10, x = -3 goes
        // to cell -1, where a bare cast would put it in cell 0 together with x = 3.
        return {std::int64_t(std::floor(p.x() / _spacing)), std::int64_t(std::floor(p.y() / _spacing))};
    }
    double _spacing;
    std::unordered_map<Cell, std::vector<QPointF>, CellHash> _cells;
};

}  // namespace

// Compares squared distances, which order the same as distances. A NaN coordinate in the point
// fails every comparison, so the result is -1 then too.
int PuppetMesh::nearestVertex(QPointF point) const {
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < vertexCount(); ++i) {
        const double dx = positions[i * 2] - point.x(), dy = positions[i * 2 + 1] - point.y();
        const double d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

std::uint64_t PuppetMesh::nextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    // The first serial is 1, so 0 remains the value of a mesh that was never numbered.
    return ++serial;
}

std::optional<double> puppetMeshSpacing(const QRectF& rect, const Contours& contours, std::size_t extraPoints,
                                        int subdivisions) {
    const QRectF b = contourBounds(contours);
    double spacing = std::max(rect.width(), rect.height()) / std::clamp(subdivisions, 4, 256);
    if (!std::isfinite(spacing) || !(spacing > 0)) return std::nullopt;
    const double p = perimeter(contours);
    // In doubles: untrusted contours may be huge, and the estimate must not wrap.
    const auto estimate = [&](double s) { return (b.width() * b.height() / (s * s) + p / s) * 1.3 + double(extraPoints); };
    // A 1000 x 1000 square at 256 subdivisions starts at 3.90625: (65536 + 1024) * 1.3 is about
    // 86500, too many. One step to 4.88 gives about 55600, which fits. Extra points do not shrink
    // with the spacing, so too many of them fail however far it grows.
    for (int step = 0; step < 64 && estimate(spacing) > double(PuppetMesh::kMaxVertices); ++step) spacing *= 1.25;
    if (!(estimate(spacing) <= double(PuppetMesh::kMaxVertices))) return std::nullopt;
    return spacing;
}

std::optional<PuppetMesh> buildPuppetMesh(const QRectF& rect, const Contours& contours,
                                          const std::vector<QPointF>& extraPoints, int subdivisions) {
    // The negated comparisons turn away NaN along with zero and negative sizes.
    if (!(rect.width() > 0) || !(rect.height() > 0) || !std::isfinite(rect.width()) || !std::isfinite(rect.height()))
        return std::nullopt;
    const Contours kept = usableContours(contours, rect);
    if (kept.empty()) return std::nullopt;
    const QRectF b = contourBounds(kept);
    if (!(b.width() > 0) || !(b.height() > 0) || !std::isfinite(b.width()) || !std::isfinite(b.height()))
        return std::nullopt;
    // The budget is checked before any point is made.
    const std::optional<double> spacing = puppetMeshSpacing(rect, kept, extraPoints.size(), subdivisions);
    if (!spacing) return std::nullopt;
    const double s = *spacing;
    // Thinner than the snapping distance, the silhouette is a line: every triangle would be a
    // sliver, and locating points among slivers degrades into scans of all triangles.
    if (std::min(b.width(), b.height()) < s * 1e-4) return std::nullopt;

    std::vector<QPointF> boundary;
    for (const auto& contour : kept) {
        const std::vector<QPointF> ring = resampleRing(contour, s);
        boundary.insert(boundary.end(), ring.begin(), ring.end());
    }
    const BoundaryGrid grid(boundary, s);
    std::vector<double> points;
    for (const QPointF& p : boundary) points.insert(points.end(), {p.x(), p.y()});
    std::int64_t latticeTaken = 0;
    // Rows this far apart, with odd rows shifted by half a spacing, make equilateral triangles: at
    // s = 10 the rows are 8.66 apart and the shift is 5, so neighbours in adjacent rows are 10
    // apart.
    const double rowStep = std::sqrt(3.0) / 2 * s;
    for (std::int64_t r = 0;; ++r) {
        // Computed from the row number instead of summed up, so rounding errors do not pile up
        // over many rows.
        const double y = b.top() + double(r) * rowStep;
        if (y > b.bottom()) break;
        for (std::int64_t c = 0;; ++c) {
            const double x = b.left() + (r % 2 ? s / 2 : 0) + double(c) * s;
            if (x > b.right()) break;
            if (!insideSilhouette({x, y}, kept) || grid.tooClose({x, y})) continue;
            points.insert(points.end(), {x, y});
            ++latticeTaken;
        }
    }
    // Added without the silhouette or clearance test; one that ends up in no kept triangle is
    // dropped by the renumbering.
    for (const QPointF& p : extraPoints)
        if (std::isfinite(p.x()) && std::isfinite(p.y())) points.insert(points.end(), {p.x(), p.y()});
    if (points.size() < 6 || (latticeTaken == 0 && boundary.size() < 3)) return std::nullopt;

    const std::optional<DelaunayResult> triangulation = delaunay(points, s * 1e-4);
    if (!triangulation) return std::nullopt;
    // Corner numbers refer to the triangulation's own point list, so coordinates are read from
    // there and not from the input.
    const std::vector<double>& xy = triangulation->points;
    // -1 marks a point no kept triangle has used yet. Numbers are given at first use: if the first
    // kept triangle has corners 7, 2 and 9, they become 0, 1 and 2.
    std::vector<std::int64_t> renumber(xy.size() / 2, -1);
    PuppetMesh mesh;
    for (std::size_t t = 0; t + 2 < triangulation->triangles.size(); t += 3) {
        const int* corner = &triangulation->triangles[t];
        QPointF centroid;
        for (int k = 0; k < 3; ++k) centroid += QPointF(xy[std::size_t(corner[k]) * 2], xy[std::size_t(corner[k]) * 2 + 1]);
        // The triangulation also spans holes and notches of the outline; this test cuts those
        // triangles away.
        if (!insideSilhouette(centroid / 3, kept)) continue;
        for (int k = 0; k < 3; ++k) {
            std::int64_t& number = renumber[std::size_t(corner[k])];
            if (number < 0) {
                number = std::int64_t(mesh.positions.size() / 2);
                mesh.positions.push_back(float(xy[std::size_t(corner[k]) * 2]));
                mesh.positions.push_back(float(xy[std::size_t(corner[k]) * 2 + 1]));
            }
            mesh.indices.push_back(std::uint32_t(number));
        }
    }
    // The spacing rested on an estimate, so the real count is held to the limit here.
    if (mesh.indices.empty() || std::int64_t(mesh.vertexCount()) > PuppetMesh::kMaxVertices) return std::nullopt;
    mesh.bounds = b;
    mesh.serial = PuppetMesh::nextSerial();
    return mesh;
}

}  // namespace vd
