// Custom: a 5 x 5 kernel of whole weights over the straight colour, divided by a scale, plus an
// offset; edges repeat, alpha is kept and transparent pixels stay transparent.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/engine/band_slice.h"

#include <QImage>

#include <array>
#include <cstdint>

namespace vd {

struct FilterRunContext;

using CustomKernel = std::array<std::int32_t, 25>;

Task<QImage> customKernel(QImage image, CustomKernel kernel, int offset, const FilterRunContext& context, int scale);
QByteArray customKernelBand(const BandSlice& slice, const CustomKernel& kernel, int scale, int offset);

}  // namespace vd
