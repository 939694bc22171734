#include "services/studio_paint/checkerboard_painter.h"

#include <QPainterPath>

#include <cmath>

namespace vd {

void paintCheckerboard(Canvas& canvas, const QRectF& rect, uint32_t second, uint32_t first) {
    if (!(rect.width() > 0 && rect.height() > 0)) return;
    canvas.save();
    canvas.clipRect(rect);
    canvas.drawRect(rect, Paint::fill(first));
    // The other colour's squares as one path: one fill instead of a draw per square.
    QPainterPath squares;
    const int columns = static_cast<int>(std::ceil(rect.width() / kCheckerSquare));
    const int rows = static_cast<int>(std::ceil(rect.height() / kCheckerSquare));
    for (int row = 0; row < rows; ++row) {
        for (int column = (row + 1) % 2; column < columns; column += 2) {
            squares.addRect(rect.left() + column * kCheckerSquare, rect.top() + row * kCheckerSquare, kCheckerSquare,
                            kCheckerSquare);
        }
    }
    squares.setFillRule(Qt::WindingFill);
    canvas.drawPath(squares, Paint::fill(second));
    canvas.restore();
}

}  // namespace vd
