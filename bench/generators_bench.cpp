// Every pixel generator at its defaults on a 4096 x 4096 raster (64 MiB), against the cost of
// making those bytes at all: memset and OpenCV's cv::randu into a new buffer allocated as a
// generator allocates its own (huge pages advised), so both sides pay the same first touch of
// the memory. Goals: monochrome uniform noise within 1x of cv::randu; gradient, palette blocks
// and pattern within 10x of memset; five-octave clouds within 100x. The other kinds are
// reported. Google Benchmark prints the table; each goal's ratio is the median of rounds that
// time the two sides back to back, so both see the same load on a shared machine.
#include "support/goal_lines.h"
#include "support/paired_timing.h"

#include "framework/async/worker_pool.h"
#include "engine/generators/generator/generator.h"
#include "engine/generators/registry/generator_isolate.h"
#include "engine/generators/registry/generator_registry.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 4096;
constexpr qsizetype kBytes = qsizetype(kSide) * kSide * 4;

void memsetNew() {
    QByteArray bytes = vd::allocatePixelBytes(kBytes);
    std::memset(bytes.data(), 0x5A, size_t(kBytes));
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
}

void randuNew() {
    QByteArray bytes = vd::allocatePixelBytes(kBytes);
    cv::Mat mat(kSide, kSide, CV_8UC4, bytes.data());
    cv::randu(mat, cv::Scalar::all(0), cv::Scalar::all(256));
    benchmark::DoNotOptimize(mat.data);
}

std::function<void()> generatorOf(vd::GeneratorKind kind) {
    return [context = vd::GenContext{kSide, kSide, 5, vd::GeneratorRegistry::meta(kind).defaults()}] {
        QByteArray pixels = vd::runGenerator(context);
        benchmark::DoNotOptimize(pixels.data());
    };
}

// The work on one worker, as a bake runs it there: its rows are not spread further.
std::function<void()> onOneWorker(std::function<void()> work) {
    return [work = std::move(work)] {
        std::promise<void> done;
        vd::WorkerPool::shared().post([&] {
            work();
            done.set_value();
        });
        done.get_future().wait();
    };
}

using vd::bench::Pair;
using vd::bench::timePair;

std::string nameOf(vd::GeneratorKind kind) {
    return std::string(vd::generatorKindName(kind));
}

void runWork(benchmark::State& state, const std::function<void()>& work) {
    for (auto _ : state) work();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("memset", runWork, std::function<void()>(memsetNew))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("randu", runWork, std::function<void()>(randuNew))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const vd::GeneratorMeta& meta : vd::GeneratorRegistry::all())
        benchmark::RegisterBenchmark(nameOf(meta.kind).c_str(), runWork, generatorOf(meta.kind))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const int threads = vd::WorkerPool::shared().workerCount() + 1;
    // As called outside the pool, the noise spreads its rows over the workers; cv::randu fills on
    // one thread, so the noise on one worker, as inside a bake, is printed too.
    const Pair noise = timePair(generatorOf(vd::GeneratorKind::noise), randuNew);
    std::printf("noise (monochrome, uniform) %dx%d on %d threads: %.1f ms, cv::randu of 64 MiB %.1f ms, ratio %.2f "
                "(goal <= 1.0)\n",
                kSide, kSide, threads, noise.ours, noise.theirs, noise.ratio);
    const Pair single = timePair(onOneWorker(generatorOf(vd::GeneratorKind::noise)), randuNew);
    std::printf("noise (monochrome, uniform) %dx%d on 1 thread: %.1f ms, cv::randu of 64 MiB %.1f ms, ratio %.2f "
                "(reported)\n",
                kSide, kSide, single.ours, single.theirs, single.ratio);
    for (const vd::GeneratorMeta& meta : vd::GeneratorRegistry::all()) {
        if (meta.kind == vd::GeneratorKind::noise) continue;
        const double limit = meta.kind == vd::GeneratorKind::clouds ? 100
                             : meta.kind == vd::GeneratorKind::gradient || meta.kind == vd::GeneratorKind::paletteBlocks ||
                                       meta.kind == vd::GeneratorKind::pattern
                                 ? 10
                                 : 0;
        const Pair pair = timePair(generatorOf(meta.kind), memsetNew);
        char goal[64] = "reported";
        if (limit > 0) std::snprintf(goal, sizeof goal, "goal <= %.0f", limit);
        std::printf("%s %dx%d on %d threads: %.1f ms, memset of 64 MiB %.1f ms, ratio %.2f (%s)\n",
                    nameOf(meta.kind).c_str(), kSide, kSide, threads, pair.ours, pair.theirs, pair.ratio, goal);
    }
    return 0;
}
