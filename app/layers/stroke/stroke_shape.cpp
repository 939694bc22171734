/*
 * Copies, hashes and stores the settings of a nib. toJson leaves out values equal to their
 * defaults and fromJson fills them in again, so the reference values in one must match the
 * fallbacks in the other.
 */
#include "layers/stroke/stroke_shape.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/stroke/stroke_json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace vd {

StrokeShape StrokeShape::copyWith(std::optional<double> variance, std::optional<double> nibAngle,
                                  std::optional<double> nibContrast, std::optional<double> nibAmp,
                                  std::optional<double> openAt, std::optional<bool> flatEnds) const {
    return StrokeShape{variance.value_or(this->variance),       nibAngle.value_or(this->nibAngle),
                       nibContrast.value_or(this->nibContrast), nibAmp.value_or(this->nibAmp),
                       openAt.value_or(this->openAt),           flatEnds.value_or(this->flatEnds)};
}

size_t StrokeShape::hash() const {
    size_t seed = 0;
    for (double value : {variance, nibAngle, nibContrast, nibAmp, openAt})
        seed = hashCombine(seed, std::hash<double>{}(value == 0.0 ? 0.0 : value));
    return hashCombine(seed, flatEnds ? 1 : 0);
}

Json StrokeShape::toJson() const {
    // A value that is not finite is never written (it would come back as null).
    const auto differs = [](double value, double reference) { return std::isfinite(value) && value != reference; };
    Json json = Json::object();
    // With variance 0.3 and defaults elsewhere the result is just {"variance": 0.3}; with all
    // defaults it is an empty object.
    if (differs(variance, 0)) json["variance"] = jsonDouble(variance);
    // The angle and nibAmp are stored only beside a non-zero contrast. With contrast 0 and angle
    // 0.8 neither is written, and the angle reads back as 0.
    if (differs(nibContrast, 0)) {
        // Written even when it is 0, unlike the other numbers, which are skipped at their default.
        if (std::isfinite(nibAngle)) json["nibAngle"] = jsonDouble(nibAngle);
        json["nibContrast"] = jsonDouble(nibContrast);
        // The default here is 1, not 0, so an nibAmp of 0 is written.
        if (differs(nibAmp, 1)) json["nibAmp"] = jsonDouble(nibAmp);
    }
    if (differs(openAt, 0)) json["openAt"] = jsonDouble(openAt);
    if (flatEnds) json["flatEnds"] = true;
    return json;
}

StrokeShape StrokeShape::fromJson(const Json& json) {
    using namespace stroke_json;
    requireMap(json, "A stroke shape");
    return StrokeShape{numberOr(json, "variance", 0.0),    numberOr(json, "nibAngle", 0.0),
                       numberOr(json, "nibContrast", 0.0), numberOr(json, "nibAmp", 1.0),
                       numberOr(json, "openAt", 0.0),      boolOr(json, "flatEnds", false)};
}

}  // namespace vd
