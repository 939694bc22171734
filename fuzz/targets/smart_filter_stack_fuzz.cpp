// A smart filter stack read from fuzzed bytes and run on 16 x 16 content through the smart-filter
// runner: the stack may fail entry by entry, but the run must never fault, and what it answers is
// the content grown by no more than the longer source side (in pixels) on each side.
//
// Input: bytes 0 and 1 give the source width and height in units (128..191, so the content has at
// most an eighth of a pixel a unit: larger scales only lengthen the blur kernels of stacked large
// radii past the fuzzer's time limit under its instrumentation), then a JSON list of entries {"specId", "values", "enabled"} or
// {"autoTone": mode}; values are decoded by the filter codec, and an entry it refuses is kept as
// one this build cannot read.
#include "framework/async/task.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/legacy/legacy_filter_runs.h"
#include "engine/filters/other/other_filter_runs.h"
#include "engine/filters/pixelate/pixelate_filter_runs.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/render/render_filter_runs.h"
#include "engine/filters/stylize/stylize_filter_runs.h"
#include "engine/filters/wire/filter_wire_codec.h"
#include "engine/smart_object/smart_filter_runner.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kSide = 16;
constexpr std::size_t kMaxEntries = 4;

vd::SmartFilterEntry entryOf(const vd::Json& json, std::size_t index) {
    vd::SmartFilterEntry entry;
    entry.id = "e" + std::to_string(index);
    entry.raw = json;
    if (!json.is_object()) return entry;
    entry.enabled = !json.contains("enabled") || json["enabled"] != false;
    if (json.contains("autoTone") && json["autoTone"].is_string()) {
        if (const auto mode = vd::autoToneModeFromName(json["autoTone"].get<std::string>())) {
            entry.kind = vd::SmartFilterKind::autoTone;
            entry.mode = *mode;
        }
        return entry;
    }
    if (!json.contains("specId") || !json["specId"].is_string()) return entry;
    const std::string specId = json["specId"].get<std::string>();
    const vd::FilterSpec* spec = vd::filterSpecById(specId);
    if (!spec) return entry;
    const vd::Json values = json.contains("values") ? json["values"] : vd::Json::object();
    if (!std::holds_alternative<vd::WireOk>(vd::valuesFromWire(*spec, values))) return entry;
    entry.kind = vd::SmartFilterKind::filter;
    entry.specId = specId;
    entry.values = values;
    return entry;
}

QImage content(const uint8_t* data, std::size_t size) {
    QImage image(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    for (int i = 0; i < kSide * kSide; ++i) {
        const uint8_t v = size ? data[i % size] : 0;
        image.setPixel(i % kSide, i / kSide, qRgba(v, 255 - v, v / 2, 255));
    }
    return image;
}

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
    vd::bindBlurFilterRuns();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const QSizeF source(128 + data[0] % 64, 128 + data[1] % 64);
    const vd::Json json = vd::Json::parse(data + 2, data + size, nullptr, false);
    if (!json.is_array()) return 0;
    std::vector<vd::SmartFilterEntry> entries;
    for (std::size_t i = 0; i < json.size() && i < kMaxEntries; ++i) entries.push_back(entryOf(json[i], i));
    const vd::SmartRaster start{std::make_shared<const QImage>(content(data, size))};
    bool done = false;
    vd::Task<void> waiter = [](vd::SmartRaster raster, QSizeF units, std::vector<vd::SmartFilterEntry> stack,
                               bool& finished) -> vd::Task<void> {
        const vd::SmartFilterRunResult result = co_await vd::runSmartFilters(raster, units, "fuzz", std::move(stack));
        const double cap = std::ceil(std::max(units.width(), units.height()) * kSide / units.width());
        const vd::SmartFilterInsets& p = result.image.padding;
        if (!result.image.image || p.left > cap || p.top > cap || p.right > cap || p.bottom > cap ||
            result.image.size() != QSize(kSide + int(p.left + p.right), kSide + int(p.top + p.bottom)))
            std::abort();
        finished = true;
    }(start, source, std::move(entries), done);
    QEventLoop loop;
    while (!done) loop.processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
