// Blur and Blur More: passes of the 3 x 3 binomial kernel, each a mean of two bilinear taps half
// a pixel either side along the rows and then down the columns, rounded to whole levels, edges
// repeated. The pictures are the two-tap directional program's to the bit: where its coordinate
// arithmetic lands exactly on the half pixel (nearly everywhere) the taps are an integer mean
// over whole rows, a row whose places stray takes the program's float steps on vector lanes, and
// a column whose places stray is the integer mean unless it lies on a half, where the program's
// bilinear read is repeated for the pixel.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/engine/band_slice.h"

#include <QImage>

#include <cstdint>

namespace vd {

struct FilterRunContext;

// The rows of halo a band of passes passes reads on either side.
inline int binomialBlurHalo(int passes) {
    return 2 * passes;
}

// The band's rows start .. end - 1 after passes passes, packed RGBA, into rows; the slice holds
// binomialBlurHalo(passes) rows of halo on either side.
void binomialBlurRows(const BandSlice& slice, int passes, std::uint8_t* rows);

// passes of the kernel; 0 gives a copy.
Task<QImage> binomialBlur(QImage image, int passes, const FilterRunContext& context);

}  // namespace vd
