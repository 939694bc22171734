// The 190 float uniforms of the adjustments program, always in one order (the program reads them
// by these slots), and the packers of the sub-model blocks.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <QSizeF>

namespace vd {

struct BlackWhiteMix;
struct CameraCalibration;
struct ColorMixer;
struct ColorOverlay;
struct GradientMap;
struct ImageAdjustments;
struct SelectiveColor;
struct SplitTone;

inline constexpr int kAdjustmentUniformCount = 190;

// Slots the program reads by name.
namespace adjust_slot {
inline constexpr int size = 0, matrix = 2, exposure = 22, highlights = 23, shadows = 24, whites = 25, blacks = 26,
                     sharpness = 27, vignette = 28, grainIntensity = 29, grainSize = 30, aberration = 31,
                     lutIntensity = 32, lutConstant = 33, hasCurves = 34, hsl = 35, hslActive = 59, vibrance = 60,
                     clarity = 61, mixer = 62, mixerActive = 71, splitTone = 72, splitToneActive = 83, gradientMap = 84,
                     gradientCount = 104, gradientAmount = 105, overlay = 106, caAngle = 115, caRadial = 116,
                     caSamples = 117, bokehRadius = 118, bokehTilt = 119, bokehFocusArea = 120, bokehFocusX = 121,
                     bokehFocusY = 122, invert = 123, posterize = 124, threshold = 125, hueShift = 126,
                     saturation = 127, vignetteInner = 128, vignetteOuter = 129, vignetteRoundness = 130,
                     grainRoughness = 131, splitToneExtra = 132, blackWhite = 140, texture = 149, dehaze = 150,
                     shadowTint = 151, selective = 152, selectiveActive = 189;
}  // namespace adjust_slot

std::array<float, 37> selectiveColorUniforms(const SelectiveColor& value);
std::array<float, 9> blackWhiteUniforms(const BlackWhiteMix& value);
std::array<float, 11> splitToneUniforms(const SplitTone& value);
std::array<float, 8> splitToneExtraUniforms(const SplitTone& value);
std::array<float, 9> colorOverlayUniforms(const ColorOverlay& value);
// Positions, reds, greens, blues of the five lowest stops; slots past the last repeat it.
std::array<float, 20> gradientMapUniforms(const GradientMap& value);
std::array<float, 24> colorMixerUniforms(const ColorMixer& value);
// The calibration primaries as a row-major 3x3 matrix; none when no primary is moved.
std::optional<std::array<double, 9>> calibrationMatrix(const CameraCalibration& value);
// a x b row-major; either none gives the other.
std::optional<std::array<double, 9>> multiply3x3(const std::optional<std::array<double, 9>>& a,
                                                 const std::optional<std::array<double, 9>>& b);
// The vignette's inner and outer edges.
std::pair<double, double> vignetteEdges(double midpoint, double feather);

// Every slot of the program for these adjustments drawn over a rectangle of size; hasLut and
// hasCurves say whether those textures are bound.
std::vector<float> adjustmentUniforms(const ImageAdjustments& adjustments, QSizeF size, bool hasLut,
                                      double lutIntensity, double lutConstant, bool hasCurves);

}  // namespace vd
