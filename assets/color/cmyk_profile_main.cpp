// Writes the built-in coated CMYK printing profile: ICC version 2.1, output class, CMYK data,
// Lab connection space, with 16-bit lookup tables A2B0 = A2B1 (inks to Lab, 17 points per ink)
// and B2A0 = B2A1 (Lab to inks, 33 points per axis).
//
// The ink model, in relative colorimetry (bare paper is the white of the connection space):
// - Light is followed in the three linear sRGB bands. A solid ink lets through, per band, the
//   fraction t of what the paper reflects; t comes from the ink's typical colour on coated stock
//   (L*a*b* relative to the paper: cyan 57/−38/−50, magenta 50/76/−3, yellow 93/−5/95,
//   black 17/0/0), and is at least 0.002.
// - A tint v covers the area e(v) = v + 0.56·v·(1 − v): a dot gain of 14 % at 50 %.
// - Each ink acts on its own (Murray–Davies per ink) and overprints multiply: a band reflects
//   Π over the inks of (1 − e(v)·(1 − t)).
// - The inverse table picks black by grey-component replacement: with the lightest band's
//   reflectance q, black covers clamp((1 − q − 0.25) ÷ 0.75, 0, 1); cyan, magenta and yellow then
//   match the bands left over by Newton steps on the logarithm of the reflectances, each ink
//   kept in [0, 1]. Colours beyond the inks' reach get the nearest mixture those steps find.
#include "core/graphics/srgb_transfer.h"
#include "engine/color/icc/icc_pcs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bands = std::array<double, 3>;

constexpr int kForwardGrid = 17;
constexpr int kInverseGrid = 33;
constexpr double kDotGain = 0.56;
constexpr double kMinTransmittance = 0.002;

Bands bandsOfLab(double l, double a, double b) {
    double v[3] = {l, a, b};
    vd::labToXyz(v);
    double rgb[3];
    vd::xyzD50ToSrgb(v, rgb);
    return {vd::srgbToLinear(rgb[0]), vd::srgbToLinear(rgb[1]), vd::srgbToLinear(rgb[2])};
}

struct InkModel {
    std::array<Bands, 4> transmittance{};

    InkModel() {
        const double solids[4][3] = {{57, -38, -50}, {50, 76, -3}, {93, -5, 95}, {17, 0, 0}};
        for (int ink = 0; ink < 4; ++ink) {
            const Bands bands = bandsOfLab(solids[ink][0], solids[ink][1], solids[ink][2]);
            for (int j = 0; j < 3; ++j) transmittance[ink][j] = std::clamp(bands[j], kMinTransmittance, 1.0);
        }
    }

    static double coverage(double v) { return v + kDotGain * v * (1 - v); }
    static double coverageSlope(double v) { return 1 + kDotGain * (1 - 2 * v); }

    double bandFactor(int ink, int band, double v) const {
        return 1 - coverage(v) * (1 - transmittance[ink][band]);
    }

    Bands reflectance(const double* inks) const {
        Bands r{1, 1, 1};
        for (int ink = 0; ink < 4; ++ink)
            for (int j = 0; j < 3; ++j) r[j] *= bandFactor(ink, j, inks[ink]);
        return r;
    }

    std::array<double, 3> lab(const double* inks) const {
        const Bands r = reflectance(inks);
        double xyz[3];
        vd::srgbToXyzD50(xyz, vd::linearToSrgb(r[0]), vd::linearToSrgb(r[1]), vd::linearToSrgb(r[2]));
        vd::xyzToLab(xyz);
        return {xyz[0], xyz[1], xyz[2]};
    }

    std::array<double, 4> inksFor(double l, double a, double b) const {
        Bands target = bandsOfLab(l, a, b);
        for (double& t : target) t = std::clamp(t, 1e-4, 1.0);
        const double lightest = *std::max_element(target.begin(), target.end());
        std::array<double, 4> inks{0.5, 0.5, 0.5, std::clamp((1 - lightest - 0.25) / 0.75, 0.0, 1.0)};
        Bands goal;
        for (int j = 0; j < 3; ++j) goal[j] = std::log(target[j] / bandFactor(3, j, inks[3]));
        for (int step = 0; step < 40; ++step) {
            double residual[3], jacobian[3][3];
            for (int j = 0; j < 3; ++j) {
                residual[j] = -goal[j];
                for (int ink = 0; ink < 3; ++ink) {
                    const double factor = bandFactor(ink, j, inks[ink]);
                    residual[j] += std::log(factor);
                    jacobian[j][ink] = -coverageSlope(inks[ink]) * (1 - transmittance[ink][j]) / factor;
                }
            }
            const std::array<double, 3> delta = solve(jacobian, residual);
            for (int ink = 0; ink < 3; ++ink) inks[ink] = std::clamp(inks[ink] - delta[ink], 0.0, 1.0);
        }
        return inks;
    }

    // Cramer's rule; a singular system moves nothing.
    static std::array<double, 3> solve(const double m[3][3], const double* r) {
        auto det = [](const double a[3][3]) {
            return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                   a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        };
        const double d = det(m);
        if (std::abs(d) < 1e-12) return {0, 0, 0};
        std::array<double, 3> out{};
        for (int c = 0; c < 3; ++c) {
            double swapped[3][3];
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) swapped[row][col] = col == c ? r[row] : m[row][col];
            out[c] = det(swapped) / d;
        }
        return out;
    }
};

struct Writer {
    std::string bytes;
    void u8(uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) { u8(v >> 8), u8(v & 0xFF); }
    void u32(uint32_t v) { u16(v >> 16), u16(v & 0xFFFF); }
    void text(const std::string& t) { bytes += t; }
    void zeros(size_t n) { bytes.append(n, '\0'); }
    void pad() {
        while (bytes.size() % 4) u8(0);
    }
};

uint16_t unit16(double v) {
    return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
}

void identityMatrix(Writer& w) {
    for (int k = 0; k < 9; ++k) w.u32(k % 4 == 0 ? 0x10000 : 0);
}

// Two-entry identity tables before and after the grid.
void identityTables(Writer& w, int channels) {
    for (int c = 0; c < channels; ++c) w.u16(0), w.u16(65535);
}

std::string forwardTable(const InkModel& model) {
    Writer w;
    w.text("mft2"), w.zeros(4), w.u8(4), w.u8(3), w.u8(kForwardGrid), w.u8(0);
    identityMatrix(w);
    w.u16(2), w.u16(2);
    identityTables(w, 4);
    double inks[4];
    const double step = kForwardGrid - 1;
    for (int c = 0; c < kForwardGrid; ++c)
        for (int m = 0; m < kForwardGrid; ++m)
            for (int y = 0; y < kForwardGrid; ++y)
                for (int k = 0; k < kForwardGrid; ++k) {
                    inks[0] = c / step, inks[1] = m / step, inks[2] = y / step, inks[3] = k / step;
                    std::array<double, 3> lab = model.lab(inks);
                    vd::labToPcsNorm(lab.data(), vd::LutEncoding::legacy16);
                    for (double v : lab) w.u16(unit16(v));
                }
    identityTables(w, 3);
    return w.bytes;
}

std::string inverseTable(const InkModel& model) {
    Writer w;
    w.text("mft2"), w.zeros(4), w.u8(3), w.u8(4), w.u8(kInverseGrid), w.u8(0);
    identityMatrix(w);
    w.u16(2), w.u16(2);
    identityTables(w, 3);
    const double step = kInverseGrid - 1;
    for (int l = 0; l < kInverseGrid; ++l)
        for (int a = 0; a < kInverseGrid; ++a)
            for (int b = 0; b < kInverseGrid; ++b) {
                double lab[3] = {l / step, a / step, b / step};
                vd::pcsNormToLab(lab, vd::LutEncoding::legacy16);
                for (double v : model.inksFor(lab[0], lab[1], lab[2])) w.u16(unit16(v));
            }
    identityTables(w, 4);
    return w.bytes;
}

std::string descElement(const std::string& text) {
    Writer w;
    w.text("desc"), w.zeros(4), w.u32(static_cast<uint32_t>(text.size() + 1)), w.text(text), w.u8(0);
    w.zeros(4 + 4 + 2 + 1 + 67);
    return w.bytes;
}

std::string textElement(const std::string& text) {
    Writer w;
    w.text("text"), w.zeros(4), w.text(text), w.u8(0);
    return w.bytes;
}

std::string whiteElement() {
    Writer w;
    w.text("XYZ "), w.zeros(4), w.u32(0xF6D6), w.u32(0x10000), w.u32(0xD32D);
    return w.bytes;
}

std::string profile() {
    const InkModel model;
    const std::string forward = forwardTable(model), inverse = inverseTable(model);
    struct Element {
        const char* signature;
        std::string bytes;
        bool sharesPrevious;  // the same table under a second intent
    };
    const std::vector<Element> elements = {
        {"desc", descElement("Coated CMYK (Vireldeck ink model)"), false},
        {"cprt", textElement("No copyright, use freely"), false},
        {"wtpt", whiteElement(), false},
        {"A2B0", forward, false},
        {"A2B1", {}, true},
        {"B2A0", inverse, false},
        {"B2A1", {}, true},
    };
    const uint32_t dataStart = 132 + 12 * static_cast<uint32_t>(elements.size());
    Writer table, data;
    std::vector<std::pair<uint32_t, uint32_t>> places;
    for (const Element& element : elements) {
        if (element.sharesPrevious) {
            places.push_back(places.back());
        } else {
            places.emplace_back(dataStart + static_cast<uint32_t>(data.bytes.size()),
                                static_cast<uint32_t>(element.bytes.size()));
            data.text(element.bytes);
            data.pad();
        }
        table.text(element.signature), table.u32(places.back().first), table.u32(places.back().second);
    }
    Writer out;
    out.u32(dataStart + static_cast<uint32_t>(data.bytes.size()));
    out.zeros(4);
    out.u8(2), out.u8(0x10), out.u16(0);
    out.text("prtrCMYKLab ");
    for (uint16_t part : {2026, 9, 21, 0, 0, 0}) out.u16(part);
    out.text("acsp");
    out.zeros(28);
    out.u32(0xF6D6), out.u32(0x10000), out.u32(0xD32D);
    out.zeros(48);
    out.u32(static_cast<uint32_t>(elements.size()));
    return out.bytes + table.bytes + data.bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vd_cmyk_profile <output.icc>\n");
        return 2;
    }
    const std::filesystem::path target(argv[1]);
    std::filesystem::create_directories(target.parent_path());
    const std::filesystem::path partial = target.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        const std::string bytes = profile();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return 1;
    }
    std::filesystem::rename(partial, target);
    return 0;
}
