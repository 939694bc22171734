#include "framework/canvas/kernels/one_to_one_cover.h"

#include <algorithm>
#include <cmath>
#include <span>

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

// The edges filed under their lower merged vertex: ends[start[v], start[v + 1]) are vertex v's,
// each its upper vertex << 1 | 1 where it runs low → high. Kept per thread: fresh blocks this
// large come from the system, page faults and all.
struct EdgeLists {
    std::vector<std::uint32_t> start;
    std::vector<std::uint64_t> ends;
};

EdgeLists& edgeLists(const std::vector<std::array<int, 3>>& triangles, const std::vector<std::uint32_t>& same) {
    thread_local EdgeLists lists;
    thread_local std::vector<std::uint32_t> fill;
    lists.start.assign(same.size() + 1, 0);
    for (const auto& t : triangles)
        for (int k = 0; k < 3; ++k) ++lists.start[std::min(same[t[k]], same[t[(k + 1) % 3]]) + 1];
    for (std::size_t i = 1; i < lists.start.size(); ++i) lists.start[i] += lists.start[i - 1];
    fill.assign(lists.start.begin(), lists.start.end() - 1);
    lists.ends.resize(lists.start.back());
    for (const auto& t : triangles)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = same[t[k]], b = same[t[(k + 1) % 3]];
            lists.ends[fill[std::min(a, b)]++] = std::uint64_t(std::max(a, b)) << 1 | std::uint64_t(a < b);
        }
    return lists;
}

// Sorts the few edges of one vertex (a fan's many go to std::sort).
void sortRun(std::uint64_t* first, std::uint64_t* last) {
    if (last - first > 16) {
        std::sort(first, last);
        return;
    }
    for (std::uint64_t* i = first + 1; i < last; ++i) {
        const std::uint64_t held = *i;
        std::uint64_t* j = i;
        for (; j > first && held < *(j - 1); --j) *j = *(j - 1);
        *j = held;
    }
}

}  // namespace

std::optional<OneToOneCover> oneToOneCover(const std::vector<std::array<int, 3>>& triangles,
                                           const std::vector<std::uint32_t>& same, const std::vector<QPointF>& device,
                                           const std::vector<QPointF>& image) {
    if (triangles.empty() || image.size() != device.size()) return std::nullopt;
    std::optional<OneToOneCover> cover = boundsAndShift(device, image);
    if (!cover) return std::nullopt;
    const int turn = turnOf(device[triangles.front()[0]], device[triangles.front()[1]], device[triangles.front()[2]]);
    for (const auto& t : triangles)
        if (turn == 0 || turnOf(device[t[0]], device[t[1]], device[t[2]]) != turn) return std::nullopt;
    const QRect& r = cover->rect;
    const double left = r.left(), top = r.top(), right = left + r.width(), bottom = top + r.height();
    const QPointF centre((left + right) / 2, (top + bottom) / 2);
    // What is left of the edges once opposite pairs cancel: pieces of the four sides.
    std::array<std::vector<std::pair<double, double>>, 4> sides;
    EdgeLists& lists = edgeLists(triangles, same);
    for (std::uint32_t low = 0; low + 1 < lists.start.size(); ++low) {
        const std::span<std::uint64_t> run(lists.ends.data() + lists.start[low],
                                           lists.start[low + 1] - lists.start[low]);
        sortRun(run.data(), run.data() + run.size());
        for (std::size_t i = 0; i < run.size();) {
            const std::uint64_t high = run[i] >> 1;
            int net = 0;
            for (; i < run.size() && run[i] >> 1 == high; ++i) net += run[i] & 1 ? 1 : -1;
            if (net == 0) continue;
            if (net != 1 && net != -1) return std::nullopt;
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
