// The edits the gradient editor and the colour picker make to gradients, as plain functions:
// what a tap on the stop bar does, dragging a stop off, deleting one, the default gradient of
// a colour and the built-in presets.
#pragma once

#include "core/fill/fill_style.h"
#include "core/fill/gradient_fill.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vd {

// Opaque ARGB, in palette order.
extern const std::vector<uint32_t> kPresetColors;
// Twelve linear gradients.
extern const std::vector<GradientFill> kGradientPresets;

// Linear at π/2 from the colour to the same hue, saturation and alpha at 30 % of its value.
GradientFill defaultGradientFrom(uint32_t argb);

// The colour at t of the stops sorted by position; straight per-channel interpolation.
uint32_t interpolateColorAt(const std::vector<GradientStop>& stops, double t);

// Stops sorted by ascending position, equal positions keeping their order.
std::vector<GradientStop> sortedByPosition(const std::vector<GradientStop>& stops);

// A release on the stop bar's strip of width `width`, at (x, y).
struct StopBarTap {
    enum class Kind { none, select, insert };
    Kind kind = Kind::none;
    int index = 0;
    std::vector<GradientStop> stops;  // the new list for an insert
};
// Pixels from a stop's x within which a tap selects it rather than inserting one.
inline constexpr double kStopSelectRadius = 10;
// Vertical distance a handle must be dragged to take its stop off (with more than two stops).
inline constexpr double kStopDragOffDistance = 40;
StopBarTap stopBarTap(const std::vector<GradientStop>& stops, double x, double y, double width);

// Removes stop `index` when more than two remain; answers the index to select then (the same
// one, or the new last). None when nothing was removed.
std::optional<int> removeStop(std::vector<GradientStop>& stops, int index);

// The angle in degrees as the editor shows it, in [0, 360).
double angleDegreesShown(double radians);

// A solid fill of colour without a stop index or for a solid base; otherwise the base with
// the colour of that stop replaced (an index past the end changes nothing).
FillStyle fillStyleWithColor(const FillStyle& base, std::optional<int> stopIndex, uint32_t color);

}  // namespace vd
