/*
 * Follows an app icon from a brand palette and a seed to a finished layer list. A style family
 * builds a draft from the palette and a random generator, and the guard then repairs that draft or
 * rejects it. Batches of looks are checked for variety and for ink contrast, and a chosen look is
 * turned into decor and named layer groups. Whole documents come last, built from a seed alone.
 * Repeatability runs through it all: the same seed has to give the same result, so the number and
 * order of random draws are part of the behaviour.
 */
#include "engine/generators/noise/seeded_random.h"
#include "engine/generators/corner_art/corner_art.h"
#include "layers/generator/generator_layer.h"
#include "layers/group/group_layer.h"
#include "layers/text/text_layer.h"
#include "layers/vector_icon/vector_icon_layer.h"
#include "engine/color/ink_contrast.h"
#include "services/templates/appicon_decor.h"
#include "services/templates/appicon_effect_presets.h"
#include "services/templates/appicon_guard.h"
#include "services/templates/appicon_layer_builder.h"
#include "services/templates/appicon_looks.h"
#include "services/templates/appicon_random_document.h"
#include "services/templates/appicon_style_families.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace vd {
namespace {

using Id = IconStyleFamilyId;

std::vector<std::string> names(const std::vector<LayerPtr>& layers) {
    std::vector<std::string> out;
    for (const LayerPtr& layer : layers) out.push_back(layer->name());
    return out;
}

// The first entry comes from an empty colour list, so normalize must make a usable palette out of
// nothing; the family and batch tests rely on it.
const std::vector<BrandPalette>& palettes() {
    static const std::vector<BrandPalette> list{BrandPalette::normalize({}),
                                                BrandPalette::normalize({0xFFFF8A3Cu, 0xFFFF3D7Fu}),
                                                BrandPalette::normalize({0xFF12C2E9u, 0xFF2A6EF5u})};
    return list;
}

TEST(AppIconGuard, ProbesDarkGroundsRingsAndRejection) {
    EXPECT_DOUBLE_EQ(glyphProbeUvs(1)[1].x(), 0.5 - 0.2688888888888889);

    const IconStyleFamily& flat = iconStyleFamilyById(Id::flat);
    IconCandidateDraft draft;
    draft.background = SolidFill{RgbaF::fromHsl(HslColor{1, 210, 0.5, 0.5}).toArgb()};
    draft.tone = IconCandidateTone::dark;
    draft.glyphInk = 0xFFFFFFFFu;
    GuardResult guarded = guardCandidate(draft, flat);
    ASSERT_TRUE(guarded.draft);
    // A dark tone pulls the mid ground from lightness 0.5 down to 0.26. The tolerance of 0.004 is
    // about one step of an 8-bit channel, since the colour is stored in whole bytes.
    EXPECT_NEAR(RgbaF::fromArgb(guarded.draft->background.solid()->color).toHsl().lightness, 0.26, 0.004);
    // The reported contrast has to be measured on the darkened ground, not on the one handed in.
    EXPECT_DOUBLE_EQ(guarded.inkContrast, worstInkAgainstGround(guarded.draft->background, std::nullopt,
                                                                0xFFFFFFFFu, 1).first);

    // A white ring on white turns to the dark ink, keeping its alpha.
    draft = IconCandidateDraft{};
    draft.background = SolidFill{0xFFFFFFFFu};
    draft.glyphInk = 0xFF1A1A22u;
    draft.tile = AppIconBorder{true, 0.04, SolidFill{0x80FFFFFFu}};
    guarded = guardCandidate(draft, flat);
    ASSERT_TRUE(guarded.draft);
    EXPECT_EQ(guarded.draft->tile.fill.solid()->color, 0x801A1A22u);
    EXPECT_DOUBLE_EQ(guarded.draft->foregroundScale, 0.78);

    // Grey ink on grey with no tint, treatment or decor to repair: rejected.
    draft = IconCandidateDraft{};
    draft.background = SolidFill{0xFF777777u};
    draft.glyphInk = 0xFF777777u;
    // Ink equal to its ground has the lowest contrast there is. An empty draft is how rejection is
    // reported, so callers must test it before reading the result, as the asserts above do.
    EXPECT_FALSE(guardCandidate(draft, flat).draft);
}

// Both generators start from seed 99. The forced build gets the very tone the other one drew but
// skips that draw, so its later values come from earlier in the sequence and the foreground scale
// differs. Forcing a tone therefore does not reproduce the unforced look that has it.
TEST(AppIconFamilies, ForcingATonesSkipsItsDrawAndShiftsTheRest) {
    const IconStyleFamily& flat = iconStyleFamilyById(Id::flat);
    SeededRandom a(99), b(99);
    const IconCandidateDraft unforced = flat.build(palettes()[0], a, std::nullopt);
    const IconCandidateDraft forced = flat.build(palettes()[0], b, unforced.tone);
    EXPECT_EQ(forced.tone, unforced.tone);
    EXPECT_NE(forced.foregroundScale, unforced.foregroundScale);
    // A fixed-tone family ignores force.
    SeededRandom c(5), d(5);
    // The whole drafts match, so an ignored tone must not shift the random draws either.
    EXPECT_EQ(iconStyleFamilyById(Id::glow).build(palettes()[0], c, IconCandidateTone::light),
              iconStyleFamilyById(Id::glow).build(palettes()[0], d, std::nullopt));
}

TEST(AppIconLooks, BatchesAreBalancedDistinctAndReproducible) {
    // The count is bounded at both ends: asking for 40 yields at most 15 looks, and asking for 0
    // at most one.
    EXPECT_LE(buildIconLooks(palettes()[0], 40, 3).size(), 15u);
    EXPECT_LE(buildIconLooks(palettes()[0], 0, 3).size(), 1u);

    const auto five = buildIconLooks(palettes()[0], 5, 11);
    ASSERT_EQ(five.size(), 5u);
    // A batch of five opens with flat, repeats no family, and has a gradient ground at index 3 and
    // a dimensional family at index 4. Reordering the same families can break this.
    EXPECT_EQ(five[0].family, Id::flat);
    std::set<Id> families;
    for (const IconCandidate& look : five) families.insert(look.family);
    EXPECT_EQ(families.size(), 5u);
    EXPECT_TRUE(iconStyleFamilyById(five[3].family).gradientGround);
    EXPECT_TRUE(iconStyleFamilyById(five[4].family).dimensional);
    EXPECT_EQ(five, buildIconLooks(palettes()[0], 5, 11));

    // Glass is listed twice for two places. The repeat is dropped, so the second look is mono; if
    // it were kept, the second would be glass again.
    const auto pinned = buildIconLooks(palettes()[1], 2, 4, IconLookOptions{{}, {Id::glass, Id::glass, Id::mono}});
    ASSERT_EQ(pinned.size(), 2u);
    EXPECT_EQ(pinned[1].family, Id::mono);
    EXPECT_EQ(pinned[1].id.substr(0, 5), "mono_");
}

TEST(AppIconLooks, EveryLookReadsAtItsFamilysMinimum) {
    // Three palettes, 200 seeds and three looks asked for each time make up to 1,800 looks. The
    // 1e-12 allows for rounding.
    for (const BrandPalette& palette : palettes()) {
        for (int64_t seed = 1; seed <= 200; ++seed) {
            for (const IconCandidate& look : buildIconLooks(palette, 3, seed)) {
                EXPECT_GE(look.inkContrast, iconStyleFamilyById(look.family).minInkContrast - 1e-12) << look.id;
                // The contrast is worked out again from the finished look, decor and foreground
                // scale included, so a change made to these after the value was stored shows up
                // here.
                EXPECT_DOUBLE_EQ(look.inkContrast,
                                 worstInkAgainstGround(look.background, look.decor, look.glyphInk, look.foregroundScale)
                                     .first);
            }
        }
    }
}

TEST(AppIconDecor, RingsRaysAndText) {
    EXPECT_EQ((IconDecor{IconDecorKind::rings, 0xFF6D5BFFu, 0.22, 4711}).toString(), "IconDecor(rings, ff6d5bff, 0.22, 4711)");
    const auto ringLayers = appIconDecorLayers(IconDecor{IconDecorKind::rings, 0xFF6D5BFFu, 0.2, 4711});
    ASSERT_EQ(ringLayers.size(), 1u);
    const auto* icon = dynamic_cast<const VectorIconLayer*>(ringLayers[0].get());
    ASSERT_NE(icon, nullptr);
    // rfind at position 0 is a starts-with test. The ring begins at x = 160 and spans 680, so it
    // is centred on 500; the stroke factor 1.024 is 1024 / 1000.
    EXPECT_EQ(icon->svgPath().rfind("M 160.0 500 a 340 340 0 1 0 680 0", 0), 0u);
    EXPECT_DOUBLE_EQ(icon->strokeWidth(), 6 * 1.024);
    EXPECT_NEAR(icon->effects().front().opacity(), 0.44, 1e-12);
    EXPECT_DOUBLE_EQ(appIconDecorLayers(IconDecor{IconDecorKind::rays, 0, 0.5, 1})[0]->effects().front().opacity(), 0.8);
    EXPECT_FALSE(icon->buildPath().isEmpty());
    EXPECT_EQ(appIconDecorLayers(IconDecor{IconDecorKind::orbs, 0xFF6D5BFFu, 0.3, 9}).size(), 3u);
}

TEST(AppIconDecor, CornerArtKindsAreOneSeededGeneratorLayer) {
    for (IconDecorKind kind : {IconDecorKind::waves, IconDecorKind::swoosh, IconDecorKind::ripples, IconDecorKind::glowSpot,
                               IconDecorKind::dots, IconDecorKind::speckles}) {
        const IconDecor decor{kind, 0xFF22D3EEu, 0.24, 321};
        const auto layers = appIconDecorLayers(decor);
        ASSERT_EQ(layers.size(), 1u);
        // Casting to a reference throws when the layer is of another type, so the cast is itself a
        // check.
        const auto& art = dynamic_cast<const GeneratorLayer&>(*layers[0]);
        EXPECT_EQ(art.recipe().seed(), 321);
        const Json fields = art.recipe().params()->toJson();
        // Building again from the same decor must repeat the parameters, while moving the seed
        // from 321 to 322, with nothing else changed, must alter them.
        EXPECT_EQ(fields, dynamic_cast<const GeneratorLayer&>(*appIconDecorLayers(decor)[0]).recipe().params()->toJson());
        EXPECT_NE(fields, dynamic_cast<const GeneratorLayer&>(*appIconDecorLayers(IconDecor{kind, 0xFF22D3EEu, 0.24, 322})[0])
                              .recipe().params()->toJson());
        const ArtAnchor anchor = artAnchorOf(*art.recipe().params());
        if (kind == IconDecorKind::ripples) EXPECT_EQ(anchor, ArtAnchor::center);
        if (kind == IconDecorKind::waves) EXPECT_EQ(anchor, ArtAnchor::topLeft);
        // The ramp holds the decor's colour as decimal ARGB: 4280472558 is 0xFF22D3EE, and the
        // other two keep 22D3EE with alpha 158 and 87.
        EXPECT_EQ(art.recipe().style()->toJson()["ramp"], Json::parse("[4280472558,2653082606,1461900270]"));
    }
}

TEST(AppIconBuilder, GroupsMaterialsRingsAndPresets) {
    IconCandidate look;
    look.tile = AppIconBorder{true, 0.2, SolidFill{0xFFFFFFFFu}, AppIconMaskKind::squircle, AppIconTileFinish::glass};
    const auto layers = appIconCandidateLayers(look, {});
    EXPECT_EQ(names(layers), (std::vector<std::string>{"Background", "Tile", "Foreground", "Border"}));
    const auto& material = *layers[1]->common().material->get<GlassMaterial>();
    // On a 1024 canvas 18.432 is a share of 0.018 and 20.48 a share of 0.02, so both would change
    // with the canvas size the builder uses.
    EXPECT_DOUBLE_EQ(material.blurSigma, 18.432);
    EXPECT_DOUBLE_EQ(material.thicknessPx, 20.48);
    const auto& ring = static_cast<const GroupLayer&>(*layers[3]).children().front();
    // The stroke is 0.14 of 1024, less than the 204.8 that the tile's 0.2 would give by plain
    // scaling.
    EXPECT_DOUBLE_EQ(static_cast<const VectorIconLayer&>(*ring).strokeWidth(), 143.36);

    // Without a tile the Tile and Border groups are left out altogether, not added empty, so
    // Foreground moves from index 2 to index 1.
    const auto plain = appIconCandidateLayers(IconCandidate{}, {});
    EXPECT_EQ(names(plain), (std::vector<std::string>{"Background", "Foreground"}));
    EXPECT_EQ(names(static_cast<const GroupLayer&>(*plain[0]).children()), (std::vector<std::string>{"Background Fill"}));

    EXPECT_THROW(appIconEffectPresetById("x"), std::invalid_argument);
    // This block checks how the message begins. It would pass if nothing were thrown, so the
    // EXPECT_THROW before it is needed too.
    try {
        appIconEffectPresetById("x");
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Unknown AppIcon effect preset", 0), 0u);
    }
}

TEST(AppIconDocument, SameSeedSameDocumentStructure) {
    // Two builds make separate layer objects held by pointer, so the id and layer names are
    // compared instead; the candidate is compared by value below.
    auto shape = [](const RandomAppIcon& icon) {
        std::vector<std::string> out{icon.candidate.id};
        for (const LayerPtr& layer : icon.document.layers) out.push_back(layer->name());
        return out;
    };
    for (int64_t seed : {1, 2, 3, 4, 5, 77}) {
        const RandomAppIcon a = buildRandomAppIconDocument(seed);
        const RandomAppIcon b = buildRandomAppIconDocument(seed);
        EXPECT_EQ(shape(a), shape(b));
        EXPECT_EQ(a.candidate, b.candidate);
        EXPECT_EQ(a.document.canvasSize, QSizeF(1024, 1024));
        EXPECT_EQ(a.document.layers.front()->name(), "Background");
    }
}

// The letter starters hold one white bold letter at half the canvas width, as wide as the safe
// zone and centred on the canvas's middle.
TEST(AppIconDocument, LetterStartersCentreTheirLetter) {
    const QRectF canvas(0, 0, 1024, 1024);
    const QRectF safe = appIconSafeZoneRect();
    for (const auto& [starterId, letter] : {std::pair{"letter", "A"}, std::pair{"monogram", "T"}}) {
        SCOPED_TRACE(starterId);
        // C++17 does not let a lambda capture a structured binding, so the id needs a variable of
        // its own for the search.
        const std::string id = starterId;
        const auto& templates = appIconTemplates();
        const auto starter = std::find_if(templates.begin(), templates.end(), [&](const auto& t) { return t.id == id; });
        ASSERT_NE(starter, templates.end());
        const std::vector<LayerPtr> glyphs = starter->build(canvas, safe);
        ASSERT_EQ(glyphs.size(), 1u);
        const auto text = std::dynamic_pointer_cast<const TextLayer>(glyphs.front());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->fields().content, QString::fromLatin1(letter));
        EXPECT_EQ(text->fields().fontWeight, QFont::Bold);
        EXPECT_DOUBLE_EQ(text->fields().fontSize, 512);
        EXPECT_TRUE(text->fields().hasFixedWidth);
        const QRectF box = text->bounds();
        EXPECT_DOUBLE_EQ(box.width(), safe.width());
        EXPECT_GT(box.height(), 256);
        // Column 3 of the transform holds the translation. The letter's height depends on the
        // font, so no fixed top can be expected: the top plus half the height has to land on 512.
        EXPECT_DOUBLE_EQ(text->common().transform[3][0], safe.left());
        EXPECT_DOUBLE_EQ(text->common().transform[3][1] + box.height() / 2, 512);
    }
}

}  // namespace
}  // namespace vd
