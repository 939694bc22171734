/*
 * Turns parameter declarations into starting values and visibility answers. The default comes from
 * a visit over the declared kind, which builds the value type belonging to it. Visibility comes
 * from a predicate over the current values, usually one made by whenChoice or whenFlag, which look
 * up another parameter by its key. The remaining functions give enumeration names and unit marks.
 */
#include "engine/filters/model/filter_param_spec.h"

#include "engine/filters/model/filter_values.h"

#include <algorithm>

namespace vd {

std::string toString(ParamUnit unit) {
    switch (unit) {
        case ParamUnit::plain:
            return "ParamUnit.plain";
        case ParamUnit::pixels:
            return "ParamUnit.pixels";
        case ParamUnit::percent:
            return "ParamUnit.percent";
        case ParamUnit::degrees:
            return "ParamUnit.degrees";
        case ParamUnit::levels:
            return "ParamUnit.levels";
    }
    // Reached only by a number outside the enumeration. With no default label in the switch, a
    // compiler can warn about a unit that was added without a case.
    return "ParamUnit.plain";
}

std::string toString(ParamGroupTone tone) {
    switch (tone) {
        case ParamGroupTone::red:
            return "ParamGroupTone.red";
        case ParamGroupTone::green:
            return "ParamGroupTone.green";
        case ParamGroupTone::blue:
            return "ParamGroupTone.blue";
    }
    return "ParamGroupTone.red";
}

std::string toString(FilterColorSource source) {
    return source == FilterColorSource::foreground ? "FilterColorSource.foreground" : "FilterColorSource.background";
}

std::string_view paramUnitSuffix(ParamUnit unit) {
    switch (unit) {
        case ParamUnit::plain:
            return "";
        case ParamUnit::pixels:
            return "px";
        case ParamUnit::percent:
            return "%";
        case ParamUnit::degrees:
            return "\u00B0";
        case ParamUnit::levels:
            return "lv";
    }
    return "";
}

bool ChoiceParam::hasOption(std::string_view value) const {
    return std::any_of(options.begin(), options.end(),
                       [&](const ChoiceOption& option) { return option.value == value; });
}

FilterValue FilterParamSpec::defaultValue() const {
    // Needs one overload for each alternative of FilterParamKind: std::visit does not compile
    // while one is missing, so a new parameter kind must get its default here.
    struct Defaults {
        FilterValue operator()(const SliderParam& p) const { return NumberValue{p.initial}; }
        FilterValue operator()(const ChoiceParam& p) const { return ChoiceValue{p.initial}; }
        FilterValue operator()(const ToggleParam& p) const { return FlagValue{p.initial}; }
        FilterValue operator()(const PointParam& p) const { return PointValue{p.initialX, p.initialY}; }
        FilterValue operator()(const ColorParam& p) const { return ColorValue(p.initial); }
        FilterValue operator()(const CurveParam& p) const { return CurveValue{p.initial}; }
        FilterValue operator()(const ImageParam&) const { return ImageRefValue{}; }
        FilterValue operator()(const KernelParam& p) const { return KernelValue{p.initial}; }
        // The list starts with one pin rather than empty, so there is a shape to edit from the
        // start.
        FilterValue operator()(const BlurPinsParam& p) const {
            return BlurPinsValue{
                {p.initialKind == BlurPinKind::iris ? BlurPin::initial() : BlurPin::defaultOf(p.initialKind)}};
        }
    };
    return std::visit(Defaults{}, kind);
}

bool FilterParamSpec::isVisibleFor(const FilterValues& values) const {
    // Calling an empty std::function throws std::bad_function_call, so a missing predicate is
    // answered before the call.
    if (!visibleWhen) return true;
    return visibleWhen(values).value_or(true);
}

ParamVisibility whenChoice(std::string key, std::string value) {
    // The closure owns its key and value, so the predicate can outlive the strings it was made
    // from.
    return [key = std::move(key), value = std::move(value)](const FilterValues& values) -> std::optional<bool> {
        const FilterValue* held = values.find(key);
        const ChoiceValue* choice = held ? std::get_if<ChoiceValue>(held) : nullptr;
        // An absent key and a value of another kind both end here. Answering false instead would
        // make isVisibleFor hide the parameter.
        if (!choice) return std::nullopt;
        return choice->value == value;
    };
}

ParamVisibility whenFlag(std::string key) {
    return [key = std::move(key)](const FilterValues& values) -> std::optional<bool> {
        const FilterValue* held = values.find(key);
        const FlagValue* flag = held ? std::get_if<FlagValue>(held) : nullptr;
        if (!flag) return std::nullopt;
        return flag->value;
    };
}

}  // namespace vd
