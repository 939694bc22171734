#include "core/geometry/dash_path.h"

#include "core/geometry/path_metric.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

constexpr double kDotPiece = 0.01;

// A tiny period from a project file would otherwise mean billions of pieces (and an int
// cast out of range): a path gets at most this many over all its contours, the pattern stopping
// there. Per contour it was not enough: a path of many small contours multiplied it.
constexpr int kMaxPiecesPerPath = 20000;

// What is left of a path's pieces as its contours take them.
class PieceBudget {
  public:
    // min(count, what is left), at least `least` while anything is left; NaN and negatives give 0.
    int take(double count, int least = 0) {
        const int wanted = count > 0 ? static_cast<int>(std::min(count, double(kMaxPiecesPerPath))) : 0;
        const int taken = std::min(std::max(wanted, least), _left);
        _left -= taken;
        return taken;
    }

  private:
    int _left = kMaxPiecesPerPath;
};

void dashContour(QPainterPath& out, const PathMetric& contour, double dash, double period, PieceBudget& budget) {
    const double length = contour.length();
    // A period past the length gives the one dash; capping it keeps i * step finite.
    const double step = std::min(period, length);
    const int n = length > 0 ? budget.take(std::ceil(length / step)) : 0;
    for (int i = 0; i < n; ++i) {
        const double s = i * step;
        if (s >= length) break;
        out.addPath(contour.extractPath(s, std::min(s + dash, length)));
    }
}

void fitContour(QPainterPath& out, const PathMetric& contour, double dash, double period, bool dots,
                PieceBudget& budget) {
    const double length = contour.length();
    const int n = budget.take(std::round(length / period), 1);
    const double extent = dots ? kDotPiece : dash * length / (std::max(n, 1) * period);
    for (int i = 0; i < n; ++i) {
        const double start = length * i / n;
        out.addPath(contour.extractPath(start, std::min(start + extent, length)));
    }
}

}  // namespace

QPainterPath dashPath(const QPainterPath& path, double dash, double gap) {
    if (dash <= 0) return path;
    const double period = dash + std::max(gap, 0.0);
    if (period <= 0) return path;
    QPainterPath out;
    PieceBudget budget;
    for (const PathMetric& contour : computePathMetrics(path)) dashContour(out, contour, dash, period, budget);
    return out;
}

QPainterPath evenDashPath(const QPainterPath& path, double dash, double gap, bool dots) {
    const double piece = dots ? kDotPiece : dash;
    const double period = dots ? gap : dash + gap;
    if (period <= 0 || piece <= 0) return path;
    QPainterPath out;
    PieceBudget budget;
    for (const PathMetric& contour : computePathMetrics(path)) {
        if (contour.isClosed()) {
            fitContour(out, contour, piece, period, dots, budget);
        } else {
            dashContour(out, contour, piece, piece + std::max(gap, 0.0), budget);
        }
    }
    return out;
}

std::vector<QPointF> evenDotCentres(const QPainterPath& path, double spacing, double sideOffset) {
    std::vector<QPointF> centres;
    if (spacing <= 0) return centres;
    PieceBudget budget;
    for (const PathMetric& contour : computePathMetrics(path)) {
        const double length = contour.length();
        const bool closed = contour.isClosed();
        const int n =
            closed ? budget.take(std::round(length / spacing), 1) : budget.take(std::floor(length / spacing) + 1);
        for (int j = 0; j < n; ++j) {
            const double distance = std::min(closed ? j * length / n : j * spacing, length);
            const std::optional<PathTangent> tangent = contour.tangentAt(distance);
            if (!tangent) continue;
            centres.push_back(tangent->position + sideOffset * QPointF(tangent->vector.y(), -tangent->vector.x()));
        }
    }
    return centres;
}

}  // namespace vd
