/*
 * Assembles compressed-row matrices from loose entries and solves least squares by conjugate
 * gradients on the normal equations. SparseBuilder::build groups the entries by row, and
 * normalMatrix multiplies AᵀA out once, after which A itself is read only for the right-hand side
 * and the preconditioner. A Descent holds the state of one system and is driven from outside: ask
 * beforeStep, fill product() with the matrix times direction(), then call step. That split lets
 * the pair solver work out two products in one pass while both runs are active.
 */
#include "engine/puppet/arap/sparse_solver.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
    return sum;
}

// 1 / the diagonal of AᵀA, 1 where it is (nearly) zero.
std::vector<double> jacobiOf(const SparseMatrix& a) {
    std::vector<double> preconditioner = a.normalDiagonal();
    // Without the threshold, a column with no entries or only vanishing ones would give an
    // infinite factor; such an unknown is left unscaled.
    for (double& d : preconditioner) d = d > 1e-300 ? 1.0 / d : 1.0;
    return preconditioner;
}

// Preconditioned conjugate gradients on AᵀA x = Aᵀb, one step at a time so that two systems of one
// matrix can share its reads; x holds the start and receives the last finite iterate. The
// preconditioner and x must outlive it.
class Descent {
  public:
    // _good starts as a copy of the caller's guess, so a run that stops before finishing its first
    // update hands that guess back.
    Descent(const SparseMatrix& a, const SparseMatrix& normal, const std::vector<double>& preconditioner,
            const std::vector<double>& b, std::vector<double>& x)
        : _preconditioner(preconditioner), _x(x), _good(x) {
        const std::size_t n = std::size_t(a.cols);
        // g has to start at zero because multiplyTransposed adds into it, while multiply clears ax
        // itself.
        std::vector<double> g(n, 0.0), ax(n);
        a.multiplyTransposed(b, g);
        normal.multiply(x, ax);
        _r.resize(n);
        _z.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            _r[i] = g[i] - ax[i];
            _z[i] = _preconditioner[i] * _r[i];
        }
        _p = _z;
        _q.resize(n);
        _rho = dot(_r, _z);
        // Both sides of the test are squared lengths, so a run is done once its residual is 1e-4
        // times as long as Aᵀb. The floor leaves a reachable target when Aᵀb is zero and the
        // relative part is 0.
        _tolerance = std::max(dot(g, g) * 1e-4 * 1e-4, 1e-30);
    }

    bool running() const { return !_ended; }
    const std::vector<double>& direction() const { return _p; }
    std::vector<double>& product() { return _q; }
    SolveReport report() const { return _report; }

    // Whether a step is to be taken, with the product of AᵀA and direction() in product();
    // otherwise the run has ended.
    bool beforeStep() {
        // A NaN or infinity in the residual shows up in _rho and ends the run here. The limit is
        // tested before the residual, so after 240 steps converged is false whatever the residual.
        if (!(_k < kMaxSolveIterations && std::isfinite(_rho))) return stop();
        // A starting guess that is already good enough ends here with 0 iterations and converged
        // set.
        if (dot(_r, _r) <= _tolerance) {
            _ended = true;
            _report = {_k, true};
            return false;
        }
        return true;
    }

    void step() {
        const double den = dot(_p, _q);
        // den is the squared length of A times the direction. Near zero, moving along the
        // direction hardly changes Ax and alpha would blow up.
        if (!std::isfinite(den) || std::abs(den) < 1e-300) return void(stop());
        const double alpha = _rho / den;
        if (!std::isfinite(alpha)) return void(stop());
        for (std::size_t i = 0; i < _x.size(); ++i) {
            _x[i] += alpha * _p[i];
            // _x is the caller's vector, changed in place, so a failure here leaves it part new
            // and part old. stop() restores it whole from _good, which is why _good is refreshed
            // only after this loop has finished.
            if (!std::isfinite(_x[i])) return void(stop());
            _r[i] -= alpha * _q[i];
        }
        _good = _x;
        for (std::size_t i = 0; i < _x.size(); ++i) _z[i] = _preconditioner[i] * _r[i];
        const double next = dot(_r, _z);
        // The update just made is already in _good and is kept, though _k has not counted it.
        if (!std::isfinite(next)) return void(stop());
        // The ratio needs the previous _rho, so _rho may be replaced only after this loop.
        for (std::size_t i = 0; i < _x.size(); ++i) _p[i] = _z[i] + (next / _rho) * _p[i];
        _rho = next;
        ++_k;
    }

  private:
    bool stop() {
        _x = _good;
        _ended = true;
        _report = {_k, false};
        return false;
    }

    const std::vector<double>& _preconditioner;
    std::vector<double>& _x;
    std::vector<double> _good, _r, _z, _p, _q;
    double _rho = 0, _tolerance = 0;
    int _k = 0;
    bool _ended = false;
    SolveReport _report;
};

}  // namespace

std::vector<double> SparseMatrix::normalDiagonal() const {
    std::vector<double> diagonal(std::size_t(cols), 0.0);
    for (std::size_t e = 0; e < values.size(); ++e) diagonal[std::size_t(columns[e])] += values[e] * values[e];
    return diagonal;
}

// The matrix is stored by rows, so the transpose is applied by scattering each row's entries into
// the columns they touch, without building Aᵀ.
void SparseMatrix::multiplyTransposed(const std::vector<double>& v, std::vector<double>& out) const {
    for (int r = 0; r < rows; ++r) {
        const double value = v[std::size_t(r)];
        if (value == 0) continue;
        for (std::int32_t e = rowStart[std::size_t(r)]; e < rowStart[std::size_t(r) + 1]; ++e)
            out[std::size_t(columns[std::size_t(e)])] += values[std::size_t(e)] * value;
    }
}

void SparseMatrix::multiply(const std::vector<double>& x, std::vector<double>& out) const {
    // The output is cleared before x is read, so the two must be different vectors.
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

// Neither output may be one of the inputs, as both are cleared first.
void SparseMatrix::multiplyPair(const std::vector<double>& x0, const std::vector<double>& x1, std::vector<double>& out0,
                                std::vector<double>& out1) const {
    out0.assign(std::size_t(rows), 0.0);
    out1.assign(std::size_t(rows), 0.0);
    for (int r = 0; r < rows; ++r) {
        double sum0 = 0, sum1 = 0;
        for (std::int32_t e = rowStart[std::size_t(r)]; e < rowStart[std::size_t(r) + 1]; ++e) {
            const double value = values[std::size_t(e)];
            const auto column = std::size_t(columns[std::size_t(e)]);
            sum0 += value * x0[column];
            sum1 += value * x1[column];
        }
        out0[std::size_t(r)] = sum0;
        out1[std::size_t(r)] = sum1;
    }
}

SparseMatrix SparseBuilder::build() const {
    SparseMatrix m;
    m.rows = _rows;
    m.cols = _cols;
    m.rowStart.assign(std::size_t(_rows) + 1, 0);
    // Counts go one slot late so that the running sum turns them into row starts. Entries in rows
    // 0, 2 and 2 of three rows give 0, 1, 0, 2 and then 0, 1, 1, 3: row 1 is empty and row 2 holds
    // entries 1 and 2.
    for (const std::int32_t r : _row) ++m.rowStart[std::size_t(r) + 1];
    for (std::size_t r = 0; r < std::size_t(_rows); ++r) m.rowStart[r + 1] += m.rowStart[r];
    m.columns.resize(_row.size());
    m.values.resize(_row.size());
    // The next free slot of each row, kept apart so that rowStart stays intact. Entries keep their
    // order within a row, and repeated pairs stay separate here, adding up only when a product
    // sums the row.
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
    // Each pair of entries in a row of A adds one product. A row with 2 in column 0 and 3 in
    // column 1 gives 4 at (0, 0), 6 at (0, 1) and (1, 0), and 9 at (1, 1). The work grows with the
    // square of a row's length.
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
            // Sorting has put equal columns side by side, so a match with the previous entry
            // belongs to the value pushed last.
            if (e > 0 && row[e].first == row[e - 1].first) {
                n.values.back() += row[e].second;
                continue;
            }
            n.columns.push_back(row[e].first);
            n.values.push_back(row[e].second);
        }
        // Pushed for empty rows too, so that rowStart ends up with one more element than there are
        // rows.
        n.rowStart.push_back(std::int32_t(n.columns.size()));
    }
    return n;
}

SolveReport solveNormalEquations(const SparseMatrix& a, const std::vector<double>& b, std::vector<double>& x) {
    return solveNormalEquations(a, normalMatrix(a), b, x);
}

SolveReport solveNormalEquations(const SparseMatrix& a, const SparseMatrix& normal, const std::vector<double>& b,
                                 std::vector<double>& x) {
    const std::vector<double> preconditioner = jacobiOf(a);
    Descent descent(a, normal, preconditioner, b, x);
    while (descent.beforeStep()) {
        normal.multiply(descent.direction(), descent.product());
        descent.step();
    }
    return descent.report();
}

std::pair<SolveReport, SolveReport> solveNormalEquationsPair(const SparseMatrix& a, const SparseMatrix& normal,
                                                             const std::vector<double>& b0, std::vector<double>& x0,
                                                             const std::vector<double>& b1, std::vector<double>& x1) {
    const std::vector<double> preconditioner = jacobiOf(a);
    Descent first(a, normal, preconditioner, b0, x0), second(a, normal, preconditioner, b1, x1);
    for (;;) {
        // running() is asked first because a run that ended inside step() could still pass the
        // tests in beforeStep, which don't look at _ended.
        const bool one = first.running() && first.beforeStep();
        const bool two = second.running() && second.beforeStep();
        // Once one system has ended, the other goes on alone with single products.
        if (one && two)
            normal.multiplyPair(first.direction(), second.direction(), first.product(), second.product());
        else if (one)
            normal.multiply(first.direction(), first.product());
        else if (two)
            normal.multiply(second.direction(), second.product());
        else
            break;
        if (one) first.step();
        if (two) second.step();
    }
    return {first.report(), second.report()};
}

}  // namespace vd
