// Dashing of paths: a fixed pattern from each contour's start, or a whole number of dashes
// or dots fitted around each closed contour.
#pragma once

#include <QPainterPath>
#include <QPointF>

#include <vector>

namespace vd {

// Dashes of `dash` every dash + gap along each contour (a negative gap counts as 0); the
// input itself when the dash or the period is not positive. A path gets at most 20,000
// dashes (or dots, below) over all its contours; a pattern finer than that stops there.
QPainterPath dashPath(const QPainterPath& path, double dash, double gap);

// Closed contours get round(length / period) evenly spaced dashes (the pattern stretched
// to fit, and stretched further once the path's 20,000 are spent); open contours are dashed as by
// dashPath. With `dots` each dash is a 0.01 piece and the period is `gap`.
QPainterPath evenDashPath(const QPainterPath& path, double dash, double gap, bool dots = false);

// Centres of dots spaced about `spacing` apart (evenly around closed contours, from the
// start of open ones), moved `sideOffset` to the left of the direction of travel.
std::vector<QPointF> evenDotCentres(const QPainterPath& path, double spacing, double sideOffset = 0);

}  // namespace vd
