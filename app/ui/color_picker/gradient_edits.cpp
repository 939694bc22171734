/*
 * Works out gradient edits as plain functions; removeStop edits the list it is given, the others
 * return new values. Stop lists may arrive in any order, so colour lookup sorts a copy and leaves
 * the caller's order alone. Indices refer to the caller's own list, except after an insert, when
 * they refer to the sorted list returned in the tap. The stop bar acts on stopBarTap and
 * removeStop, the preset palette shows kGradientPresets, and a canvas pick applies its colours
 * through fillStyleWithColor.
 */
#include "ui/color_picker/gradient_edits.h"

#include "core/graphics/hsv_color.h"
#include "framework/values/argb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

namespace {

// Sets only the angle and the stops, so the presets depend on the defaults of GradientFill for
// everything else.
GradientFill linearPreset(double angle, std::vector<GradientStop> stops) {
    GradientFill gradient;
    gradient.angle = angle;
    gradient.stops = std::move(stops);
    return gradient;
}

}  // namespace

const std::vector<uint32_t> kPresetColors = {
    0xFFCDD6F4, 0xFFA6ADC8, 0xFF6C7086, 0xFF313244, 0xFF181825, 0xFF11111B, 0xFFF38BA8, 0xFFEBA0AC, 0xFFFAB387,
    0xFFF9E2AF, 0xFFA6E3A1, 0xFF94E2D5, 0xFF89DCFE, 0xFF89B4FA, 0xFFB4BEFE, 0xFFCBA6F7, 0xFFF5C2E7, 0xFFF5E0DC,
};

// Built once during static initialisation, so the initialiser of a global in another source file
// must not read it.
const std::vector<GradientFill> kGradientPresets = [] {
    constexpr double down = std::numbers::pi / 2;
    return std::vector<GradientFill>{
        linearPreset(down, {{0xFFFF6B6B, 0}, {0xFFFFA07A, 0.5}, {0xFFFFD700, 1}}),
        linearPreset(down, {{0xFF0077B6, 0}, {0xFF00B4D8, 0.5}, {0xFF90E0EF, 1}}),
        linearPreset(std::numbers::pi / 4, {{0xFFFF00FF, 0}, {0xFF00FFFF, 1}}),
        linearPreset(down, {{0xFF2D6A4F, 0}, {0xFF52B788, 0.5}, {0xFF95D5B2, 1}}),
        linearPreset(down, {{0xFFE2CFEA, 0}, {0xFFA06CD5, 0.5}, {0xFF6247AA, 1}}),
        linearPreset(down, {{0xFFD00000, 0}, {0xFFE85D04, 0.5}, {0xFFFAA307, 1}}),
        linearPreset(down, {{0xFF0D1B2A, 0}, {0xFF1B263B, 0.5}, {0xFF415A77, 1}}),
        linearPreset(down, {{0xFFFFAFCC, 0}, {0xFFFFC8DD, 0.5}, {0xFFBDE0FE, 1}}),
        linearPreset(down, {{0xFF7400B8, 0}, {0xFF5390D9, 0.33}, {0xFF56CFE1, 0.66}, {0xFF80FFDB, 1}}),
        linearPreset(down, {{0xFFFFB4A2, 0}, {0xFFE5989B, 0.5}, {0xFFB5838D, 1}}),
        linearPreset(down, {{0xFFF8F9FA, 0}, {0xFF6C757D, 0.5}, {0xFF212529, 1}}),
        linearPreset(down, {{0xFFFF0000, 0},
                            {0xFFFF8800, 0.2},
                            {0xFFFFFF00, 0.4},
                            {0xFF00FF00, 0.6},
                            {0xFF0000FF, 0.8},
                            {0xFF8800FF, 1}}),
    };
}();

GradientFill defaultGradientFrom(uint32_t argb) {
    const HsvColor hsv = HsvColor::fromArgb(argb);
    // Only the value changes: 0.8 becomes 0.24, and black stays black.
    const uint32_t dark =
        hsv.copyWith(std::nullopt, std::nullopt, std::nullopt, std::clamp(hsv.value * 0.3, 0.0, 1.0)).toArgb();
    GradientFill gradient;
    // The alpha goes through unchanged rather than through the HSV round trip.
    gradient.stops = {GradientStop{argb, 0.0}, GradientStop{(argb & 0xFF000000u) | (dark & 0xFFFFFFu), 1.0}};
    return gradient;
}

std::vector<GradientStop> sortedByPosition(const std::vector<GradientStop>& stops) {
    // Sorting a copy keeps the caller's indices valid. The sort has to be stable because two stops
    // at one position form a hard edge, and swapping them would flip its colours.
    auto sorted = stops;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.position < b.position; });
    return sorted;
}

// Outside the outermost stops the end colours continue, and an empty list gives 0, which is fully
// transparent. With stops at 0.2 and 0.6, t = 0.3 lies a quarter of the way from the first colour
// to the second.
uint32_t interpolateColorAt(const std::vector<GradientStop>& stops, double t) {
    if (stops.empty()) return 0;
    const auto sorted = sortedByPosition(stops);
    if (t <= sorted.front().position) return sorted.front().color;
    if (t >= sorted.back().position) return sorted.back().color;
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const auto& a = sorted[i];
        const auto& b = sorted[i + 1];
        // Both ends count, so on a hard edge the earlier pair matches first and t gets the colour
        // of the first coinciding stop.
        if (a.position <= t && t <= b.position) {
            const double span = b.position - a.position;
            if (span == 0) return a.color;
            return lerpArgb(a.color, b.color, (t - a.position) / span);
        }
    }
    return sorted.back().color;
}

// x counts from the strip's left edge, not the widget's. With stops at 0 and 1 on a 200 px strip,
// x = 50 is out of reach of both, so a stop is inserted at 0.25 and gets index 1.
StopBarTap stopBarTap(const std::vector<GradientStop>& stops, double x, double y, double width) {
    StopBarTap tap;
    // Below the strip lies the handle area, and a zero width would break the division further
    // down.
    if (y > 24 || width <= 0) return tap;
    for (size_t i = 0; i < stops.size(); ++i) {
        if (std::abs(x - stops[i].position * width) < kStopSelectRadius) {
            tap.kind = StopBarTap::Kind::select;
            tap.index = static_cast<int>(i);
            return tap;
        }
    }
    const double t = std::clamp(x / width, 0.0, 1.0);
    // Taking the colour the ramp already has at t keeps the gradient looking the same until the
    // new stop is edited.
    const GradientStop inserted{interpolateColorAt(stops, t), t};
    tap.stops = stops;
    tap.stops.push_back(inserted);
    tap.stops = sortedByPosition(tap.stops);
    tap.kind = StopBarTap::Kind::insert;
    // Sorting may have moved the new stop away from the end, so its index is looked up by value.
    for (size_t i = 0; i < tap.stops.size(); ++i) {
        if (tap.stops[i] == inserted) {
            tap.index = static_cast<int>(i);
            break;
        }
    }
    return tap;
}

// Keeps at least two stops. Of three stops, removing index 2 answers 1, the new last, while
// removing index 0 answers 0, the stop that moved up.
std::optional<int> removeStop(std::vector<GradientStop>& stops, int index) {
    if (stops.size() <= 2 || index < 0 || index >= static_cast<int>(stops.size())) return std::nullopt;
    stops.erase(stops.begin() + index);
    return std::min(index, static_cast<int>(stops.size()) - 1);
}

double angleDegreesShown(double radians) {
    double degrees = std::fmod(radians * 180.0 / std::numbers::pi, 360.0);
    // fmod keeps the sign of its input, so -π/2 arrives as -90 and is lifted to 270.
    if (degrees < 0) degrees += 360.0;
    // A full turn that lost a bit in the radian round trip (or that fmod rounded up) shows as 0,
    // not as a truncated 359.
    if (degrees >= 360.0 - 1e-9) degrees = 0.0;
    return degrees;
}

FillStyle fillStyleWithColor(const FillStyle& base, std::optional<int> stopIndex, uint32_t color) {
    if (!stopIndex || !base.isGradient()) return SolidFill{color};
    // Works on a copy, so one base can serve for many trial colours in a row.
    auto stops = base.gradient()->stops;
    if (*stopIndex >= 0 && *stopIndex < static_cast<int>(stops.size()))
        stops[*stopIndex] = stops[*stopIndex].copyWith(color);
    return base.gradient()->copyWith(std::nullopt, stops);
}

}  // namespace vd
