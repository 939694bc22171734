/*
 * Builds the one generator layer of a corner-art decor. The kind picks a set of parameters, part
 * fixed and part drawn from the caller's random sequence, which are written as JSON and read
 * through that art's schema. Colour and opacity take a separate path through the style schema, and
 * the two results join the decor's seed in the layer's recipe. No statement makes more than one
 * draw, so the order of the statements is the order of the draws and must hold for a seed to keep
 * its picture.
 */
#include "services/templates/appicon_decor_art.h"

#include "core/utils/id_generator.h"
#include "engine/generators/corner_art/art_style.h"
#include "engine/generators/corner_art/arts/dot_field_art.h"
#include "engine/generators/corner_art/arts/ripples_art.h"
#include "engine/generators/corner_art/arts/soft_glow_art.h"
#include "engine/generators/corner_art/arts/speckles_art.h"
#include "engine/generators/corner_art/arts/swoosh_art.h"
#include "engine/generators/corner_art/arts/wave_art.h"
#include "engine/generators/noise/seeded_random.h"
#include "layers/generator/generator_layer.h"
#include "engine/color/rgba_f.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace vd {
namespace {

const char* corner(SeededRandom& random) {
    static constexpr const char* kCorners[4]{"topLeft", "topRight", "bottomLeft", "bottomRight"};
    return kCorners[random.nextInt(4)];
}

// The cast makes sums such as 3 + intBelow(...) signed, so the JSON library stores them as signed
// integers like the literal counts.
int64_t intBelow(SeededRandom& random, uint64_t bound) { return static_cast<int64_t>(random.nextInt(bound)); }

ParamValues artFor(IconDecorKind kind, SeededRandom& random) {
    switch (kind) {
        case IconDecorKind::waves: {
            // The anchor is fixed here; the variation comes from the edge, whose draw precedes
            // those for waviness and spread.
            Json art{{"anchor", "topLeft"}, {"edge", random.nextBool() ? "bottom" : "top"}, {"bandCount", 3}};
            art["waviness"] = 0.3 + 0.25 * random.nextDouble();
            art["spread"] = 0.16 + 0.09 * random.nextDouble();
            art["accentLines"] = 0;
            art["bandFalloff"] = 0.82;
            return WaveArt().schema()->fromJson(art);
        }
        case IconDecorKind::swoosh: {
            Json art{{"anchor", corner(random)}};
            // Gives 3, 4 or 5 lines, as the bound passed to the draw is exclusive.
            art["lineCount"] = 3 + intBelow(random, 3);
            art["curvature"] = 0.45 + 0.35 * random.nextDouble();
            art["thickness"] = 0.007;
            art["spread"] = 0.16 + 0.1 * random.nextDouble();
            return SwooshArt().schema()->fromJson(art);
        }
        case IconDecorKind::ripples: {
            Json art{{"anchor", "center"}};
            // Gives 5 to 7 rings; the wave count below is drawn apart from it and lies between 5
            // and 8.
            art["ringCount"] = 5 + intBelow(random, 3);
            art["spacing"] = 0.1 + 0.03 * random.nextDouble();
            art["thickness"] = 0.005;
            art["waviness"] = 0.22 + 0.22 * random.nextDouble();
            art["waveCount"] = 5 + intBelow(random, 4);
            art["fullCircle"] = true;
            return RipplesArt().schema()->fromJson(art);
        }
        case IconDecorKind::glowSpot: {
            Json art{{"anchor", corner(random)}};
            art["radius"] = 0.34 + 0.12 * random.nextDouble();
            // Draws between 0 and 1 keep this from 0.86 up to 0.96, so the softness stays below 1.
            art["softness"] = 0.86 + 0.1 * random.nextDouble();
            return SoftGlowArt().schema()->fromJson(art);
        }
        case IconDecorKind::dots: {
            Json art{{"anchor", corner(random)}};
            // The smallest spacing, 0.03, is still more than six times the fixed dot size, so a
            // change to either value should keep the two in proportion.
            art["spacing"] = 0.03 + 0.014 * random.nextDouble();
            art["dotSize"] = 0.0045;
            art["reach"] = 0.7 + 0.2 * random.nextDouble();
            art["waviness"] = 0.35 + 0.35 * random.nextDouble();
            art["waveCount"] = 4 + intBelow(random, 4);
            return DotFieldArt().schema()->fromJson(art);
        }
        case IconDecorKind::speckles: {
            Json art{{"anchor", corner(random)}};
            // Gives 40 to 79 speckles.
            art["count"] = 40 + intBelow(random, 40);
            art["minSize"] = 0.003;
            art["maxSize"] = 0.01;
            art["scatter"] = 0.62 + 0.22 * random.nextDouble();
            return SpecklesArt().schema()->fromJson(art);
        }
        default: throw std::logic_error(std::string(iconDecorKindName(kind)) + " is not a corner-art kind");
    }
}

// The colour at full, 0.62 and 0.34 alpha.
Json rampFrom(uint32_t color) {
    const RgbaF c = RgbaF::fromArgb(color);
    // Ordered from strongest to faintest. The alpha of the incoming colour is replaced, not
    // multiplied, and the decor's opacity is left out because it travels as a style parameter of
    // its own.
    return Json::array({c.withAlpha(1.0).toArgb(), c.withAlpha(0.62).toArgb(), c.withAlpha(0.34).toArgb()});
}

}  // namespace

LayerPtr appIconDecorArtLayer(const IconDecor& decor, SeededRandom& random) {
    // Advances the caller's generator, which must still be at the point where the decor's choice
    // of route left it, or the same seed would give other parameters.
    ParamValues art = artFor(decor.kind, random);
    ParamValues style = artStyleSchema()->fromJson(Json{{"ramp", rampFrom(decor.color)}, {"opacity", decor.opacity}});
    LayerCommon common;
    common.id = IdGenerator::generate();
    common.name = "appicon_decor";
    // The layer spans the canvas for every kind, so the placement of the art rests on its anchor
    // parameter and not on the layer's box.
    common.bounds = QRectF(0, 0, 1024, 1024);
    // The recipe receives the seed itself as well as the parameters drawn from it, so both parts
    // repeat for the same decor.
    return std::make_shared<GeneratorLayer>(std::move(common),
                                            GeneratorRecipe::art(std::move(art), std::move(style), decor.seed));
}

}  // namespace vd
