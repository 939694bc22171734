// The declaration of one filter parameter: what every kind shares, and each kind's own
// range, options or limits. Declarations are built once and never changed.
#pragma once

#include "engine/filters/model/blur_pin.h"
#include "engine/filters/model/filter_value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vd {

class FilterValues;

enum class ParamUnit { plain, pixels, percent, degrees, levels };
enum class ParamGroupTone { red, green, blue };
enum class FilterColorSource { foreground, background };

// "ParamUnit." and the name; likewise for the other two enumerations.
std::string toString(ParamUnit unit);
std::string toString(ParamGroupTone tone);
std::string toString(FilterColorSource source);
// A short mark a dialog could put after a number ("px", "%", ...); nothing reads it here.
std::string_view paramUnitSuffix(ParamUnit unit);

struct SliderParam {
    double min = 0.0;
    double max = 0.0;
    double initial = 0.0;
    double neutral = 0.0;
    ParamUnit unit = ParamUnit::plain;
    // 0: whole numbers only; 1: fractions allowed.
    int decimals = 0;
    std::optional<double> sliderMax;
    std::optional<double> acceptMinOverride;
    std::optional<double> acceptMaxOverride;
    // Applied to an accepted wire number before it is stored.
    std::function<double(double)> normalize;

    double acceptMin() const { return acceptMinOverride.value_or(min); }
    double acceptMax() const { return acceptMaxOverride.value_or(max); }
};

struct ChoiceOption {
    std::string value;  // snake_case wire value
    std::string label;
};

struct ChoiceParam {
    std::vector<ChoiceOption> options;
    std::string initial;  // the wire value of the default option

    bool hasOption(std::string_view value) const;
};

struct ToggleParam {
    bool initial = false;
};

struct PointParam {
    double initialX = 0.5;
    double initialY = 0.5;
    // Whether a dialog would let the point be dragged on the canvas; nothing reads it here.
    bool movableOnCanvas = true;
};

struct ColorParam {
    uint32_t initial = 0xFF000000u;  // 0xAARRGGBB; the default value is always opaque
    std::optional<FilterColorSource> source;
};

struct CurveParam {
    std::vector<CurvePoint> initial;
    int maxPoints = 16;
    double maxOffset = 0.5;
};

struct ImageParam {
    std::string missingMessage;
};

struct KernelParam {
    std::vector<int> initial;  // size x size, row by row
    int size = 5;
    int maxAbs = 999;
};

struct BlurPinsParam {
    int maxPins = 8;
    BlurPinKind initialKind = BlurPinKind::iris;
};

using FilterParamKind = std::variant<SliderParam, ChoiceParam, ToggleParam, PointParam, ColorParam, CurveParam,
                                     ImageParam, KernelParam, BlurPinsParam>;

// Whether a parameter applies to the other values; no answer counts as applying.
using ParamVisibility = std::function<std::optional<bool>(const FilterValues&)>;

struct FilterParamSpec {
    std::string key;
    std::string label;
    ParamVisibility visibleWhen;  // empty: always applies
    std::optional<std::string> group;
    std::optional<std::string> tooltip;
    std::optional<ParamGroupTone> groupTone;
    FilterParamKind kind;

    // A fresh value of the matching kind.
    FilterValue defaultValue() const;
    // Whether the parameter applies to these values (no predicate, or no answer, means yes).
    bool isVisibleFor(const FilterValues& values) const;

    template <typename Kind>
    const Kind* as() const {
        return std::get_if<Kind>(&kind);
    }
};

// Visibility tests over another parameter's value; a value of another kind gives no answer.
ParamVisibility whenChoice(std::string key, std::string value);
ParamVisibility whenFlag(std::string key);

}  // namespace vd
