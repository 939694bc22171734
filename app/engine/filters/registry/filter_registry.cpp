/*
 * Copies the family lists into one vector on first use and answers id lookups by scanning it from
 * the front.
 */
#include "engine/filters/registry/filter_registry.h"

#include "engine/filters/specs/blur_filter_specs.h"
#include "engine/filters/specs/blur_gallery_filter_specs.h"
#include "engine/filters/specs/distort_filter_specs.h"
#include "engine/filters/specs/legacy_filter_specs.h"
#include "engine/filters/specs/noise_filter_specs.h"
#include "engine/filters/specs/other_filter_specs.h"
#include "engine/filters/specs/pixelate_filter_specs.h"
#include "engine/filters/specs/render_filter_specs.h"
#include "engine/filters/specs/sharpen_filter_specs.h"
#include "engine/filters/specs/stylize_filter_specs.h"

namespace vd {

namespace {

std::vector<FilterSpec> joinFamilies() {
    std::vector<FilterSpec> all;
    // The order here decides the order of the joined list and, if two families share an id, which
    // one a lookup finds.
    for (const std::vector<FilterSpec>* family :
         {&legacyFilterSpecs(), &blurFilterSpecs(), &blurGalleryFilterSpecs(), &sharpenFilterSpecs(),
          &noiseFilterSpecs(), &distortFilterSpecs(), &pixelateFilterSpecs(), &stylizeFilterSpecs(),
          &renderFilterSpecs(), &otherFilterSpecs()})
        all.insert(all.end(), family->begin(), family->end());
    return all;
}

}  // namespace

const std::vector<FilterSpec>& filterSpecs() {
    // The static is never modified or destroyed before exit, so pointers handed out by
    // filterSpecById stay valid while the program runs.
    static const std::vector<FilterSpec> specs = joinFamilies();
    return specs;
}

const FilterSpec* filterSpecById(std::string_view id) {
    for (const FilterSpec& spec : filterSpecs())
        if (spec.id == id) return &spec;
    return nullptr;
}

}  // namespace vd
