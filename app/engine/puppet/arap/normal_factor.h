// A sparse Cholesky (LDLᵀ) factor of a normal matrix AᵀA, made once per matrix: each least-squares
// solve A x ≈ b after it is a substitution instead of iterations.
#pragma once

#include "engine/puppet/arap/sparse_solver.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vd {

class NormalFactor {
  public:
    // Entries of the factor above which a system keeps its iterative solve (about 12 bytes each).
    static constexpr std::int64_t kMaxEntries = 2'000'000;

    // None when the factor would hold more than kMaxEntries entries, or AᵀA is singular or not
    // positive: a system that the pins do not hold fixed has no single solution to substitute for.
    static std::shared_ptr<const NormalFactor> of(const SparseMatrix& normal);

    ~NormalFactor();
    NormalFactor(const NormalFactor&) = delete;
    NormalFactor& operator=(const NormalFactor&) = delete;

    // x = (AᵀA)⁻¹ Aᵀb for each pair (b, x) given; false, with x untouched, when the result is not finite.
    bool solve(const SparseMatrix& a, const std::vector<double>& b, std::vector<double>& x) const;
    bool solvePair(const SparseMatrix& a, const std::vector<double>& b0, std::vector<double>& x0,
                   const std::vector<double>& b1, std::vector<double>& x1) const;
    // What the factor holds in memory.
    std::int64_t bytes() const;

  private:
    struct Ldlt;
    explicit NormalFactor(std::unique_ptr<Ldlt> ldlt);

    std::unique_ptr<Ldlt> _ldlt;
};

}  // namespace vd
