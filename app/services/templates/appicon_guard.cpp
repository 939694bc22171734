/*
 * Repairs a draft until its glyph ink stands out from the ground, or rejects it. The steps take
 * the draft by value and return the changed copy, so the caller's draft stays as it was. Spread,
 * decor and tone are settled before the ink is measured, because they change the ground it is
 * measured against. The ring comes last, since the ink step may still shift the background.
 */
#include "services/templates/appicon_guard.h"

#include "engine/color/ink_contrast.h"
#include "services/templates/appicon_palette_math.h"
#include "services/templates/appicon_style_families.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vd {
namespace {

using namespace palette_math;

constexpr double kRingContrastFloor = 1.5;
// The highest contrast allowed between two probe points of one ground; beyond it, an ink that
// suits one end tends to fail at the other.
constexpr double kSpreadCeiling = 6;
constexpr double kDecorOpacityCeiling = 0.3;
constexpr double kDarkGroundCeiling = 0.28;

IconCandidateDraft resolveCollisions(IconCandidateDraft d) {
    auto dropEffect = [&](const char* id) {
        std::erase_if(d.backgroundEffects, [&](const LayerEffect& effect) { return effect.id() == id; });
    };
    // The tile finish brings a sheen of its own, so the background effect would double it; the
    // same holds for the edge light below.
    if (d.tile.finish == AppIconTileFinish::sheen) dropEffect("appicon_sheen");
    if (d.tile.finish == AppIconTileFinish::edgeLight) dropEffect("appicon_glassedge");
    if (d.glyphTreatment && *d.glyphTreatment != AppIconGlyphTreatment::flat) d.foregroundTint.reset();
    // A scale of 0.9 inside an enabled tile becomes 0.78, while 0.8 itself is kept.
    if (d.tile.enabled && d.foregroundScale > 0.8) d.foregroundScale = 0.78;
    // Exactly 1.0 means no scaling and skips the clamp; 0.99 becomes 0.95 and 0.4 becomes 0.5.
    if (d.foregroundScale != 1.0) d.foregroundScale = std::clamp(d.foregroundScale, 0.5, 0.95);
    return d;
}

double spreadOf(const IconCandidateDraft& d) {
    std::vector<uint32_t> grounds;
    for (const QPointF& uv : glyphProbeUvs(d.foregroundScale)) grounds.push_back(fillColorAt(d.background, uv));
    // Two equal colours have a ratio of 1, so that is the least possible spread.
    double spread = 1;
    for (size_t i = 0; i < grounds.size(); ++i) {
        for (size_t j = i + 1; j < grounds.size(); ++j) spread = std::max(spread, inkContrastRatio(grounds[i], grounds[j]));
    }
    return spread;
}

IconCandidateDraft guardSpread(IconCandidateDraft d) {
    // The contraction is applied once and the spread is not measured again.
    if (d.background.isGradient() && spreadOf(d) > kSpreadCeiling) d.background = contractFillSpread(d.background);
    return d;
}

IconCandidateDraft guardDecor(IconCandidateDraft d) {
    if (d.decor && d.decor->opacity > kDecorOpacityCeiling) d.decor = d.decor->copyWith(kDecorOpacityCeiling);
    return d;
}

IconCandidateDraft guardTone(IconCandidateDraft d, const IconStyleFamily& family) {
    if (d.tone != IconCandidateTone::dark || family.gradientGround) return d;
    // At most three steps of 0.12: a lightness of 0.6 goes through 0.48 and 0.36 to 0.24 and
    // stops. A ground still above the ceiling after the third step is accepted.
    for (int i = 0; i < 3 && meanGroundLightness(d.background) > kDarkGroundCeiling; ++i) {
        d.background = shiftFillLightness(d.background, -0.12);
    }
    return d;
}

std::pair<double, uint32_t> worstInk(const IconCandidateDraft& d) {
    return worstInkAgainstGround(d.background, d.decor, d.glyphInk, d.foregroundScale);
}

IconCandidateDraft withInk(IconCandidateDraft d, uint32_t ink) {
    d.glyphInk = ink;
    // The tint has to follow the new ink, or the glyph would keep showing the old colour; only the
    // tint's own alpha is kept.
    if (d.foregroundTint) {
        const double alpha = RgbaF::fromArgb(fillFirstColor(d.foregroundTint->fillStyle)).a;
        d.foregroundTint->fillStyle = SolidFill{RgbaF::fromArgb(ink).withAlpha(alpha).toArgb()};
    }
    return d;
}

// Tries the ink first, then the ground, then the removal of the decor, and measures again after
// each change. Changes add up: an ink that did not suffice stays in place for the later steps.
GuardResult guardInk(IconCandidateDraft d, double minimum) {
    auto [worst, ground] = worstInk(d);
    if (worst >= minimum) return {d, worst};
    // Without a tint or a treatment the glyph layers are drawn in their own colours, so a new
    // glyphInk would alter the measurement but not the icon.
    if (d.foregroundTint || d.glyphTreatment) {
        const uint32_t ink = ensureLegibleInk(d.glyphInk, ground, minimum);
        if (ink != d.glyphInk) {
            d = withInk(d, ink);
            worst = worstInk(d).first;
            if (worst >= minimum) return {d, worst};
        }
    }
    const RgbaF ink = RgbaF::fromArgb(d.glyphInk);
    // Moves the ground away from the ink: darker under a light ink, lighter under a dark one, by
    // 0.24 at most over two steps.
    const double delta = inkLuminance(ink) > 0.5 ? -0.12 : 0.12;
    for (int i = 0; i < 2; ++i) {
        d.background = shiftFillLightness(d.background, delta);
        worst = worstInk(d).first;
        if (worst >= minimum) return {d, worst};
    }
    if (d.decor) {
        d.decor.reset();
        worst = worstInk(d).first;
        if (worst >= minimum) return {d, worst};
    }
    // The absent draft tells guardCandidate that the candidate has failed.
    return {};
}

IconCandidateDraft guardRing(IconCandidateDraft d) {
    if (!d.tile.enabled) return d;
    const uint32_t ring = fillFirstColor(d.tile.fill);
    // The middle of each side, 3% in from the edge, near where the ring runs.
    static constexpr QPointF kEdges[4]{{0.5, 0.03}, {0.97, 0.5}, {0.5, 0.97}, {0.03, 0.5}};
    double least = std::numeric_limits<double>::infinity();
    RgbaF sum{0, 0, 0, 1};
    for (const QPointF& uv : kEdges) {
        const uint32_t sample = fillColorAt(d.background, uv);
        least = std::min(least, inkContrastRatio(ring, sample));
        const RgbaF c = RgbaF::fromArgb(sample);
        sum = RgbaF{sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
    }
    if (least >= kRingContrastFloor) return d;
    // A gradient ring is switched off as a whole; a solid one is recoloured below and keeps its
    // alpha.
    if (d.tile.fill.isGradient()) {
        d.tile = d.tile.copyWith(false);
        return d;
    }
    // The divisor is the number of entries in kEdges and must change with it.
    const uint32_t mean = RgbaF{sum.r / 4, sum.g / 4, sum.b / 4, 1}.toArgb();
    const double alpha = RgbaF::fromArgb(ring).a;
    d.tile = d.tile.copyWith(std::nullopt, std::nullopt, SolidFill{RgbaF::fromArgb(onColorFor(mean)).withAlpha(alpha).toArgb()});
    return d;
}

}  // namespace

std::array<QPointF, 5> glyphProbeUvs(double scale) {
    // The offset grows with the glyph: a scale of 1 gives about 0.269, so the corners lie near
    // 0.231 and 0.769.
    const double k = scale * 121.0 / 450.0;
    return {QPointF(0.5, 0.5), QPointF(0.5 - k, 0.5 - k), QPointF(0.5 + k, 0.5 - k), QPointF(0.5 - k, 0.5 + k),
            QPointF(0.5 + k, 0.5 + k)};
}

std::pair<double, uint32_t> worstInkAgainstGround(const FillStyle& ground, const std::optional<IconDecor>& decor,
                                                  uint32_t ink, double scale) {
    uint32_t reported = fillFirstColor(ground);
    double worst = std::numeric_limits<double>::infinity();
    for (const QPointF& uv : glyphProbeUvs(scale)) {
        RgbaF g = RgbaF::fromArgb(fillColorAt(ground, uv));
        // The decor is mixed in at every probe, whether or not its shapes cover that point, so the
        // result does not depend on the decor's geometry.
        if (decor) g = g.lerp(RgbaF::fromArgb(decor->color), std::clamp(decor->opacity, 0.0, 1.0));
        const double ratio = inkContrastRatio(RgbaF::fromArgb(ink), g);
        if (ratio < worst) {
            worst = ratio;
            reported = g.toArgb();
        }
    }
    return {std::isinf(worst) ? 0.0 : worst, reported};
}

double meanGroundLightness(const FillStyle& fill) {
    if (const SolidFill* solid = fill.solid()) return lightnessOf(RgbaF::fromArgb(solid->color));
    double sum = 0;
    for (int i = 0; i < 5; ++i) {
        // The cell centres fall at 0.1, 0.3, 0.5, 0.7 and 0.9 on each axis.
        for (int j = 0; j < 5; ++j) sum += lightnessOf(RgbaF::fromArgb(fillColorAt(fill, QPointF((i + 0.5) / 5, (j + 0.5) / 5))));
    }
    return sum / 25;
}

GuardResult guardCandidate(const IconCandidateDraft& draft, const IconStyleFamily& family) {
    // The calls run from the inside out: collisions first, because they settle the glyph scale
    // that places the spread probes, and tone last.
    const IconCandidateDraft d = guardTone(guardDecor(guardSpread(resolveCollisions(draft))), family);
    GuardResult inked = guardInk(d, family.minInkContrast);
    if (!inked.draft) return {};
    return {guardRing(*inked.draft), inked.inkContrast};
}

}  // namespace vd
