/*
 * Turns an elapsed fraction into an eased one, and converts easings to and from JSON and text. For
 * the curved kinds `transform` first asks `solveT` for the curve parameter at the given x, then
 * evaluates y at that parameter; linear and hold skip the solving. Reading falls back to `ease`
 * for input it does not recognise.
 */
#include "services/showcase/timeline/showcase_easing.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_hash.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace vd {
namespace {

// Indexed by the numeric value of ShowcaseEasingKind, so the order must match the enum.
constexpr std::array<std::string_view, 7> kNames = {"linear",    "ease", "easeIn", "easeOut",
                                                    "easeInOut", "hold", "bezier"};

// Shortest text that reads back to the same double, a whole number with ".0".
std::string numberText(double value) {
    return jsonDouble(value).dump();
}

}  // namespace

ShowcaseEasing ShowcaseEasing::bezier(double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        throw std::invalid_argument("ShowcaseEasing.bezier: control points must be finite");
    // Clamping only the x coordinates keeps x from running backwards along the curve, which the
    // bisection in `solveT` depends on. An x1 of 1.3 is stored as 1.0, while a y1 of 1.3 stays.
    return {ShowcaseEasingKind::bezier, std::clamp(x1, 0.0, 1.0), y1, std::clamp(x2, 0.0, 1.0), y2};
}

double ShowcaseEasing::solveT(double x) const {
    // Polynomial coefficients of x(s) with end points 0 and 1. For easeIn (x1 0.42, x2 1) they are
    // cx 1.26, bx 0.48 and ax -0.74, which sum to 1, so x(1) is 1.
    const double cx = 3.0 * x1;
    const double bx = 3.0 * x2 - 6.0 * x1;
    const double ax = 1.0 - 3.0 * x2 + 3.0 * x1;
    const auto curveX = [&](double s) { return ((ax * s + bx) * s + cx) * s; };
    // x is itself the first guess. For easeIn at x 0.5, x(0.5) is 0.6575 and the slope 1.185, so
    // the first step moves s to about 0.367.
    double s = x;
    for (int step = 0; step < 8; ++step) {
        const double error = curveX(s) - x;
        if (std::abs(error) < 1e-7) return s;
        const double slope = (3.0 * ax * s + 2.0 * bx) * s + cx;
        // A nearly flat curve would make the division throw s far away, so bisection takes over.
        if (std::abs(slope) < 1e-6) break;
        s -= error / slope;
    }
    double low = 0.0;
    double high = 1.0;
    s = x;
    while (high - low > 1e-7) {
        const double value = curveX(s);
        if (std::abs(value - x) < 1e-7) break;
        // Valid because x(s) does not decrease on 0..1: a value too small means the answer lies
        // above s.
        if (value < x) {
            low = s;
        } else {
            high = s;
        }
        s = (low + high) / 2.0;
    }
    return s;
}

double ShowcaseEasing::transform(double x) const {
    x = std::clamp(x, 0.0, 1.0);
    if (kind == ShowcaseEasingKind::linear) return x;
    // Holds the old value until the very end: 0.99 gives 0, 1.0 gives 1.
    if (kind == ShowcaseEasingKind::hold) return x == 1.0 ? 1.0 : 0.0;
    // The end points return exactly, without the solver's small error.
    if (x == 0.0 || x == 1.0) return x;
    const double s = solveT(x);
    return ((1.0 - 3.0 * y2 + 3.0 * y1) * s + (3.0 * y2 - 6.0 * y1)) * s * s + 3.0 * y1 * s;
}

std::string ShowcaseEasing::toString() const {
    if (kind != ShowcaseEasingKind::bezier) return std::string(kNames[static_cast<size_t>(kind)]);
    return "bezier(" + numberText(x1) + ", " + numberText(y1) + ", " + numberText(x2) + ", " + numberText(y2) + ")";
}

size_t ShowcaseEasing::hash() const {
    size_t h = std::hash<int>{}(static_cast<int>(kind));
    for (const double value : {x1, y1, x2, y2}) h = hashCombine(h, showcaseHashReal(value));
    return h;
}

Json ShowcaseEasing::toJson() const {
    if (kind != ShowcaseEasingKind::bezier) return std::string(kNames[static_cast<size_t>(kind)]);
    return Json{{"bezier", Json::array({jsonDouble(x1), jsonDouble(y1), jsonDouble(x2), jsonDouble(y2)})}};
}

ShowcaseEasing ShowcaseEasing::fromJson(const Json& value) {
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        if (name == "linear") return linear();
        if (name == "easeIn") return easeIn();
        if (name == "easeOut") return easeOut();
        if (name == "easeInOut") return easeInOut();
        if (name == "hold") return hold();
        // Covers "ease" itself, unknown names and a bare "bezier", which carries no control
        // points.
        return ease();
    }
    if (!value.is_object()) return ease();
    const auto it = value.find("bezier");
    if (it == value.end() || !it->is_array() || it->size() != 4) return ease();
    double numbers[4];
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<double> number = finiteNumber((*it)[i]);
        // One unusable number discards the whole curve rather than mixing in defaults.
        if (!number) return ease();
        numbers[i] = *number;
    }
    return bezier(numbers[0], numbers[1], numbers[2], numbers[3]);
}

}  // namespace vd
