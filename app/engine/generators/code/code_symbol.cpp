/*
 * Paints a code symbol from the geometry computed for the canvas size. The background comes first,
 * then the shapes, then the text band, and last the clearance, which is cut out of a layer holding
 * shapes and text but not the background. Runs of shapes with one ink are gathered into tiles,
 * while rings and lone shapes are drawn singly.
 */
#include "engine/generators/code/code_symbol.h"

#include "engine/generators/code/code_style.h"
#include "engine/generators/generator/fill_paint.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/paragraph.h"

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <span>

namespace vd {
namespace {

// Bounds the shrinking in drawTextBand: the first layout and at most seven more.
constexpr int kMaxTextLayouts = 8;
// About this many shapes share a path.
constexpr double kShapesPerTile = 16;

void addTo(QPainterPath& path, const std::variant<CodeRect, CodeOval>& shape) {
    if (const CodeRect* rect = std::get_if<CodeRect>(&shape)) {
        if (rect->isRounded())
            rect->toRRect().addTo(path);
        else
            path.addRect(rect->rect);
    } else {
        path.addEllipse(std::get<CodeOval>(shape).rect);
    }
}

// Needs at least one point, as front() on an empty vector is undefined.
void addPolygon(QPainterPath& path, const CodePolygon& polygon) {
    path.moveTo(polygon.points.front());
    for (size_t i = 1; i < polygon.points.size(); ++i) path.lineTo(polygon.points[i]);
    path.closeSubpath();
}

void drawShape(Canvas& canvas, const CodeShapeKind& shape, const Paint& paint) {
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, CodeRect>) {
                if (s.isRounded())
                    canvas.drawRRect(s.toRRect(), paint);
                else
                    canvas.drawRect(s.rect, paint);
            } else if constexpr (std::is_same_v<T, CodeOval>) {
                canvas.drawOval(s.rect, paint);
            } else if constexpr (std::is_same_v<T, CodePolygon>) {
                QPainterPath path;
                addPolygon(path, s);
                canvas.drawPath(path, paint);
            } else {
                QPainterPath path;
                // With even-odd filling the inner outline leaves a hole whichever way the two
                // outlines run.
                path.setFillRule(Qt::OddEvenFill);
                addTo(path, s.outer);
                addTo(path, s.inner);
                canvas.drawPath(path, paint);
            }
        },
        shape);
}

Paragraph bandLayout(const QString& text, double size, uint32_t color) {
    ParagraphStyle style;
    style.font = QFont(QStringLiteral("DMMono"));
    style.font.setPixelSize(1);
    style.color = color;
    style.maxLines = 1;
    TextSpan root;
    root.text = text;
    root.style.color = color;
    root.style.family = QStringLiteral("DMMono");
    root.style.fontSize = size;
    // Spacing grows with the font size, so the text's width stays nearly proportional to it, which
    // the shrinking in drawTextBand relies on.
    root.style.letterSpacing = 0.06 * size;
    root.style.height = 1.0;
    Paragraph paragraph(std::move(root), std::move(style));
    // The unbounded width keeps the line from being broken or cut here; fitting is done by
    // changing the size.
    paragraph.layout(std::numeric_limits<double>::infinity());
    return paragraph;
}

void drawTextBand(Canvas& canvas, const CodeTextBand& band, const CodeStyle& style) {
    const QRectF& rect = band.rect;
    if (band.text.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return;
    const uint32_t color = fillColor(style.ink());
    double size = 0.82 * rect.height();
    Paragraph paragraph = bandLayout(band.text, size, color);
    for (int layouts = 1; layouts < kMaxTextLayouts; ++layouts) {
        const double width = paragraph.maxIntrinsicWidth();
        if (!(width > rect.width() && size > 1)) break;
        // Shrinks by the overflow: at size 12, a text 120 wide in a band 100 wide goes to size 10.
        // Glyph widths need not scale exactly, so the new layout is measured again.
        size *= rect.width() / width;
        paragraph = bandLayout(band.text, size, color);
    }
    const QPointF topLeft(rect.center().x() - paragraph.maxIntrinsicWidth() / 2,
                          rect.center().y() - paragraph.height() / 2);
    canvas.drawParagraph(paragraph, topLeft);
}

bool isRing(const CodeShape& shape) {
    return std::holds_alternative<CodeRing>(shape.shape);
}

// The box of a shape that is not a ring.
QRectF boundsOf(const CodeShapeKind& shape) {
    if (const auto* polygon = std::get_if<CodePolygon>(&shape))
        return QPolygonF(QList<QPointF>(polygon->points.begin(), polygon->points.end())).boundingRect();
    if (const auto* oval = std::get_if<CodeOval>(&shape)) return oval->rect;
    // A ring would make std::get throw; drawShapes keeps rings out of the tiled runs.
    return std::get<CodeRect>(shape).rect;
}

void addSolid(QPainterPath& path, const CodeShapeKind& shape) {
    if (const auto* polygon = std::get_if<CodePolygon>(&shape)) return addPolygon(path, *polygon);
    if (const auto* oval = std::get_if<CodeOval>(&shape)) return addTo(path, *oval);
    addTo(path, std::get<CodeRect>(shape));
}

// Shapes of one ink filled together as one path per tile of the area they cover: a version-40
// code has some 15,000 dark modules, and a fill each cost far more than the filling, while the
// rasteriser slows down sharply on paths of hundreds of shapes (one path of them all took over ten
// times as long). Touching modules of a tile also meet without the faint seam two anti-aliased
// edges painted one after the other leave.
void drawTiled(Canvas& canvas, std::span<const CodeShape> shapes, const Paint& paint) {
    QRectF area;
    // Uniting with a null QRectF gives the other rectangle, so the empty start does not pull the
    // origin into the area.
    for (const CodeShape& shape : shapes) area |= boundsOf(shape.shape);
    // Chosen so that side * side tiles hold about 16 shapes each: 1600 shapes give the root of
    // 100, a 10 by 10 grid. Two shapes would round to 0, hence the floor of 1.
    const int side = std::max(1, int(std::lround(std::sqrt(double(shapes.size()) / kShapesPerTile))));
    std::vector<std::vector<QPainterPath>> tiles(size_t(side) * side);
    const auto tileOf = [&](double at, double from, double span) {
        // In an area 100 wide with 10 columns, a centre at 37 falls in column 3. One right on the
        // far edge would give 10, which the clamp brings back to 9, and an area without extent
        // uses tile 0 instead of dividing by zero.
        return span > 0 ? std::clamp(int((at - from) / span * side), 0, side - 1) : 0;
    };
    for (const CodeShape& shape : shapes) {
        // Placing by the centre puts each shape in exactly one tile, so it is filled once even
        // where it reaches over a tile's edge.
        const QPointF centre = boundsOf(shape.shape).center();
        const int column = tileOf(centre.x(), area.left(), area.width());
        const int row = tileOf(centre.y(), area.top(), area.height());
        QPainterPath path;
        addSolid(path, shape.shape);
        tiles[size_t(row) * side + column].push_back(std::move(path));
    }
    std::erase_if(tiles, [](const std::vector<QPainterPath>& tile) { return tile.empty(); });
    canvas.fillPathGroups(tiles, paint);
}

// Runs of shapes of one ink drawn tiled; rings keep their own even-odd fill, and a lone shape (a
// finder's ball) its own draw.
void drawShapes(Canvas& canvas, const std::vector<CodeShape>& shapes, const Paint& ink, const Paint& finder) {
    for (size_t i = 0; i < shapes.size();) {
        const Paint& paint = shapes[i].ink == CodeInk::finder ? finder : ink;
        // The run ends at another ink or at a ring. If shapes[i] is itself a ring, `end` stays at
        // i and the branch below draws it alone, so i still advances. Runs are drawn in list
        // order, which keeps later runs above earlier ones.
        size_t end = i;
        while (end < shapes.size() && shapes[end].ink == shapes[i].ink && !isRing(shapes[end])) ++end;
        if (end <= i + 1) {
            drawShape(canvas, shapes[i].shape, paint);
            ++i;
            continue;
        }
        drawTiled(canvas, std::span(shapes).subspan(i, end - i), paint);
        i = end;
    }
}

}  // namespace

void CodeSymbol::paint(Canvas& canvas, QSizeF size, const CodeStyle& style) const {
    const CodeGeometry g = geometryFor(size);
    // Without shapes nothing is painted, not even the background.
    if (g.isEmpty()) return;
    canvas.drawRect(g.bounds, style.backgroundPaint(g.bounds));
    // The clear blend erases whatever the current layer holds. The background is already on the
    // canvas below, so it shows through the cleared area; without the layer the hole would go
    // through the background as well.
    if (g.clearance) canvas.saveLayer(g.bounds, Paint{});
    // Both paints are laid over the whole symbol, so a gradient runs across the code instead of
    // starting again in each shape or tile.
    const Paint ink = style.inkPaint(g.symbolRect);
    const Paint finder = style.finderPaint(g.symbolRect);
    drawShapes(canvas, g.shapes, ink, finder);
    if (g.textBand) drawTextBand(canvas, *g.textBand, style);
    if (g.clearance) {
        Paint clear;
        clear.blendMode = BlendMode::clear;
        drawShape(canvas, *g.clearance, clear);
        // Puts the layer back onto the background; it pairs with the saveLayer above, under the
        // same condition.
        canvas.restore();
    }
}

}  // namespace vd
