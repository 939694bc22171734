#include "framework/canvas/kernels/one_to_one_cover.h"

#include <algorithm>
#include <cmath>

namespace vd::kernels {

namespace {

// Beyond this the device coordinates are clamped, and the shifts leave 32-bit texel indices.
constexpr double kCoverLimit = 1 << 24;

// The sign of the turn a → b → c, 0 where rounding could have decided it (the bound holds the
// error of the differences and products with room to spare).
int turnOf(QPointF a, QPointF b, QPointF c) {
    const double l = (b.x() - a.x()) * (c.y() - a.y()), r = (b.y() - a.y()) * (c.x() - a.x());
    const double det = l - r, bound = 1e-15 * (std::abs(l) + std::abs(r));
    return det > bound ? 1 : det < -bound ? -1 : 0;
}

// Points placed by adding a whole shift to fractional coordinates are off it by their rounding:
// far below what moves a texel lookup (the sampler rounds to 1/65536 of a texel).
constexpr double kShiftTolerance = 0x1p-30;

bool whole(double v) {
    return v == std::floor(v) && std::abs(v) < kCoverLimit;
}

// The device rectangle the vertices span and the shift every one of them has; nothing without
// one. Every vertex counts, used or not: a mesh with loose ones is rare enough to draw the long way.
std::optional<OneToOneCover> boundsAndShift(const std::vector<QPointF>& device, const std::vector<QPointF>& image) {
    const double shiftX = std::round(image.front().x() - device.front().x());
    const double shiftY = std::round(image.front().y() - device.front().y());
    if (!whole(shiftX) || !whole(shiftY)) return std::nullopt;
    double left = kCoverLimit, top = kCoverLimit, right = -kCoverLimit, bottom = -kCoverLimit;
    bool shifted = true;
    for (std::size_t i = 0; i < device.size(); ++i) {
        const double x = device[i].x(), y = device[i].y();
        shifted &= std::abs(image[i].x() - x - shiftX) < kShiftTolerance &&
                   std::abs(image[i].y() - y - shiftY) < kShiftTolerance;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (!shifted || !whole(left) || !whole(top) || !whole(right) || !whole(bottom) || left >= right || top >= bottom)
        return std::nullopt;
    return OneToOneCover{QRect(int(left), int(top), int(right - left), int(bottom - top)), int(shiftX), int(shiftY)};
}

// Whether the intervals [first, second) join end to end from `from` to `to`, each once.
bool runsFromTo(std::vector<std::pair<double, double>>& pieces, double from, double to) {
    std::sort(pieces.begin(), pieces.end());
    for (const auto& [start, end] : pieces) {
        if (start != from) return false;
        from = end;
    }
    return from == to;
}

// The edges of the mesh filed under their lower merged vertex, each other end once with how many
// more times the edge runs up to it than down from it. A vertex has a few of them in a mesh of
// cells; one that meets more (a fan) makes the mesh take the long way.
struct VertexEdges {
    static constexpr int kCapacity = 8;
    std::array<std::uint32_t, kCapacity> upper;
    std::array<std::int8_t, kCapacity> net;
    std::uint8_t count;
};

// Null where a vertex meets too many edges or some triangle does not turn the given way. Kept
// per thread: fresh blocks this large come from the system, page faults and all.
const std::vector<VertexEdges>* edgesByVertex(const std::vector<std::array<int, 3>>& triangles,
                                              const std::vector<std::uint32_t>& same,
                                              const std::vector<QPointF>& device, int turn) {
    thread_local std::vector<VertexEdges> edges;
    edges.resize(same.size());
    for (VertexEdges& v : edges) v.count = 0;
    for (const auto& t : triangles) {
        if (turnOf(device[t[0]], device[t[1]], device[t[2]]) != turn) return nullptr;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = same[t[k]], b = same[t[(k + 1) % 3]];
            VertexEdges& v = edges[std::min(a, b)];
            const std::uint32_t upper = std::max(a, b);
            const std::int8_t step = a < b ? 1 : -1;
            int j = 0;
            while (j < v.count && v.upper[j] != upper) ++j;
            if (j == v.count) {
                if (j == VertexEdges::kCapacity) return nullptr;
                v.upper[j] = upper;
                v.net[j] = 0;
                ++v.count;
            }
            // A count that large is no tiling either, and must not wrap round to one.
            if (std::abs(v.net[j] += step) > 2) return nullptr;
        }
    }
    return &edges;
}

}  // namespace

std::optional<OneToOneCover> oneToOneCover(const std::vector<std::array<int, 3>>& triangles,
                                           const std::vector<std::uint32_t>& same, const std::vector<QPointF>& device,
                                           const std::vector<QPointF>& image) {
    if (triangles.empty() || image.size() != device.size()) return std::nullopt;
    std::optional<OneToOneCover> cover = boundsAndShift(device, image);
    if (!cover) return std::nullopt;
    const int turn = turnOf(device[triangles.front()[0]], device[triangles.front()[1]], device[triangles.front()[2]]);
    if (turn == 0) return std::nullopt;
    const QRect& r = cover->rect;
    const double left = r.left(), top = r.top(), right = left + r.width(), bottom = top + r.height();
    const QPointF centre((left + right) / 2, (top + bottom) / 2);
    // What is left of the edges once opposite pairs cancel: pieces of the four sides.
    std::array<std::vector<std::pair<double, double>>, 4> sides;
    const std::vector<VertexEdges>* edges = edgesByVertex(triangles, same, device, turn);
    if (!edges) return std::nullopt;
    for (std::uint32_t low = 0; low < edges->size(); ++low) {
        const VertexEdges& v = (*edges)[low];
        for (int j = 0; j < v.count; ++j) {
            const int net = v.net[j];
            if (net == 0) continue;
            if (net != 1 && net != -1) return std::nullopt;
            const std::uint32_t high = v.upper[j];
            const QPointF from = device[net > 0 ? low : high], to = device[net > 0 ? high : low];
            // A side's piece, run the way the triangles turn.
            if (turnOf(from, to, centre) != turn) return std::nullopt;
            const auto piece = [](double a, double b) { return std::pair{std::min(a, b), std::max(a, b)}; };
            if (from.y() == to.y() && (from.y() == top || from.y() == bottom))
                sides[from.y() == top ? 0 : 1].push_back(piece(from.x(), to.x()));
            else if (from.x() == to.x() && (from.x() == left || from.x() == right))
                sides[from.x() == left ? 2 : 3].push_back(piece(from.y(), to.y()));
            else
                return std::nullopt;
        }
    }
    if (!runsFromTo(sides[0], left, right) || !runsFromTo(sides[1], left, right) ||
        !runsFromTo(sides[2], top, bottom) || !runsFromTo(sides[3], top, bottom))
        return std::nullopt;
    return cover;
}

}  // namespace vd::kernels
