// The contour parallel to traced loops at a signed distance (positive away from the body): round
// joins where the offset edges part, mitres where they meet (bevels past a sharp turn), and edges
// the offset would turn inside out collapsed first (at most 64 passes). Pure; any thread.
#pragma once

#include "engine/effects/stroke_contour/alpha_contour_trace.h"

#include <QPainterPath>

#include <vector>

namespace vd {

inline constexpr int kMaxCollapsePasses = 64;

QPainterPath offsetContourPath(const std::vector<ContourLoop>& loops, double distance);

}  // namespace vd
