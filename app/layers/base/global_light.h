// The document's shared light direction that layer effects follow when they use the global
// light, and the process-wide light of the document being edited.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vd {

struct GlobalLight {
    double angle = 120;    // degrees, in (-180, 180] once normalised
    double altitude = 30;  // degrees, 0 to 90

    // The angle brought into (-180, 180] and the altitude clamped to 0..90; throws
    // std::invalid_argument for a non-finite number.
    GlobalLight copyWith(std::optional<double> angle = std::nullopt,
                         std::optional<double> altitude = std::nullopt) const;

    bool isStandard() const { return angle == 120 && altitude == 30; }
    bool operator==(const GlobalLight& other) const = default;
    size_t hash() const;
    // "GlobalLight(120.0 deg, 30.0 deg)".
    std::string toString() const;

    // {"angle", "altitude"}, both always.
    Json toJson() const;
    // Never fails: anything but a map is the standard light; a missing, non-numeric or
    // non-finite member takes its standard value; then the angle is normalised and the
    // altitude clamped.
    static GlobalLight fromJson(const Json& value);

    // The angle in (-180, 180].
    static double normalizedAngle(double degrees);
};

// The global light of the document being edited; the standard light until the document
// state sets one. UI thread only.
class GlobalLightScope {
  public:
    static const GlobalLight& current();
    static void setCurrent(const GlobalLight& light);
};

}  // namespace vd
