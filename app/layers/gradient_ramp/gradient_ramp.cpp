/*
 * Builds, samples, hashes and stores gradient ramps. defaultRamp() and fromJson() both end in
 * normalized(), which cleans, sorts and trims the stops, and the samplers depend on that order.
 * colorAt() and opacityAt() take the same path: they hold the end stops outside the covered range,
 * find the span with spanEnd(), shape the place inside it with spanU() and mix the two stops.
 * toJson() leaves out values that fromJson() fills in by default, so the two must change together.
 */
#include "layers/gradient_ramp/gradient_ramp.h"

#include "core/graphics/oklab.h"
#include "core/graphics/srgb_transfer.h"
#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// Indexed by the enum value, so the order must match GradientInterpolation. The names are also
// what toJson() writes, so renaming one makes saved ramps with the old name read as classic.
constexpr std::array<std::string_view, 3> kMethodNames{"perceptual", "linear", "classic"};

double cleanPosition(double p) {
    return std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
}

// The limits keep log(midpoint) in spanU() finite and away from 0; its exponent then stays between
// about 0.23 and 13.5.
double cleanMidpoint(double m) {
    return std::isfinite(m) ? std::clamp(m, 0.05, 0.95) : 0.5;
}

double channel(uint32_t argb, int shift) {
    return static_cast<double>((argb >> shift) & 0xFFu) / 255.0;
}

// Rounds to the nearest byte, so a component made by channel() returns to the byte it came from:
// 128 / 255 gives 128 again.
uint32_t byteOf(double component) {
    const double c = std::isfinite(component) ? std::clamp(component, 0.0, 1.0) : 0.0;
    return static_cast<uint32_t>(std::lround(c * 255.0));
}

// Where t lies between p0 and p1, bent so that the result is 0.5 exactly at the midpoint. For a
// midpoint of 0.25 the exponent is log(0.5) / log(0.25) = 0.5, so u = 0.25 gives 0.5 and the first
// half of the blend takes a quarter of the span.
double spanU(double t, double p0, double p1, double midpoint) {
    // A span without width counts as finished, which also avoids dividing by zero; the negated
    // test catches NaN as well.
    if (!(p1 - p0 > 0)) return 1;
    const double u = std::clamp((t - p0) / (p1 - p0), 0.0, 1.0);
    if (std::abs(midpoint - 0.5) <= 1e-9) return u;
    const double m = std::clamp(midpoint, 0.05, 0.95);
    return std::pow(u, std::log(0.5) / std::log(m));
}

// Back to sRGB, clamped to what a stop can hold.
double fromLinear(double x) {
    // A mix made in OKLab can fall outside the sRGB gamut, so the value is cut to 0..1 before the
    // transfer curve and once more after it for rounding.
    return std::clamp(linearToSrgb(std::clamp(x, 0.0, 1.0)), 0.0, 1.0);
}

RampRgb toOklab(const RampRgb& c) {
    const Oklab lab = oklabFromLinearSrgb({srgbToLinear(c[0]), srgbToLinear(c[1]), srgbToLinear(c[2])});
    return {lab.lightness, lab.a, lab.b};
}

RampRgb fromOklab(const RampRgb& lab) {
    const LinearRgb linear = linearSrgbFromOklab({lab[0], lab[1], lab[2]});
    return {fromLinear(linear[0]), fromLinear(linear[1]), fromLinear(linear[2])};
}

// This form gives exactly a at u = 0 and exactly b at u = 1, so a span meets its stops without a
// rounding step.
RampRgb mix(const RampRgb& a, const RampRgb& b, double u) {
    return {a[0] * (1 - u) + b[0] * u, a[1] * (1 - u) + b[1] * u, a[2] * (1 - u) + b[2] * u};
}

// Takes and returns gamma-encoded colours whatever the method; only the space of the mix differs.
// Halfway from black to white, classic gives 0.5, linear about 0.74 and perceptual about 0.39.
RampRgb blend(const RampRgb& c0, const RampRgb& c1, double u, GradientInterpolation method) {
    switch (method) {
        case GradientInterpolation::classic:
            return mix(c0, c1, u);
        case GradientInterpolation::linear: {
            const RampRgb m = mix({srgbToLinear(c0[0]), srgbToLinear(c0[1]), srgbToLinear(c0[2])},
                                  {srgbToLinear(c1[0]), srgbToLinear(c1[1]), srgbToLinear(c1[2])}, u);
            return {fromLinear(m[0]), fromLinear(m[1]), fromLinear(m[2])};
        }
        case GradientInterpolation::perceptual:
            return fromOklab(mix(toOklab(c0), toOklab(c1), u));
    }
    // Reached only by a value outside the enumerators, which then blends as classic.
    return mix(c0, c1, u);
}

// Index of the first stop from the second on whose position is not below t; none for a t
// that matches no stop (NaN), which then takes the last stop.
template <typename Stop>
std::optional<size_t> spanEnd(const std::vector<Stop>& stops, double t) {
    // Starts at 1 so that the caller can read the stop before the result. Of stops sharing a
    // position the first is found: with stops at 0, 0.5, 0.5 and 1, t = 0.5 ends the first span,
    // and anything just above it starts from the second of the pair, which makes a hard edge.
    for (size_t i = 1; i < stops.size(); ++i)
        if (stops[i].position >= t) return i;
    return std::nullopt;
}

std::optional<double> numberOf(const Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

void writeMidpoint(Json& json, double midpoint) {
    // The same tolerance as in spanU(), so a midpoint left out here is one that would not have
    // bent its span.
    if (std::abs(midpoint - 0.5) > 1e-9) json["midpoint"] = jsonDouble(midpoint);
}

}  // namespace

std::string_view gradientInterpolationName(GradientInterpolation method) {
    return kMethodNames[static_cast<size_t>(method)];
}

std::optional<GradientInterpolation> gradientInterpolationFromName(std::string_view name) {
    for (size_t i = 0; i < kMethodNames.size(); ++i)
        if (kMethodNames[i] == name) return static_cast<GradientInterpolation>(i);
    return std::nullopt;
}

RampColorStop RampColorStop::fromArgb(uint32_t argb, double position, double midpoint) {
    return RampColorStop{{channel(argb, 16), channel(argb, 8), channel(argb, 0)}, position, midpoint};
}

uint32_t RampColorStop::argb() const {
    // The alpha byte is always FF; a ramp's transparency lives in its opacity stops alone.
    return 0xFF000000u | (byteOf(color[0]) << 16) | (byteOf(color[1]) << 8) | byteOf(color[2]);
}

size_t RampColorStop::hash() const {
    size_t h = hashDouble(position);
    h = hashCombine(h, hashDouble(midpoint));
    for (double c : color) h = hashCombine(h, hashDouble(c));
    return h;
}

size_t RampOpacityStop::hash() const {
    return hashCombine(hashCombine(hashDouble(opacity), hashDouble(position)), hashDouble(midpoint));
}

GradientRamp GradientRamp::normalized(std::vector<RampColorStop> colorStops, std::vector<RampOpacityStop> opacityStops,
                                      GradientInterpolation method) {
    // Cleaning has to come before the sort: a NaN position would break the ordering
    // std::stable_sort requires.
    for (RampColorStop& stop : colorStops) {
        stop.position = cleanPosition(stop.position);
        stop.midpoint = cleanMidpoint(stop.midpoint);
        // Colours are opaque by construction; components stay in range so the ARGB form is exact.
        for (double& c : stop.color) c = std::isfinite(c) ? std::clamp(c, 0.0, 1.0) : 0.0;
    }
    for (RampOpacityStop& stop : opacityStops) {
        stop.opacity = std::isfinite(stop.opacity) ? std::clamp(stop.opacity, 0.0, 1.0) : 1.0;
        stop.position = cleanPosition(stop.position);
        stop.midpoint = cleanMidpoint(stop.midpoint);
    }
    const auto byPosition = [](const auto& a, const auto& b) { return a.position < b.position; };
    // A stable sort keeps stops at one position in the order given, which decides the colour on
    // each side of a hard edge.
    std::stable_sort(colorStops.begin(), colorStops.end(), byPosition);
    std::stable_sort(opacityStops.begin(), opacityStops.end(), byPosition);
    // Trimming after the sort drops the highest positions, not the last ones given. It also comes
    // before the opacity test below, so a translucent stop that is cut no longer counts.
    if (colorStops.size() > kMaxStops) colorStops.resize(kMaxStops);
    if (opacityStops.size() > kMaxStops) opacityStops.resize(kMaxStops);
    if (colorStops.empty()) colorStops = {RampColorStop{{1, 1, 1}, 0, 0.5}, RampColorStop{{0, 0, 0}, 1, 0.5}};
    // Fully opaque stops sample alike wherever they sit and are not written, so they become the
    // default pair: a ramp then reads back equal to the one that was saved.
    const bool opaque = std::all_of(opacityStops.begin(), opacityStops.end(),
                                    [](const RampOpacityStop& stop) { return stop.opacity == 1.0; });
    // all_of is true for an empty list, so a ramp given no opacity stops gets this pair too.
    if (opaque) opacityStops = {RampOpacityStop{1, 0, 0.5}, RampOpacityStop{1, 1, 0.5}};
    GradientRamp ramp;
    ramp._colorStops = std::move(colorStops);
    ramp._opacityStops = std::move(opacityStops);
    ramp._method = method;
    return ramp;
}

GradientRamp GradientRamp::defaultRamp() {
    return normalized({}, {});
}

RampRgb GradientRamp::colorAt(double t) const {
    const std::vector<RampColorStop>& s = _colorStops;
    if (s.empty()) return {0, 0, 0};
    // Outside the stops the end colours continue: with stops at 0.2 and 0.8, t = 0.1 gives the
    // first stop's colour.
    if (s.size() == 1 || t <= s.front().position) return s.front().color;
    if (t >= s.back().position) return s.back().color;
    const std::optional<size_t> i = spanEnd(s, t);
    if (!i) return s.back().color;
    const RampColorStop& a = s[*i - 1];
    // The midpoint of a span belongs to the stop that begins it, so the last stop's midpoint has
    // no effect. In the default ramp t = 0.25 gives u = 0.25 and a grey of 0.75.
    return blend(a.color, s[*i].color, spanU(t, a.position, s[*i].position, a.midpoint), _method);
}

double GradientRamp::opacityAt(double t) const {
    const std::vector<RampOpacityStop>& s = _opacityStops;
    if (s.empty()) return 1.0;
    if (s.size() == 1 || t <= s.front().position) return s.front().opacity;
    if (t >= s.back().position) return s.back().opacity;
    const std::optional<size_t> i = spanEnd(s, t);
    if (!i) return s.back().opacity;
    const RampOpacityStop& a = s[*i - 1];
    const double u = spanU(t, a.position, s[*i].position, a.midpoint);
    // Opacity is mixed directly whatever the interpolation method, which applies to colours only.
    return a.opacity * (1 - u) + s[*i].opacity * u;
}

size_t GradientRamp::hash() const {
    size_t colors = 0;
    for (const RampColorStop& stop : _colorStops) colors = hashCombine(colors, stop.hash());
    size_t opacities = 0;
    for (const RampOpacityStop& stop : _opacityStops) opacities = hashCombine(opacities, stop.hash());
    return hashCombine(hashCombine(static_cast<size_t>(_method), colors), opacities);
}

Json GradientRamp::toJson() const {
    Json json = Json::object();
    if (_method != GradientInterpolation::classic) json["method"] = std::string(gradientInterpolationName(_method));
    Json colors = Json::array();
    for (const RampColorStop& stop : _colorStops) {
        Json entry = Json::object();
        entry["color"] = stop.argb();
        entry["position"] = jsonDouble(stop.position);
        writeMidpoint(entry, stop.midpoint);
        colors.push_back(std::move(entry));
    }
    json["colorStops"] = std::move(colors);
    // Must agree with the test for opaque stops in normalized(): a list left out here is read back
    // as the default opaque pair.
    const bool translucent = std::any_of(_opacityStops.begin(), _opacityStops.end(),
                                         [](const RampOpacityStop& stop) { return stop.opacity != 1.0; });
    if (translucent) {
        Json opacities = Json::array();
        for (const RampOpacityStop& stop : _opacityStops) {
            Json entry = Json::object();
            entry["opacity"] = jsonDouble(stop.opacity);
            entry["position"] = jsonDouble(stop.position);
            writeMidpoint(entry, stop.midpoint);
            opacities.push_back(std::move(entry));
        }
        json["opacityStops"] = std::move(opacities);
    }
    return json;
}

std::optional<GradientRamp> GradientRamp::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto colorList = json.find("colorStops");
    if (colorList == json.end() || !colorList->is_array()) return std::nullopt;
    std::vector<RampColorStop> colors;
    for (const Json& entry : *colorList) {
        if (!entry.is_object()) continue;
        const auto color = entry.find("color");
        const std::optional<double> position = numberOf(entry, "position");
        // An entry lacking a usable colour or position is skipped alone and the rest of the list
        // still counts; only a missing midpoint has a default.
        if (color == entry.end() || !color->is_number_integer() || !position) continue;
        // The ARGB integer's low 32 bits; other bits are not a colour.
        const uint32_t argb = static_cast<uint32_t>(color->get<int64_t>() & 0xFFFFFFFFLL);
        colors.push_back(RampColorStop::fromArgb(argb, *position, numberOf(entry, "midpoint").value_or(0.5)));
    }
    if (colors.empty()) return std::nullopt;
    std::vector<RampOpacityStop> opacities;
    const auto opacityList = json.find("opacityStops");
    if (opacityList != json.end() && opacityList->is_array()) {
        for (const Json& entry : *opacityList) {
            if (!entry.is_object()) continue;
            const std::optional<double> opacity = numberOf(entry, "opacity");
            const std::optional<double> position = numberOf(entry, "position");
            if (!opacity || !position) continue;
            opacities.push_back(RampOpacityStop{*opacity, *position, numberOf(entry, "midpoint").value_or(0.5)});
        }
    }
    // A missing or unknown method reads as classic, the one toJson() does not write.
    GradientInterpolation method = GradientInterpolation::classic;
    const auto name = json.find("method");
    if (name != json.end() && name->is_string())
        method = gradientInterpolationFromName(name->get<std::string>()).value_or(GradientInterpolation::classic);
    // Values out of range are not rejected above; normalized() brings them into range and sorts
    // the stops.
    return normalized(std::move(colors), std::move(opacities), method);
}

}  // namespace vd
