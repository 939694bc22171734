/*
 * Turns the repeated least-squares solves of one matrix into substitutions by factoring its normal
 * matrix once with Eigen. Creation refuses matrices that are empty, not square, too costly or
 * close to singular by returning null, so an existing factor has passed those checks. Solving
 * forms the gradient from the original matrix, which is not stored here, so callers must pass the
 * one the normal matrix was made from.
 */
#include "engine/puppet/arap/normal_factor.h"

#include <Eigen/SparseCholesky>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace vd {
namespace {

using EigenMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

// A pivot this small beside the largest diagonal entry is rounding of a zero one.
constexpr double kSingularPivot = 1e-10;

// Aᵀb, a column per b.
Eigen::MatrixXd gradientsOf(const SparseMatrix& a, std::initializer_list<const std::vector<double>*> bs) {
    Eigen::MatrixXd gradients(a.cols, Eigen::Index(bs.size()));
    std::vector<double> column(std::size_t(a.cols));
    Eigen::Index at = 0;
    for (const std::vector<double>* b : bs) {
        std::ranges::fill(column, 0.0);
        a.multiplyTransposed(*b, column);
        gradients.col(at++) = Eigen::Map<const Eigen::VectorXd>(column.data(), a.cols);
    }
    return gradients;
}

// Returns 0 when no diagonal entry is stored, which makes the factor be refused.
double largestDiagonal(const SparseMatrix& m) {
    double largest = 0;
    for (int r = 0; r < m.rows; ++r)
        for (std::int32_t e = m.rowStart[std::size_t(r)]; e < m.rowStart[std::size_t(r) + 1]; ++e)
            if (m.columns[std::size_t(e)] == r) largest = std::max(largest, std::abs(m.values[std::size_t(e)]));
    return largest;
}

}  // namespace

// The factor's entry count is known after the symbolic analysis, before the numeric work.
struct NormalFactor::Ldlt : Eigen::SimplicialLDLT<EigenMatrix> {
    // Derives from Eigen's class to reach its protected factor storage.
    std::int64_t entries() const { return std::int64_t(m_matrix.nonZeros()); }
};

NormalFactor::NormalFactor(std::unique_ptr<Ldlt> ldlt) : _ldlt(std::move(ldlt)) {}

// Defined here because the unique_ptr can delete Ldlt only where that type is complete.
NormalFactor::~NormalFactor() = default;

std::shared_ptr<const NormalFactor> NormalFactor::of(const SparseMatrix& normal) {
    if (normal.rows != normal.cols || normal.rows == 0) return nullptr;
    // Symmetric: its compressed rows are its compressed columns.
    const Eigen::Map<const EigenMatrix> matrix(normal.rows, normal.cols, Eigen::Index(normal.values.size()),
                                               normal.rowStart.data(), normal.columns.data(), normal.values.data());
    auto ldlt = std::make_unique<Ldlt>();
    ldlt->analyzePattern(matrix);
    // Checked between the two phases, so an oversized factor costs no numeric work.
    if (ldlt->info() != Eigen::Success || ldlt->entries() > kMaxEntries) return nullptr;
    ldlt->factorize(matrix);
    if (ldlt->info() != Eigen::Success) return nullptr;
    const double largest = largestDiagonal(normal);
    const auto pivots = ldlt->vectorD();
    // The numeric phase can succeed with negative or tiny pivots, so they are judged here: with a
    // largest diagonal of 4, each must exceed 4e-10. The negated comparisons also refuse NaN.
    if (!(largest > 0) || !pivots.allFinite() || !(pivots.minCoeff() > kSingularPivot * largest)) return nullptr;
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<const NormalFactor>(new NormalFactor(std::move(ldlt)));
}

bool NormalFactor::solve(const SparseMatrix& a, const std::vector<double>& b, std::vector<double>& x) const {
    const Eigen::VectorXd solved = _ldlt->solve(gradientsOf(a, {&b}).col(0));
    // The result is complete before x is written, so a refusal leaves the caller's guess intact.
    if (!solved.allFinite()) return false;
    x.assign(solved.data(), solved.data() + solved.size());
    return true;
}

bool NormalFactor::solvePair(const SparseMatrix& a, const std::vector<double>& b0, std::vector<double>& x0,
                             const std::vector<double>& b1, std::vector<double>& x1) const {
    const Eigen::MatrixXd solved = _ldlt->solve(gradientsOf(a, {&b0, &b1}));
    // One non-finite value in either column rejects both, so the pair is replaced together or not
    // at all.
    if (!solved.allFinite()) return false;
    x0.assign(solved.col(0).data(), solved.col(0).data() + a.cols);
    x1.assign(solved.col(1).data(), solved.col(1).data() + a.cols);
    return true;
}

// Counts 12 bytes an entry and 20 a row: 10000 entries and 1000 rows make 140000.
std::int64_t NormalFactor::bytes() const {
    const auto n = std::int64_t(_ldlt->vectorD().size());
    // Values and row numbers of L, its column starts, D and the two permutations.
    return _ldlt->entries() * std::int64_t(sizeof(double) + sizeof(int)) +
           n * std::int64_t(sizeof(int) * 3 + sizeof(double));
}

}  // namespace vd
