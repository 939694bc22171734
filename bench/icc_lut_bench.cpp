// One 33 × 33 × 33 "mft2" table with 256-entry curves, evaluated on 4,194,304 pixels of 16-bit RGB:
// IccLut.eval against lcms2's cmsDoTransform with cmsFLAGS_NOOPTIMIZE on a device link holding the
// same table, one thread each. Then the whole proof bake of the built-in CMYK profile.
#include "support/recording_reporter.h"

#include "engine/color/cmyk/cmyk_bakes.h"
#include "engine/color/icc/icc_lut.h"
#include "engine/color/icc/icc_profile.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The same hand-written ICC table goes through two evaluators, so the figures compare
// interpolation code rather than profiles. deviceLink() wraps the table from mft2Table() into a
// minimal profile, both benchmarks build their evaluator from it before the timed loop, and both
// read the shared samples of pixels(). The reporter keeps the times under the full benchmark
// names, which main() looks up to print the ratio. main() then times the CMYK bake with its own
// clock.
constexpr int kGrid = 33;
constexpr int kCurveEntries = 256;
constexpr size_t kPixels = 4194304;

// ICC data is big-endian, so the wider writes put the high byte first: u16(0x0102) appends 01 02
// on any host.
struct Writer {
    std::string bytes;
    void u8(uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) { u8(v >> 8), u8(v & 0xFF); }
    void u32(uint32_t v) { u16(v >> 16), u16(v & 0xFFFF); }
};

// A smooth, slightly twisted colour table: every node differs from its neighbours.
std::string mft2Table() {
    Writer w;
    w.bytes = "mft2";
    w.u32(0), w.u8(3), w.u8(3), w.u8(kGrid), w.u8(0);
    // Identity matrix in s15Fixed16, where 0x10000 is 1.0: k = 0, 4 and 8 are the diagonal.
    for (int k = 0; k < 9; ++k) w.u32(k % 4 == 0 ? 0x10000 : 0);
    w.u16(kCurveEntries), w.u16(kCurveEntries);
    // The input curves use the exponents 1.0, 1.2 and 1.4. The divisor 255 is kCurveEntries - 1,
    // so the last entry is exactly 65535.
    for (int c = 0; c < 3; ++c)
        for (int e = 0; e < kCurveEntries; ++e)
            w.u16(static_cast<uint16_t>(std::lround(std::pow(e / 255.0, 1.0 + 0.2 * c) * 65535)));
    // The first channel varies slowest, which is the node order the table format prescribes.
    for (int r = 0; r < kGrid; ++r)
        for (int g = 0; g < kGrid; ++g)
            for (int b = 0; b < kGrid; ++b) {
                // 32.0 is kGrid - 1, so the last node lands on 1.0; it has to change together with
                // the grid. The weights of each output below add up to 1, which keeps the largest
                // value at 65535 and within 16 bits.
                const double x = r / 32.0, y = g / 32.0, z = b / 32.0;
                w.u16(static_cast<uint16_t>(std::lround((0.7 * x + 0.2 * y * y + 0.1 * z) * 65535)));
                w.u16(static_cast<uint16_t>(std::lround((0.1 * x * z + 0.8 * y + 0.1 * z) * 65535)));
                w.u16(static_cast<uint16_t>(std::lround((0.2 * x + 0.1 * y + 0.7 * std::sqrt(z)) * 65535)));
            }
    // The output curves are straight ramps, 0 to 255 * 257 = 65535, so they leave the grid result
    // as it is.
    for (int c = 0; c < 3; ++c)
        for (int e = 0; e < kCurveEntries; ++e) w.u16(static_cast<uint16_t>(e * 257));
    return w.bytes;
}

// A device link from RGB to RGB whose only table is A2B0.
std::string deviceLink() {
    const std::string table = mft2Table();
    Writer w;
    // The 128-byte header and the 4-byte tag count make 132, and the single tag entry adds 12. The
    // table therefore starts at 144, the offset written in that entry.
    w.u32(132 + 12 + static_cast<uint32_t>(table.size()));
    w.u32(0), w.u8(2), w.u8(0x10), w.u16(0);
    w.bytes += "linkRGB RGB ";
    for (int k = 0; k < 6; ++k) w.u16(0);
    w.bytes += "acsp";
    // 40 bytes are written up to here; zeros fill the rest of the fixed-size header.
    w.bytes.append(128 - 40, '\0');
    w.u32(1);
    w.bytes += "A2B0";
    w.u32(144), w.u32(static_cast<uint32_t>(table.size()));
    return w.bytes + table;
}

const std::vector<uint16_t>& pixels() {
    static const std::vector<uint16_t> values = [] {
        std::vector<uint16_t> v(kPixels * 3);
        std::mt19937 random(33);
        // The fixed seed repeats the same samples on every run, and the cast keeps the low 16 bits
        // of each draw.
        for (uint16_t& c : v) c = static_cast<uint16_t>(random());
        return v;
    }();
    return values;
}

void ours(benchmark::State& state) {
    const std::string link = deviceLink();
    const auto profile = vd::IccProfile::parse(link);
    const vd::IccTag tag = *profile->tag("A2B0");
    const auto lut = vd::readIccLut(profile->bytes(), tag.offset, tag.size, false);
    std::vector<uint16_t> out(kPixels * 3);
    for (auto _ : state) {
        const uint16_t* in = pixels().data();
        for (size_t i = 0; i < kPixels; ++i) {
            const double rgb[3] = {in[i * 3] / 65535.0, in[i * 3 + 1] / 65535.0, in[i * 3 + 2] / 65535.0};
            double result[3];
            lut->eval(rgb, result);
            // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 32767.5 + 0.5 =
            // 32768.
            for (int c = 0; c < 3; ++c) out[i * 3 + c] = static_cast<uint16_t>(result[c] * 65535.0 + 0.5);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void lcms(benchmark::State& state) {
    const std::string link = deviceLink();
    cmsHPROFILE profile = cmsOpenProfileFromMem(link.data(), static_cast<cmsUInt32Number>(link.size()));
    // A device link already holds both ends of the conversion, so there is no output profile. The
    // flags stop lcms2 from replacing the pipeline with a precomputed one and from reusing the
    // result of a repeated pixel.
    cmsHTRANSFORM transform =
        cmsCreateTransform(profile, TYPE_RGB_16, nullptr, TYPE_RGB_16, INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    std::vector<uint16_t> out(kPixels * 3);
    for (auto _ : state) {
        // The size counts pixels, not samples or bytes.
        cmsDoTransform(transform, pixels().data(), out.data(), static_cast<cmsUInt32Number>(kPixels));
        benchmark::DoNotOptimize(out.data());
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(profile);
}

// UseRealTime and MinTime become part of the reported name ("ours/min_time:2.000/real_time").
// Changing either here without the lookups in main() makes the comparison line disappear.
BENCHMARK(ours)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(lcms)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

std::string builtinProfile() {
    // Binary mode keeps the profile bytes unchanged; a file that cannot be opened yields an empty
    // string.
    std::ifstream in(VD_BUILTIN_CMYK_PROFILE, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vd::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto mine = reporter.times.find("ours/min_time:2.000/real_time");
    const auto theirs = reporter.times.find("lcms/min_time:2.000/real_time");
    if (mine != reporter.times.end() && theirs != reporter.times.end())
        std::printf("IccLut.eval 33^3 mft2 on 4194304 pixels, one thread: ours %.1f ms, lcms2 NOOPTIMIZE %.1f ms, "
                    "ratio %.2f (goal <= 1.0)\n",
                    mine->second, theirs->second, mine->second / theirs->second);
    // The whole proof bake as the worker runs it: parse, transform, 262,144 grid colours.
    const std::string profile = builtinProfile();
    std::vector<double> times;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const auto baked = vd::bakeCmykTables({profile, vd::CmykIntent::relativeColorimetric});
        benchmark::DoNotOptimize(baked);
        // The clock is read while the tables are still alive, so freeing them is not counted.
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("proof bake of the built-in CMYK profile (262144 grid colours, median of 3): %.0f ms\n", times[1]);
    benchmark::Shutdown();
    return 0;
}
