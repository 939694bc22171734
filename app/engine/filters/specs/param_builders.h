// Short ways for the family declarations to build their parameters as their tables list them.
#pragma once

#include "engine/filters/model/filter_param_spec.h"
#include "engine/filters/model/filter_spec.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd::filter_specs {

// The text in the language active now; declarations are built once, so labels keep the
// language of their first use.
std::string tr(const char* english);

struct SliderRange {
    double min = 0.0;
    double max = 0.0;
    double initial = 0.0;
    double neutral = 0.0;
    ParamUnit unit = ParamUnit::plain;
    int decimals = 0;
    std::optional<double> sliderMax = std::nullopt;
};

FilterParamSpec slider(std::string key, std::string label, SliderRange range);
// Options as (wire value, label) pairs.
FilterParamSpec choice(std::string key, std::string label, std::vector<ChoiceOption> options, std::string initial);
FilterParamSpec toggle(std::string key, std::string label, bool initial);
FilterParamSpec point(std::string key, std::string label, double x, double y, bool movableOnCanvas = true);
FilterParamSpec color(std::string key, std::string label, uint32_t initial,
                      std::optional<FilterColorSource> source = std::nullopt);

FilterParamSpec withTooltip(FilterParamSpec param, std::string tooltip);
FilterParamSpec withGroup(FilterParamSpec param, std::string group);
FilterParamSpec shownWhen(FilterParamSpec param, ParamVisibility visibility);

// The seed slider shared by several families: 0..999999, default 1, whole numbers.
FilterParamSpec seedParam();

// A declaration with the common parts; run goes through the bindings under the id, and the cost
// is the filter's model (filter_cost_models.h).
FilterSpec declaration(std::string id, std::string title, bool hasDialog, PreviewPolicy preview,
                       std::vector<FilterParamSpec> params, FilterSupport support);

// Support functions used by several families.
FilterSupport noSupport();
FilterSupport constantSupport(double reach);
// factor x the number under key + offset.
FilterSupport linearSupport(std::string key, double factor, double offset);

}  // namespace vd::filter_specs
