// The declaration of one filter: its id, parameters, reach beyond the layer, the seam through
// which it runs, and the cross-check of a whole set of values.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_param_spec.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/model/preview_policy.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The distance in source units the filter reads or moves pixels beyond the content on every
// side; nothing means it needs no margin.
using FilterSupport = std::function<std::optional<double>(const FilterValues&)>;
// Completes with a new image of the input image's size, owned by the caller. May throw
// FilterRefusal or FilterCancelledSignal.
using FilterRun = std::function<Task<QImage>(const FilterInput&, const FilterValues&, const FilterRunContext&)>;
// What a run costs for each pixel of its image, in nanoseconds of one core (as measured for the
// models, on an AMD EPYC server core busy with other work), for these values on an image of this
// size at so many image pixels per source unit: the filter's own cost model, which follows its
// parameters (a median's radius, a motion blur's passes) as its algorithm does.
using FilterCost = std::function<double(const FilterValues&, QSize image, double pixelsPerUnit)>;
// A user-facing problem with the combination of values, or nothing.
using FilterCrossCheck = std::function<std::optional<std::string>(const FilterValues&)>;

// The cost of a pixel of a filter that declares none: about what one pass of a pixel program
// costs, more than any plain per-pixel filter.
inline constexpr double kPlainPixelCost = 300;

struct FilterSpec {
    std::string id;
    std::string title;
    bool hasDialog = true;
    std::vector<FilterParamSpec> params;
    PreviewPolicy preview = FullResPreview{};
    FilterSupport support;
    FilterRun run;
    bool listed = true;
    FilterCrossCheck crossCheck;
    FilterCost cost;

    // The parameters that apply to these values, in declaration order.
    std::vector<const FilterParamSpec*> visibleParams(const FilterValues& values) const;
    // Every parameter's key mapped to its default value, in declaration order.
    FilterValues defaults() const;
    // The parameter with this key, or null.
    const FilterParamSpec* param(std::string_view key) const;
    // The support function's answer; a declaration without one needs no margin.
    std::optional<double> supportFor(const FilterValues& values) const;
    // The cost model's answer, never below zero; a declaration without one costs kPlainPixelCost.
    double costPerPixel(const FilterValues& values, QSize image, double pixelsPerUnit) const;
};

}  // namespace vd
