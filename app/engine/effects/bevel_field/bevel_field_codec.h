// The bevel's distance field from a padded silhouette: the signed distance to the edge (negative
// inside, positive outside, 0 on it), smoothed twice with a 1-4-6-4-1 filter and packed into
// opaque RGBA (red the high and green the low byte of (d + 1024) x 32). Pure; any thread.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace vd {

inline constexpr double kBevelFieldRange = 1024;
inline constexpr double kBevelFieldSteps = 32;

// From 8-bit RGBA (alpha is byte 3): partly covered pixels place the edge inside them
// (0.5 - alpha / 255), the others 0.5 - the signed inside distance.
std::vector<float> bevelSignedDistance(const QByteArray& rgba, int width, int height);
// Two passes of the separable binomial filter, edges clamped.
std::vector<float> bevelSmoothedDistance(std::vector<float> distance, int width, int height);
// Four bytes a pixel: (u >> 8, u & 255, 0, 255), u = clamp(round((d + 1024) x 32), 0, 65535).
QByteArray packBevelField(const std::vector<float>& distance);
// The distance a packed pixel holds.
double unpackBevelDistance(std::uint8_t red, std::uint8_t green);
// The whole computation; throws std::invalid_argument when the bytes do not fit the size.
QByteArray bevelFieldRgba(const QByteArray& rgba, int width, int height);

}  // namespace vd
