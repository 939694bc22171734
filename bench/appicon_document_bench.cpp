// Building a new project's starter icon document (look drafting, guarding, decor and groups)
// against one frame at 60 Hz: a new project must not cost a visible stall.
#include "services/templates/appicon_random_document.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

void BM_RandomAppIconDocument(benchmark::State& state) {
    int64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(vd::buildRandomAppIconDocument(seed++));
}
BENCHMARK(BM_RandomAppIconDocument);

}  // namespace

int main(int argc, char** argv) {
    // The documents lay out text, which needs the font database of a GUI application.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The worst of many seeds: some looks need every try and the fallback batch.
    std::vector<double> took;
    for (int64_t seed = 1; seed <= 400; ++seed) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(vd::buildRandomAppIconDocument(seed));
        took.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(took.begin(), took.end());
    const double worst = took.back();
    std::printf("a starter icon document (worst of 400 seeds) against one 60 Hz frame: build %.3f ms, frame %.3f ms, "
                "ratio %.2f (goal <= 1.0); median %.3f ms\n",
                worst, kFrameMs, worst / kFrameMs, took[took.size() / 2]);
    benchmark::Shutdown();
    return 0;
}
