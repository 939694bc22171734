// A heavy 1024-unit design through the real engine: a 12 MP photo under two adjustment layers,
// clouds, three lines of text with shadows, glows, strokes and bevels, a QR code and a chart.
// Its first flatten (every cache empty), a repeated flatten of the unchanged design, and a
// repeated one that bypasses the layer caches, each beside the longest the UI thread went
// unserved while it ran (a 1 ms timer on the UI thread: the largest gap between its ticks).
// Goals: the repeated flatten at most 0.2 of the first; no UI-thread stall over 100 ms.
#include "support/goal_lines.h"
#include "support/wait_task.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "engine/flatten/document_flatten.h"
#include "services/image/document_resource_disposer/document_resource_disposer.h"
#include "services/project/layer_codec.h"
#include "vireldeck_app/app/engine_installs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <random>

namespace {

// Builds a nine-layer document from this JSON and a generated photo, then measures how long
// flattening takes and how long the UI thread is held up. flattenTimed does each measurement, with
// a timer ticking on the calling thread while the flatten is awaited. main takes one first, one
// repeated and one cache-bypassing run in that order, because each depends on the cache state left
// by the one before. The same document is then used for the registered benchmarks, which report
// flattenTimed's own time.
constexpr const char* kLayers = R"([
 {"id":"photo","name":"photo","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[0,0,1024,1024],
  "type":"image","assetRef":"assets/photo.jpg","sourceWidth":4000,"sourceHeight":3000,"fileName":"photo.jpg"},
 {"id":"curves","name":"curves","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[0,0,1024,1024],
  "type":"adjustment","kind":"curves","adjustments":{"contrast":30,"temperature":15}},
 {"id":"vibrance","name":"vibrance","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[0,0,1024,1024],
  "type":"adjustment","kind":"vibrance","adjustments":{"saturation":25}},
 {"id":"clouds","name":"clouds","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[0,0,1024,512],
  "opacity":0.5,"type":"generator","recipe":{"family":"pixel","token":"clouds","seed":11,"params":{"octaves":8}}},
 {"id":"title","name":"title","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[48,140,928,266],
  "type":"text","content":"Vireldeck","fontSize":190,"fontWeight":800,"fillStyle":{"type":"solid","color":4281297919},
  "effects":[{"type":"drop_shadow","id":"s","blur":28,"offsetDy":14},{"type":"outer_glow","id":"g"},
             {"type":"stroke","id":"k","width":8},{"type":"bevel_emboss","id":"b","size":22}]},
 {"id":"tagline","name":"tagline","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[48,460,928,134],
  "type":"text","content":"Paint off the thread","fontSize":96,"fontWeight":800,
  "fillStyle":{"type":"solid","color":4294932506},
  "effects":[{"type":"drop_shadow","id":"s","blur":28,"offsetDy":14},{"type":"outer_glow","id":"g"},
             {"type":"stroke","id":"k","width":8},{"type":"bevel_emboss","id":"b","size":22}]},
 {"id":"footer","name":"footer","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[48,700,560,123],
  "type":"text","content":"On time","fontSize":88,"fontWeight":800,"fillStyle":{"type":"solid","color":4280332400},
  "effects":[{"type":"stroke","id":"k","width":8},{"type":"bevel_emboss","id":"b","size":22}]},
 {"id":"qr","name":"qr","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[640,640,320,320],"type":"generator",
  "recipe":{"family":"code","token":"qr","symbol":{"data":"https://example.com/a?b=1","ecc":"h","moduleShape":"fluid"}}},
 {"id":"chart","name":"chart","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[60,820,480,180],
  "type":"generator","recipe":{"family":"chart","token":"chart","kind":"bar",
  "data":{"labels":["Q1","Q2","Q3"],"series":[{"name":"North","values":[3,17,9]}]},"style":{"legend":"top"}}}
])";

// 12 MP of detail, so the grades have work everywhere.
QByteArray photoJpeg() {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on each run, so results can be compared between runs.
    std::mt19937 random(5);
    for (int y = 0; y < photo.height(); ++y) {
        // RGB32 stores a pixel in 32 bits with the top byte set to 0xFF. Red rises with x, green
        // with y, and blue is noise from 0 to 63: at x = 2000, y = 1500, red and green are both
        // 2000 * 255 / 4000 = 127.
        auto* row = reinterpret_cast<quint32*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            row[x] =
                0xFF000000u | (quint32(x * 255 / 4000) << 16) | (quint32(y * 255 / 3000) << 8) | (random() & 0x3Fu);
    }
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared before it and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 88);
    return bytes;
}

vd::EditorDocumentState design() {
    // Generated once per document and kept in a local until all layers are built.
    const QByteArray photo = photoJpeg();
    // Stands in for a project's asset storage and knows a single reference; others yield nullopt.
    // It captures photo by reference, so it can be used only while this function runs.
    const vd::AssetLoader assets = [&photo](const std::string& reference) -> std::optional<QByteArray> {
        if (reference == "assets/photo.jpg") return photo;
        return std::nullopt;
    };
    vd::EditorDocumentState document;
    document.name = "Heavy";
    document.canvasSize = QSizeF(1024, 1024);
    document.isBackgroundTransparent = false;
    // The array's order becomes the order of document.layers. Malformed JSON makes parse throw.
    for (const vd::Json& layer : vd::Json::parse(kLayers)) document.layers.push_back(vd::layerFromJson(layer, assets));
    return document;
}

// The longest stretch the UI thread went without serving its event loop while a task ran.
struct Timed {
    // Time from just before the flatten starts until its image is ready, in milliseconds.
    double ms = 0;
    // Largest gap between ticks, so it also contains the timer's normal interval and stays above
    // zero even when nothing blocks.
    double worstStallMs = 0;
};

Timed flattenTimed(const vd::EditorDocumentState& document, vd::FlattenOptions options) {
    QTimer tick;
    // Qt's default coarse timers may be off by some percent to save wakeups; the precise type aims
    // at millisecond accuracy.
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QElapsedTimer since;
    double worst = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Measures the time since the previous tick, then starts the next gap. Ticks at 1, 2 and
        // 45 ms give a worst gap of 43 ms.
        worst = std::max(worst, since.nsecsElapsed() / 1e6);
        since.restart();
    });
    QElapsedTimer total;
    total.start();
    // Started before the timer, so the stretch up to the first tick counts as a gap too.
    since.start();
    tick.start();
    // The ticks can arrive only while wait serves this thread's events; work done on this thread
    // delays them, and that delay is what gets recorded.
    const QImage image = vd::bench::wait(vd::flattenLayers(document, options));
    // Covers the stretch after the last tick. If the flatten held the thread for its full 80 ms,
    // no tick would have fired and this line alone would report the 80.
    worst = std::max(worst, since.nsecsElapsed() / 1e6);
    benchmark::DoNotOptimize(image.constBits());
    return {total.nsecsElapsed() / 1e6, worst};
}

vd::FlattenOptions bypassing() {
    vd::FlattenOptions options;
    options.bypassLayerCaches = true;
    return options;
}

void firstBench(benchmark::State& state, const vd::EditorDocumentState* document) {
    for (auto _ : state) {
        // Clearing is repeated for each iteration, since every flatten may fill the caches again.
        // Its cost is not reported, because the iteration time is set by hand.
        vd::clearAllDocumentCaches();
        // The benchmark library expects seconds: 250 ms is passed as 0.25.
        state.SetIterationTime(flattenTimed(*document, {}).ms / 1000);
    }
}

void repeatedBench(benchmark::State& state, const vd::EditorDocumentState* document, bool bypass) {
    // An untimed run that fills the caches, so the first measured iteration is already a repeated
    // one.
    flattenTimed(*document, {});
    for (auto _ : state)
        state.SetIterationTime(flattenTimed(*document, bypass ? bypassing() : vd::FlattenOptions{}).ms / 1000);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Preferences come from a fresh in-memory store, so settings saved on the machine neither
    // affect the run nor get changed by it. The override must be in place before installEngine
    // receives the container.
    vd::ProviderContainer container(
        {vd::preferenceStoreProvider.overrideWithValue(std::make_shared<vd::MemoryPreferenceStore>())});
    vd::installEngine(container);
    const vd::EditorDocumentState document = design();

    // One run each, in the order a user meets them: the design opened, then drawn again unchanged.
    vd::clearAllDocumentCaches();
    // The order matters: the first run meets the caches just cleared, the second reads what the
    // first left, and the third bypasses the layer caches. Swapping the first two calls would swap
    // what their names mean.
    const Timed first = flattenTimed(document, {});
    const Timed repeated = flattenTimed(document, {});
    const Timed uncached = flattenTimed(document, bypassing());
    vd::goal(
        "heavy design flatten, repeated (layer caches read) vs first (caches empty): %.1f ms vs %.1f ms, "
        "ratio %.3f (goal <= 0.2)",
        repeated.ms, first.ms, repeated.ms / first.ms);
    vd::goal(
        "heavy design flatten, repeated with the layer caches vs repeated bypassing them: %.1f ms vs %.1f ms, "
        "ratio %.3f",
        repeated.ms, uncached.ms, repeated.ms / uncached.ms);
    // The ratio is the stall divided by the 100 ms limit, so a stall of 43 ms prints 0.43.
    vd::goal("worst UI-thread stall during the first flatten vs the goal: %.1f ms vs 100 ms, ratio %.2f (goal <= 1)",
             first.worstStallMs, first.worstStallMs / 100);
    vd::goal(
        "worst UI-thread stall during the repeated flatten vs the goal: %.1f ms vs 100 ms, ratio %.2f "
        "(goal <= 1)",
        repeated.worstStallMs, repeated.worstStallMs / 100);
    vd::goal("worst UI-thread stall during the bypassing flatten vs the goal: %.1f ms vs 100 ms, ratio %.2f",
             uncached.worstStallMs, uncached.worstStallMs / 100);

    // The benchmarks keep a pointer to document, which therefore has to live until they have run.
    // Manual time makes the library use the value given to SetIterationTime, and the small fixed
    // iteration count keeps it from choosing its own.
    benchmark::RegisterBenchmark("flatten/heavy design, caches empty", firstBench, &document)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("flatten/heavy design, repeated", repeatedBench, &document, false)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    // Differs from the case above in the last argument, which sets bypassLayerCaches for the
    // measured runs; the warm-up run still uses the default options.
    benchmark::RegisterBenchmark("flatten/heavy design, repeated bypassing the caches", repeatedBench, &document, true)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    vd::GoalReporter reporter;
    // Runs after the single measurements above, so its repeated flattens can't warm the caches for
    // them.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
