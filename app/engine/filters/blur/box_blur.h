// Box Blur: the (2r + 1) x (2r + 1) mean with clamped edges, from running sums so that its cost
// per pixel does not grow with the radius; run in bands on the band runner's workers.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace vd {

struct BandSlice;
struct FilterRunContext;

// radius below 1: a copy. processors: 0 plans for the host's. The context is tested between
// bands; a cancelled run throws FilterCancelledSignal.
Task<QImage> boxBlur(QImage image, int radius, const FilterRunContext& context, int processors = 0);
// The band's own rows, packed RGBA.
QByteArray boxBlurRows(const BandSlice& slice, int radius);
// Packed premultiplied RGBA in, new bytes out.
QByteArray boxBlurRgba(const QByteArray& bytes, int width, int height, int radius);

// Radii up to this round their window means on vector lanes, by one multiply with the area's
// reciprocal; larger ones divide.
constexpr int kBoxBlurReciprocalRadius = 63;
// A window sum's mean, 0 .. (2 radius + 1)^2 * 255 in, as those lanes round it; here so that
// its exactness can be checked over every sum.
std::uint8_t boxBlurReciprocalMean(std::int32_t sum, int radius);

}  // namespace vd
