/*
 * Keeps light angles in one canonical range and holds the light that the whole process shares.
 * Reading JSON first replaces unusable members with standard values and then goes through
 * copyWith, so stored and edited values are normalised by the same code. GlobalLightScope hands
 * out a reference to a single static object, so a later setCurrent changes what earlier callers of
 * current() see.
 */
#include "layers/base/global_light.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

double finiteOr(const Json& map, const char* key, double fallback) {
    const auto it = map.find(key);
    if (it == map.end()) return fallback;
    return finiteNumber(*it).value_or(fallback);
}

GlobalLight& currentLight() {
    static GlobalLight light;
    return light;
}

}  // namespace

double GlobalLight::normalizedAngle(double degrees) {
    // fmod keeps the sign of its input, so the steps first reach 0..360 and then fold the upper
    // half down: 270 gives -90, -190 gives 170, and -180 gives 180.
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    if (a >= 360.0) a -= 360.0;  // fmod of a tiny negative can round up to 360
    if (a > 180.0) a -= 360.0;
    // Turns a negative zero into plain zero.
    return a == 0.0 ? 0.0 : a;
}

GlobalLight GlobalLight::copyWith(std::optional<double> newAngle, std::optional<double> newAltitude) const {
    // Checked before any arithmetic, since fmod of an infinity is NaN and clamp cannot repair a
    // NaN.
    if ((newAngle && !std::isfinite(*newAngle)) || (newAltitude && !std::isfinite(*newAltitude)))
        throw std::invalid_argument("GlobalLight: angles must be finite");
    // A value that is not given is carried over as it stands, without being normalised again.
    return GlobalLight{newAngle ? normalizedAngle(*newAngle) : angle,
                       newAltitude ? std::clamp(*newAltitude, 0.0, 90.0) : altitude};
}

size_t GlobalLight::hash() const {
    return hashCombine(hashDouble(angle), hashDouble(altitude));
}

std::string GlobalLight::toString() const {
    return "GlobalLight(" + jsonDouble(angle).dump() + " deg, " + jsonDouble(altitude).dump() + " deg)";
}

Json GlobalLight::toJson() const {
    Json json = Json::object();
    json["angle"] = jsonDouble(angle);
    json["altitude"] = jsonDouble(altitude);
    return json;
}

GlobalLight GlobalLight::fromJson(const Json& value) {
    if (!value.is_object()) return GlobalLight{};
    // An angle of 270 with an altitude of 100 reads as -90 and 90.
    return GlobalLight{}.copyWith(finiteOr(value, "angle", 120), finiteOr(value, "altitude", 30));
}

const GlobalLight& GlobalLightScope::current() {
    return currentLight();
}

void GlobalLightScope::setCurrent(const GlobalLight& light) {
    currentLight() = light;
}

}  // namespace vd
