#include "services/hdri/bake/cube_prefilter.h"

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace vd::ibl {
namespace {

// The six faces are independent: one short-lived thread each keeps a bake to a fraction of a
// second on any machine with a few cores, and the result does not depend on the split.
template <typename Body>
void forEachFace(Body body) {
    std::vector<std::jthread> threads;
    for (int face = 1; face < 6; ++face) threads.emplace_back([&body, face] { body(face); });
    body(0);
}


struct LobeSample {
    double lx, ly, lz, lod;
};

std::vector<LobeSample> lobeSamples(const EnvPyramid& pyramid, double roughness) {
    const double a2 = std::pow(roughness, 4);
    const double omegaP = 4 * std::numbers::pi / (static_cast<double>(pyramid.first().width) * pyramid.first().height);
    std::vector<LobeSample> samples;
    for (uint32_t s = 0; s < 96; ++s) {
        const double phi = 2 * std::numbers::pi * radicalInverse(s);
        const double xi = (s + 0.5) / 96.0;
        const double cosT = std::sqrt((1 - xi) / (xi * (a2 - 1) + 1));
        const double sinT = std::sqrt(1 - cosT * cosT);
        const LobeSample l{2 * cosT * sinT * std::cos(phi), 2 * cosT * sinT * std::sin(phi), 2 * cosT * cosT - 1, 0};
        if (l.lz <= 0) continue;
        const double denom = (a2 - 1) * cosT * cosT + 1;
        const double d = a2 / (std::numbers::pi * denom * denom);
        const double omegaS = 1.0 / (96.0 * (d / 4));
        samples.push_back({l.lx, l.ly, l.lz, std::max(0.0, 0.5 * std::log2(omegaS / omegaP) + 1)});
    }
    return samples;
}

void normalise(std::array<double, 3>& v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (double& c : v) c /= l;
}

std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

double radicalInverse(uint32_t i) {
    i = (i << 16) | (i >> 16);
    i = ((i & 0x55555555u) << 1) | ((i & 0xAAAAAAAAu) >> 1);
    i = ((i & 0x33333333u) << 2) | ((i & 0xCCCCCCCCu) >> 2);
    i = ((i & 0x0F0F0F0Fu) << 4) | ((i & 0xF0F0F0F0u) >> 4);
    i = ((i & 0x00FF00FFu) << 8) | ((i & 0xFF00FF00u) >> 8);
    return i / 4294967296.0;
}

std::array<double, 3> faceDirection(int face, int j, int k, int n) {
    const double v = 1 - 2 * (j + 0.5) / n;
    const double u = 2 * (k + 0.5) / n - 1;
    switch (face) {
        case 0:
            return {1, v, -u};
        case 1:
            return {-1, v, u};
        case 2:
            return {u, 1, -v};
        case 3:
            return {u, -1, v};
        case 4:
            return {u, v, 1};
        default:
            return {-u, v, -1};
    }
}

CubeLevel sharpFaces(const EnvPyramid& pyramid, int faceSize, double scale) {
    CubeLevel level;
    for (auto& words : level) words.resize(static_cast<size_t>(faceSize) * faceSize);
    forEachFace([&](int face) {
        auto& words = level[face];
        for (int j = 0; j < faceSize; ++j) {
            for (int k = 0; k < faceSize; ++k) {
                auto d = faceDirection(face, j, k, faceSize);
                normalise(d);
                const auto c = pyramid.sample(0, d[0], d[1], d[2]);
                words[static_cast<size_t>(j) * faceSize + k] = packTexel(c[0] * scale, c[1] * scale, c[2] * scale);
            }
        }
    });
    return level;
}

CubeLevel prefilterLevel(const EnvPyramid& pyramid, int levelIndex, double scale, double roughness) {
    const int n = 256 >> levelIndex;
    if (roughness <= 0) return sharpFaces(pyramid, n, scale);
    const auto samples = lobeSamples(pyramid, roughness);
    CubeLevel level;
    for (auto& words : level) words.resize(static_cast<size_t>(n) * n);
    forEachFace([&](int face) {
        auto& words = level[face];
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; ++k) {
                auto nrm = faceDirection(face, j, k, n);
                normalise(nrm);
                const std::array<double, 3> up =
                    std::abs(nrm[1]) >= 0.999 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 1, 0};
                auto t = cross(up, nrm);
                normalise(t);
                const auto b = cross(nrm, t);
                double sum[3] = {0, 0, 0};
                double weight = 0;
                for (const auto& s : samples) {
                    const double x = t[0] * s.lx + b[0] * s.ly + nrm[0] * s.lz;
                    const double y = t[1] * s.lx + b[1] * s.ly + nrm[1] * s.lz;
                    const double z = t[2] * s.lx + b[2] * s.ly + nrm[2] * s.lz;
                    const auto c = pyramid.sample(s.lod, x, y, z);
                    for (int ch = 0; ch < 3; ++ch) sum[ch] += c[ch] * s.lz;
                    weight += s.lz;
                }
                const double f = weight > 0 ? scale / weight : 0.0;
                words[static_cast<size_t>(j) * n + k] = packTexel(sum[0] * f, sum[1] * f, sum[2] * f);
            }
        }
    });
    return level;
}

}  // namespace vd::ibl
