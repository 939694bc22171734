/*
 * Copies, hashes and stores a colour grade. One table ties each number to its JSON name, neutral
 * value and range, and hashing, writing and reading all loop over it, so they cover the same
 * numbers. Writing leaves out neutral members and reading puts the neutral value back, which makes
 * an untouched grade an empty object.
 */
#include "services/showcase/timeline/showcase_grade.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_finite.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"

#include <nlohmann/json.hpp>

#include <string>

namespace vd {
namespace {

// Describes one number of the grade. The member pointer lets a loop reach that number in whichever
// grade it is applied to.
struct NumberField {
    const char* name;
    double ShowcaseGrade::*field;
    double neutral;
    double lo;
    double hi;
};

// Each neutral value must equal the member's default in ShowcaseGrade; otherwise an omitted number
// would read back changed. A new number needs a row here to be hashed and stored. Row order feeds
// the hash, and names are what saved data is looked up by.
constexpr NumberField kNumbers[] = {
    {"exposure", &ShowcaseGrade::exposureEv, 0.0, -1.5, 1.5},
    {"contrast", &ShowcaseGrade::contrast, 1.0, 0.6, 1.4},
    {"saturation", &ShowcaseGrade::saturation, 1.0, 0.3, 1.5},
    {"temperature", &ShowcaseGrade::temperature, 0.0, -1.0, 1.0},
    {"tint", &ShowcaseGrade::tint, 0.0, -1.0, 1.0},
    {"shadows", &ShowcaseGrade::shadows, 0.0, -0.5, 0.5},
    {"highlights", &ShowcaseGrade::highlights, 0.0, -0.5, 0.5},
    {"vignette", &ShowcaseGrade::vignette, 0.0, 0.0, 1.0},
};

}  // namespace

ShowcaseGrade ShowcaseGrade::copyWith(std::optional<ShowcaseToneMapper> newToneMapper,
                                      std::optional<double> newExposure, std::optional<double> newContrast,
                                      std::optional<double> newSaturation, std::optional<double> newTemperature,
                                      std::optional<double> newTint, std::optional<double> newShadows,
                                      std::optional<double> newHighlights, std::optional<double> newVignette) const {
    constexpr const char* what = "ShowcaseGrade.copyWith";
    // Filled by position in declaration order. Eight members in a row are doubles, so a swapped
    // pair would compile unnoticed.
    return {newToneMapper.value_or(toneMapper),
            showcaseOr(newExposure, exposureEv, what),
            showcaseOr(newContrast, contrast, what),
            showcaseOr(newSaturation, saturation, what),
            showcaseOr(newTemperature, temperature, what),
            showcaseOr(newTint, tint, what),
            showcaseOr(newShadows, shadows, what),
            showcaseOr(newHighlights, highlights, what),
            showcaseOr(newVignette, vignette, what)};
}

size_t ShowcaseGrade::hash() const {
    size_t h = std::hash<int>{}(static_cast<int>(toneMapper));
    for (const NumberField& number : kNumbers) h = hashCombine(h, showcaseHashReal(this->*number.field));
    return h;
}

Json ShowcaseGrade::toJson() const {
    Json json = Json::object();
    if (toneMapper != ShowcaseToneMapper::linear) json["toneMapper"] = std::string(showcaseEnumName(toneMapper));
    for (const NumberField& number : kNumbers) {
        // An exact comparison: contrast 1.0 is left out, 1.01 is written. Values are written
        // without limits, so a contrast of 2 set by `copyWith` is saved as 2 and comes back as
        // 1.4.
        if (this->*number.field != number.neutral) json[number.name] = jsonDouble(this->*number.field);
    }
    return json;
}

std::optional<ShowcaseGrade> ShowcaseGrade::fromJson(const Json& value) {
    using namespace showcase_json;
    if (!value.is_object()) return std::nullopt;
    ShowcaseGrade grade;
    if (const std::optional<std::string> name = text(member(value, "toneMapper")))
        grade.toneMapper = showcaseEnumFromName<ShowcaseToneMapper>(*name).value_or(ShowcaseToneMapper::linear);
    for (const NumberField& number : kNumbers)
        grade.*number.field = clampedReal(value, number.name, number.neutral, number.lo, number.hi);
    return grade;
}

}  // namespace vd
