/*
 * Builds one vertex mesh for all usable planes of a warp. Each plane first gets its own block,
 * filled through two homographies, one for the moved quad and one for the rest quad. A second pass
 * then goes over the sides in plane order and pulls each later block onto the edge an earlier one
 * claimed. The grid's triangles are repeated last, once per block. Positions and rest points share
 * one vertex numbering, so every step has to change both lists alike.
 */
#include "engine/perspective_warp/pw_mesh.h"

#include "core/geometry/grid_mesh.h"
#include "layers/perspective_warp/perspective_warp_spec.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace vd {
namespace {

constexpr int kSide = PwMesh::kSide;
constexpr int kLast = kSide - 1;

using Samples = std::array<QPointF, kSide>;

// An edge as its first plane left it; startPin is the pin at sample 0, which tells a later plane
// whether it runs the other way.
struct EdgeSamples {
    int startPin = 0;
    Samples positions;
    Samples rest;
};

QPointF apply(const std::array<double, 9>& h, double s, double t) {
    const double d = h[6] * s + h[7] * t + h[8];
    return QPointF((h[0] * s + h[1] * t + h[2]) / d, (h[3] * s + h[4] * t + h[5]) / d);
}

// Columns are the steps from the first corner to the second and to the fourth; the third corner is
// not used.
std::array<double, 9> affine(const std::array<QPointF, 4>& p) {
    return {p[1].x() - p[0].x(), p[3].x() - p[0].x(), p[0].x(), p[1].y() - p[0].y(), p[3].y() - p[0].y(), p[0].y(),
            0, 0, 1};
}

// The vertex of a block at distance m from `side`, position n along it.
int vertexAt(int side, int n, int m) {
    // Along a side, n runs left to right or top to bottom, not around the block. Side 1 with n = 2
    // and m = 0 is 2 * 17 + 16 = 50, the third vertex down the right column.
    switch (side) {
        case 0: return m * kSide + n;
        case 1: return n * kSide + (kLast - m);
        case 2: return (kLast - m) * kSide + n;
        default: return n * kSide + m;
    }
}

QPointF pointAt(const std::vector<float>& list, std::size_t vertex) {
    return QPointF(list[vertex * 2], list[vertex * 2 + 1]);
}

void setPoint(std::vector<float>& list, std::size_t vertex, QPointF p) {
    list[vertex * 2] = float(p.x());
    list[vertex * 2 + 1] = float(p.y());
}

std::pair<Samples, Samples> sample(const PwMesh& mesh, std::size_t base, int side) {
    std::pair<Samples, Samples> out;
    for (int n = 0; n < kSide; ++n) {
        const std::size_t v = base + std::size_t(vertexAt(side, n, 0));
        out.first[n] = pointAt(mesh.positions, v);
        out.second[n] = pointAt(mesh.rest, v);
    }
    return out;
}

// Pulls one side onto the targets exactly, fading linearly to nothing at the opposite side.
void blendEdge(PwMesh& mesh, std::size_t base, int side, const std::pair<Samples, Samples>& own,
               const Samples& targetPositions, const Samples& targetRest) {
    // The offsets come from samples taken before any write. Where both blocks place the shared
    // pins at the ends of the edge, the offset there is about zero and the adjoining sides stay
    // put.
    for (int n = 0; n < kSide; ++n) {
        const QPointF dp = targetPositions[n] - own.first[n];
        const QPointF dr = targetRest[n] - own.second[n];
        for (int m = 0; m < kSide; ++m) {
            const std::size_t v = base + std::size_t(vertexAt(side, n, m));
            // Assigned rather than added, so both blocks hold the same floats on the edge and
            // rounding opens no gap.
            if (m == 0) {
                setPoint(mesh.positions, v, targetPositions[n]);
                setPoint(mesh.rest, v, targetRest[n]);
                continue;
            }
            // Halfway across, at m = 8, half the offset applies; at m = 16 none does.
            const double fade = 1.0 - double(m) / kLast;
            setPoint(mesh.positions, v, pointAt(mesh.positions, v) + dp * fade);
            setPoint(mesh.rest, v, pointAt(mesh.rest, v) + dr * fade);
        }
    }
}

// A pin indexes both lists, so the shorter one sets the limit; with either list empty every plane
// is left out.
bool pinsValid(const PerspectiveWarpSpec& spec, const PwPlane& plane) {
    const auto count = int(std::min(spec.rest.size(), spec.pins.size()));
    return std::ranges::all_of(plane.pins(), [count](int pin) { return pin >= 0 && pin < count; });
}

// Pins are fractions of the bounds: x = 0.5 with left 10 and width 200 gives 110.
std::array<QPointF, 4> corners(const std::vector<QPointF>& points, const PwPlane& plane, const QRectF& bounds) {
    std::array<QPointF, 4> out;
    const std::array<int, 4> pins = plane.pins();
    for (int i = 0; i < 4; ++i) {
        const QPointF& p = points[std::size_t(pins[i])];
        out[i] = QPointF(bounds.left() + p.x() * bounds.width(), bounds.top() + p.y() * bounds.height());
    }
    return out;
}

void fillBlock(PwMesh& mesh, std::size_t base, const std::array<double, 9>& moved,
               const std::array<double, 9>& rest) {
    for (int j = 0; j < kSide; ++j)
        for (int k = 0; k < kSide; ++k) {
            const double s = double(k) / kLast, t = double(j) / kLast;
            const std::size_t v = base + std::size_t(j * kSide + k);
            setPoint(mesh.positions, v, apply(moved, s, t));
            setPoint(mesh.rest, v, apply(rest, s, t));
        }
}

}  // namespace

// For corners (0,0), (2,0), (1,1), (0,1), sx is -1 and sy is 0, den is -1, so g = 0 and h = 1. The
// result is {2, 0, 0, 0, 2, 0, 0, 1, 1}, which sends (1,1) to (2/2, 2/2) = (1,1).
std::array<double, 9> squareToQuad(const std::array<QPointF, 4>& p) {
    const double x0 = p[0].x(), y0 = p[0].y(), x1 = p[1].x(), y1 = p[1].y();
    const double x2 = p[2].x(), y2 = p[2].y(), x3 = p[3].x(), y3 = p[3].y();
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    // Both sums vanish for a parallelogram, which needs no perspective terms.
    if (std::abs(sx) < 1e-9 && std::abs(sy) < 1e-9) return affine(p);
    const double den = (x1 - x2) * (y3 - y2) - (x3 - x2) * (y1 - y2);
    // Guards the divisions below when the two sides meeting at the third corner are nearly
    // parallel.
    if (std::abs(den) < 1e-12) return affine(p);
    const double g = ((y3 - y2) * sx - (x3 - x2) * sy) / den;
    const double h = ((x1 - x2) * sy - sx * (y1 - y2)) / den;
    return {x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1};
}

PwMesh perspectiveWarpMesh(const PerspectiveWarpSpec& spec, const QRectF& bounds) {
    std::vector<const PwPlane*> planes;
    for (const PwPlane& plane : spec.planes)
        if (pinsValid(spec, plane)) planes.push_back(&plane);
    PwMesh mesh;
    const std::size_t vertices = planes.size() * std::size_t(PwMesh::kBlock);
    mesh.positions.resize(vertices * 2);
    mesh.rest.resize(vertices * 2);
    for (std::size_t i = 0; i < planes.size(); ++i)
        fillBlock(mesh, i * PwMesh::kBlock, squareToQuad(corners(spec.pins, *planes[i], bounds)),
                  squareToQuad(corners(spec.rest, *planes[i], bounds)));

    // The first plane to claim an edge keeps it; later planes are pulled onto it.
    std::map<std::pair<int, int>, EdgeSamples> edges;
    // Runs after every block is filled, since it changes vertices in place.
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const std::size_t base = i * PwMesh::kBlock;
        const auto sides = planes[i]->edges();
        for (int side = 0; side < 4; ++side) {
            const auto [a, b] = sides[std::size_t(side)];
            // Sampled when its turn comes, so it includes pulls already made on this block's
            // earlier sides.
            const auto own = sample(mesh, base, side);
            // Sorting the pins makes (3,7) and (7,3) one key. The unsorted a goes in as startPin,
            // so edges() must name first the pin where n = 0 lies.
            const auto [it, added] = edges.try_emplace({std::min(a, b), std::max(a, b)},
                                                      EdgeSamples{a, own.first, own.second});
            if (added) continue;
            // Copies, because reversing the stored samples would turn the edge round for the next
            // plane that shares it.
            Samples positions = it->second.positions, rest = it->second.rest;
            if (it->second.startPin != a) {
                std::ranges::reverse(positions);
                std::ranges::reverse(rest);
            }
            blendEdge(mesh, base, side, own, positions, rest);
        }
    }

    const std::vector<std::uint16_t>& grid = gridTriangleIndices(kSide, kSide);
    mesh.indices.reserve(planes.size() * grid.size());
    // Grid indices count within one block: index 5 of the third plane becomes 2 * 289 + 5 = 583.
    for (std::size_t i = 0; i < planes.size(); ++i)
        for (const std::uint16_t index : grid) mesh.indices.push_back(std::uint32_t(i * PwMesh::kBlock + index));
    return mesh;
}

}  // namespace vd
