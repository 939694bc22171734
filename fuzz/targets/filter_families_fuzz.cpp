// The other, render, legacy, stylize and pixelate filters run through their bindings on fuzzed
// pictures up to 32 x 32, with values decoded from fuzzed wire JSON by the filter codec and any
// scale: a run may refuse, but it must never fault, and what it answers has the picture's size.
//
// Input: byte 0 picks the filter, bytes 1 and 2 the width and height (1..32), byte 3 the scale
// (2^((b - 128) / 16), or 0 for b = 0), then width x height x 4 pixel bytes, then the values' JSON.
#include "filter_run_to_end.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/async/task.h"
#include "services/filters/legacy/legacy_filter_runs.h"
#include "services/filters/model/filter_input.h"
#include "services/filters/model/filter_run_bindings.h"
#include "services/filters/model/filter_run_context.h"
#include "services/filters/other/other_filter_runs.h"
#include "services/filters/pixelate/pixelate_filter_runs.h"
#include "services/filters/registry/filter_registry.h"
#include "services/filters/render/render_filter_runs.h"
#include "services/filters/stylize/stylize_filter_runs.h"
#include "services/filters/wire/filter_wire_codec.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kIds[] = {
    "custom",      "high_pass",   "hsb_hsl",        "maximum",     "minimum",  "offset",        "clouds",
    "fibers",      "lens_flare",  "difference_clouds", "pixelate", "distort",  "stylize",       "diffuse",
    "emboss",      "extrude",     "find_edges",     "oil_paint",   "solarize", "tiles",         "trace_contour",
    "wind",        "color_halftone", "crystallize", "facet",       "fragment", "mezzotint",     "mosaic",
    "pointillize"};
constexpr std::size_t kHeader = 4;
constexpr double kMaxScale = 4;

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
    if (size < kHeader) return 0;
    const std::string id = kIds[data[0] % std::size(kIds)];
    const int width = 1 + data[1] % 32, height = 1 + data[2] % 32;
    const double scale = data[3] == 0 ? 0.0 : std::pow(2.0, (int(data[3]) - 128) / 16.0);
    // Scales past kMaxScale only lengthen the kernels (a 250-pixel radius at scale 240 is a
    // 60,000-pixel Gaussian): minutes a run under the fuzzer's instrumentation, nothing new.
    if (scale > kMaxScale) return 0;
    const std::size_t pixelBytes = std::size_t(width) * height * 4;
    if (size < kHeader + pixelBytes) return 0;
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), data + kHeader + std::size_t(y) * width * 4, width * 4);
    const vd::Json json = vd::Json::parse(data + kHeader + pixelBytes, data + size, nullptr, false);
    const vd::FilterSpec* spec = vd::filterSpecById(id);
    const vd::WireResult decoded = vd::valuesFromWire(*spec, json.is_discarded() ? vd::Json::object() : json);
    const auto* ok = std::get_if<vd::WireOk>(&decoded);
    if (!ok) return 0;
    vd::FilterInput input;
    input.image = image;
    input.scale = scale;
    input.sourceRect = QRectF(0, 0, scale > 0 ? width / scale : 0, scale > 0 ? height / scale : 0);
    input.frame = input.sourceRect.adjusted(1, 1, -1, -1);
    input.visibleRect = input.frame;
    vd::fuzz::runFilterToEnd(vd::FilterRunBindings::find(id)(input, ok->values, vd::FilterRunContext::never()),
                             image.size());
    return 0;
}
