/*
 * Answers questions about one filter by walking its parameters in declaration order and by calling
 * its optional cost and support functions when they are set.
 */
#include "engine/filters/model/filter_spec.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vd {

// The pointers lead into params, so they hold only while this spec lives and params stays
// unchanged.
std::vector<const FilterParamSpec*> FilterSpec::visibleParams(const FilterValues& values) const {
    std::vector<const FilterParamSpec*> visible;
    for (const FilterParamSpec& spec : params)
        if (spec.isVisibleFor(values)) visible.push_back(&spec);
    return visible;
}

// Should two parameters share a key, FilterValues keeps the later default, whereas param finds the
// earlier declaration.
FilterValues FilterSpec::defaults() const {
    std::vector<FilterValues::Entry> entries;
    entries.reserve(params.size());
    for (const FilterParamSpec& spec : params) entries.emplace_back(spec.key, spec.defaultValue());
    return FilterValues(std::move(entries));
}

const FilterParamSpec* FilterSpec::param(std::string_view key) const {
    for (const FilterParamSpec& spec : params)
        if (spec.key == key) return &spec;
    return nullptr;
}

double FilterSpec::costPerPixel(const FilterValues& values, QSize image, double pixelsPerUnit) const {
    if (!cost) return kPlainPixelCost;
    // NaN needs its own test below, because std::max(NaN, 0.0) gives NaN back.
    const double answer = cost(values, image, pixelsPerUnit);
    // A model that cannot answer (NaN) is taken at its worst: the run is then made as small as it goes.
    return std::isnan(answer) ? std::numeric_limits<double>::infinity() : std::max(answer, 0.0);
}

std::optional<double> FilterSpec::supportFor(const FilterValues& values) const {
    if (!support) return std::nullopt;
    return support(values);
}

}  // namespace vd
