// Minimum and Maximum: the per-channel extreme of the pixels within a radius, over a square or
// a round shape; a fractional radius blends the two neighbouring whole radii byte by byte.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/engine/band_slice.h"

#include <QImage>

#include <cstdint>

namespace vd {

struct FilterRunContext;

enum class MinMaxOp { min, max };

// The parts of a round shape of whole radius n: an exact disc up to 16, beyond it a disc of 16
// grown by a square and two diagonals into a rounded octagon that never reaches past n.
struct RoundShape {
    int disc = 0;
    int square = 0;
    int diagonal = 0;
};
RoundShape roundShape(int n);

// radius in pixels, fraction included.
Task<QImage> minMax(QImage image, MinMaxOp op, bool round, const FilterRunContext& context, double radius);
// The band's own rows into rows, packed RGBA.
void minMaxBand(const BandSlice& slice, bool isMax, bool round, double radius, std::uint8_t* rows);

}  // namespace vd
