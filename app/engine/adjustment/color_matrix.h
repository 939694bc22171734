// The colour-matrix route of the develop adjustments that are linear in colour: brightness,
// contrast, saturation, hue, temperature and tint as 4x5 matrices (row-major, rows red, green,
// blue, alpha; the fifth column an offset in 0..255 units), composed into one.
#pragma once

#include <array>
#include <vector>

namespace vd {

struct ImageAdjustments;

using ColorMatrix = std::array<double, 20>;

inline constexpr ColorMatrix kIdentityColorMatrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// Each builder answers the identity for exactly 0.
ColorMatrix brightnessMatrix(double amount);
ColorMatrix contrastMatrix(double amount);
// Luma weights 0.2126, 0.7152, 0.0722.
ColorMatrix saturationMatrix(double amount);
// The hue rotation of feColorMatrix type hueRotate, in degrees.
ColorMatrix hueMatrix(double degrees);
ColorMatrix temperatureMatrix(double amount);
ColorMatrix tintMatrix(double amount);

// The matrix that applies b first, then a.
ColorMatrix multiplyColorMatrices(const ColorMatrix& a, const ColorMatrix& b);
// The product in order, the first outermost (the last applies first); the identity when empty.
ColorMatrix composeColorMatrices(const std::vector<ColorMatrix>& matrices);

// Tint, temperature, contrast, then hue and saturation (when included), then brightness.
ColorMatrix composedMatrixFor(const ImageAdjustments& adjustments, bool includeHueSat = true);

}  // namespace vd
