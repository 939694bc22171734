/*
 * Assembles a candidate's layer stack from the bottom up: background group, tile group, foreground
 * group, border ring group. The background holds the fill and the decor, and the foreground holds
 * the caller's glyph layers, restyled if the candidate names a treatment. The tile and ring
 * builders return null when switched off, and the final list skips them. Existing glyph layers are
 * never altered; a treatment yields a new layer.
 */
#include "services/templates/appicon_layer_builder.h"

#include "core/constants/tile_rim_light.h"
#include "core/geometry/app_icon_mask.h"
#include "core/utils/id_generator.h"
#include "layers/effects/effects/drop_shadow_effect.h"
#include "layers/group/group_layer.h"
#include "layers/shape_layer/shape_layer.h"
#include "layers/vector_icon/vector_icon_layer.h"
#include "engine/color/rgba_f.h"
#include "services/templates/appicon_decor.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <numbers>

namespace vd {
namespace {

const QRectF kCanvas(0, 0, kAppIconCanvasSide, kAppIconCanvasSide);

LayerCommon commonNamed(std::string name, std::optional<std::string> id = std::nullopt) {
    LayerCommon common;
    // value_or evaluates its argument first, so an identifier is generated even when the caller
    // supplies one.
    common.id = id.value_or(IdGenerator::generate());
    common.name = std::move(name);
    common.bounds = kCanvas;
    return common;
}

GradientFill topDownGradient(std::vector<GradientStop> stops) {
    // The gradient in applyGlyphTreatment has the opposite angle, so its stops would have to be
    // reversed to use this helper.
    return GradientFill{GradientType::linear, std::move(stops), -std::numbers::pi / 2, QPointF(0.5, 0.5), 0.5};
}

LayerPtr backgroundFillShape(const FillStyle& fill) {
    ShapeLayerFields fields;
    fields.shapeType = ShapeType::rectangle;
    fields.fillStyle = fill;
    fields.strokeWidth = 0;
    return std::make_shared<ShapeLayer>(commonNamed("Background Fill"), fields);
}

FillStyle tileRimFill() {
    // Four colours are read from the result, one for each stop; a change in the number of rim
    // colours has to be matched here.
    const auto colors = tileRimColors(0.4, 0.25);
    return topDownGradient({GradientStop{colors[0], 0}, GradientStop{colors[1], 0.34}, GradientStop{colors[2], 0.62},
                            GradientStop{colors[3], 1}});
}

LayerPtr groupOf(LayerCommon common, std::vector<LayerPtr> children) {
    return std::make_shared<GroupLayer>(std::move(common), std::move(children));
}

}  // namespace

QRectF appIconSafeZoneRect() {
    // On a 1024 canvas the inset is about 199.1, which leaves a centred square of about 625.8. The
    // floating-point 7.0 rules out integer division.
    const double inset = kAppIconCanvasSide * 7.0 / 36.0;
    return QRectF(QPointF(inset, inset), QPointF(kAppIconCanvasSide - inset, kAppIconCanvasSide - inset));
}

glm::dmat4 appIconForegroundScaleMatrix(double scale) {
    const double centre = kAppIconCanvasSide / 2;
    // A point passes through these from last to first: the centre moves to the origin, the scale
    // applies, and the centre moves back. With a scale of 0.78 on a 1024 canvas, x = 512 stays and
    // x = 0 goes to 112.64.
    glm::dmat4 m = glm::translate(glm::dmat4(1.0), glm::dvec3(centre, centre, 0));
    m = glm::scale(m, glm::dvec3(scale, scale, 1));
    return glm::translate(m, glm::dvec3(-centre, -centre, 0));
}

uint32_t lightenGlyphAccent(uint32_t color) {
    HslColor hsl = RgbaF::fromArgb(color).toHsl();
    // A lightness of 0.5 becomes 0.78 and anything from 0.72 up becomes 1, so a white ink gives an
    // accent as light as itself.
    hsl.lightness = std::clamp(hsl.lightness + 0.28, 0.0, 1.0);
    return RgbaF::fromHsl(hsl).toArgb();
}

LayerPtr applyGlyphTreatment(const LayerPtr& layer, AppIconGlyphTreatment treatment, uint32_t ink) {
    auto icon = std::dynamic_pointer_cast<const VectorIconLayer>(layer);
    // Layers of other types, and a null pointer, come back unchanged.
    if (!icon) return layer;
    LayerCommon common = icon->common();
    // Removes the shadow of an earlier lifted treatment, so that repeated calls do not stack
    // shadows and a change to another treatment clears it.
    std::erase_if(common.effects, [](const LayerEffect& effect) { return effect.id() == "appicon_glyphshadow"; });
    // The longer side of the glyph's box sets the outline width and the shadow, so both keep their
    // proportion on glyphs of any size.
    const double m = std::max(common.bounds.width(), common.bounds.height());
    std::shared_ptr<const VectorIconLayer> result;
    // Each treatment has to set result, which is dereferenced after the switch; a new one needs
    // its own case.
    switch (treatment) {
        case AppIconGlyphTreatment::flat:
        case AppIconGlyphTreatment::lifted:
            // Flat and lifted share this recolouring and differ in the shadow added later. The
            // trailing flags are false, true where a fill is passed and true, false where a stroke
            // is passed, so they must change together with those arguments.
            result = icon->copyWith(std::nullopt, std::nullopt, std::nullopt, SolidFill{ink}, std::nullopt, 0.0, std::nullopt,
                                    std::nullopt, false, true);
            break;
        case AppIconGlyphTreatment::gradient:
            result = icon->copyWith(std::nullopt, std::nullopt, std::nullopt,
                                    GradientFill{GradientType::linear,
                                                 {GradientStop{lightenGlyphAccent(ink), 0}, GradientStop{ink, 1}},
                                                 std::numbers::pi / 2, QPointF(0.5, 0.5), 0.5},
                                    std::nullopt, 0.0, std::nullopt, std::nullopt, false, true);
            break;
        case AppIconGlyphTreatment::outline:
            // The stroke is 6% of the longer side but at least 2: a side of 200 gives 12, and a
            // side of 20 gives 2 instead of 1.2.
            result = icon->copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, SolidFill{ink},
                                    std::max(2.0, 0.06 * m), std::nullopt, std::nullopt, true, false);
            break;
    }
    if (treatment == AppIconGlyphTreatment::lifted) {
        DropShadowEffect shadow;
        shadow.id = "appicon_glyphshadow";
        shadow.fillStyle = SolidFill{0x59000000u};
        // A longer side of 500 gives an offset of 30 and a blur of 50.
        shadow.offset = EffectOffset{0, 0.06 * m};
        shadow.blur = 0.1 * m;
        shadow.spread = 0;
        common.effects.push_back(shadow);
    }
    // Needed for the effects edited above to take hold, since result was copied from the icon
    // before they were put on it.
    return result->copyWithCommon(std::move(common));
}

std::optional<GlassMaterial> appIconTileMaterial(AppIconTileFinish finish, double size) {
    // Holds the values the two glass finishes share. Blur and thickness are fractions of the size:
    // at 1024, glass has a thickness of 20.48 and liquid glass 35.84. Other finishes get no
    // material at all.
    GlassMaterial material;
    material.opacity = 1;
    material.tintColor = 0xFFFFFFFFu;
    material.dispersion = 0;
    material.frost = 0;
    material.frostScale = 0.35;
    material.grain = 0;
    if (finish == AppIconTileFinish::glass) {
        material.presetId = "glass";
        material.blurSigma = 0.018 * size;
        material.tintStrength = 0.1;
        material.edgeHighlight = 0.5;
        material.thicknessPx = 0.02 * size;
        material.refraction = 0;
        return material;
    }
    if (finish == AppIconTileFinish::liquidGlass) {
        material.presetId = "glass_liquid";
        material.blurSigma = 0.01 * size;
        material.tintStrength = 0.08;
        material.edgeHighlight = 0.7;
        material.thicknessPx = 0.035 * size;
        material.refraction = 0.7;
        return material;
    }
    return std::nullopt;
}

LayerPtr buildTileFillGroup(const AppIconBorder& border, std::optional<std::string> id) {
    // The finish alone decides here; border.enabled governs the ring and is not consulted, so a
    // tile can exist without a ring.
    if (border.finish == AppIconTileFinish::none) return nullptr;
    const bool edgeLight = border.finish == AppIconTileFinish::edgeLight;
    std::optional<FillStyle> fill;
    if (border.finish == AppIconTileFinish::sheen) {
        fill = topDownGradient({GradientStop{0x80FFFFFFu, 0}, GradientStop{0x00FFFFFFu, 0.55}});
    } else if (!edgeLight) {
        // The finishes other than sheen and edge light get an opaque white shape; edge light has
        // no fill and is drawn as a stroke alone.
        fill = SolidFill{0xFFFFFFFFu};
    }
    // The inset is half the 10.24 stroke, so the outer edge of the rim meets the mask's outline
    // instead of crossing it.
    const std::string path = appIconMaskSvgPathD(border.shape, kAppIconCanvasSide, edgeLight ? 5.12 : 0.0);
    LayerPtr tile = std::make_shared<VectorIconLayer>(commonNamed("Tile Fill"), path, kCanvas.size(), fill,
                                                      edgeLight ? std::optional<FillStyle>(tileRimFill()) : std::nullopt,
                                                      edgeLight ? 10.24 : 0.0);
    // A supplied identifier goes to the group; the shape inside gets a new one on every build.
    LayerCommon common = commonNamed("Tile", std::move(id));
    if (auto material = appIconTileMaterial(border.finish, kAppIconCanvasSide)) common.material = *material;
    return groupOf(std::move(common), {tile});
}

LayerPtr buildBorderRingGroup(const AppIconBorder& border, std::optional<std::string> id) {
    if (!border.enabled) return nullptr;
    // On a 1024 canvas the ring is between 5.12 and 143.36 wide, whatever thickness the border
    // asks for.
    const double t = std::clamp(border.thickness, 0.005, 0.14);
    const double width = t * kAppIconCanvasSide;
    // Insetting the path by half the width keeps the whole stroke inside the mask's outline.
    LayerPtr ring = std::make_shared<VectorIconLayer>(commonNamed("Border"),
                                                      appIconMaskSvgPathD(border.shape, kAppIconCanvasSide, width / 2),
                                                      kCanvas.size(), std::nullopt, border.fill, width);
    return groupOf(commonNamed("Border", std::move(id)), {ring});
}

std::pair<LayerPtr, LayerPtr> appIconCandidateGroups(const IconCandidate& candidate,
                                                     const std::vector<LayerPtr>& glyphLayers) {
    // The fill comes first so that the decor layers lie over it.
    std::vector<LayerPtr> ground{backgroundFillShape(candidate.background)};
    if (candidate.decor) {
        for (LayerPtr& layer : appIconDecorLayers(*candidate.decor)) ground.push_back(std::move(layer));
    }
    LayerCommon backgroundCommon = commonNamed("Background");
    // Set on the group, so the effects act on the fill and the decor together.
    backgroundCommon.effects = candidate.backgroundEffects;

    std::vector<LayerPtr> glyphs;
    for (const LayerPtr& layer : glyphLayers) {
        // Without a treatment the caller's own layer pointer goes in as it is and glyphInk plays
        // no part.
        glyphs.push_back(candidate.glyphTreatment ? applyGlyphTreatment(layer, *candidate.glyphTreatment, candidate.glyphInk)
                                                  : layer);
    }
    LayerCommon foregroundCommon = commonNamed("Foreground");
    // The guard leaves exactly 1.0 unclamped to mean no scaling, and the comparison here relies on
    // that value.
    if (candidate.foregroundScale != 1.0) {
        foregroundCommon.transform = appIconForegroundScaleMatrix(candidate.foregroundScale);
    }
    foregroundCommon.effects = candidate.foregroundEffects;
    // The tint is the last entry, after the candidate's own foreground effects.
    if (candidate.foregroundTint) foregroundCommon.effects.push_back(*candidate.foregroundTint);
    return {groupOf(std::move(backgroundCommon), std::move(ground)), groupOf(std::move(foregroundCommon), std::move(glyphs))};
}

std::vector<LayerPtr> appIconCandidateLayers(const IconCandidate& candidate, const std::vector<LayerPtr>& glyphLayers) {
    auto [background, foreground] = appIconCandidateGroups(candidate, glyphLayers);
    std::vector<LayerPtr> layers{background};
    // The tile goes in between ground and glyph, so the glyph is drawn over its finish; the ring
    // is added last and lies over everything.
    if (LayerPtr tile = buildTileFillGroup(candidate.tile)) layers.push_back(tile);
    layers.push_back(foreground);
    if (LayerPtr ring = buildBorderRingGroup(candidate.tile)) layers.push_back(ring);
    return layers;
}

}  // namespace vd
