// Every pixel generator at its defaults on a 4096 x 4096 raster (64 MiB), against the cost of
// making those bytes at all: a fresh 64 MiB buffer set by memset (a generator returns a new
// buffer, so it pays the first touch of every page too; memset into a buffer already touched is
// printed beside it), and cv::randu filling a new 64 MiB matrix with uniform noise (likewise). Goals: monochrome
// uniform noise within 1x of cv::randu; gradient, palette blocks and pattern within 10x of the
// fresh memset; five-octave clouds within 100x. The other kinds are reported.
#include "support/recording_reporter.h"

#include "framework/async/worker_pool.h"
#include "generators/registry/generator_isolate.h"
#include "generators/registry/generator_registry.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <QByteArray>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kSide = 4096;
constexpr size_t kBytes = size_t(kSide) * kSide * 4;

void fillByMemset(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<char[]> bytes(new char[kBytes]);
        std::memset(bytes.get(), 0x5A, kBytes);
        benchmark::DoNotOptimize(bytes.get());
        benchmark::ClobberMemory();
    }
}

void fillWarmByMemset(benchmark::State& state) {
    std::unique_ptr<char[]> bytes(new char[kBytes]);
    std::memset(bytes.get(), 0, kBytes);
    for (auto _ : state) {
        std::memset(bytes.get(), 0x5A, kBytes);
        benchmark::DoNotOptimize(bytes.get());
        benchmark::ClobberMemory();
    }
}

// Into a new matrix each time, as a generator fills a new buffer; and into one already touched.
void fillByRandu(benchmark::State& state, bool fresh) {
    cv::theRNG().state = 7;
    cv::Mat touched(kSide, kSide, CV_8UC4, cv::Scalar::all(0));
    for (auto _ : state) {
        cv::Mat mat = fresh ? cv::Mat(kSide, kSide, CV_8UC4) : touched;
        cv::randu(mat, cv::Scalar::all(0), cv::Scalar::all(256));
        benchmark::DoNotOptimize(mat.data);
    }
}

void generate(benchmark::State& state, vd::GeneratorKind kind) {
    const vd::GenContext context{kSide, kSide, 5, vd::GeneratorRegistry::meta(kind).defaults()};
    for (auto _ : state) {
        QByteArray pixels = vd::runGenerator(context);
        benchmark::DoNotOptimize(pixels.data());
    }
}

std::string nameOf(vd::GeneratorKind kind) {
    return std::string(vd::generatorKindName(kind));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("memset", fillByMemset)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
    benchmark::RegisterBenchmark("warmMemset", fillWarmByMemset)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
    benchmark::RegisterBenchmark("randu", fillByRandu, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
    benchmark::RegisterBenchmark("warmRandu", fillByRandu, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
    for (const vd::GeneratorMeta& meta : vd::GeneratorRegistry::all())
        benchmark::RegisterBenchmark(nameOf(meta.kind).c_str(), generate, meta.kind)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1);
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](const std::string& name) {
        const auto it = reporter.times.find(name + "/min_time:1.000/real_time");
        return it == reporter.times.end() ? 0.0 : it->second;
    };
    const double memsetMs = time("memset"), randuMs = time("randu"), warmMs = time("warmMemset");
    const int threads = vd::WorkerPool::shared().workerCount() + 1;
    if (randuMs > 0)
        std::printf("noise (monochrome, uniform) %dx%d: %.1f ms, cv::randu of a new 64 MiB matrix %.1f ms, ratio %.2f "
                    "(goal <= 1.0; cv::randu into touched memory %.1f ms)\n",
                    kSide, kSide, time("noise"), randuMs, time("noise") / randuMs, time("warmRandu"));
    for (const auto& [kind, limit] : {std::pair{vd::GeneratorKind::gradient, 10.0},
                                      std::pair{vd::GeneratorKind::paletteBlocks, 10.0},
                                      std::pair{vd::GeneratorKind::pattern, 10.0},
                                      std::pair{vd::GeneratorKind::clouds, 100.0}}) {
        const double ms = time(nameOf(kind));
        if (memsetMs > 0)
            std::printf("%s %dx%d on %d threads: %.1f ms, fresh 64 MiB memset %.1f ms, ratio %.2f (goal <= %.0f; "
                        "memset of touched memory %.1f ms)\n",
                        nameOf(kind).c_str(), kSide, kSide, threads, ms, memsetMs, ms / memsetMs, limit, warmMs);
    }
    for (const vd::GeneratorMeta& meta : vd::GeneratorRegistry::all()) {
        const vd::GeneratorKind kind = meta.kind;
        if (kind == vd::GeneratorKind::noise || kind == vd::GeneratorKind::gradient ||
            kind == vd::GeneratorKind::paletteBlocks || kind == vd::GeneratorKind::pattern ||
            kind == vd::GeneratorKind::clouds)
            continue;
        if (memsetMs > 0)
            std::printf("%s %dx%d on %d threads: %.1f ms, fresh 64 MiB memset %.1f ms, ratio %.2f (reported)\n",
                        nameOf(kind).c_str(), kSide, kSide, threads, time(nameOf(kind)), memsetMs,
                        time(nameOf(kind)) / memsetMs);
    }
    return 0;
}
