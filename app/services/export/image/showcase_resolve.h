// Averaging supersampled export frames in linear light: several jittered captures of one
// frame, or one capture at n times the size. Pixels are 8-bit RGBA, rows top first; the input
// alpha is ignored and the output is opaque.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>

#include <vector>

namespace vd {

// The pixel-wise linear mean of equally sized captures. Throws std::invalid_argument
// ("Expected RGBA samples", "Expected equally sized RGBA samples").
QByteArray showcaseResolveSamples(const std::vector<QByteArray>& samples);

// The linear mean of every n × n block: (width ÷ n) × (height ÷ n) pixels. n = 1 answers pixels
// itself. Throws std::invalid_argument when a side is not a multiple of n or the length is not
// width × height × 4.
QByteArray showcaseDownsample(const QByteArray& pixels, int width, int height, int n);

// The same on a worker of the shared pool; the caller awaits the result.
Task<QByteArray> resolveShowcaseSamplesInBackground(std::vector<QByteArray> samples);
Task<QByteArray> downsampleShowcaseInBackground(QByteArray pixels, int width, int height, int n);

}  // namespace vd
