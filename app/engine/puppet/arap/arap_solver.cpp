/*
 * Poses a triangle mesh from the positions of its pinned vertices by two linear least-squares
 * fits. Building prepares what depends on the rest mesh and the choice of pins: the free
 * numbering, both matrices, their normal matrices and, where possible, factors. Solving then
 * changes just the right-hand sides, so one system serves many poses. The first fit yields a shape
 * that the second refines by alternating between finding triangle rotations and solving for
 * positions. Pinned vertices have no columns in either matrix; their known contribution is moved
 * to the right-hand side.
 */
#include "engine/puppet/arap/arap_solver.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

constexpr int kRefineRounds = 6;
// Compared with a squared distance, so it stands for a move of 0.02 in mesh units.
constexpr double kSettledMove = 4e-4;

// The factor's substitution where the stage has one, else conjugate gradients from x; the steps taken.
int solveStage(const SparseMatrix& a, const SparseMatrix& normal, const NormalFactor* factor,
               const std::vector<double>& b, std::vector<double>& x) {
    // A failed substitution leaves x as it was, so the iterations below still begin from the
    // caller's starting guess.
    if (factor && factor->solve(a, b, x)) return 1;
    return solveNormalEquations(a, normal, b, x).iterations;
}

int solveStagePair(const SparseMatrix& a, const SparseMatrix& normal, const NormalFactor* factor,
                   const std::vector<double>& b0, std::vector<double>& x0, const std::vector<double>& b1,
                   std::vector<double>& x1) {
    if (factor && factor->solvePair(a, b0, x0, b1, x1)) return 2;
    const auto [along0, along1] = solveNormalEquationsPair(a, normal, b0, x0, b1, x1);
    return along0.iterations + along1.iterations;
}

// Coordinates by mesh vertex, pinned ones included, unlike the solver's unknowns, which are
// numbered by freeIndex.
struct Shape {
    std::vector<double> x, y;
};

// A negative number would turn into a huge index, so freeIndex values are tested for -1 before
// they come here.
std::size_t at(std::int64_t i) {
    return std::size_t(i);
}

// Writes each triangle corner d in the frame of its opposite edge e to f. Taking points as complex
// numbers, d - e = z(f - e) with z = l + im, which gives the record d + (z - 1)e - zf = 0. It
// holds under any shift, turn or uniform scale. For e (0,0), f (2,0) and d (0,2), h is 4, l is 0
// and m is 1.
void addStep1Records(ArapSystem& s) {
    const auto px = [&](std::int32_t v) { return double(s.rest[at(v) * 2]); };
    const auto py = [&](std::int32_t v) { return double(s.rest[at(v) * 2 + 1]); };
    for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3)
        for (std::size_t k = 0; k < 3; ++k) {
            const auto e = std::int32_t(s.indices[t + k]), f = std::int32_t(s.indices[t + (k + 1) % 3]),
                       d = std::int32_t(s.indices[t + (k + 2) % 3]);
            const double ex = px(f) - px(e), ey = py(f) - py(e), h = ex * ex + ey * ey;
            // An edge of almost no length gives no frame and would divide by nearly zero; the
            // triangle's other edges may still add their records.
            if (h < 1e-18) continue;
            const double dx = px(d) - px(e), dy = py(d) - py(e);
            const double l = (dx * ex + dy * ey) / h, m = (dy * ex - dx * ey) / h;
            s.recordVertices.insert(s.recordVertices.end(), {d, e, f});
            s.recordReal.insert(s.recordReal.end(), {1.0, l - 1.0, -l});
            s.recordImaginary.insert(s.recordImaginary.end(), {0.0, m, -m});
        }
}

SparseMatrix step1Matrix(const ArapSystem& s) {
    const int records = int(s.recordVertices.size() / 3);
    SparseBuilder builder(2 * records, 2 * s.freeCount);
    for (int j = 0; j < records; ++j)
        for (int i = 0; i < 3; ++i) {
            const std::size_t slot = at(j) * 3 + at(i);
            const std::int32_t u = s.freeIndex[at(s.recordVertices[slot])];
            if (u < 0) continue;
            const double a = s.recordReal[slot], b = s.recordImaginary[slot];
            // Multiplying a + ib by x + iy gives ax - by for the real row 2j and bx + ay for the
            // imaginary row 2j + 1.
            if (a != 0) builder.add(2 * j, 2 * u, a);
            if (b != 0) builder.add(2 * j, 2 * u + 1, -b);
            if (b != 0) builder.add(2 * j + 1, 2 * u, b);
            if (a != 0) builder.add(2 * j + 1, 2 * u + 1, a);
        }
    return builder.build();
}

// Besides building the matrix, fills edgeFrom and edgeTo, which must be empty on entry because
// their size is the row number. Row t + k therefore belongs to the half-edge starting at indices[t
// + k], and step2Rhs relies on that. Each row states position(to) minus position(from).
SparseMatrix step2Matrix(ArapSystem& s) {
    const int halfEdges = int(s.indices.size() / 3 * 3);
    SparseBuilder builder(halfEdges, s.freeCount);
    for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3)
        for (std::size_t k = 0; k < 3; ++k) {
            const auto from = std::int32_t(s.indices[t + k]), to = std::int32_t(s.indices[t + (k + 1) % 3]);
            const int row = int(s.edgeFrom.size());
            s.edgeFrom.push_back(from);
            s.edgeTo.push_back(to);
            if (const std::int32_t u = s.freeIndex[at(from)]; u >= 0) builder.add(row, u, -1);
            if (const std::int32_t u = s.freeIndex[at(to)]; u >= 0) builder.add(row, u, 1);
        }
    return builder.build();
}

std::vector<double> step1Rhs(const ArapSystem& s, const Shape& constrained) {
    const std::size_t records = s.recordVertices.size() / 3;
    std::vector<double> rhs(records * 2, 0.0);
    for (std::size_t j = 0; j < records; ++j)
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t slot = j * 3 + i;
            const auto v = at(s.recordVertices[slot]);
            // Free vertices are covered by the matrix; a pinned one is a known product, subtracted
            // here with the same signs as in step1Matrix.
            if (s.freeIndex[v] >= 0) continue;
            const double a = s.recordReal[slot], b = s.recordImaginary[slot];
            rhs[2 * j] -= a * constrained.x[v] - b * constrained.y[v];
            rhs[2 * j + 1] -= b * constrained.x[v] + a * constrained.y[v];
        }
    return rhs;
}

struct Refined {
    Shape shape;
    int iterations = 0;
};

// Gives each half-edge the vector it should have next. The triangle's best rotation comes from
// summed dot and cross products of rest and current edges: a rest edge (1,0) now at (0,1) adds dot
// 0 and cross 1, hence 90 degrees. Only the angle is kept, so scale picked up in step 1 is not
// carried into the rotated edge.
void step2Rhs(const ArapSystem& s, const Shape& current, const Shape& constrained, double w, std::vector<double>& bx,
              std::vector<double>& by) {
    const auto rx = [&](std::size_t v) { return double(s.rest[v * 2]); };
    const auto ry = [&](std::size_t v) { return double(s.rest[v * 2 + 1]); };
    for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3) {
        double dotSum = 0, crossSum = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t row = t + k, from = at(s.edgeFrom[row]), to = at(s.edgeTo[row]);
            const double ax = rx(to) - rx(from), ay = ry(to) - ry(from);
            const double qx = current.x[to] - current.x[from], qy = current.y[to] - current.y[from];
            dotSum += ax * qx + ay * qy;
            crossSum += ax * qy - ay * qx;
        }
        // For a collapsed triangle both sums are rounding noise and so would be the angle; the
        // rest edges are then used unrotated.
        const bool identity = std::abs(crossSum) < 1e-15 && std::abs(dotSum) < 1e-15;
        const double theta = identity ? 0.0 : std::atan2(crossSum, dotSum);
        const double c = std::cos(theta), sn = std::sin(theta);
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t row = t + k, from = at(s.edgeFrom[row]), to = at(s.edgeTo[row]);
            const double ax = rx(to) - rx(from), ay = ry(to) - ry(from);
            const double qx = current.x[to] - current.x[from], qy = current.y[to] - current.y[from];
            // With w = 1 the target is the rotated rest edge, with 0.5 halfway to it: an unrotated
            // edge of rest length 1 now 2 long aims for 1 or 1.5.
            double tx = (1 - w) * qx + w * (ax * c - ay * sn);
            double ty = (1 - w) * qy + w * (ax * sn + ay * c);
            // The row for a pinned start keeps just the end's +1, so the start's position moves to
            // the right with a plus; a pinned end moves with a minus.
            if (s.freeIndex[from] < 0) {
                tx += constrained.x[from];
                ty += constrained.y[from];
            }
            if (s.freeIndex[to] < 0) {
                tx -= constrained.x[to];
                ty -= constrained.y[to];
            }
            bx[row] = tx;
            by[row] = ty;
        }
    }
}

// Alternates rotations and positions for at most kRefineRounds rounds. Here x and y do not mix, so
// one matrix serves both as a pair. The unknowns carry over between rounds, giving the iterative
// solver a close start, while pinned entries of the shape keep the values they had in first.
Refined refine(const ArapSystem& s, const Shape& first, const Shape& constrained, double w) {
    Refined out{first, 0};
    const std::size_t n = s.vertexCount();
    std::vector<double> ux(at(s.freeCount)), uy(at(s.freeCount));
    for (std::size_t v = 0; v < n; ++v)
        if (const std::int32_t f = s.freeIndex[v]; f >= 0) {
            ux[at(f)] = first.x[v];
            uy[at(f)] = first.y[v];
        }
    std::vector<double> bx(s.edgeFrom.size()), by(s.edgeFrom.size());
    for (int round = 0; round < kRefineRounds; ++round) {
        step2Rhs(s, out.shape, constrained, w, bx, by);
        out.iterations += solveStagePair(s.step2Matrix, s.step2Normal, s.step2Factor.get(), bx, ux, by, uy);
        double largest = 0;
        for (std::size_t v = 0; v < n; ++v) {
            const std::int32_t f = s.freeIndex[v];
            if (f < 0) continue;
            const double dx = ux[at(f)] - out.shape.x[v], dy = uy[at(f)] - out.shape.y[v];
            largest = std::max(largest, dx * dx + dy * dy);
            out.shape.x[v] = ux[at(f)];
            out.shape.y[v] = uy[at(f)];
        }
        // Tested after the new positions are stored, so the round that settles still counts in the
        // result.
        if (largest <= kSettledMove) break;
    }
    return out;
}

}  // namespace

std::optional<ArapSystem> buildArapSystem(const std::vector<float>& rest, const std::vector<std::uint32_t>& indices,
                                          const std::vector<int>& pinnedVertices,
                                          const std::function<bool()>& cancelled) {
    const std::size_t n = rest.size() / 2;
    if (n <= 2 || indices.size() < 3) return std::nullopt;
    // Later code indexes the rest positions by these numbers without checks, so one bad index
    // refuses the whole mesh.
    if (std::ranges::any_of(indices, [n](std::uint32_t i) { return i >= n; })) return std::nullopt;
    ArapSystem s;
    s.rest = rest;
    s.indices = indices;
    // Drops a trailing partial triangle, for example 7 indices become 6, so that half-edge rows
    // and indices match.
    s.indices.resize(indices.size() / 3 * 3);
    std::vector<bool> pinned(n, false);
    for (const int v : pinnedVertices)
        if (v >= 0 && std::size_t(v) < n) pinned[std::size_t(v)] = true;
    s.freeIndex.assign(n, -1);
    // Numbers the free vertices without gaps: with vertex 1 of 4 pinned, freeIndex is 0, -1, 1, 2
    // and freeCount is 3.
    for (std::size_t v = 0; v < n; ++v)
        if (!pinned[v]) s.freeIndex[v] = s.freeCount++;
    // With no free vertex there is nothing to solve for, and with no pin nothing holds the mesh in
    // place.
    if (s.freeCount == 0 || std::size_t(s.freeCount) == n) return std::nullopt;
    addStep1Records(s);
    if (s.recordVertices.empty()) return std::nullopt;
    s.step1Matrix = step1Matrix(s);
    s.step2Matrix = step2Matrix(s);
    s.step1Normal = normalMatrix(s.step1Matrix);
    s.step2Normal = normalMatrix(s.step2Matrix);
    const auto stopped = [&] { return cancelled && cancelled(); };
    if (stopped()) return std::nullopt;
    // May be null, and the system is still usable: each solve stage then falls back to conjugate
    // gradients.
    s.step1Factor = NormalFactor::of(s.step1Normal);
    if (stopped()) return std::nullopt;
    s.step2Factor = NormalFactor::of(s.step2Normal);
    return s;
}

std::int64_t ArapSystem::factorBytes() const {
    return (step1Factor ? step1Factor->bytes() : 0) + (step2Factor ? step2Factor->bytes() : 0);
}

ArapSolution solveArap(const ArapSystem& system, const std::vector<ArapConstraint>& constraints, PuppetMode mode,
                       const std::vector<float>* warmStart) {
    const std::size_t n = system.vertexCount();
    // Begins at the rest positions, so a pinned vertex without a constraint stays at rest. A
    // constraint on a free vertex does not hold it; it merely shifts the starting guess when there
    // is no warm start.
    Shape constrained{std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t v = 0; v < n; ++v) {
        constrained.x[v] = system.rest[v * 2];
        constrained.y[v] = system.rest[v * 2 + 1];
    }
    for (const ArapConstraint& c : constraints)
        if (c.vertex >= 0 && std::size_t(c.vertex) < n) {
            constrained.x[at(c.vertex)] = c.x;
            constrained.y[at(c.vertex)] = c.y;
        }
    const std::vector<double> rhs = step1Rhs(system, constrained);
    const bool warm = warmStart && warmStart->size() == n * 2;
    // This guess matters when step 1 has no factor. A single pin, for one, leaves the mesh free to
    // turn and scale about it, so many shapes fit equally well and the iterations' start
    // influences which one results.
    std::vector<double> u(at(system.freeCount) * 2);
    for (std::size_t v = 0; v < n; ++v)
        if (const std::int32_t f = system.freeIndex[v]; f >= 0) {
            u[at(f) * 2] = warm ? double((*warmStart)[v * 2]) : constrained.x[v];
            u[at(f) * 2 + 1] = warm ? double((*warmStart)[v * 2 + 1]) : constrained.y[v];
        }
    ArapSolution solution;
    solution.iterations = solveStage(system.step1Matrix, system.step1Normal, system.step1Factor.get(), rhs, u);
    Shape first = constrained;
    for (std::size_t v = 0; v < n; ++v)
        if (const std::int32_t f = system.freeIndex[v]; f >= 0) {
            first.x[v] = u[at(f) * 2];
            first.y[v] = u[at(f) * 2 + 1];
        }
    Shape result = first;
    // Distort keeps the step 1 shape, in which triangles may change scale; rigid pulls edges fully
    // to rest length, and other modes halfway.
    if (mode != PuppetMode::distort) {
        Refined refined = refine(system, first, constrained, mode == PuppetMode::rigid ? 1.0 : 0.5);
        solution.iterations += refined.iterations;
        result = std::move(refined.shape);
    }
    solution.positions.resize(n * 2);
    for (std::size_t v = 0; v < n; ++v) {
        solution.positions[v * 2] = std::isfinite(result.x[v]) ? float(result.x[v]) : 0.0f;
        solution.positions[v * 2 + 1] = std::isfinite(result.y[v]) ? float(result.y[v]) : 0.0f;
    }
    return solution;
}

}  // namespace vd
