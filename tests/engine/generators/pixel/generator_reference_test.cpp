// The integer hashes, the permutation table and the value noise, and the clouds and fibers
// pixels built on them, against a few lines of Python's standard library.
#include "engine/generators/generators/pattern_generator.h"
#include "engine/generators/generators/pixel_dissolve_generator.h"
#include "engine/generators/noise/value_noise.h"
#include "engine/generators/registry/generator_isolate.h"
#include "engine/generators/registry/generator_registry.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace vd {
namespace {

// Reads one request per line, answers one line each.
constexpr const char* kReference = R"PY(
import math, sys

def build_perm(seed):
    p = list(range(256))
    s = (2654435769 if seed == 0 else seed) & 0xFFFFFFFF & 0x7FFFFFFF
    for i in range(255, 0, -1):
        s ^= (s << 13) & 0x7FFFFFFF
        s ^= s >> 7
        s ^= (s << 17) & 0x7FFFFFFF
        j = s % (i + 1)
        p[i], p[j] = p[j], p[i]
    return [p[k & 255] for k in range(512)]

def noise2(t, x, y):
    xi, yi = math.floor(x), math.floor(y)
    fx, fy = x - xi, y - yi
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = t[xi & 255], t[(xi + 1) & 255]
    q00 = t[(a + (yi & 255)) & 511] / 255
    q10 = t[(b + (yi & 255)) & 511] / 255
    q01 = t[(a + ((yi + 1) & 255)) & 511] / 255
    q11 = t[(b + ((yi + 1) & 255)) & 511] / 255
    top = q00 + (q10 - q00) * sx
    bottom = q01 + (q11 - q01) * sx
    return top + (bottom - top) * sy

def wrap64(v):
    v &= (1 << 64) - 1
    return v - (1 << 64) if v >> 63 else v

def cell_hash(i, j, s):
    h = wrap64(wrap64(i * 0x9E3779B1) ^ wrap64(j * 0x27D4EB2D) ^ wrap64(s * 0x165667B1))
    h = wrap64(h ^ (h >> 15))
    h = wrap64(h * 0x85EBCA6B)
    return (h ^ (h >> 13)) & 0xFFFF

def memphis(cx, cy, s):
    h = 0x811C9DC5
    for v in (cx, cy, s):
        h = (((h ^ (v & 0xFFFF)) * 16777619) % 2**32) & 0x7FFFFFFF
    if (h & 0xFFFF) / 65535 < 0.35:
        return -1
    return (h >> 3) & 3

def lerp_bytes(c0, c1, t):
    t = min(max(t, 0.0), 1.0)
    return [math.floor(((c0 >> s) & 255) + (((c1 >> s) & 255) - ((c0 >> s) & 255)) * t + 0.5) for s in (16, 8, 0, 24)]

def clouds(seed, w, h, x, y):
    t, side, c = build_perm(seed), max(w, h), 0.3
    f, a, total, norm = 1, 1, 0, 0
    for _ in range(5):
        total += noise2(t, x / side / c * f, y / side / c * f) * a
        norm += a
        f *= 2
        a *= 0.5
    return lerp_bytes(0xFFFFFFFF, 0xFF2B3A55, total / norm)

def fibers(seed, w, h, x, y):
    t = build_perm(seed)
    u, v = x / w * 190.0, y / h * 5.0
    n = (noise2(t, u, v) + 0.5 * noise2(t, 2 * u, 2 * v)) / 1.5
    return lerp_bytes(0xFFE8E8EC, 0xFF20242C, (n - 0.5) * 2.25 + 0.5)

for line in sys.stdin:
    kind, *args = line.split()
    if kind == "perm":
        print(" ".join(map(str, build_perm(int(args[0])))))
    elif kind == "noise2":
        print(repr(noise2(build_perm(int(args[0])), float(args[1]), float(args[2]))))
    elif kind == "cell":
        print(cell_hash(*map(int, args)))
    elif kind == "memphis":
        print(memphis(*map(int, args)))
    else:
        print(" ".join(map(str, (clouds if kind == "clouds" else fibers)(*map(int, args)))))
)PY";

// Sends a whole batch to one Python run. The script answers in the order it reads, so answer i
// belongs to request i, and callers find their answers by position alone.
std::vector<std::string> askPython(const std::vector<std::string>& requests) {
    std::string input;
    for (const std::string& request : requests) input += request + "\n";
    std::istringstream answers(test::runPython(kReference, input));
    std::vector<std::string> lines;
    for (std::string line; std::getline(answers, line);) lines.push_back(line);
    // A fatal assertion cannot be used in a function that returns a value, so a wrong count is
    // recorded here and the function goes on.
    EXPECT_EQ(lines.size(), requests.size());
    // Missing answers become empty strings, which keeps the callers' indexing in bounds after a
    // short reply.
    lines.resize(requests.size());
    return lines;
}

TEST(GeneratorReference, PermutationTablesAndTheirWorkedValues) {
    // The reference keeps the low 31 bits of a seed and replaces 0 by 2654435769, whose low 31
    // bits are 506952121. Those three seeds therefore share one table. The last two check a
    // negative seed and one wider than 32 bits: 123456789012 is reduced to 1050221076.
    const std::vector<int64_t> seeds{0, 1, 2, 506952121, 2654435769, -5, 123456789012};
    std::vector<std::string> requests;
    for (const int64_t seed : seeds) requests.push_back("perm " + std::to_string(seed));
    const std::vector<std::string> answers = askPython(requests);
    for (size_t i = 0; i < seeds.size(); ++i) {
        const ValueNoise::Table table = ValueNoise::buildPerm(seeds[i]);
        std::string ours;
        // The entries are bytes, but to_string promotes them to int and writes numbers, separated
        // by single spaces as the script prints them. All 512 entries are compared, the 256
        // shuffled values and their repeat.
        for (const uint8_t v : table) ours += (ours.empty() ? "" : " ") + std::to_string(v);
        EXPECT_EQ(ours, answers[i]) << "seed " << seeds[i];
    }
    const ValueNoise::Table zero = ValueNoise::buildPerm(0);
    // Literal values pin the start of the table without relying on the script.
    EXPECT_EQ(std::vector<int>(zero.begin(), zero.begin() + 8), (std::vector<int>{189, 66, 30, 116, 2, 53, 195, 85}));
    EXPECT_EQ(zero, ValueNoise::buildPerm(506952121));
    EXPECT_EQ(zero, ValueNoise::buildPerm(2654435769));
    const ValueNoise::Table one = ValueNoise::buildPerm(1);
    EXPECT_EQ(std::vector<int>(one.begin(), one.begin() + 8), (std::vector<int>{74, 88, 173, 151, 85, 83, 40, 160}));
}

TEST(GeneratorReference, CellAndMemphisHashes) {
    // The hash is a 16-bit integer divided by 65535. Exact comparison works because the expected
    // value is formed by the same division.
    EXPECT_EQ(cellHash(1, 0, 0), 48644 / 65535.0);
    EXPECT_EQ(cellHash(0, 1, 0), 44491 / 65535.0);
    EXPECT_EQ(cellHash(0, 0, 1), 51381 / 65535.0);
    // Zero passes through the products, shifts and exclusive ors unchanged, so the cell at the
    // origin with seed 0 hashes to exactly 0.
    EXPECT_EQ(cellHash(0, 0, 0), 0.0);
    // In the script's terms the hash here is 1253111735. Its low 16 bits, 63415, are 0.97 of 65535
    // and so above the 0.35 below which a cell is empty. Bits 3 and 4 then give shape 2.
    EXPECT_EQ(memphisShape(memphisHash(0, 0, 0)), 2);  // a triangle
    // The colour comes from the bits above the two shape bits: 1253111735 >> 5 is 39159741, which
    // leaves 0 when divided by 3 and 1 when divided by 2.
    EXPECT_EQ((memphisHash(0, 0, 0) >> 5) % 3, 0u);   // in the first of three colours
    EXPECT_EQ((memphisHash(0, 0, 0) >> 5) % 2, 1u);   // and the second of two
    EXPECT_EQ(memphisShape(memphisHash(1, 0, 0)), -1);  // empty
    EXPECT_EQ(memphisShape(memphisHash(0, 0, 1)), 0);   // a dot
    // Only the low 16 bits of each argument enter this hash, so seeds 65536 apart give the same
    // pattern.
    EXPECT_EQ(memphisHash(3, 4, 5), memphisHash(3, 4, 5 + 65536));

    // Negative and very large cells force the products past 64 bits. The script wraps them to
    // signed values and shifts with the sign, and the C++ hash has to agree there as well.
    const int64_t cells[][3] = {{7, 11, 0},       {-3, 5, 9},        {123456, -654321, -1},
                                {1LL << 40, 3, 5}, {-(1LL << 50), 2, 1LL << 61}, {99, 99, 2654435769}};
    std::vector<std::string> requests;
    // Each cell adds two requests, so its answers sit at 2 * i and 2 * i + 1 below.
    for (const auto& c : cells) {
        const std::string args = std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
        requests.push_back("cell " + args);
        requests.push_back("memphis " + args);
    }
    const std::vector<std::string> answers = askPython(requests);
    for (size_t i = 0; i < std::size(cells); ++i) {
        const auto& c = cells[i];
        // Multiplying by 65535 recovers the integer the script prints; rounding absorbs any error
        // left by the division.
        EXPECT_EQ(std::to_string(std::lround(cellHash(c[0], c[1], c[2]) * 65535)), answers[2 * i]) << requests[2 * i];
        EXPECT_EQ(std::to_string(memphisShape(memphisHash(c[0], c[1], c[2]))), answers[2 * i + 1]) << requests[2 * i + 1];
    }
}

TEST(GeneratorReference, NoiseAndTheCloudsAndFibersPixelsAtScatteredPoints) {
    // The points cover the awkward places: negative coordinates, where -4.5 must floor to -5 with
    // fraction 0.5; 255.999, whose right-hand neighbour wraps from 256 to entry 0; and (3, 4), a
    // lattice point where the result is one corner's value without blending.
    const struct {
        int64_t seed;
        double x, y;
    } points[] = {{0, 0.5, 0.25}, {3, 17.75, -4.5}, {-9, -300.125, 1000.5}, {42, 255.999, 256.001}, {7, 3, 4}};
    std::vector<std::string> requests;
    for (const auto& p : points) {
        std::ostringstream request;
        // Seventeen significant digits carry a double through text unchanged, so both sides
        // evaluate the same point.
        request.precision(17);
        request << "noise2 " << p.seed << " " << p.x << " " << p.y;
        requests.push_back(request.str());
    }
    const int w = 64, h = 48;
    // The first two are opposite corners of the raster; the others are scattered inside it.
    const int pixels[][2] = {{0, 0}, {63, 47}, {17, 30}, {40, 2}, {5, 44}, {31, 23}};
    // These requests follow the noise points, all clouds before all fibers, and the checking loop
    // below walks them in that order.
    for (const char* kind : {"clouds", "fibers"})
        for (const auto& p : pixels)
            requests.push_back(std::string(kind) + " 11 " + std::to_string(w) + " " + std::to_string(h) + " " +
                               std::to_string(p[0]) + " " + std::to_string(p[1]));
    const std::vector<std::string> answers = askPython(requests);
    for (size_t i = 0; i < std::size(points); ++i)
        EXPECT_DOUBLE_EQ(ValueNoise(points[i].seed).noise2(points[i].x, points[i].y), std::stod(answers[i])) << requests[i];

    // The first five answers belong to the noise points, so the pixel answers start at index 5.
    size_t next = std::size(points);
    for (const GeneratorKind kind : {GeneratorKind::clouds, GeneratorKind::fibers}) {
        // The script has the parameters written in, so a changed default of either kind fails
        // here. It samples at x / w without a half-pixel offset: for fibers, pixel (17, 30) lies
        // at 17 / 64 * 190 = 50.46875 and 30 / 48 * 5 = 3.125.
        const QByteArray raster = runGenerator(GenContext{w, h, 11, GeneratorRegistry::meta(kind).defaults()});
        for (const auto& p : pixels) {
            // The pixel (63, 47) starts at byte (47 * 64 + 63) * 4 = 12284, the last four of
            // 12288.
            const auto* px = reinterpret_cast<const uint8_t*>(raster.constData()) + (p[1] * w + p[0]) * 4;
            const std::string ours = std::to_string(px[0]) + " " + std::to_string(px[1]) + " " + std::to_string(px[2]) +
                                     " " + std::to_string(px[3]);
            // The script rounds halves up and prints red, green, blue and alpha, so the text
            // matches only if each byte is exact.
            EXPECT_EQ(ours, answers[next]) << requests[next];
            ++next;
        }
    }
}

}  // namespace
}  // namespace vd
