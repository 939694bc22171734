// The blur, noise, sharpen and distort filters and the Blur Gallery run through their bindings on
// fuzzed pictures up to 32 x 32, with values (pins and curves too) decoded from fuzzed wire JSON by
// the filter codec and scales up to 4: a run may refuse, but it must never fault, and what it answers
// has the picture's size. One displacement map is stored: kMap, named by the digest
// 5949e9bee32c9194b7f199b8d4973b0a2285ae6a, which the Displace seed uses.
// Each input is one run, as fuzzed_filter_run.h reads it.
#include "fuzzed_filter_run.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/async/task.h"
#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/distort/distort_filter_runs.h"
#include "engine/filters/gallery/blur_gallery.h"
#include "engine/filters/maps/filter_map_store.h"
#include "engine/filters/noise/noise_filter_runs.h"
#include "engine/filters/sharpen/sharpen_filter_runs.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/wire/filter_wire_codec.h"
#include "services/project/filter_map_store_install.h"

#include <QGuiApplication>

#include <nlohmann/json.hpp>

#include <cstdint>

namespace {

constexpr const char* kIds[] = {
    "average",     "blur",         "blur_more",  "box_blur",  "gaussian_blur", "motion_blur",  "radial_blur",
    "smart_blur",  "surface_blur", "noise",      "reduce_noise", "despeckle",  "dust_and_scratches", "median",
    "sharpen",     "smart_sharpen", "sharpen_basic", "sharpen_more", "sharpen_edges", "displace", "ripple",
    "wave",        "shear",        "twirl",      "pinch",     "spherize",      "zigzag",       "polar_coordinates",
    "blur_gallery"};

// A 4 x 4 PNG of red and green ramps.
constexpr unsigned char kMap[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x26, 0x93, 0x09, 0x29, 0x00,
    0x00, 0x00, 0x18, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x64, 0x60, 0x68, 0xb0, 0x61, 0x60, 0x80,
    0x20, 0x16, 0x06, 0x1b, 0x06, 0x38, 0xc0, 0xcd, 0x01, 0x00, 0x4a, 0xa4, 0x01, 0xf6, 0x27, 0x35, 0x93,
    0xc2, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    vd::registerBuiltInFragmentPrograms(vd::FragmentProgramRegistry::shared());
    vd::bindBlurFilterRuns();
    vd::bindNoiseFilterRuns();
    vd::bindSharpenFilterRuns();
    vd::bindDistortFilterRuns();
    vd::bindBlurGalleryRun();
    vd::installFilterMapStore();
    vd::FilterMapStore::instance().put(QByteArray(reinterpret_cast<const char*>(kMap), sizeof(kMap)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return vd::fuzz::runFuzzedFilter(data, size, kIds);
}
