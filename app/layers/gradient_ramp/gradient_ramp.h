// The editor's advanced gradient: colour stops and opacity stops on a 0..1 axis, each span
// shaped by a midpoint, and the colour space colours are blended in. Every ramp is made through
// `normalized`, so its invariants always hold.
#pragma once

#include "framework/values/json.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class GradientInterpolation : uint8_t { perceptual, linear, classic };

std::string_view gradientInterpolationName(GradientInterpolation method);
std::optional<GradientInterpolation> gradientInterpolationFromName(std::string_view name);

// Gamma-encoded sRGB components in 0..1.
using RampRgb = std::array<double, 3>;

struct RampColorStop {
    RampRgb color{1, 1, 1};  // always opaque
    double position = 0;
    double midpoint = 0.5;

    // ARGB; the alpha byte is dropped (stops are opaque).
    static RampColorStop fromArgb(uint32_t argb, double position, double midpoint = 0.5);
    uint32_t argb() const;
    bool operator==(const RampColorStop& other) const = default;
    size_t hash() const;
};

struct RampOpacityStop {
    double opacity = 1;
    double position = 0;
    double midpoint = 0.5;

    bool operator==(const RampOpacityStop& other) const = default;
    size_t hash() const;
};

class GradientRamp {
  public:
    static constexpr size_t kMaxStops = 12;

    // Non-finite positions become 0, midpoints 0.5, opacities 1; then clamped, stably sorted by
    // position and cut to the 12 lowest; an empty list becomes the default stops, and so do
    // opacity stops that are all fully opaque.
    static GradientRamp normalized(std::vector<RampColorStop> colorStops, std::vector<RampOpacityStop> opacityStops,
                                   GradientInterpolation method = GradientInterpolation::classic);
    // White to black, fully opaque, classic.
    static GradientRamp defaultRamp();

    const std::vector<RampColorStop>& colorStops() const { return _colorStops; }
    const std::vector<RampOpacityStop>& opacityStops() const { return _opacityStops; }
    GradientInterpolation method() const { return _method; }

    RampRgb colorAt(double t) const;
    double opacityAt(double t) const;

    bool operator==(const GradientRamp& other) const = default;
    size_t hash() const;

    // "method" only when not classic; "opacityStops" only when some opacity is not exactly 1.
    Json toJson() const;
    // None unless `json` is a map whose "colorStops" list yields at least one stop.
    static std::optional<GradientRamp> fromJson(const Json& json);

  private:
    GradientRamp() = default;

    std::vector<RampColorStop> _colorStops;
    std::vector<RampOpacityStop> _opacityStops;
    GradientInterpolation _method = GradientInterpolation::classic;
};

}  // namespace vd
