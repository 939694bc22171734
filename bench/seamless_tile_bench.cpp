// The seamless tile of a 4096 x 4096 RGBA picture (64 MiB) against memcpy of its bytes into a new
// buffer, as the tile is a new buffer too (on a virtual machine, first touching 64 MiB of fresh
// pages costs far more than copying into pages already touched, which is printed beside it).
// Measured in alternating pairs so both see the same load on a shared machine; the median pair
// decides. Goal: at most 8 times the copy. The tile is made in row bands on the workers; its
// bytes must equal those of one run over all rows, which is checked here too.
#include "engine/patterns/seamless_tile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 4096;

const std::vector<std::uint8_t>& picture() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
        std::mt19937 random(11);
        for (auto& byte : rgba) byte = static_cast<std::uint8_t>(random());
        return rgba;
    }();
    return bytes;
}

// One run over all rows, straight from the definition.
std::vector<std::uint8_t> singleRun(const std::vector<std::uint8_t>& rgba, int w, int h) {
    auto weightAt = [](int i, int n) {
        const double band = std::clamp(0.25 * n, 1.0, n / 2.0);
        const double t = std::clamp(std::min(i, n - 1 - i) / band, 0.0, 1.0);
        return t * t * (3 - 2 * t);
    };
    std::vector<std::uint8_t> out(rgba.size());
    for (int i = 0; i < h; ++i) {
        const double wy = weightAt(i, h);
        for (int j = 0; j < w; ++j) {
            const double weight = weightAt(j, w) * wy;
            const size_t own = (static_cast<size_t>(i) * w + j) * 4;
            const size_t partner = (static_cast<size_t>((i + h / 2) % h) * w + (j + w / 2) % w) * 4;
            for (int c = 0; c < 4; ++c)
                out[own + c] = static_cast<std::uint8_t>(std::floor(rgba[own + c] * weight + rgba[partner + c] * (1 - weight) + 0.5));
        }
    }
    return out;
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void seamless(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vd::makeSeamlessRgba(picture(), kSide, kSide).data());
}

void copy(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> fresh(new std::uint8_t[picture().size()]);
        std::memcpy(fresh.get(), picture().data(), picture().size());
        benchmark::DoNotOptimize(fresh.get());
    }
}

BENCHMARK(seamless)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(copy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const std::vector<std::uint8_t>& source = picture();
    std::vector<std::uint8_t> warm(source.size());
    std::vector<double> tiles, copies, warmCopies, ratios;
    for (int round = 0; round < 9; ++round) {
        const double tile = millisecondsOf([&] { benchmark::DoNotOptimize(vd::makeSeamlessRgba(source, kSide, kSide).data()); });
        const double copied = millisecondsOf([&] {
            std::unique_ptr<std::uint8_t[]> fresh(new std::uint8_t[source.size()]);
            std::memcpy(fresh.get(), source.data(), source.size());
            benchmark::DoNotOptimize(fresh.get());
        });
        warmCopies.push_back(millisecondsOf([&] {
            std::memcpy(warm.data(), source.data(), warm.size());
            benchmark::DoNotOptimize(warm.data());
        }));
        tiles.push_back(tile);
        copies.push_back(copied);
        ratios.push_back(tile / copied);
    }
    for (auto* list : {&tiles, &copies, &warmCopies, &ratios}) std::sort(list->begin(), list->end());
    const bool same = vd::makeSeamlessRgba(source, kSide, kSide) == singleRun(source, kSide, kSide);
    std::printf("makeSeamlessRgba 4096x4096 against memcpy of 64 MiB into a new buffer (median of 9 pairs): tile %.1f ms, "
                "copy %.1f ms (into touched pages %.1f ms), ratio %.2f (goal <= 8); bytes equal a single run: %s\n",
                tiles[4], copies[4], warmCopies[4], ratios[4], same ? "yes" : "NO");
    benchmark::Shutdown();
    return same ? 0 : 1;
}
