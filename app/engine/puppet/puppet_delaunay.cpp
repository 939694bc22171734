/*
 * Subdivides long ring edges and triangulates a point list by inserting the points one at a time
 * into a mesh. delaunay drops unusable and repeated points, orders the rest so that near ones
 * follow each other, and surrounds them with one huge helper triangle. Mesh::insert locates a
 * triangle for the point, removes the connected triangles whose circumcircles contain it and fans
 * new ones around the hole. Removed triangles are only flagged dead, so triangle numbers stay
 * valid; the live ones that touch no helper corner become the result.
 */
#include "engine/puppet/puppet_delaunay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_set>

namespace vd {
namespace {

// The casts make the products wrap instead of overflowing, for negative cells too. A collision
// costs only time, since the set still compares the pairs themselves.
struct SnapHash {
    std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& cell) const {
        return std::hash<std::uint64_t>()(std::uint64_t(cell.first) * 73856093u ^ std::uint64_t(cell.second) * 19349663u);
    }
};

// Triangle t keeps its corners at 3t to 3t + 2. Neighbour k lies across the edge opposite corner
// k, between corners k + 1 and k + 2, and -1 stands for no neighbour. The per-triangle arrays grow
// together in addTriangle, so one number indexes them all.
class Mesh {
  public:
    Mesh(std::vector<double> xs, std::vector<double> ys) : _xs(std::move(xs)), _ys(std::move(ys)) {}

    // Corners are expected counter-clockwise, as locate's side test relies on it; na lies across
    // bc, nb across ca and nc across ab.
    int addTriangle(int a, int b, int c, int na, int nb, int nc) {
        _vertices.insert(_vertices.end(), {a, b, c});
        _neighbours.insert(_neighbours.end(), {na, nb, nc});
        const auto [cx, cy, r2] = circumcircle(a, b, c);
        _cx.push_back(cx);
        _cy.push_back(cy);
        _r2.push_back(r2);
        _dead.push_back(false);
        // Insertions are numbered from 1, so 0 marks a new triangle as being in no cavity.
        _cavityMark.push_back(0);
        return int(_dead.size()) - 1;
    }

    void insert(int p) {
        const int start = locate(p);
        if (start < 0) return;
        std::vector<int> cavity{start};
        // A mark per triangle, stamped with this insertion's number: clearing a flag per
        // triangle for every point made triangulation quadratic.
        const int mark = ++_cavityEpoch;
        const auto inCavity = [&](int t) { return _cavityMark[std::size_t(t)] == mark; };
        _cavityMark[std::size_t(start)] = mark;
        // The starting triangle is in the cavity even when its circle test fails, as it does for a
        // degenerate circle; the cavity is then that triangle alone.
        if (inCircum(start, p))
            for (std::size_t i = 0; i < cavity.size(); ++i)
                for (int k = 0; k < 3; ++k) {
                    // The list grows while it is walked. Spreading only through neighbours keeps
                    // the cavity in one piece, so one fan around the point can fill it.
                    const int n = neighbour(cavity[i], k);
                    if (n < 0 || inCavity(n) || _dead[std::size_t(n)] || !inCircum(n, p)) continue;
                    _cavityMark[std::size_t(n)] = mark;
                    cavity.push_back(n);
                }
        struct Edge {
            int from, to, outside;
        };
        std::vector<Edge> boundary;
        for (const int t : cavity)
            for (int k = 0; k < 3; ++k) {
                const int n = neighbour(t, k);
                // An edge with no cavity triangle behind it is on the rim. It keeps the direction
                // it had in t, so a fan triangle (p, from, to) gets the same winding.
                if (n >= 0 && inCavity(n)) continue;
                boundary.push_back({vertex(t, (k + 1) % 3), vertex(t, (k + 2) % 3), n});
            }
        for (const int t : cavity) _dead[std::size_t(t)] = true;
        std::vector<int> made;
        made.reserve(boundary.size());
        for (const Edge& e : boundary) {
            // The two sides that meet at p are not known yet; linkFan fills them in once the whole
            // fan exists.
            const int t = addTriangle(p, e.from, e.to, e.outside, -1, -1);
            made.push_back(t);
            if (e.outside >= 0) relink(e.outside, e.from, e.to, t);
        }
        linkFan(made);
        // Starting the next search at a triangle touching this point keeps the walk short when the
        // next point is near.
        _last = made.empty() ? firstLive() : made.back();
    }

    std::vector<int> liveTriangles() const {
        std::vector<int> out;
        for (std::size_t t = 0; t < _dead.size(); ++t)
            if (!_dead[t]) out.push_back(int(t));
        return out;
    }
    int vertex(int t, int k) const { return _vertices[std::size_t(t) * 3 + std::size_t(k)]; }
    double x(int v) const { return _xs[std::size_t(v)]; }
    double y(int v) const { return _ys[std::size_t(v)]; }

  private:
    int neighbour(int t, int k) const { return _neighbours[std::size_t(t) * 3 + std::size_t(k)]; }
    int& neighbourSlot(int t, int k) { return _neighbours[std::size_t(t) * 3 + std::size_t(k)]; }

    std::array<double, 3> circumcircle(int a, int b, int c) const {
        const double xa = x(a), ya = y(a), xb = x(b), yb = y(b), xc = x(c), yc = y(c);
        const double d = 2 * (xa * (yb - yc) + xb * (yc - ya) + xc * (ya - yb));
        // Corners nearly in line have no usable circle; a radius of 0 makes inCircum refuse every
        // point.
        if (std::abs(d) < 1e-18) return {0, 0, 0};
        const double sa = xa * xa + ya * ya, sb = xb * xb + yb * yb, sc = xc * xc + yc * yc;
        const double ux = ((yb - yc) * sa + (yc - ya) * sb + (ya - yb) * sc) / d;
        const double uy = (sa * (xc - xb) + sb * (xa - xc) + sc * (xb - xa)) / d;
        return {ux, uy, (xa - ux) * (xa - ux) + (ya - uy) * (ya - uy)};
    }

    bool inCircum(int t, int p) const {
        const double r2 = _r2[std::size_t(t)];
        if (!(r2 > 0)) return false;
        const double dx = x(p) - _cx[std::size_t(t)], dy = y(p) - _cy[std::size_t(t)];
        // The small margin counts a point on the circle as inside, such as the fourth corner of a
        // square, despite slight rounding.
        return dx * dx + dy * dy < r2 * 1.000000000001;
    }

    int firstLive() const {
        for (std::size_t t = 0; t < _dead.size(); ++t)
            if (!_dead[t]) return int(t);
        return -1;
    }

    // Walks from the last triangle towards p by crossing an edge that has p on its right; when
    // there is none, t holds p. The cap ends a walk that goes in circles. After that, or after
    // leaving the mesh, a scan takes the first live triangle whose circle contains p. With -1,
    // insert leaves the point out.
    int locate(int p) {
        int t = _last;
        if (t < 0 || t >= int(_dead.size()) || _dead[std::size_t(t)]) t = firstLive();
        if (t < 0) return -1;
        const std::size_t cap = 3 * _dead.size() + 16;
        for (std::size_t step = 0; step < cap && t >= 0; ++step) {
            // -2 means no edge was crossed; -1 cannot serve, as it is a real neighbour value that
            // ends the walk.
            int next = -2;
            for (int k = 0; k < 3 && next == -2; ++k) {
                const int a = vertex(t, (k + 1) % 3), b = vertex(t, (k + 2) % 3);
                const double cross = (x(b) - x(a)) * (y(p) - y(a)) - (y(b) - y(a)) * (x(p) - x(a));
                if (cross < 0) next = neighbour(t, k);
            }
            if (next == -2) {
                _last = t;
                return t;
            }
            t = next;
        }
        for (std::size_t i = 0; i < _dead.size(); ++i)
            if (!_dead[i] && inCircum(int(i), p)) {
                _last = int(i);
                return int(i);
            }
        return -1;
    }

    // The outside triangle's slot across (a, b) pointed at a dead cavity triangle: now at t.
    void relink(int outside, int a, int b, int t) {
        for (int k = 0; k < 3; ++k) {
            const int u = vertex(outside, (k + 1) % 3), v = vertex(outside, (k + 2) % 3);
            if ((u == a && v == b) || (u == b && v == a)) {
                neighbourSlot(outside, k) = t;
                return;
            }
        }
    }

    // New triangles (p, e0, e1): the one whose e0 is another's e1 shares the edge (p, e0).
    void linkFan(const std::vector<int>& made) {
        // Every pair is compared, so the cost is the square of the fan's size, not of the mesh's.
        for (const int t : made)
            for (const int u : made) {
                if (t == u) continue;
                if (vertex(t, 1) == vertex(u, 2)) {
                    neighbourSlot(t, 2) = u;  // edge (p, e0) is opposite e1 in t
                    neighbourSlot(u, 1) = t;  // edge (e1, p) is opposite e0 in u
                }
            }
    }

    std::vector<double> _xs, _ys;
    std::vector<int> _vertices, _neighbours;
    std::vector<double> _cx, _cy, _r2;
    std::vector<bool> _dead;
    std::vector<int> _cavityMark;
    int _cavityEpoch = 0;
    int _last = 0;
};

// Every point within `tolerance` of one line: no triangle can come of them, and inserting them
// one by one would degrade every point location into a scan of all triangles.
bool collinear(const std::vector<double>& xs, const std::vector<double>& ys, double tolerance) {
    // The point farthest from the first one gives the longest base line, against which the others
    // are measured.
    std::size_t far = 0;
    double farthest = 0;
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (const double d = std::hypot(xs[i] - xs[0], ys[i] - ys[0]); d > farthest) {
            farthest = d;
            far = i;
        }
    if (!(farthest > 0)) return true;
    // The cross product over the base length is the distance from the line: for a base from (0, 0)
    // to (10, 0) and the point (5, 2) it is 20 / 10 = 2.
    const double dx = xs[far] - xs[0], dy = ys[far] - ys[0];
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (std::abs(dx * (ys[i] - ys[0]) - dy * (xs[i] - xs[0])) / farthest >= tolerance) return false;
    return true;
}

}  // namespace

std::vector<QPointF> resampleRing(const std::vector<QPointF>& ring, double spacing) {
    if (ring.size() < 2 || !(spacing > 0)) return ring;
    std::vector<QPointF> out;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // The modulo closes the ring, so the edge from the last point back to the first is divided
        // as well.
        const QPointF p = ring[i], q = ring[(i + 1) % ring.size()];
        out.push_back(p);
        const double length = std::hypot(q.x() - p.x(), q.y() - p.y());
        if (!(length > spacing)) continue;
        // Bounded by the caller's vertex budget; a non-finite length never gets here.
        const auto k = std::int64_t(std::floor(length / spacing));
        // An edge of length 10 with spacing 4 gets k = 2 points, at one third and two thirds,
        // leaving pieces of about 3.33.
        for (std::int64_t j = 1; j <= k; ++j) out.push_back(p + (q - p) * (double(j) / double(k + 1)));
    }
    return out;
}

std::optional<DelaunayResult> delaunay(const std::vector<double>& points, double tolerance) {
    if (points.size() < 6) return std::nullopt;
    const double inverse = 1.0 / tolerance;
    std::unordered_set<std::pair<std::int64_t, std::int64_t>, SnapHash> taken;
    std::vector<double> xs, ys;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        const double px = points[i], py = points[i + 1];
        if (!std::isfinite(px) || !std::isfinite(py)) continue;
        const double sx = std::round(px * inverse), sy = std::round(py * inverse);
        // Cells beyond the integer range cannot be told apart: treat such points as unusable.
        if (!(std::abs(sx) < 9e18) || !(std::abs(sy) < 9e18)) continue;
        // Points rounding to the same cell count as one: at tolerance 0.5, x of 0.9 and 1.1 both
        // fall in cell 2. Triangle numbers refer to the points kept here, not to the input.
        if (!taken.emplace(std::int64_t(sx), std::int64_t(sy)).second) continue;
        xs.push_back(px);
        ys.push_back(py);
    }
    const int n = int(xs.size());
    if (n < 3 || collinear(xs, ys, tolerance)) return std::nullopt;
    const auto [minX, maxX] = std::ranges::minmax(xs);
    const auto [minY, maxY] = std::ranges::minmax(ys);
    const double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);

    // Aims at about two points a cell: 50 points give g = 5, hence 25 cells.
    const int g = std::max(1, int(std::ceil(std::sqrt(n / 2.0))));
    std::vector<int> cells(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        int cx = int(std::round((xs[std::size_t(i)] - minX) / w * (g - 1)));
        const int cy = int(std::round((ys[std::size_t(i)] - minY) / h * (g - 1)));
        // Odd rows run backwards so that consecutive cells touch. With g = 5, column 4 of row 0 is
        // cell 4, and column 4 of row 1 becomes cell 5.
        if (cy % 2 == 1) cx = g - 1 - cx;
        cells[std::size_t(i)] = cx + g * cy;
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, [&](int a, int b) {
        // Coordinates and then the index break ties within a cell, so the same input is inserted
        // in the same order each time.
        const auto key = [&](int i) { return std::tuple(cells[std::size_t(i)], xs[std::size_t(i)], ys[std::size_t(i)], i); };
        return key(a) < key(b);
    });

    // The helper corners lie far beyond the points' extent and are numbered n to n + 2, so a
    // corner number of n or more identifies them below.
    const double d = std::max(w, h) * 1000 + 1000, mx = (minX + maxX) / 2, my = (minY + maxY) / 2;
    std::vector<double> allX = xs, allY = ys;
    allX.insert(allX.end(), {mx - d, mx + d, mx});
    allY.insert(allY.end(), {my - d, my - d, my + d});
    Mesh mesh(std::move(allX), std::move(allY));
    mesh.addTriangle(n, n + 1, n + 2, -1, -1, -1);
    for (const int i : order) mesh.insert(i);

    DelaunayResult result;
    for (const int t : mesh.liveTriangles()) {
        const int a = mesh.vertex(t, 0), b = mesh.vertex(t, 1), c = mesh.vertex(t, 2);
        if (a >= n || b >= n || c >= n) continue;
        const double cross =
            (mesh.x(b) - mesh.x(a)) * (mesh.y(c) - mesh.y(a)) - (mesh.y(b) - mesh.y(a)) * (mesh.x(c) - mesh.x(a));
        if (std::abs(cross) < 1e-12) continue;
        // Swapping two corners turns a clockwise triangle round, so each one returned has positive
        // area.
        if (cross > 0)
            result.triangles.insert(result.triangles.end(), {a, b, c});
        else
            result.triangles.insert(result.triangles.end(), {a, c, b});
    }
    if (result.triangles.empty()) return std::nullopt;
    result.points.reserve(std::size_t(n) * 2);
    // Each kept point is listed, used by a triangle or not, so that the triangles' numbers still
    // match.
    for (int i = 0; i < n; ++i) result.points.insert(result.points.end(), {xs[std::size_t(i)], ys[std::size_t(i)]});
    return result;
}

}  // namespace vd
