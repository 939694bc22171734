// The small colour and fill steps the app-icon style families, guard and batch share. Every
// step that takes the random source consumes exactly the draws its comment names.
#pragma once

#include "core/fill/fill_style.h"
#include "engine/color/rgba_f.h"

#include <QPointF>

#include <cstdint>
#include <numbers>
#include <vector>

namespace vd {

class SeededRandom;

namespace palette_math {

// lo + next double x (hi - lo): one draw.
double range(SeededRandom& random, double lo, double hi);
// One draw.
template <typename T>
const T& pickOf(SeededRandom& random, const std::vector<T>& list);

RgbaF withL(const RgbaF& color, double lightness);
RgbaF withS(const RgbaF& color, double saturation);
RgbaF scaleS(const RgbaF& color, double factor);
double lightnessOf(const RgbaF& color);
RgbaF pastelOf(const RgbaF& color, double lightness);
// The hue moved by up to +-degrees: one draw.
RgbaF hueJitter(const RgbaF& color, SeededRandom& random, double degrees);

std::vector<GradientStop> evenStops(const std::vector<RgbaF>& colors);
GradientFill linearFill(const std::vector<RgbaF>& colors, double angle = -std::numbers::pi / 2);
GradientFill radialFill(const std::vector<RgbaF>& colors, QPointF center, double radius);
// Every colour's lightness moved by delta (clamped), alphas kept.
FillStyle shiftFillLightness(const FillStyle& fill, double delta);
// Every gradient stop pulled a quarter of the way to the stops' mean colour.
FillStyle contractFillSpread(const FillStyle& fill);
// The colour of a fill at a point of the unit square.
uint32_t fillColorAt(const FillStyle& fill, QPointF uv);
// A solid fill's colour, or a gradient's first stop colour.
uint32_t fillFirstColor(const FillStyle& fill);

}  // namespace palette_math
}  // namespace vd

#include "services/templates/appicon_palette_math_inl.h"
