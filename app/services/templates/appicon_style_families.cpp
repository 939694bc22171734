/*
 * Holds the roster of style families and the builder behind each one. A builder turns the palette
 * into float colours, settles on light or dark where its family allows both, then draws colours,
 * sizes and effects into a draft. All chance comes from the generator passed in, so adding,
 * removing or reordering a draw changes every later value of that draft for existing seeds.
 * Legibility is not enforced here; a draft only carries its ink, and the roster gives the contrast
 * floor that goes with the family.
 */
#include "services/templates/appicon_style_families.h"

#include "core/constants/appicon_border_presets.h"
#include "core/l10n/localized.h"
#include "engine/generators/noise/seeded_random.h"
#include "layers/effects/effects/outer_glow_effect.h"
#include "layers/effects/effects/stroke_effect.h"
#include "engine/color/ink_contrast.h"
#include "services/templates/appicon_effect_presets.h"
#include "services/templates/appicon_palette_math.h"

#include <algorithm>
#include <numbers>

namespace vd {
namespace {

using namespace palette_math;
using Tone = IconCandidateTone;
using Force = std::optional<Tone>;
constexpr double kPi = std::numbers::pi;

// The primary, secondary and accent colours converted once, so that builders can shift lightness
// and saturation on floats.
struct Brand {
    RgbaF p, s, a;
    explicit Brand(const BrandPalette& palette)
        : p(RgbaF::fromArgb(palette.primary)), s(RgbaF::fromArgb(palette.secondary)), a(RgbaF::fromArgb(palette.accent)) {}
};

// A forced tone takes no draw while a free one does, so the same seed gives different later values
// with and without a force.
bool wantsLight(SeededRandom& random, Force force) {
    if (force == Tone::light) return true;
    if (force == Tone::dark) return false;
    return random.nextBool();
}

ColorOverlayEffect tintOf(uint32_t color) {
    ColorOverlayEffect effect;
    effect.id = "appicon_reimagine_tint";
    effect.fillStyle = SolidFill{color};
    return effect;
}

LayerEffect presetEffect(const char* id) { return appIconEffectPresetById(id).build(); }

std::optional<IconDecor> decorOf(SeededRandom& random, const std::vector<IconDecorKind>& kinds,
                                 const std::vector<RgbaF>& colors, double chance, double opacity) {
    const double u = random.nextDouble();
    const IconDecorKind kind = pickOf(random, kinds);
    const RgbaF color = pickOf(random, colors);
    const auto seed = static_cast<int64_t>(random.nextInt(1u << 20));
    if (u >= chance) return std::nullopt;
    return IconDecor{kind, color.toArgb(), opacity, seed};
}

Tone toneOf(bool light) { return light ? Tone::light : Tone::dark; }

// The glyph sits in the middle, so the ink is chosen against the ground's colour there, not
// against an end stop of the gradient. The background must be set before this is called.
uint32_t centreInk(const FillStyle& background) { return onColorFor(fillColorAt(background, QPointF(0.5, 0.5))); }

// One border record carries both the ring and the tile finish, so a finish of none gives a ring
// without a tile.
AppIconBorder ringTile(double thickness, FillStyle fill, AppIconTileFinish finish) {
    return AppIconBorder{true, thickness, std::move(fill), AppIconMaskKind::squircle, finish};
}

IconCandidateDraft flatLook(const BrandPalette& palette, SeededRandom& random, Force force) {
    const Brand b(palette);
    // Copied by value, since pickOf returns a reference into the temporary vector, which is gone
    // after this statement. The same holds for the other picks from inline lists.
    const RgbaF c = pickOf(random, std::vector{b.p, b.s, b.a});
    const bool light = wantsLight(random, force);
    // Only the chosen branch is evaluated, so light and dark both take one draw. The bands don't
    // overlap: light starts at 0.62 and dark ends at 0.5.
    const RgbaF ground = withL(c, light ? range(random, 0.62, 0.74) : range(random, 0.34, 0.5));
    IconCandidateDraft d;
    d.background = SolidFill{ground.toArgb()};
    d.glyphInk = onColorFor(ground.toArgb());
    d.foregroundScale = range(random, 0.72, 0.82);
    d.glyphTreatment = AppIconGlyphTreatment::flat;
    d.tone = toneOf(light);
    return d;
}

// The force is ignored because the family is light only, which the roster states as well.
IconCandidateDraft pastelLook(const BrandPalette& palette, SeededRandom& random, Force) {
    const Brand b(palette);
    const RgbaF c = hueJitter(b.p, random, 12);
    IconCandidateDraft d;
    d.background = SolidFill{pastelOf(c, range(random, 0.86, 0.92)).toArgb()};
    d.foregroundEffects = {presetEffect("appicon_dropshadow")};
    // The ink keeps the primary's exact hue while the ground's may be off by up to 12 degrees.
    // Lightness 0.3 against a ground of at least 0.86 sets the two apart.
    d.glyphInk = withL(b.p, 0.3).toArgb();
    d.foregroundScale = range(random, 0.66, 0.76);
    d.glyphTreatment = AppIconGlyphTreatment::flat;
    d.tone = Tone::light;
    return d;
}

// Runs from the primary to the secondary, with lightness fixed by tone so that both ends belong to
// the same light or dark look.
IconCandidateDraft brandGradientLook(const BrandPalette& palette, SeededRandom& random, Force force) {
    const Brand b(palette);
    const bool light = wantsLight(random, force);
    const RgbaF c1 = withL(b.p, light ? 0.66 : 0.46);
    const RgbaF c3 = withL(b.s, light ? 0.78 : 0.3);
    std::vector<RgbaF> colors{c1, c3};
    // Four times in ten a middle stop is added, halfway between the ends and up to 8 degrees off
    // in hue. Its extra draw happens only then.
    if (random.nextDouble() < 0.4) colors = {c1, hueJitter(c1.lerp(c3, 0.5), random, 8), c3};
    const double angle = pickOf(random, std::vector{-kPi / 2, -3 * kPi / 4, -kPi / 4});
    IconCandidateDraft d;
    d.background = linearFill(colors, angle);
    if (random.nextBool()) d.backgroundEffects = {presetEffect("appicon_sheen")};
    // Must come after the background is set, and it also accounts for the middle stop when there
    // is one.
    d.glyphInk = centreInk(d.background);
    d.foregroundScale = range(random, 0.7, 0.8);
    d.decor = decorOf(random, {IconDecorKind::swoosh, IconDecorKind::waves}, {b.a, b.s}, 0.45, 0.18);
    d.glyphTreatment = AppIconGlyphTreatment::flat;
    d.tone = toneOf(light);
    return d;
}

IconCandidateDraft meshLook(const BrandPalette& palette, SeededRandom& random, Force force) {
    const Brand b(palette);
    const bool light = wantsLight(random, force);
    const RgbaF c = pickOf(random, std::vector{b.a, b.s});
    // Listed from the centre outwards and falling in lightness, 0.86, 0.68, 0.52 when light, which
    // reads as a highlight fading to the edge. Only the highlight uses the accent or secondary.
    const std::vector<RgbaF> stops{withL(c, light ? 0.86 : 0.62), withL(b.p, light ? 0.68 : 0.44),
                                   withL(b.p, light ? 0.52 : 0.22)};
    // Each choice lies in the upper part of the square, away from the glyph's middle, so the ink
    // is not judged at the brightest point.
    const QPointF centre = pickOf(random, std::vector{QPointF(0.28, 0.24), QPointF(0.72, 0.26), QPointF(0.5, 0.18)});
    IconCandidateDraft d;
    d.background = radialFill(stops, centre, range(random, 0.85, 1.15));
    d.backgroundEffects = {presetEffect("appicon_bevel").copyWith(std::nullopt, 0.3)};
    d.glyphInk = centreInk(d.background);
    d.foregroundScale = range(random, 0.68, 0.78);
    d.decor = decorOf(random, {IconDecorKind::orbs, IconDecorKind::glowSpot}, {b.a, b.s}, 0.55, 0.26);
    d.glyphTreatment = AppIconGlyphTreatment::gradient;
    d.tone = toneOf(light);
    return d;
}

// The glyph is white in both tones, so the tone only changes the ground. No glyph treatment is
// set; the white tint does the recolouring.
IconCandidateDraft glassLook(const BrandPalette& palette, SeededRandom& random, Force force) {
    const Brand b(palette);
    const bool light = wantsLight(random, force);
    IconCandidateDraft d;
    d.background = linearFill({withL(b.p, light ? 0.62 : 0.44), withL(b.s, light ? 0.74 : 0.28)}, -3 * kPi / 4);
    d.foregroundEffects = {presetEffect("appicon_dropshadow")};
    d.foregroundTint = tintOf(0xFFFFFFFFu);
    // White at 0x59 of 0xFF, about 35% opacity, so the ground shows through the ring.
    d.tile = ringTile(range(random, 0.012, 0.02), SolidFill{0x59FFFFFFu}, AppIconTileFinish::glass);
    // The list has a single entry, so the result is fixed, but the pick still counts as a draw.
    // Dropping it would shift the scale drawn next.
    d.maskKind = pickOf(random, std::vector{AppIconMaskKind::squircle});
    d.foregroundScale = range(random, 0.6, 0.7);
    d.glyphInk = 0xFFFFFFFFu;
    d.tone = toneOf(light);
    return d;
}

// Three lightnesses of the primary alone, brightest just above the middle, under a ring of about
// 40% white. As in glassLook, tint and ink are white for both tones.
IconCandidateDraft liquidLook(const BrandPalette& palette, SeededRandom& random, Force force) {
    const Brand b(palette);
    const bool light = wantsLight(random, force);
    IconCandidateDraft d;
    d.background = radialFill({withL(b.p, light ? 0.8 : 0.56), withL(b.p, light ? 0.66 : 0.38),
                               withL(b.p, light ? 0.54 : 0.2)},
                              QPointF(0.5, 0.34), 1.05);
    // The draw only decides whether the inner shadow is present; the draws after it are the same
    // in number either way.
    if (random.nextBool()) d.foregroundEffects = {presetEffect("appicon_innershadow")};
    d.foregroundTint = tintOf(0xFFFFFFFFu);
    d.tile = ringTile(range(random, 0.02, 0.03), SolidFill{0x66FFFFFFu}, AppIconTileFinish::liquidGlass);
    d.foregroundScale = range(random, 0.55, 0.66);
    d.glyphInk = 0xFFFFFFFFu;
    d.tone = toneOf(light);
    return d;
}

IconCandidateDraft depthLook(const BrandPalette& palette, SeededRandom& random, Force force) {
    const Brand b(palette);
    const bool light = wantsLight(random, force);
    const RgbaF c = withL(b.p, light ? 0.66 : 0.44);
    const double l = lightnessOf(c);
    IconCandidateDraft d;
    // Six in ten grounds are solid. The gradient reaches 0.1 to each side, from 0.76 to 0.56 when
    // light, so c remains its midpoint and the ink chosen from c suits both kinds.
    if (random.nextDouble() >= 0.6) {
        d.background = linearFill({withL(c, l + 0.1), withL(c, l - 0.1)});
    } else {
        d.background = SolidFill{c.toArgb()};
    }
    d.foregroundEffects = {presetEffect("appicon_longshadow")};
    d.glyphInk = onColorFor(c.toArgb());
    // Tint and ink must be the same colour, so this has to follow the line that sets the ink.
    d.foregroundTint = tintOf(d.glyphInk);
    d.foregroundScale = range(random, 0.58, 0.68);
    d.glyphTreatment = AppIconGlyphTreatment::flat;
    d.tone = toneOf(light);
    return d;
}

IconCandidateDraft embossLook(const BrandPalette& palette, SeededRandom& random, Force force) {
    const Brand b(palette);
    const bool light = wantsLight(random, force);
    const RgbaF c = withL(b.p, light ? 0.68 : 0.48);
    const double l = lightnessOf(c);
    IconCandidateDraft d;
    // The glyph is the ground's own colour, 0.18 lighter or darker: from 0.68 it becomes 0.86 or
    // 0.5. Bevel and inner shadow carry the shape, which is why the roster gives this family a
    // floor of 1.6 where the others have 3.
    d.glyphInk = withL(c, random.nextBool() ? l + 0.18 : l - 0.18).toArgb();
    d.background = SolidFill{c.toArgb()};
    d.backgroundEffects = {presetEffect("appicon_bevel")};
    d.foregroundEffects = {presetEffect("appicon_innershadow")};
    d.foregroundTint = tintOf(d.glyphInk);
    d.maskKind = pickOf(random, std::vector{AppIconMaskKind::squircle, AppIconMaskKind::roundedRect});
    d.foregroundScale = range(random, 0.68, 0.78);
    d.tone = toneOf(light);
    return d;
}

IconCandidateDraft outlineLook(const BrandPalette& palette, SeededRandom& random, Force force) {
    const Brand b(palette);
    const bool light = wantsLight(random, force);
    // The light ground is a fixed near-white that ignores the palette; only the dark one is tinted
    // by the primary. The brand shows in the ink in both cases.
    const RgbaF ground = light ? RgbaF::fromArgb(0xFFF7F8FAu) : withL(withS(b.p, 0.3), 0.12);
    const RgbaF ink = withL(withS(b.p, 0.55), light ? 0.28 : 0.86);
    IconCandidateDraft d;
    // The thickness is drawn only when there is a ring, so the mask and scale after it depend on
    // this choice. The ring shares the ink colour and has no tile.
    if (random.nextBool()) d.tile = ringTile(range(random, 0.01, 0.016), SolidFill{ink.toArgb()}, AppIconTileFinish::none);
    d.maskKind = pickOf(random, std::vector{AppIconMaskKind::squircle, AppIconMaskKind::roundedRect,
                                            AppIconMaskKind::fullBleed});
    d.foregroundScale = range(random, 0.66, 0.76);
    d.background = SolidFill{ground.toArgb()};
    d.glyphInk = ink.toArgb();
    d.glyphTreatment = AppIconGlyphTreatment::outline;
    d.tone = toneOf(light);
    return d;
}

// Ground and glyph share the primary's hue and differ in lightness: at most 0.22 for the ground
// against at least 0.76 for the ink. The force is ignored, as the family is dark only.
IconCandidateDraft duotoneLook(const BrandPalette& palette, SeededRandom& random, Force) {
    const Brand b(palette);
    const double l = range(random, 0.16, 0.22);
    IconCandidateDraft d;
    if (random.nextDouble() >= 0.4) {
        d.background = SolidFill{withL(b.p, l).toArgb()};
    } else {
        // The second stop is darker than any l drawn above, so this variant never brings the
        // ground closer to the ink.
        d.background = linearFill({withL(b.p, l), withL(b.p, 0.1)});
    }
    d.glyphInk = withL(b.p, range(random, 0.76, 0.86)).toArgb();
    if (random.nextDouble() < 0.4) d.backgroundEffects = {presetEffect("appicon_sheen")};
    // Reads the ink, so it must come after the line that sets it.
    d.foregroundTint = tintOf(d.glyphInk);
    d.foregroundScale = range(random, 0.7, 0.8);
    d.decor = decorOf(random, {IconDecorKind::arcs, IconDecorKind::dots}, {b.a, b.s}, 0.5, 0.2);
    d.glyphTreatment = AppIconGlyphTreatment::flat;
    d.tone = Tone::dark;
    return d;
}

// Returns a copy of the named preset's fill. An unknown name gives solid white instead of failing,
// so a renamed preset would quietly change the metallic look.
FillStyle borderPresetFill(const std::string& name) {
    for (const AppIconBorderPreset& preset : appIconBorderPresets()) {
        if (preset.name == name) return preset.fill;
    }
    return SolidFill{0xFFFFFFFFu};
}

IconCandidateDraft metallicLook(const BrandPalette& palette, SeededRandom& random, Force) {
    const Brand b(palette);
    const FillStyle metal = borderPresetFill(pickOf(random, std::vector<std::string>{"Silver", "Gold"}));
    IconCandidateDraft d;
    // The glyph needs one flat colour, so the metal fill is sampled near its top left corner; the
    // ring below uses the whole fill.
    d.glyphInk = fillColorAt(metal, QPointF(0.05, 0.05));
    // With saturation at 0.06 and lightness at most 0.1 the ground is almost black and keeps just
    // a trace of the brand hue.
    d.background = SolidFill{withL(withS(b.p, 0.06), range(random, 0.07, 0.1)).toArgb()};
    d.backgroundEffects = {presetEffect("appicon_glassedge")};
    d.foregroundTint = tintOf(d.glyphInk);
    d.tile = ringTile(range(random, 0.018, 0.03), metal, AppIconTileFinish::sheen);
    d.maskKind = pickOf(random, std::vector{AppIconMaskKind::squircle});
    d.foregroundScale = range(random, 0.62, 0.72);
    d.decor = decorOf(random, {IconDecorKind::rings, IconDecorKind::ripples}, {b.a, b.s}, 0.5, 0.16);
    d.glyphTreatment = AppIconGlyphTreatment::flat;
    d.tone = Tone::dark;
    return d;
}

IconCandidateDraft neubrutalLook(const BrandPalette& palette, SeededRandom& random, Force) {
    const Brand b(palette);
    // Raises dull primaries and leaves vivid ones alone: 0.4 becomes 0.75 while 0.9 stays.
    const RgbaF c = withS(b.p, std::max(b.p.toHsl().saturation, 0.75));
    IconCandidateDraft d;
    d.background = SolidFill{withL(c, range(random, 0.6, 0.7)).toArgb()};
    // Copies the effect out of the preset before the temporary ends, so the changes below touch
    // only this draft. The preset must hold a StrokeEffect, as the pointer is dereferenced
    // untested.
    StrokeEffect stroke = *presetEffect("appicon_outline").get<StrokeEffect>();
    stroke.fillStyle = SolidFill{0xFF101216u};
    stroke.width = 26;
    d.foregroundEffects = {stroke};
    // Ring, stroke and ink use the same near-black, which ties the frame to the glyph. This is the
    // widest ring range in the roster.
    d.tile = ringTile(range(random, 0.055, 0.075), SolidFill{0xFF101216u}, AppIconTileFinish::none);
    d.maskKind = pickOf(random, std::vector{AppIconMaskKind::roundedRect, AppIconMaskKind::fullBleed});
    d.foregroundScale = range(random, 0.62, 0.72);
    d.decor = decorOf(random, {IconDecorKind::rays, IconDecorKind::dots}, {b.a, b.s}, 0.45, 0.2);
    d.glyphInk = 0xFF101216u;
    d.glyphTreatment = AppIconGlyphTreatment::flat;
    d.tone = Tone::light;
    return d;
}

// A dark ground with a pale glyph, and a glow in the same hue as the glyph. The accent or
// secondary is picked once, so glow, tint, ink and decor agree.
IconCandidateDraft glowLook(const BrandPalette& palette, SeededRandom& random, Force) {
    const Brand b(palette);
    const RgbaF c = pickOf(random, std::vector{b.a, b.s});
    const RgbaF pale = withL(c, 0.9);
    IconCandidateDraft d;
    d.background = radialFill({withL(b.p, 0.3), RgbaF::fromArgb(0xFF0B0D12u)}, QPointF(0.5, 0.62), range(random, 0.8, 1.0));
    // The preset must hold an OuterGlowEffect; it is copied, then given the picked colour at 0.7
    // alpha.
    OuterGlowEffect fgGlow = *presetEffect("appicon_fgglow").get<OuterGlowEffect>();
    fgGlow.fillStyle = SolidFill{c.withAlpha(0.7).toArgb()};
    d.foregroundEffects = {fgGlow};
    d.foregroundTint = tintOf(pale.toArgb());
    d.maskKind = pickOf(random, std::vector{AppIconMaskKind::squircle});
    d.foregroundScale = range(random, 0.6, 0.7);
    d.decor = decorOf(random, {IconDecorKind::arcs, IconDecorKind::rays, IconDecorKind::speckles}, {c, pale}, 0.65, 0.24);
    d.glyphInk = pale.toArgb();
    d.glyphTreatment = AppIconGlyphTreatment::flat;
    d.tone = Tone::dark;
    return d;
}

IconCandidateDraft framedLook(const BrandPalette& palette, SeededRandom& random, Force force) {
    const Brand b(palette);
    const bool light = wantsLight(random, force);
    const RgbaF c = withL(b.p, light ? 0.72 : 0.3);
    const double l = lightnessOf(c);
    IconCandidateDraft d;
    if (random.nextBool()) {
        d.background = SolidFill{c.toArgb()};
    } else {
        // Spreads 0.08 to each side of c, from 0.8 to 0.64 when light, so c is the middle colour
        // and the ink taken from it fits the solid and the gradient.
        d.background = linearFill({withL(c, l + 0.08), withL(c, l - 0.08)});
    }
    d.glyphInk = onColorFor(c.toArgb());
    const double thickness = range(random, 0.02, 0.04);
    // The ring is the glyph's ink at 85% opacity, so it stands out from the ground the way the
    // glyph does. It relies on the ink being set first.
    const FillStyle ringFill = SolidFill{RgbaF::fromArgb(d.glyphInk).withAlpha(0.85).toArgb()};
    const AppIconTileFinish finish = random.nextBool() ? AppIconTileFinish::none : AppIconTileFinish::sheen;
    d.tile = ringTile(thickness, ringFill, finish);
    d.maskKind = pickOf(random, std::vector{AppIconMaskKind::squircle, AppIconMaskKind::roundedRect});
    d.foregroundScale = range(random, 0.58, 0.68);
    d.glyphTreatment = AppIconGlyphTreatment::flat;
    d.tone = toneOf(light);
    return d;
}

// Saturation 0.04 leaves the ground nearly grey whatever the palette. The ground lies close to
// white or to black and the ink follows from it, which makes this a fitting first choice when
// fillSlot runs out of alternatives.
IconCandidateDraft monoLook(const BrandPalette& palette, SeededRandom& random, Force force) {
    const Brand b(palette);
    const bool light = wantsLight(random, force);
    const RgbaF c = withS(b.p, 0.04);
    const RgbaF ground = withL(c, light ? range(random, 0.93, 0.97) : range(random, 0.1, 0.16));
    IconCandidateDraft d;
    d.background = SolidFill{ground.toArgb()};
    d.glyphInk = onColorFor(ground.toArgb());
    d.foregroundTint = tintOf(d.glyphInk);
    d.foregroundScale = range(random, 0.66, 0.76);
    d.glyphTreatment = AppIconGlyphTreatment::flat;
    d.tone = toneOf(light);
    return d;
}

// The label is translated when the roster is built, so it keeps the language active at that
// moment.
IconStyleFamily family(IconStyleFamilyId id, const char* label, Tone tone, bool gradientGround, bool dimensional,
                       double minInk, decltype(IconStyleFamily::build) build) {
    return IconStyleFamily{id, localized(label).toStdString(), tone, gradientGround, dimensional, minInk, std::move(build)};
}

}  // namespace

// Entries must stay in enum order with one per id, because iconStyleFamilyById and the taken list
// in assignSlots index by id. The list is built once and never changes, so pointers to its entries
// stay valid. Tone and flags must agree with what the builder does, since slots are matched on
// them before any draft exists.
const std::vector<IconStyleFamily>& iconStyleFamilies() {
    using Id = IconStyleFamilyId;
    static const std::vector<IconStyleFamily> roster{
        family(Id::flat, "Flat", Tone::either, false, false, 3, flatLook),
        family(Id::pastel, "Pastel", Tone::light, false, true, 3, pastelLook),
        family(Id::brandGradient, "Gradient", Tone::either, true, false, 3, brandGradientLook),
        family(Id::mesh, "Mesh", Tone::either, true, false, 3, meshLook),
        family(Id::glass, "Glass", Tone::either, true, true, 3, glassLook),
        family(Id::liquid, "Liquid", Tone::either, true, true, 3, liquidLook),
        family(Id::depth, "Depth", Tone::either, false, true, 3, depthLook),
        family(Id::emboss, "Emboss", Tone::either, false, true, 1.6, embossLook),
        family(Id::outline, "Outline", Tone::either, false, false, 3, outlineLook),
        family(Id::duotone, "Duotone", Tone::dark, false, false, 3, duotoneLook),
        family(Id::metallic, "Metal", Tone::dark, false, true, 3, metallicLook),
        family(Id::neubrutal, "Bold", Tone::light, false, false, 3, neubrutalLook),
        family(Id::glow, "Night", Tone::dark, true, false, 3, glowLook),
        family(Id::framed, "Framed", Tone::either, false, false, 3, framedLook),
        family(Id::mono, "Mono", Tone::either, false, false, 3, monoLook),
    };
    return roster;
}

// A plain index without a range check, so the id must be one the roster lists.
const IconStyleFamily& iconStyleFamilyById(IconStyleFamilyId id) { return iconStyleFamilies()[size_t(id)]; }

}  // namespace vd
