// Loading the shipped design catalog (six reads on the worker pool, the envelope walk and every
// row reader) against parsing the same bytes with the JSON library alone. Goal: at most 2x.
#include "framework/assets/asset_paths.h"
#include "services/catalog/design_catalog.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

const char* const kAssets[] = {vd::kCatalogFontsAsset,      vd::kCatalogTypographyAsset, vd::kCatalogPalettesAsset,
                               vd::kCatalogTextStylesAsset, vd::kCatalogFontSetsAsset,   vd::kCatalogStyleCombosAsset};

// The shipped files' bytes, read once so that neither side measures the disk.
const std::map<QString, QByteArray>& shippedBytes() {
    static const std::map<QString, QByteArray> bytes = [] {
        std::map<QString, QByteArray> read;
        for (const char* asset : kAssets) {
            QFile file(vd::assetPath(QString::fromLatin1(asset)));
            if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing " + file.fileName().toStdString());
            read[QString::fromLatin1(asset)] = file.readAll();
        }
        return read;
    }();
    return bytes;
}

double loadOnceMs() {
    vd::DesignCatalog::resetForTest([](const QString& path) { return shippedBytes().at(path); });
    const auto start = std::chrono::steady_clock::now();
    QCoro::waitFor(vd::DesignCatalog::ensureLoaded());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double parseOnceMs() {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [path, bytes] : shippedBytes())
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size()));
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadShippedCatalog(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(loadOnceMs());
}
BENCHMARK(BM_LoadShippedCatalog)->UseRealTime();

void BM_ParseShippedBytes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parseOnceMs());
}
BENCHMARK(BM_ParseShippedBytes)->UseRealTime();

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::vector<double> loads, parses;
    for (int round = 0; round < 51; ++round) {
        loads.push_back(loadOnceMs());
        parses.push_back(parseOnceMs());
    }
    const double load = median(loads);
    const double parse = median(parses);
    std::printf("loading the shipped catalog against parsing its bytes alone (median of 51): load %.3f ms, "
                "parse %.3f ms, ratio %.2f (goal <= 2)\n",
                load, parse, load / parse);
    benchmark::Shutdown();
    return 0;
}
