#include "services/puppet/arap/sparse_solver.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
    return sum;
}

}  // namespace

std::vector<double> SparseMatrix::normalDiagonal() const {
    std::vector<double> diagonal(std::size_t(cols), 0.0);
    for (std::size_t e = 0; e < values.size(); ++e) diagonal[std::size_t(columns[e])] += values[e] * values[e];
    return diagonal;
}

void SparseMatrix::multiplyTransposed(const std::vector<double>& v, std::vector<double>& out) const {
    for (int r = 0; r < rows; ++r) {
        const double value = v[std::size_t(r)];
        if (value == 0) continue;
        for (std::int32_t e = rowStart[std::size_t(r)]; e < rowStart[std::size_t(r) + 1]; ++e)
            out[std::size_t(columns[std::size_t(e)])] += values[std::size_t(e)] * value;
    }
}

void SparseMatrix::multiply(const std::vector<double>& x, std::vector<double>& out) const {
    out.assign(std::size_t(rows), 0.0);
    for (int r = 0; r < rows; ++r) {
        double sum = 0;
        for (std::int32_t e = rowStart[std::size_t(r)]; e < rowStart[std::size_t(r) + 1]; ++e)
            sum += values[std::size_t(e)] * x[std::size_t(columns[std::size_t(e)])];
        out[std::size_t(r)] = sum;
    }
}

void SparseBuilder::add(int row, int column, double value) {
    _row.push_back(row);
    _column.push_back(column);
    _value.push_back(value);
}

SparseMatrix SparseBuilder::build() const {
    SparseMatrix m;
    m.rows = _rows;
    m.cols = _cols;
    m.rowStart.assign(std::size_t(_rows) + 1, 0);
    for (const std::int32_t r : _row) ++m.rowStart[std::size_t(r) + 1];
    for (std::size_t r = 0; r < std::size_t(_rows); ++r) m.rowStart[r + 1] += m.rowStart[r];
    m.columns.resize(_row.size());
    m.values.resize(_row.size());
    std::vector<std::int32_t> next(m.rowStart.begin(), m.rowStart.end() - 1);
    for (std::size_t e = 0; e < _row.size(); ++e) {
        const auto at = std::size_t(next[std::size_t(_row[e])]++);
        m.columns[at] = _column[e];
        m.values[at] = _value[e];
    }
    return m;
}

SparseMatrix normalMatrix(const SparseMatrix& a) {
    std::vector<std::vector<std::pair<std::int32_t, double>>> rows(std::size_t(a.cols));
    for (int r = 0; r < a.rows; ++r)
        for (std::int32_t i = a.rowStart[std::size_t(r)]; i < a.rowStart[std::size_t(r) + 1]; ++i)
            for (std::int32_t j = a.rowStart[std::size_t(r)]; j < a.rowStart[std::size_t(r) + 1]; ++j)
                rows[std::size_t(a.columns[std::size_t(i)])].emplace_back(
                    a.columns[std::size_t(j)], a.values[std::size_t(i)] * a.values[std::size_t(j)]);
    SparseMatrix n;
    n.rows = a.cols;
    n.cols = a.cols;
    n.rowStart.push_back(0);
    for (auto& row : rows) {
        std::ranges::sort(row, {}, &std::pair<std::int32_t, double>::first);
        for (std::size_t e = 0; e < row.size(); ++e) {
            if (e > 0 && row[e].first == row[e - 1].first) {
                n.values.back() += row[e].second;
                continue;
            }
            n.columns.push_back(row[e].first);
            n.values.push_back(row[e].second);
        }
        n.rowStart.push_back(std::int32_t(n.columns.size()));
    }
    return n;
}

SolveReport solveNormalEquations(const SparseMatrix& a, const std::vector<double>& b, std::vector<double>& x) {
    return solveNormalEquations(a, normalMatrix(a), b, x);
}

SolveReport solveNormalEquations(const SparseMatrix& a, const SparseMatrix& normal, const std::vector<double>& b,
                                 std::vector<double>& x) {
    const std::size_t n = std::size_t(a.cols);
    std::vector<double> g(n, 0.0);
    a.multiplyTransposed(b, g);
    std::vector<double> preconditioner = a.normalDiagonal();
    for (double& d : preconditioner) d = d > 1e-300 ? 1.0 / d : 1.0;
    std::vector<double> good = x, ax(n), r(n), z(n), p(n), q(n);
    normal.multiply(x, ax);
    for (std::size_t i = 0; i < n; ++i) {
        r[i] = g[i] - ax[i];
        z[i] = preconditioner[i] * r[i];
    }
    p = z;
    double rho = dot(r, z);
    const double tolerance = std::max(dot(g, g) * 1e-4 * 1e-4, 1e-30);
    int k = 0;
    while (k < kMaxSolveIterations && std::isfinite(rho)) {
        if (dot(r, r) <= tolerance) return {k, true};
        normal.multiply(p, q);
        const double den = dot(p, q);
        if (!std::isfinite(den) || std::abs(den) < 1e-300) break;
        const double alpha = rho / den;
        if (!std::isfinite(alpha)) break;
        for (std::size_t i = 0; i < n; ++i) {
            x[i] += alpha * p[i];
            if (!std::isfinite(x[i])) {
                x = good;
                return {k, false};
            }
            r[i] -= alpha * q[i];
        }
        good = x;
        for (std::size_t i = 0; i < n; ++i) z[i] = preconditioner[i] * r[i];
        const double next = dot(r, z);
        if (!std::isfinite(next)) break;
        for (std::size_t i = 0; i < n; ++i) p[i] = z[i] + (next / rho) * p[i];
        rho = next;
        ++k;
    }
    x = good;
    return {k, false};
}

}  // namespace vd
