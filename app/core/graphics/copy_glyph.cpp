#include "core/graphics/copy_glyph.h"

#include "core/geometry/svg_path.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <optional>

namespace vd {
namespace {

// Designed on a 24-unit grid, like the rest of the icon set.
constexpr double kGrid = 24.0;
constexpr double kStroke = 1.8;
constexpr double kCorner = 3.0;

QPainterPath roundedSquare(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, kCorner, kCorner);
    return path;
}

QPainterPath outline(const QPainterPath& shape) {
    QPainterPathStroker stroker;
    stroker.setWidth(kStroke);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(shape);
}

QPainterPath glyphOnGrid() {
    const QPainterPath front = roundedSquare(QRectF(3.0, 8.0, 13.0, 13.0));
    const QPainterPath back = roundedSquare(QRectF(8.0, 3.0, 13.0, 13.0));
    // The back sheet shows only where the front sheet (with a small gap) does not cover it.
    const QPainterPath frontCover = roundedSquare(QRectF(1.2, 6.2, 16.6, 16.6));
    return outline(front).united(outline(back).subtracted(frontCover)).simplified();
}

}  // namespace

QPainterPath copyGlyphPath(const QRectF& box) {
    if (box.width() <= 0.0 || box.height() <= 0.0) return {};
    static const QPainterPath grid = glyphOnGrid();
    const std::optional<QTransform> fit = svgFitTransform(QSizeF(kGrid, kGrid), box);
    return fit ? fit->map(grid) : QPainterPath();
}

}  // namespace vd
