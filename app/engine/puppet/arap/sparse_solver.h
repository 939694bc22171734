// Compressed-row sparse matrices and least squares through conjugate gradients on the normal
// equations with a Jacobi preconditioner.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vd {

struct SparseMatrix {
    int rows = 0;
    int cols = 0;
    std::vector<std::int32_t> rowStart;  // rows + 1
    std::vector<std::int32_t> columns;
    std::vector<double> values;

    // The diagonal of AᵀA: each column's sum of squares.
    std::vector<double> normalDiagonal() const;
    // out += Aᵀv; rows where v is exactly 0 are skipped.
    void multiplyTransposed(const std::vector<double>& v, std::vector<double>& out) const;
    // out = Ax.
    void multiply(const std::vector<double>& x, std::vector<double>& out) const;
    // out0 = Ax0 and out1 = Ax1 in one pass over the matrix, each sum as multiply adds it.
    void multiplyPair(const std::vector<double>& x0, const std::vector<double>& x1, std::vector<double>& out0,
                      std::vector<double>& out1) const;
};

// Entries in the order added; repeated (row, column) pairs add up.
class SparseBuilder {
  public:
    SparseBuilder(int rows, int cols) : _rows(rows), _cols(cols) {}
    void add(int row, int column, double value);
    SparseMatrix build() const;

  private:
    int _rows, _cols;
    std::vector<std::int32_t> _row, _column;
    std::vector<double> _value;
};

struct SolveReport {
    int iterations = 0;
    bool converged = false;
};

inline constexpr int kMaxSolveIterations = 240;

// AᵀA, each entry once: a system solved many times multiplies by it instead of by A and Aᵀ.
SparseMatrix normalMatrix(const SparseMatrix& a);

// Least squares of A x ≈ b by conjugate gradients on AᵀA x = Aᵀb with a Jacobi preconditioner:
// x holds the starting guess and receives the last finite iterate.
SolveReport solveNormalEquations(const SparseMatrix& a, const std::vector<double>& b, std::vector<double>& x);
// The same with normalMatrix(a) given.
SolveReport solveNormalEquations(const SparseMatrix& a, const SparseMatrix& normal, const std::vector<double>& b,
                                 std::vector<double>& x);
// Two systems of one matrix solved side by side: each takes exactly the steps it would alone, and
// the matrix is read once per step for both.
std::pair<SolveReport, SolveReport> solveNormalEquationsPair(const SparseMatrix& a, const SparseMatrix& normal,
                                                             const std::vector<double>& b0, std::vector<double>& x0,
                                                             const std::vector<double>& b1, std::vector<double>& x1);

}  // namespace vd
