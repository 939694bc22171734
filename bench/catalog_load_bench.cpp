// Loading the shipped design catalog (six reads on the worker pool, the envelope walk and every
// row reader) against parsing the same bytes with the JSON library alone. Goal: at most 2x.
#include "framework/assets/asset_paths.h"
#include "services/catalog/catalog_file.h"
#include "services/catalog/design_catalog.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Times three jobs over one in-memory copy of the six catalog files: a full load through
// DesignCatalog, a bare JSON parse, and the decoding step on the calling thread. Each job returns
// its wall and CPU time from timed(). main first lets Google Benchmark run the registered load and
// parse cases, then runs its own 201 rounds of all three jobs and prints medians and ratios. The
// byte map is the state they share, and it is not changed once built.
const char* const kAssets[] = {vd::kCatalogFontsAsset,      vd::kCatalogTypographyAsset, vd::kCatalogPalettesAsset,
                               vd::kCatalogTextStylesAsset, vd::kCatalogFontSetsAsset,   vd::kCatalogStyleCombosAsset};

// The shipped files' bytes, read once so that neither side measures the disk.
const std::map<QString, QByteArray>& shippedBytes() {
    // The language runs this initializer once even if several pool threads arrive together, and
    // later calls only read the map. If a file can't be opened, the exception leaves the static
    // unset and the next call tries again.
    static const std::map<QString, QByteArray> bytes = [] {
        std::map<QString, QByteArray> read;
        for (const char* asset : kAssets) {
            QFile file(vd::assetPath(QString::fromLatin1(asset)));
            if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing " + file.fileName().toStdString());
            // The key is the asset constant itself, not the resolved path. The lookups in loadOnce
            // and decodeShipped use at(), which throws for a string in any other form.
            read[QString::fromLatin1(asset)] = file.readAll();
        }
        return read;
    }();
    return bytes;
}

// Wall and process CPU time of one call, in milliseconds.
struct Took {
    double wall = 0;
    double cpu = 0;
};

template <typename F>
Took timed(F&& work) {
    // On POSIX systems std::clock adds up the CPU time of all threads in the process, so work
    // spread over the pool can show more CPU than wall time.
    const std::clock_t cpuStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    work();
    // A braced list is evaluated left to right, so the wall clock is read before the CPU clock.
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

Took loadOnce() {
    // The reset happens before the clocks start, so its cost stays out of the returned times.
    vd::DesignCatalog::resetForTest([](const QString& path) { return shippedBytes().at(path); });
    // waitFor runs a nested event loop until the task finishes, which is why main creates a
    // QCoreApplication first.
    return timed([] { QCoro::waitFor(vd::DesignCatalog::ensureLoaded()); });
}

Took parseOnce() {
    return timed([] {
        // Each parsed tree is a temporary destroyed within the loop, so freeing it is part of the
        // measured time.
        for (const auto& [path, bytes] : shippedBytes())
            benchmark::DoNotOptimize(
                nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size()));
    });
}

template <typename T>
void decodeShipped(const char* asset, std::string_view kind) {
    // The reference points into the static map, so the string_view below stays valid and no bytes
    // are copied.
    const QByteArray& bytes = shippedBytes().at(QString::fromLatin1(asset));
    benchmark::DoNotOptimize(
        vd::decodeCatalogFile<T>(std::string_view(bytes.constData(), bytes.size()), kind, T::fromJson));
}

// The decoding alone, on this thread: no worker hop, no install.
Took decodeOnce() {
    return timed([] {
        decodeShipped<vd::FontFamilyMeta>(vd::kCatalogFontsAsset, "fonts");
        decodeShipped<vd::TypographyRecipe>(vd::kCatalogTypographyAsset, "typographyRecipes");
        decodeShipped<vd::PaletteRecipe>(vd::kCatalogPalettesAsset, "palettes");
        decodeShipped<vd::TextStylePreset>(vd::kCatalogTextStylesAsset, "textStyles");
        decodeShipped<vd::FontSetRecipe>(vd::kCatalogFontSetsAsset, "fontSets");
        decodeShipped<vd::StyleComboRecipe>(vd::kCatalogStyleCombosAsset, "styleCombos");
    });
}

void BM_LoadShippedCatalog(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(loadOnce());
}
// Real time is needed because much of the load runs on pool threads, whose work the main thread's
// CPU time would not show.
BENCHMARK(BM_LoadShippedCatalog)->UseRealTime();

void BM_ParseShippedBytes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parseOnce());
}
BENCHMARK(BM_ParseShippedBytes)->UseRealTime();

// Takes a copy, so sorting leaves the caller's rounds in order. The list must not be empty; for
// 201 values the result is index 100, with 100 values on either side.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Many rounds of a sub-millisecond load: the process CPU clock is coarse.
    std::vector<double> loads, parses, decodes;
    double loadCpu = 0;
    double parseCpu = 0;
    for (int round = 0; round < 201; ++round) {
        const Took load = loadOnce();
        const Took parse = parseOnce();
        decodes.push_back(decodeOnce().wall);
        loads.push_back(load.wall);
        parses.push_back(parse.wall);
        loadCpu += load.cpu;
        parseCpu += parse.cpu;
    }
    const double load = median(loads);
    const double parse = median(parses);
    // The ratio divides one median by the other; it is not the median of per-round ratios. Medians
    // of 3 ms and 2 ms print 1.50.
    std::printf(
        "loading the shipped catalog against parsing its bytes alone (median of 201): load %.3f ms, "
        "parse %.3f ms, ratio %.2f (goal <= 2); CPU over all rounds: load %.1f ms, parse %.1f ms, "
        "ratio %.2f\n",
        load, parse, load / parse, loadCpu, parseCpu, loadCpu / parseCpu);
    const double decode = median(decodes);
    std::printf(
        "decoding the shipped catalog on this thread against parsing its bytes alone (median of 201): decode %.3f ms, "
        "parse %.3f ms, ratio %.2f\n",
        decode, parse, decode / parse);
    benchmark::Shutdown();
    return 0;
}
