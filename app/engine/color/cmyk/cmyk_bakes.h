// The proof tables of a CMYK profile: for every sRGB colour of a 64-step grid, its printable
// colour, whether it is out of gamut, and its inks. Grid colour (ri, gi, bi) ÷ 63 lies at
// x = (bi mod 8) × 64 + ri, y = (bi div 8) × 64 + gi of a 512 × 512 RGBA picture.
#pragma once

#include "layers/document_records/cmyk_profile_ref.h"

#include <QByteArray>

#include <array>
#include <optional>
#include <string>

namespace vd {

class CmykTransform;

inline constexpr int kProofGridSteps = 64;
inline constexpr int kProofImageSide = 512;
inline constexpr qsizetype kProofImageBytes = qsizetype{kProofImageSide} * kProofImageSide * 4;

struct GamutCheck {
    double r = 0, g = 0, b = 0;  // the colour after a round trip through 8-bit inks
    bool outOfGamut = false;     // the round trip moved it by ΔE2000 more than 5
};

GamutCheck cmykGamutCheck(CmykTransform& transform, double r, double g, double b);
// A difference of exactly 5 still counts as printable.
bool isOutOfGamut(double deltaE);

// sRGB of 100 % cyan, magenta, yellow and black, three values each, clamped to [0, 1].
std::array<double, 12> inkColorsOf(CmykTransform& transform);

struct CmykProofBuffers {
    QByteArray gamut;
    QByteArray inkCmy;
    QByteArray inkK;
    QByteArray proof;
};

CmykProofBuffers bakeProofAndGamut(CmykTransform& transform);

struct CmykBakeRequest {
    std::string bytes;
    CmykIntent intent = CmykIntent::relativeColorimetric;
};

struct CmykBakeResult {
    std::string description;
    CmykProofBuffers buffers;
};

// Builds its own profile and transform from the bytes; none when either cannot be built. Runs on
// a background worker: it touches nothing but its arguments.
std::optional<CmykBakeResult> bakeCmykTables(const CmykBakeRequest& request);

// The plain byte form in which a result leaves the worker; an empty buffer is none.
QByteArray packCmykBakeResult(const std::optional<CmykBakeResult>& result);
std::optional<CmykBakeResult> unpackCmykBakeResult(const QByteArray& packed);

}  // namespace vd
