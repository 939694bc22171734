#include "generators/code/code_symbol.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paragraph.h"
#include "generators/code/code_style.h"
#include "generators/generator/fill_paint.h"

#include <QFont>
#include <QPainterPath>

namespace vd {
namespace {

constexpr int kMaxTextLayouts = 8;

void addTo(QPainterPath& path, const std::variant<CodeRect, CodeOval>& shape) {
    if (const CodeRect* rect = std::get_if<CodeRect>(&shape)) {
        if (rect->isRounded())
            path.addPath(rect->toRRect().toPath());
        else
            path.addRect(rect->rect);
    } else {
        path.addEllipse(std::get<CodeOval>(shape).rect);
    }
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
                path.moveTo(s.points.front());
                for (size_t i = 1; i < s.points.size(); ++i) path.lineTo(s.points[i]);
                path.closeSubpath();
                canvas.drawPath(path, paint);
            } else {
                QPainterPath path;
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
    root.style.letterSpacing = 0.06 * size;
    root.style.height = 1.0;
    Paragraph paragraph(std::move(root), std::move(style));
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
        size *= rect.width() / width;
        paragraph = bandLayout(band.text, size, color);
    }
    const QPointF topLeft(rect.center().x() - paragraph.maxIntrinsicWidth() / 2,
                          rect.center().y() - paragraph.height() / 2);
    canvas.drawParagraph(paragraph, topLeft);
}

}  // namespace

void CodeSymbol::paint(Canvas& canvas, QSizeF size, const CodeStyle& style) const {
    const CodeGeometry g = geometryFor(size);
    if (g.isEmpty()) return;
    canvas.drawRect(g.bounds, style.backgroundPaint(g.bounds));
    if (g.clearance) canvas.saveLayer(g.bounds, Paint{});
    const Paint ink = style.inkPaint(g.symbolRect);
    const Paint finder = style.finderPaint(g.symbolRect);
    for (const CodeShape& shape : g.shapes) drawShape(canvas, shape.shape, shape.ink == CodeInk::finder ? finder : ink);
    if (g.textBand) drawTextBand(canvas, *g.textBand, style);
    if (g.clearance) {
        Paint clear;
        clear.blendMode = BlendMode::clear;
        drawShape(canvas, *g.clearance, clear);
        canvas.restore();
    }
}

}  // namespace vd
