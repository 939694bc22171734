/*
 * Samples a CMYK transform over a grid of sRGB colours and writes four pictures: the printed
 * colour, the gamut mask, the CMY inks and the black ink. bakeCmykTables goes from profile bytes
 * to these pictures, and any step that fails gives none. The pack and unpack pair flattens a
 * result into one byte array and restores it, so both must agree on the order and size of the
 * parts.
 */
#include "engine/color/cmyk/cmyk_bakes.h"

#include "engine/color/cmyk/cmyk_transform.h"
#include "engine/color/icc/icc_pcs.h"
#include "engine/color/icc/icc_profile.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

constexpr double kGamutLimit = 5.0;

// Rounds to the nearest of 256 levels, the same ones byteOf stores: 0.5 × 255 = 127.5 rounds to
// 128, which gives about 0.502.
double quantised(double v) {
    return std::round(v * 255.0) / 255.0;
}

char byteOf(double v) {
    return static_cast<char>(std::clamp(static_cast<int>(std::round(v * 255.0)), 0, 255));
}

void putPixel(QByteArray& image, qsizetype at, char r, char g, char b) {
    image[at] = r;
    image[at + 1] = g;
    image[at + 2] = b;
    image[at + 3] = static_cast<char>(255);
}

}  // namespace

GamutCheck cmykGamutCheck(CmykTransform& transform, double r, double g, double b) {
    double inks[4];
    transform.rgbToCmyk(inks, r, g, b);
    double printed[3];
    // The inks are rounded first, so that the check judges the colour that 8-bit inks can give,
    // not the exact result of the transform.
    transform.cmykToRgb(printed, quantised(inks[0]), quantised(inks[1]), quantised(inks[2]), quantised(inks[3]));
    double before[3], after[3];
    // Both colours go through the same sRGB to Lab conversion, so the difference comes from the
    // trip through the inks alone.
    transform.rgbToLab(before, r, g, b);
    transform.rgbToLab(after, printed[0], printed[1], printed[2]);
    const double difference = deltaE2000(before[0], before[1], before[2], after[0], after[1], after[2]);
    return {printed[0], printed[1], printed[2], isOutOfGamut(difference)};
}

bool isOutOfGamut(double deltaE) {
    return deltaE > kGamutLimit;
}

std::array<double, 12> inkColorsOf(CmykTransform& transform) {
    std::array<double, 12> colors{};
    for (int ink = 0; ink < 4; ++ink) {
        double inks[4] = {0, 0, 0, 0};
        inks[ink] = 1.0;
        double rgb[3];
        transform.cmykToRgb(rgb, inks[0], inks[1], inks[2], inks[3]);
        // Three values for each ink in turn: yellow, ink 2, fills places 6 to 8.
        for (int c = 0; c < 3; ++c) colors[ink * 3 + c] = std::clamp(rgb[c], 0.0, 1.0);
    }
    return colors;
}

CmykProofBuffers bakeProofAndGamut(CmykTransform& transform) {
    CmykProofBuffers out{QByteArray(kProofImageBytes, '\0'), QByteArray(kProofImageBytes, '\0'),
                         QByteArray(kProofImageBytes, '\0'), QByteArray(kProofImageBytes, '\0')};
    // A double, so the divisions below are not integer ones; steps 0 and 63 land exactly on 0 and
    // 1.
    constexpr double kStep = kProofGridSteps - 1;
    for (int bi = 0; bi < kProofGridSteps; ++bi)
        for (int gi = 0; gi < kProofGridSteps; ++gi)
            for (int ri = 0; ri < kProofGridSteps; ++ri) {
                const double r = ri / kStep, g = gi / kStep, b = bi / kStep;
                // Each blue step is a 64 × 64 tile, eight tiles to a row. Colour (5, 10, 20) has
                // its tile at column 4, row 2, so x = 4 × 64 + 5 = 261 and y = 2 × 64 + 10 = 138.
                const qsizetype x = (bi % 8) * kProofGridSteps + ri, y = (bi / 8) * kProofGridSteps + gi;
                const qsizetype at = (y * kProofImageSide + x) * 4;
                const GamutCheck check = cmykGamutCheck(transform, r, g, b);
                putPixel(out.proof, at, byteOf(check.r), byteOf(check.g), byteOf(check.b));
                const char mask = check.outOfGamut ? static_cast<char>(255) : 0;
                putPixel(out.gamut, at, mask, mask, mask);
                double inks[4];
                transform.rgbToCmyk(inks, r, g, b);
                putPixel(out.inkCmy, at, byteOf(inks[0]), byteOf(inks[1]), byteOf(inks[2]));
                putPixel(out.inkK, at, byteOf(inks[3]), byteOf(inks[3]), byteOf(inks[3]));
            }
    return out;
}

std::optional<CmykBakeResult> bakeCmykTables(const CmykBakeRequest& request) {
    const std::optional<IccProfile> profile = IccProfile::parse(request.bytes);
    if (!profile) return std::nullopt;
    std::optional<CmykTransform> transform = CmykTransform::create(*profile, request.intent);
    if (!transform) return std::nullopt;
    return CmykBakeResult{transform->description(), bakeProofAndGamut(*transform)};
}

QByteArray packCmykBakeResult(const std::optional<CmykBakeResult>& result) {
    if (!result) return {};
    const CmykProofBuffers& b = result->buffers;
    // The description comes last because it is the only part of variable length; the pictures
    // before it are found by their fixed size.
    return b.proof + b.gamut + b.inkCmy + b.inkK + QByteArray::fromStdString(result->description);
}

std::optional<CmykBakeResult> unpackCmykBakeResult(const QByteArray& packed) {
    // Also catches the empty array that stands for no result. A size of exactly four pictures is
    // valid and gives an empty description.
    if (packed.size() < 4 * kProofImageBytes) return std::nullopt;
    CmykBakeResult result;
    result.buffers.proof = packed.mid(0, kProofImageBytes);
    result.buffers.gamut = packed.mid(kProofImageBytes, kProofImageBytes);
    result.buffers.inkCmy = packed.mid(2 * kProofImageBytes, kProofImageBytes);
    result.buffers.inkK = packed.mid(3 * kProofImageBytes, kProofImageBytes);
    result.description = packed.mid(4 * kProofImageBytes).toStdString();
    return result;
}

}  // namespace vd
