/*
 * Makes a whole icon document from one seed. A single generator first picks the starter template
 * and then goes to drawAppIconLook, which draws looks for that template's palette until one is
 * legible. The template's glyph is laid out on the canvas, refilled with the look's ink and handed
 * to appIconCandidateLayers, which returns the document's groups. The order of these draws is what
 * ties a seed to its icon.
 */
#include "services/templates/appicon_random_document.h"

#include "core/l10n/localized.h"
#include "core/utils/id_generator.h"
#include "engine/generators/noise/seeded_random.h"
#include "layers/shape_layer/shape_layer.h"
#include "layers/text/text_layer.h"
#include "layers/text/text_layout_utils.h"
#include "layers/vector_icon/vector_icon_layer.h"
#include "engine/color/ink_contrast.h"
#include "services/templates/appicon_layer_builder.h"
#include "services/templates/appicon_looks.h"

#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <numbers>

namespace vd {
namespace {

constexpr int kLookTries = 6;
// The contrast at which a look is accepted at once; below it a look is only remembered as the best
// so far.
constexpr double kLegibleInk = 3;

// The side is 72% of the shorter safe side. On the 1024 canvas the safe zone is 22/36 of the side,
// about 625.8, so d is about 450.6 and the top left corner lies near 286.7. Bounds start at zero
// and the position lives in the transform alone.
LayerPtr glyphSquare(const QRectF& canvas, const QRectF& safe, ShapeLayerFields fields) {
    const double d = 0.72 * std::min(safe.width(), safe.height());
    const QPointF centre = canvas.center();
    LayerCommon common;
    common.id = IdGenerator::generate();
    common.name = "Glyph";
    common.bounds = QRectF(0, 0, d, d);
    common.transform = glm::translate(glm::dmat4(1.0), glm::dvec3(centre.x() - d / 2, centre.y() - d / 2, 0));
    // Any stroke is dropped, so the glyph consists of its fill, the part inkedGlyph recolours.
    fields.strokeStyle.reset();
    fields.strokeWidth = 0;
    return std::make_shared<ShapeLayer>(std::move(common), fields);
}

std::vector<LayerPtr> circleGlyph(const QRectF& canvas, const QRectF& safe) {
    ShapeLayerFields fields;
    fields.shapeType = ShapeType::ellipse;
    // Holds only until buildRandomAppIconDocument replaces the fill with the look's ink.
    fields.fillStyle = SolidFill{0xFFFFFFFFu};
    return {glyphSquare(canvas, safe, fields)};
}

std::vector<LayerPtr> roundedTileGlyph(const QRectF& canvas, const QRectF& safe) {
    // Must match the side computed in glyphSquare, because the corner radius is a share of it:
    // 0.24 of 450.6 is about 108.
    const double d = 0.72 * std::min(safe.width(), safe.height());
    ShapeLayerFields fields;
    fields.shapeType = ShapeType::rectangle;
    fields.fillStyle = GradientFill{GradientType::linear,
                                    {GradientStop{0xFF6D5BFFu, 0}, GradientStop{0xFF22D3EEu, 1}},
                                    std::numbers::pi / 2, QPointF(0.5, 0.5), 0.5};
    fields.cornerTopLeft = fields.cornerTopRight = fields.cornerBottomLeft = fields.cornerBottomRight = 0.24 * d;
    return {glyphSquare(canvas, safe, fields)};
}

// The letter centred across the safe zone and vertically on the canvas, at half the canvas width.
std::vector<LayerPtr> letterGlyph(const QString& letter, const QRectF& canvas, const QRectF& safe) {
    TextLayerFields fields;
    fields.content = letter;
    fields.fillStyle = SolidFill{0xFFFFFFFFu};
    fields.fontWeight = QFont::Bold;
    fields.fontSize = canvas.width() * 0.5;
    fields.textAlign = TextAlign::center;
    // The text box is as wide as the safe zone, so centred text lands in the middle of the zone
    // whatever the letter's own width.
    fields.hasFixedWidth = true;
    // Measured with the same weight, size and width as the layer; otherwise the half-height offset
    // below would not centre the letter.
    const double height = measureTextBounds(letter, fields.fontWeight, fields.fontSize, safe.width()).height();
    LayerCommon common;
    common.id = IdGenerator::generate();
    common.name = "Glyph";
    common.bounds = QRectF(0, 0, safe.width(), height);
    common.transform = glm::translate(glm::dmat4(1.0), glm::dvec3(safe.left(), canvas.height() / 2 - height / 2, 0));
    return {std::make_shared<TextLayer>(std::move(common), fields)};
}

// Built without the guard, so the ink and its contrast are worked out here from the primary
// colour.
IconCandidate fallbackLook(const BrandPalette& palette) {
    IconCandidate look;
    look.id = "fallback-flat";
    look.family = IconStyleFamilyId::flat;
    look.label = localized("Flat").toStdString();
    look.background = SolidFill{palette.primary};
    look.glyphInk = onColorFor(palette.primary);
    look.inkContrast = inkContrastRatio(look.glyphInk, palette.primary);
    look.tone = IconCandidateTone::either;
    return look;
}

}  // namespace

// Built once, on the first call, so the names keep the language active then. Seeds pick by index,
// which makes the order part of the result.
const std::vector<AppIconTemplate>& appIconTemplates() {
    static const std::vector<AppIconTemplate> templates{
        {"letter", localized("Letter Mark").toStdString(), {0xFF6D5BFFu, 0xFF9C8CFFu},
         [](const QRectF& canvas, const QRectF& safe) { return letterGlyph(QStringLiteral("A"), canvas, safe); }},
        {"monogram", localized("Monogram").toStdString(), {0xFF12C2E9u, 0xFF2A6EF5u},
         [](const QRectF& canvas, const QRectF& safe) { return letterGlyph(QStringLiteral("T"), canvas, safe); }},
        {"dot", localized("Dot").toStdString(), {0xFFFF8A3Cu, 0xFFFF3D7Fu}, circleGlyph},
        {"squircle", localized("Rounded Tile").toStdString(), {0xFF6D5BFFu, 0xFF22D3EEu, 0xFF1B1E2Bu}, roundedTileGlyph},
    };
    return templates;
}

// Works on a copy of the fields and returns a new layer; the layer passed in keeps its fill.
// Layers of another type come back as the same pointer.
LayerPtr inkedGlyph(const LayerPtr& layer, uint32_t ink) {
    if (auto shape = std::dynamic_pointer_cast<const ShapeLayer>(layer)) {
        ShapeLayerFields fields = shape->fields();
        fields.fillStyle = SolidFill{ink};
        return shape->copyWith(fields);
    }
    if (auto icon = std::dynamic_pointer_cast<const VectorIconLayer>(layer)) {
        return icon->copyWith(std::nullopt, std::nullopt, std::nullopt, SolidFill{ink});
    }
    if (auto text = std::dynamic_pointer_cast<const TextLayer>(layer)) {
        TextLayerFields fields = text->fields();
        fields.fillStyle = SolidFill{ink};
        return text->copyWith(fields);
    }
    return layer;
}

// Each try takes two draws, a family and a seed. The first look that reaches kLegibleInk wins,
// else the one with the highest contrast, with ties going to the earlier one.
IconCandidate drawAppIconLook(const BrandPalette& palette, SeededRandom& random) {
    std::optional<IconCandidate> best;
    for (int attempt = 0; attempt < kLookTries; ++attempt) {
        const auto id = static_cast<IconStyleFamilyId>(random.nextInt(kIconStyleFamilyCount));
        // Gives 1 to 0x7FFFFFFE. Zero is avoided because buildIconLooks replaces it for its slot
        // generator.
        const auto seed = static_cast<int64_t>(random.nextInt(0x7FFFFFFE) + 1);
        // One preferred family and a count of 1 make a single pinned slot. The look may still come
        // from another family if the guard refuses this one.
        std::vector<IconCandidate> looks = buildIconLooks(palette, 1, seed, IconLookOptions{IconDecorPolicy::asDrawn, {id}, false});
        if (looks.empty()) continue;
        if (looks.front().inkContrast >= kLegibleInk) return looks.front();
        if (!best || looks.front().inkContrast > best->inkContrast) best = looks.front();
    }
    if (best) return *best;
    // Reached only when all tries came back empty. The batch seed is fixed at 1, so just the
    // choice within the batch depends on the generator.
    std::vector<IconCandidate> looks = buildIconLooks(palette, 12, 1);
    if (!looks.empty()) return looks[random.nextInt(looks.size())];
    return fallbackLook(palette);
}

RandomAppIcon buildRandomAppIconDocument(std::optional<int64_t> seed) {
    // The mask applies to the clock value alone and keeps it non-negative; a seed from the caller
    // is used unchanged.
    const int64_t s = seed.value_or(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count() &
                                    0x7FFFFFFF);
    SeededRandom random(s);
    // Must stay the first draw, since the look's draws follow it on the same generator.
    const AppIconTemplate& starter = appIconTemplates()[random.nextInt(appIconTemplates().size())];
    IconCandidate candidate = drawAppIconLook(starter.palette(), random);
    const QRectF canvas(0, 0, kAppIconCanvasSide, kAppIconCanvasSide);
    std::vector<LayerPtr> glyphs;
    for (const LayerPtr& layer : starter.build(canvas, appIconSafeZoneRect())) {
        glyphs.push_back(inkedGlyph(layer, candidate.glyphInk));
    }
    EditorDocumentState document;
    document.name = "App Icon";
    document.canvasSize = QSizeF(kAppIconCanvasSide, kAppIconCanvasSide);
    document.dpi = 96;
    document.layers = appIconCandidateLayers(candidate, glyphs);
    // The canvas itself stays clear because the look's ground is a layer group of its own.
    document.backgroundFill = SolidFill{0x00000000u};
    document.isBackgroundTransparent = true;
    document.safeZonePadding = 0;
    document.globalLight = GlobalLight{120, 30};
    // The candidate is moved last, after its ink and its layers have been read.
    return RandomAppIcon{std::move(document), std::move(candidate)};
}

}  // namespace vd
