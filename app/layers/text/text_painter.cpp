/*
 * Turns a styled span into a paragraph with the layer's alignment; the laid-out variant builds the
 * plain paragraph first, then runs its layout between the two widths.
 */
#include "layers/text/text_painter.h"

#include <limits>

namespace vd {

Qt::Alignment alignmentOf(TextAlign align) {
    switch (align) {
        // The direction is fixed to left to right, so end can share the right edge; a value not
        // named here goes left.
        case TextAlign::right:
        case TextAlign::end: return Qt::AlignRight;
        case TextAlign::center: return Qt::AlignHCenter;
        case TextAlign::justify: return Qt::AlignJustify;
        default: return Qt::AlignLeft;
    }
}

Paragraph textPainter(TextSpan span, TextAlign align, LineBehaviour behaviour) {
    ParagraphStyle style;
    style.alignment = alignmentOf(align);
    style.direction = Qt::LeftToRight;
    style.applyHeightToFirstAscent = behaviour == LineBehaviour::laterLine;
    style.applyHeightToLastDescent = false;
    return Paragraph(std::move(span), std::move(style));
}

Paragraph laidOutPainter(TextSpan span, TextAlign align, LineBehaviour behaviour, double minWidth, double maxWidth) {
    Paragraph painter = textPainter(std::move(span), align, behaviour);
    painter.layoutBetween(minWidth, maxWidth);
    return painter;
}

}  // namespace vd
