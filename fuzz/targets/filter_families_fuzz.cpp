// The other, render, legacy, stylize and pixelate filters run through their bindings on fuzzed
// pictures up to 32 x 32, with values decoded from fuzzed wire JSON by the filter codec and scales
// up to 4: a run may refuse, but it must never fault, and what it answers has the picture's size.
// Each input is one run, as fuzzed_filter_run.h reads it.
#include "fuzzed_filter_run.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/async/task.h"
#include "engine/filters/legacy/legacy_filter_runs.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/other/other_filter_runs.h"
#include "engine/filters/pixelate/pixelate_filter_runs.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/render/render_filter_runs.h"
#include "engine/filters/stylize/stylize_filter_runs.h"
#include "engine/filters/wire/filter_wire_codec.h"

#include <QGuiApplication>

#include <nlohmann/json.hpp>

#include <cstdint>

namespace {

constexpr const char* kIds[] = {
    "custom",      "high_pass",   "hsb_hsl",        "maximum",     "minimum",  "offset",        "clouds",
    "fibers",      "lens_flare",  "difference_clouds", "pixelate", "distort",  "stylize",       "diffuse",
    "emboss",      "extrude",     "find_edges",     "oil_paint",   "solarize", "tiles",         "trace_contour",
    "wind",        "color_halftone", "crystallize", "facet",       "fragment", "mezzotint",     "mosaic",
    "pointillize"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    vd::bindOtherFilterRuns();
    vd::bindRenderFilterRuns();
    vd::bindLegacyFilterRuns();
    vd::bindStylizeFilterRuns();
    vd::bindPixelateFilterRuns();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return vd::fuzz::runFuzzedFilter(data, size, kIds);
}
