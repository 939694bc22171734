// Time of the Showcase IBL bake of a 1024 x 512 panorama (decode included), against the
// decode alone, which every bake pays first.
#include "services/hdri/bake/showcase_ibl_bake.h"
#include "engine/hdri/decoder/radiance_hdr_decoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A sky gradient with a small hot sun, written as flat RGBE rows.
std::vector<uint8_t> panorama(int w, int h) {
    std::string header =
        "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(h) + " +X " + std::to_string(w) + "\n";
    std::vector<uint8_t> out(header.begin(), header.end());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float r = 0.2f + 0.6f * y / h, g = 0.3f + 0.3f * x / w, b = 0.9f - 0.5f * y / h;
            if (std::abs(x - w / 3) < 6 && std::abs(y - h / 3) < 6) r = g = b = 5000.0f;
            int e;
            const float m = std::max({r, g, b});
            const float f = std::frexp(m, &e) * 256.0f / m;
            out.insert(out.end(), {static_cast<uint8_t>(r * f), static_cast<uint8_t>(g * f),
                                   static_cast<uint8_t>(b * f), static_cast<uint8_t>(e + 128)});
        }
    }
    return out;
}

const std::vector<uint8_t>& input() {
    static const std::vector<uint8_t> bytes = panorama(1024, 512);
    return bytes;
}

void BM_DecodeOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vd::decodeRadianceHdr(input()));
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

void BM_IblBake1024x512(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vd::bakeShowcaseIbl(input()));
}
BENCHMARK(BM_IblBake1024x512)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SkyBake1024x512(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vd::bakeShowcaseSky(input(), vd::SkyNormalisation{}));
}
BENCHMARK(BM_SkyBake1024x512)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // One line for the goal: the bake against the decode it starts with, from one run each.
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    auto decoded = vd::decodeRadianceHdr(input());
    auto t1 = Clock::now();
    auto bake = vd::bakeShowcaseIbl(input());
    auto t2 = Clock::now();
    const double decodeMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double bakeMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    std::printf("IBL bake of 1024x512 HDR vs its decode alone: bake %.1f ms, decode %.1f ms, ratio %.1f\n", bakeMs,
                decodeMs, bakeMs / decodeMs);
    benchmark::DoNotOptimize(decoded);
    benchmark::DoNotOptimize(bake);
    return 0;
}
