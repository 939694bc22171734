/*
 * Paints a tile as a stack of layers, plate, gloss, rim light and then vector art, or as a single
 * picture in place of them all. paintHomeScreenApp sets that order, and paintLayeredArt maps the
 * art from its design box into the target rectangle before shapes and texts are drawn. Lengths are
 * fractions of the tile or of the art rectangle's shortest side, so they grow with it. No state is
 * kept between calls, and helpers that clip do so between save and restore, so the clip does not
 * leak into later layers.
 */
#include "core/painting/home_screen_tile_painter.h"

#include "core/constants/tile_rim_light.h"
#include "core/geometry/svg_path.h"
#include "framework/canvas/paragraph.h"
#include "framework/values/argb.h"

#include <QFont>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace vd {
namespace {

// Drop and sigma are fractions of the shortest side: on a side of 100 a shadow falls 1.2 units and
// blurs with a sigma of 1.8.
constexpr double kShadowDrop = 0.012;
constexpr double kShadowSigma = 0.018;
// Black in ARGB order at 20 % opacity (0x33 of 0xFF).
constexpr uint32_t kShadowColor = 0x33000000u;
constexpr double kLetterSpacing = 0.04;
constexpr double kMinFontSize = 4;
constexpr double kGlossReach = 0.52;

// The negated test makes a NaN side count as empty, along with zero and negative ones.
bool isEmptyRect(const QRectF& rect) {
    return !(rect.width() > 0 && rect.height() > 0);
}

Paint shapePaint(const ShapeElement& element, const QRectF& anchorRect, double shortest) {
    Paint paint;
    if (element.stroke) {
        paint.style = PaintStyle::stroke;
        paint.strokeWidth = element.stroke->widthFraction * shortest;
        paint.strokeCap = element.stroke->cap;
        paint.strokeJoin = element.stroke->join;
    }
    if (element.blendMode) paint.blendMode = *element.blendMode;
    if (const SolidFill* solid = element.fill.solid()) {
        paint.color = solid->color;
    } else if (const GradientFill* gradient = element.fill.gradient()) {
        // A gradient over a box without area shows its first colour.
        if (isEmptyRect(anchorRect)) {
            // A gradient without stops gives transparent, since front() on an empty list is
            // undefined.
            paint.color = gradient->stops.empty() ? 0u : gradient->stops.front().color;
        } else {
            paint.color = 0xFF000000u;
            paint.shader = gradient->toPlatformGradient(anchorRect);
        }
    }
    return paint;
}

void paintShape(Canvas& canvas, const ShapeElement& element, const QPainterPath& path, const QRectF& rect,
                double shortest) {
    if (element.shadow) {
        // Starting from the shape's own paint keeps its stroke settings, so an outlined mark casts
        // an outlined shadow. The gradient and blend mode are then replaced by one flat colour.
        Paint shadow = shapePaint(element, rect, shortest);
        shadow.shader.reset();
        shadow.color = kShadowColor;
        shadow.blendMode = BlendMode::srcOver;
        // The floor takes over on sides below about 22 units, where 0.018 of the side is less than
        // 0.4.
        shadow.maskFilter = MaskFilter::blur(BlurStyle::normal, std::max(0.4, kShadowSigma * shortest));
        canvas.drawPath(path.translated(0, kShadowDrop * shortest), shadow);
    }
    // A mark anchor spreads the gradient over the whole art rectangle, so shapes can share one run
    // of colour. Otherwise it spans this path's own bounds, which leave out the stroke width.
    const QRectF anchor = element.anchor == GradientAnchor::mark ? rect : path.boundingRect();
    canvas.drawPath(path, shapePaint(element, anchor, shortest));
}

void paintText(Canvas& canvas, const TextElement& element, QPointF centre, double shortest) {
    const double size = element.sizeFraction * shortest;
    // Tiny text is dropped: 0.1 of a side of 30 gives 3, so nothing is drawn.
    if (size < kMinFontSize) return;
    QFont font;
    // QFont takes whole pixels, so 12.6 becomes 13, while the letter spacing follows the unrounded
    // size.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(static_cast<QFont::Weight>(element.fontWeight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing * size);
    Paragraph paragraph(QString::fromStdString(element.text(homeScreenNow())), ParagraphStyle{font, element.color});
    // Unbounded: one line, centred by its own width.
    paragraph.layout(std::numeric_limits<double>::infinity());
    canvas.drawParagraph(paragraph, centre - QPointF(paragraph.longestLine() / 2, paragraph.height() / 2));
}

void paintPlate(Canvas& canvas, const QRectF& tile, const QPainterPath& outline, const AppPlate& plate,
                const PlateFinish& finish) {
    if (const auto* solid = std::get_if<SolidPlate>(&plate)) {
        canvas.drawPath(outline, Paint::fill(solid->color));
    } else if (const auto* gradient = std::get_if<GradientPlate>(&plate)) {
        const QPointF from = gradient->diagonal ? tile.topLeft() : QPointF(tile.center().x(), tile.top());
        const QPointF to = gradient->diagonal ? tile.bottomRight() : QPointF(tile.center().x(), tile.bottom());
        Paint paint;
        // Sheen blends the top colour towards white at the very top and is gone 18 % of the way
        // along. The plain gradient then runs through the remaining 82 %.
        paint.shader =
            finish.sheen > 0
                ? Shader::linearGradient(
                      from, to, {lerpArgb(gradient->top, 0xFFFFFFFFu, finish.sheen), gradient->top, gradient->bottom},
                      {0, 0.18, 1})
                : Shader::linearGradient(from, to, {gradient->top, gradient->bottom}, {0, 1});
        canvas.drawPath(outline, paint);
    } else if (const auto* split = std::get_if<SplitPlate>(&plate)) {
        // On a tile 100 high with its top at 0, a split of 0.6 puts the seam at 60. The clip gives
        // both plain rectangles the outline's shape.
        const double splitY = tile.top() + tile.height() * split->split;
        canvas.save();
        canvas.clipPath(outline);
        canvas.drawRect(QRectF(QPointF(tile.left(), tile.top()), QPointF(tile.right(), splitY)),
                        Paint::fill(split->upper));
        canvas.drawRect(QRectF(QPointF(tile.left(), splitY), tile.bottomRight()), Paint::fill(split->lower));
        canvas.restore();
    }
}

void paintGloss(Canvas& canvas, const QRectF& tile, const QPainterPath& outline, double gloss) {
    if (gloss <= 0) return;
    // Gloss becomes the alpha byte: 0.5 gives 128. The cap at 1 keeps the value within eight bits
    // before the shift.
    const uint32_t white = (static_cast<uint32_t>(std::lround(std::min(gloss, 1.0) * 255)) << 24) | 0x00FFFFFFu;
    Paint paint;
    // Both ends are white, so only the alpha fades, reaching zero at 52 % of the tile's height.
    paint.shader = Shader::linearGradient(QPointF(tile.center().x(), tile.top()),
                                          QPointF(tile.center().x(), tile.top() + kGlossReach * tile.height()),
                                          {white, 0x00FFFFFFu}, {0, 1});
    canvas.drawPath(outline, paint);
}

// A picture tile replaces plate, finish and art; it takes the tile's outline like a plate would.
void paintTileImage(Canvas& canvas, const QRectF& tile, const QPainterPath& outline, const QImage& image,
                    const std::optional<QRectF>& source) {
    if (image.isNull()) return;
    const QRectF src = source.value_or(QRectF(image.rect()));
    if (isEmptyRect(src)) return;
    Paint paint;
    paint.filterQuality = FilterQuality::medium;
    canvas.save();
    canvas.clipPath(outline);
    canvas.drawImageRect(image, src, tile, paint);
    canvas.restore();
}

}  // namespace

void paintLayeredArt(Canvas& canvas, const QRectF& rect, const LayeredArt& art) {
    if (isEmptyRect(rect) || !(art.size.width() > 0 && art.size.height() > 0)) return;
    // The result is dereferenced unchecked, so the test for empty sizes has to stay ahead of it.
    const QTransform place = *svgFitTransform(art.size, rect);
    const double shortest = std::min(rect.width(), rect.height());
    const ArtCtx ctx{homeScreenNow()};
    // List order is paint order: later elements cover earlier ones.
    for (const ArtElement& element : art.elements) {
        if (const auto* shape = std::get_if<ShapeElement>(&element)) {
            paintShape(canvas, *shape, place.map(shape->path(ctx)), rect, shortest);
        } else if (const auto* text = std::get_if<TextElement>(&element)) {
            paintText(canvas, *text, place.map(text->center), shortest);
        }
    }
}

void paintTileRimLight(Canvas& canvas, const QRectF& tile, const QPainterPath& outline, const PlateFinish& finish) {
    if ((finish.rimTop <= 0 && finish.rimBottom <= 0) || !(tile.width() * 0.01 > 0)) return;
    const std::array<uint32_t, 4> colors = tileRimColors(finish.rimTop, finish.rimBottom);
    // The stroke is centred on the outline and the clip removes its outer half, so a tile 100 wide
    // shows a rim 1 unit wide.
    Paint paint = Paint::stroke(0xFF000000u, tile.width() * 0.02);
    paint.shader =
        Shader::linearGradient(QPointF(tile.center().x(), tile.top()), QPointF(tile.center().x(), tile.bottom()),
                               {colors.begin(), colors.end()}, {kTileRimStops.begin(), kTileRimStops.end()});
    canvas.save();
    canvas.clipPath(outline);
    canvas.drawPath(outline, paint);
    canvas.restore();
}

void paintHomeScreenApp(Canvas& canvas, const QRectF& tile, const QPainterPath& outline, const HomeScreenApp& app,
                        const PlateFinish& finish) {
    if (app.blank || isEmptyRect(tile)) return;
    if (app.image) {
        paintTileImage(canvas, tile, outline, *app.image, app.imageSource);
        return;
    }
    paintPlate(canvas, tile, outline, app.plate, finish);
    paintGloss(canvas, tile, outline, finish.gloss);
    paintTileRimLight(canvas, tile, outline, finish);
    QRectF artRect = tile;
    // With a split of 0.3 on a tile 100 high, the art is fitted into the lower 70.
    if (const auto* split = std::get_if<SplitPlate>(&app.plate))
        artRect.setTop(tile.top() + tile.height() * split->split);
    canvas.save();
    // Shapes and their shadows may reach past the outline, and paintLayeredArt does not clip them
    // itself.
    canvas.clipPath(outline);
    paintLayeredArt(canvas, artRect, app.art);
    canvas.restore();
}

}  // namespace vd
