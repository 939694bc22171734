// The outline of a freehand pen stroke: the drawn points (with optional pressure) smoothed,
// widened by pressure and closed with caps or tapers into one polygon, ready to be filled.
#pragma once

#include <QPointF>

#include <functional>
#include <optional>
#include <vector>

namespace vd {

struct FreehandPoint {
    double x = 0;
    double y = 0;
    // Unset: 0.5 (0.25 for the first point).
    std::optional<double> pressure{};
};

struct FreehandEnd {
    bool cap = true;
    // Taper over the whole stroke (at least one pen size) when set.
    bool taper = false;
    std::function<double(double)> easing{};
};

struct FreehandOptions {
    double size = 16;
    double thinning = 0.5;
    double smoothing = 0.5;
    double streamline = 0.5;
    // Maps pressure before it narrows the pen; the identity when unset.
    std::function<double(double)> pressureEasing{};
    bool simulatePressure = true;
    FreehandEnd start{};
    FreehandEnd end{};
    // A complete stroke keeps its last point exactly; an unfinished one eases towards it.
    bool complete = false;
};

// The closed outline, in order; empty for no points or a size that is not positive.
std::vector<QPointF> freehandOutline(const std::vector<FreehandPoint>& points, const FreehandOptions& options);

}  // namespace vd
