// One expensive pixel program drawn over a large image in bands of rows, so that no single fill
// covers more than a pixel budget and a run can stop between bands.
#pragma once

#include "framework/async/task.h"
#include "framework/canvas/shader.h"

#include <QImage>

#include <functional>

namespace vd {

struct FilterRunContext;

inline constexpr int kBandPixelBudget = 0x80000;        // 524,288 pixels a fill
inline constexpr int kLargeBandPixelBudget = 0x100000;  // 1,048,576

// Rows a band: max(1, min(height, budget / max(width, 1))), whole numbers.
int bandRowsFor(int width, int height, int pixelBudget);

// shaderForBand(top) answers the shader of the band starting at row top, drawing in band-local
// coordinates. Cancellation is tested before each band and while one is drawn, which then ends on
// its own (FilterCancelledSignal); one band comes back as drawn, several are joined into one
// image of width x height.
Task<QImage> drawInBands(int height, int pixelBudget, const FilterRunContext& context,
                         std::function<Shader(double top)> shaderForBand, int width);

}  // namespace vd
