// Compares a rendered picture with its reference within stated tolerances, and shows where they
// differ.
#pragma once

#include <QImage>

namespace vd::test {

struct ImageDifference {
    double meanAbsolute = 0;   // per channel, in 8-bit levels
    double fractionOff = 0;    // share of pixels with a channel off by more than kPixelTolerance
    double worstTileMean = 0;  // mean absolute difference of the worst 64x64 tile
};

// A channel may differ by this many levels before the pixel counts as off.
constexpr int kPixelTolerance = 16;
// Pictures match when all three hold; one garbage tile breaks the last two by far.
constexpr double kMaxMeanAbsolute = 1.0;
constexpr double kMaxFractionOff = 0.002;
constexpr double kMaxTileMean = 4.0;
constexpr int kTileSize = 64;

// Both pictures must have the same size (checked by the caller).
ImageDifference compareImages(const QImage& actual, const QImage& expected);

bool withinTolerance(const ImageDifference& difference);

// The absolute difference per channel, amplified so that small errors show.
QImage differenceImage(const QImage& actual, const QImage& expected);

}  // namespace vd::test
