// How a value moves from one key to the next: a named curve or a custom cubic Bézier from (0, 0)
// to (1, 1) that maps elapsed time to the fraction of the change applied.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <string>

namespace vd {

enum class ShowcaseEasingKind { linear, ease, easeIn, easeOut, easeInOut, hold, bezier };

struct ShowcaseEasing {
    ShowcaseEasingKind kind = ShowcaseEasingKind::ease;
    double x1 = 0.25;
    double y1 = 0.1;
    double x2 = 0.25;
    double y2 = 1.0;

    static ShowcaseEasing linear() { return {ShowcaseEasingKind::linear, 0, 0, 1, 1}; }
    static ShowcaseEasing ease() { return {}; }
    static ShowcaseEasing easeIn() { return {ShowcaseEasingKind::easeIn, 0.42, 0, 1, 1}; }
    static ShowcaseEasing easeOut() { return {ShowcaseEasingKind::easeOut, 0, 0, 0.58, 1}; }
    static ShowcaseEasing easeInOut() { return {ShowcaseEasingKind::easeInOut, 0.42, 0, 0.58, 1}; }
    static ShowcaseEasing hold() { return {ShowcaseEasingKind::hold, 0, 0, 0, 0}; }
    // x1 and x2 are clamped into 0..1 so that time runs forward; y1 and y2 may overshoot.
    // Throws std::invalid_argument for a number that is not finite.
    static ShowcaseEasing bezier(double x1, double y1, double x2, double y2);

    // The eased fraction for the elapsed fraction `x` (clamped into 0..1 first).
    double transform(double x) const;
    // The curve parameter whose x coordinate is `x`: Newton's method, then bisection.
    double solveT(double x) const;

    // The kind's name, or "bezier(x1, y1, x2, y2)" with shortest round-trip numbers.
    std::string toString() const;

    bool operator==(const ShowcaseEasing& other) const = default;
    size_t hash() const;

    // A name text, or {"bezier": [x1, y1, x2, y2]}.
    Json toJson() const;
    // Never fails: anything unrecognised is `ease`.
    static ShowcaseEasing fromJson(const Json& value);
};

}  // namespace vd
