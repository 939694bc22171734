// As-rigid-as-possible positions for a triangle mesh with some vertices pinned: a similarity-
// invariant fit (step 1), then, unless distorting, rounds of one rotation per triangle and a
// fit of the edges to the rotated rest edges (step 2). Every record and row weighs 1.
#pragma once

#include "engine/puppet/arap/normal_factor.h"
#include "engine/puppet/arap/sparse_solver.h"
#include "layers/base/puppet_spec.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vd {

struct ArapConstraint {
    int vertex = 0;
    double x = 0;
    double y = 0;
};

struct ArapSystem {
    std::vector<float> rest;              // x, y per vertex
    std::vector<std::uint32_t> indices;   // three a triangle
    std::vector<std::int32_t> freeIndex;  // per vertex: its number among the free, or -1 when pinned
    int freeCount = 0;
    SparseMatrix step1Matrix;                         // 2 rows a record, x and y of each free vertex interleaved
    SparseMatrix step1Normal;                         // its AᵀA
    std::shared_ptr<const NormalFactor> step1Factor;  // of step1Normal; none where it is too large or singular
    std::vector<std::int32_t> recordVertices;
    std::vector<double> recordReal;
    std::vector<double> recordImaginary;
    SparseMatrix step2Matrix;  // a row per half-edge, a column per free vertex
    SparseMatrix step2Normal;  // its AᵀA
    std::shared_ptr<const NormalFactor> step2Factor;
    std::vector<std::int32_t> edgeFrom;
    std::vector<std::int32_t> edgeTo;

    std::size_t vertexCount() const { return rest.size() / 2; }
    // What the factors hold: a system lives as long as its mesh and pins stay cached.
    std::int64_t factorBytes() const;
};

struct ArapSolution {
    std::vector<float> positions;
    int iterations = 0;  // conjugate-gradient steps, and 1 per substitution into a factor
};

// None with fewer than 3 vertices, no triangle, nothing or everything pinned, or no record.
// Pinned numbers may repeat or lie out of range. The factors take most of the time: cancelled is
// asked before each, and none is made once it answers true (the system is then of no use).
std::optional<ArapSystem> buildArapSystem(const std::vector<float>& rest, const std::vector<std::uint32_t>& indices,
                                          const std::vector<int>& pinnedVertices,
                                          const std::function<bool()>& cancelled = {});

// Constraints out of range are ignored; a later one on a vertex wins. A warm start is used only
// when it holds exactly two values per vertex, and only by a stage without a factor. Non-finite
// results are written as 0.
ArapSolution solveArap(const ArapSystem& system, const std::vector<ArapConstraint>& constraints, PuppetMode mode,
                       const std::vector<float>* warmStart = nullptr);

}  // namespace vd
