// The geometry of the envelope warp: the preset formulas, the full mapping of a spec, the
// sample grids the renderer meshes, and the envelope of a warped rectangle. Points are unit
// parameters (s, t): s from the left edge (0) to the right (1), t from the top to the bottom.
#pragma once

#include "layers/warp/warp_spec.h"

#include <QPointF>
#include <QRectF>

#include <span>
#include <vector>

namespace vd {

// One preset applied in the unit frame; (s, t) itself for bend 0 or style none.
QPointF warpUnit(WarpStyle style, double s, double t, double bend, double balance, double curve, double tilt);

// The spec's full mapping: the lattice when there is one, else the preset (turned when
// vertical and the style supports orientation) with the h and v perspective.
QPointF warpPoint(const WarpSpec& spec, double s, double t);

// perCell values per cell between neighbouring knots, then the last knot.
std::vector<double> warpSampleParams(std::span<const double> knots, int perCell);

// x, y pairs over the grid us x vs laid on rect, rows (vs) outer, columns (us) inner.
std::vector<float> restPositionsAt(const QRectF& rect, std::span<const double> us, std::span<const double> vs);
std::vector<float> warpPositionsAt(const QRectF& rect, const WarpSpec& spec, std::span<const double> us,
                                   std::span<const double> vs);

// The rectangle the warped `rect` covers, grown by 1 on every side; `rect` itself for an
// identity spec or an empty rectangle. The last result is remembered.
QRectF warpEnvelope(const QRectF& rect, const WarpSpec& spec);

}  // namespace vd
