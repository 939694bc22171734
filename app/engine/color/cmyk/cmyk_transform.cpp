/*
 * Converts single colours by way of D50 XYZ, where the sRGB side and the profile's side meet.
 * Going to inks, XYZ is encoded as the profile's connection space and run through the B2A table;
 * coming back, the A2B result is decoded to XYZ. Under relative colorimetric intent a black point,
 * measured once in create through those same tables, scales XYZ in both directions. The scratch
 * arrays are rewritten by the conversions to inks, which is why these are not const.
 */
#include "engine/color/cmyk/cmyk_transform.h"

#include "engine/color/icc/icc_pcs.h"
#include "engine/color/icc/icc_profile.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vd {
namespace {

// A tag that exists but cannot be read is passed over like an absent one, so the next suffix still
// gets its chance.
std::optional<IccLut> firstReadable(const IccProfile& profile, const char* prefix,
                                    const std::vector<const char*>& suffixes, bool useMatrix) {
    for (const char* suffix : suffixes) {
        const std::optional<IccTag> tag = profile.tag(std::string(prefix) + suffix);
        if (!tag) continue;
        if (auto lut = readIccLut(profile.bytes(), tag->offset, tag->size, useMatrix)) return lut;
    }
    return std::nullopt;
}

}  // namespace

CmykTransform::CmykTransform(std::string description, IccLut aToB, IccLut bToA, bool pcsIsXyz)
    : _description(std::move(description)), _aToB(std::move(aToB)), _bToA(std::move(bToA)), _pcsIsXyz(pcsIsXyz) {}

std::optional<CmykTransform> CmykTransform::create(const IccProfile& profile, CmykIntent intent) {
    if (profile.colorSpace() != "CMYK" || (profile.pcs() != "Lab " && profile.pcs() != "XYZ ")) return std::nullopt;
    const bool pcsIsXyz = profile.pcs() == "XYZ ";
    // Relative colorimetric tries table 1 and then table 0; every other intent has only table 0.
    const std::vector<const char*> suffixes =
        intent == CmykIntent::relativeColorimetric ? std::vector<const char*>{"1", "0"} : std::vector<const char*>{"0"};
    auto aToB = firstReadable(profile, "A2B", suffixes, false);
    // The matrix of an mft table is meant for XYZ input, so it is requested only here and only for
    // an XYZ connection space.
    auto bToA = firstReadable(profile, "B2A", suffixes, pcsIsXyz);
    if (!aToB || !bToA || aToB->inputs() != 4 || aToB->outputs() != 3 || bToA->inputs() != 3 ||
        bToA->outputs() != 4)
        return std::nullopt;
    CmykTransform transform(profile.description(), std::move(*aToB), std::move(*bToA), pcsIsXyz);
    // Must follow construction, since the search evaluates both tables.
    if (intent == CmykIntent::relativeColorimetric) transform._blackPoint = transform.findBlackPoint();
    return transform;
}

void CmykTransform::cmykToXyz(const double* cmyk, double* xyz) {
    _aToB.eval(cmyk, xyz);
    if (_pcsIsXyz) {
        // Encoded XYZ holds 1.0 as 32768 of 65535, so a table value of about 0.5 becomes 1.0.
        for (int k = 0; k < 3; ++k) xyz[k] *= 65535.0 / 32768.0;
    } else {
        pcsNormToLab(xyz, _aToB.encoding());
        labToXyz(xyz);
    }
}

void CmykTransform::pcsToCmyk(const double* xyz, double* cmyk) {
    std::copy_n(xyz, 3, _scratch3.data());
    if (_pcsIsXyz) {
        xyzToPcsNorm(_scratch3.data());
    } else {
        xyzToLab(_scratch3.data());
        labToPcsNorm(_scratch3.data(), _bToA.encoding());
    }
    _bToA.eval(_scratch3.data(), cmyk);
}

// Sends L* 0 to inks and back to learn the darkest colour the tables reproduce, then keeps its
// lightness and drops its tint. An L* of 10 gives a Y of about 0.0113.
std::optional<std::array<double, 3>> CmykTransform::findBlackPoint() {
    double black[3] = {0, 0, 0};
    labToXyz(black);
    pcsToCmyk(black, _scratch4.data());
    double xyz[3];
    cmykToXyz(_scratch4.data(), xyz);
    for (double& v : xyz) v = std::max(v, 0.0);
    xyzToLab(xyz);
    // Written as a negation so that NaN is refused along with a lightness above 50.
    if (!(xyz[0] <= 50.0)) return std::nullopt;
    double neutral[3] = {xyz[0], 0.0, 0.0};
    labToXyz(neutral);
    return std::array<double, 3>{neutral[0], neutral[1], neutral[2]};
}

void CmykTransform::rgbToCmyk(double* cmyk, double r, double g, double b) {
    double xyz[3];
    srgbToXyzD50(xyz, r, g, b);
    // Lifts XYZ 0 to the black point and leaves D50 white in place: with a black Y of 0.0113, 0.5
    // becomes about 0.5056.
    if (_blackPoint)
        for (int k = 0; k < 3; ++k) xyz[k] = xyz[k] * (1.0 - (*_blackPoint)[k] / kD50[k]) + (*_blackPoint)[k];
    pcsToCmyk(xyz, cmyk);
}

void CmykTransform::cmykToRgb(double* rgb, double c, double m, double y, double k) {
    const double inks[4] = {c, m, y, k};
    double xyz[3];
    cmykToXyz(inks, xyz);
    // The exact inverse of the scaling in rgbToCmyk. Black is at most L* 50, a Y of about 0.184,
    // so the divisor stays above 0.8.
    if (_blackPoint)
        for (int i = 0; i < 3; ++i) xyz[i] = (xyz[i] - (*_blackPoint)[i]) / (1.0 - (*_blackPoint)[i] / kD50[i]);
    xyzD50ToSrgb(xyz, rgb);
}

void CmykTransform::rgbToLab(double* lab, double r, double g, double b) const {
    srgbToXyzD50(lab, r, g, b);
    xyzToLab(lab);
}

void CmykTransform::cmykToLab(double* lab, double c, double m, double y, double k) {
    const double inks[4] = {c, m, y, k};
    cmykToXyz(inks, lab);
    xyzToLab(lab);
}

}  // namespace vd
