/*
 * Implements the small builders that the filter families compose their declarations from. slider,
 * choice, toggle, point and color each make a parameter, the with functions and shownWhen take one
 * and return it with one more field set, and declaration joins the parameters with run, preview,
 * support and cost. The support functions return closures that are evaluated later against the
 * current filter values.
 */
#include "engine/filters/specs/param_builders.h"

#include "core/l10n/localized.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/specs/filter_cost_models.h"

#include <QString>

namespace vd::filter_specs {

// Both the input and the result are UTF-8; QString is only the form in between.
std::string tr(const char* english) {
    return localized(QString::fromUtf8(english)).toStdString();
}

FilterParamSpec slider(std::string key, std::string label, SliderRange range) {
    // Filled in by name, so the members that SliderRange lacks, such as normalize and the accept
    // overrides, keep their defaults until a caller sets them.
    SliderParam param;
    param.min = range.min;
    param.max = range.max;
    param.initial = range.initial;
    param.neutral = range.neutral;
    param.unit = range.unit;
    param.decimals = range.decimals;
    param.sliderMax = range.sliderMax;
    return FilterParamSpec{std::move(key), std::move(label), {}, {}, {}, {}, std::move(param)};
}

// initial is the wire value of one of the options, not its label.
FilterParamSpec choice(std::string key, std::string label, std::vector<ChoiceOption> options, std::string initial) {
    return FilterParamSpec{
        std::move(key), std::move(label), {}, {}, {}, {}, ChoiceParam{std::move(options), std::move(initial)}};
}

FilterParamSpec toggle(std::string key, std::string label, bool initial) {
    return FilterParamSpec{std::move(key), std::move(label), {}, {}, {}, {}, ToggleParam{initial}};
}

FilterParamSpec point(std::string key, std::string label, double x, double y, bool movableOnCanvas) {
    return FilterParamSpec{std::move(key), std::move(label), {}, {}, {}, {}, PointParam{x, y, movableOnCanvas}};
}

FilterParamSpec color(std::string key, std::string label, uint32_t initial, std::optional<FilterColorSource> source) {
    return FilterParamSpec{std::move(key), std::move(label), {}, {}, {}, {}, ColorParam{initial, source}};
}

// Takes and returns the parameter by value, so wrappers can be nested in any order; each sets a
// different field.
FilterParamSpec withTooltip(FilterParamSpec param, std::string tooltip) {
    param.tooltip = std::move(tooltip);
    return param;
}

FilterParamSpec withGroup(FilterParamSpec param, std::string group) {
    param.group = std::move(group);
    return param;
}

FilterParamSpec shownWhen(FilterParamSpec param, ParamVisibility visibility) {
    param.visibleWhen = std::move(visibility);
    return param;
}

FilterParamSpec seedParam() {
    return slider("seed", tr("Seed"), {0, 999999, 1, 1, ParamUnit::plain, 0});
}

FilterSpec declaration(std::string id, std::string title, bool hasDialog, PreviewPolicy preview,
                       std::vector<FilterParamSpec> params, FilterSupport support) {
    FilterSpec spec;
    // Must come before the next line, which moves id away. For the same reason the cost model is
    // looked up through spec.id.
    spec.run = FilterRunBindings::forward(id);
    spec.id = std::move(id);
    spec.title = std::move(title);
    spec.hasDialog = hasDialog;
    spec.params = std::move(params);
    spec.preview = preview;
    spec.support = std::move(support);
    spec.cost = filterCostModel(spec.id);
    return spec;
}

FilterSupport noSupport() {
    // An empty optional, distinct from the 0 that constantSupport(0) gives.
    return [](const FilterValues&) { return std::optional<double>(); };
}

FilterSupport constantSupport(double reach) {
    return [reach](const FilterValues&) { return std::optional<double>(reach); };
}

FilterSupport linearSupport(std::string key, double factor, double offset) {
    // The closure outlives this call, so it owns the key. The key must name a number among the
    // filter's own parameters: ("height", 0.5, 2) with height 3 gives 3.5.
    return [key = std::move(key), factor, offset](const FilterValues& values) {
        return std::optional<double>(factor * values.number(key) + offset);
    };
}

}  // namespace vd::filter_specs
