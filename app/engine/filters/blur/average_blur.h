// Average: every pixel of the layer takes the alpha-weighted mean colour of its content area and
// keeps its own alpha. The mean runs on a background worker.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>

#include <array>
#include <optional>

namespace vd {

struct FilterInput;

// FilterRefusal "Nothing to average - the area is fully transparent" when the content area
// holds no alpha.
Task<QImage> averageBlur(FilterInput input);
// The straight mean colour of the pixels of rect (image pixels, rounded to whole ones, outside
// pixels skipped) weighted by alpha; nothing when their alpha sums to 0.
std::optional<std::array<unsigned char, 3>> weightedMeanColour(const QByteArray& bytes, int width, int height,
                                                               QRectF rect);

}  // namespace vd
