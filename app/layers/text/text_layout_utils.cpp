/*
 * Lays a text out with its runs and returns the size its lines take, without needing a layer;
 * TextLayer::measuredBounds() relies on it for text that is neither fitted nor on a path.
 */
#include "layers/text/text_layout_utils.h"

#include "framework/canvas/paragraph.h"
#include "layers/text/text_span_builder.h"

#include <algorithm>
#include <limits>

namespace vd {

QRectF measureTextBounds(const QString& text, QFont::Weight fontWeight, double fontSize,
                         std::optional<double> constrainedWidth, const TextMeasureStyle& style) {
    if (text.isEmpty()) return QRectF(0, 0, constrainedWidth.value_or(fontSize), 1.2 * fontSize);
    const TextStyle base = baseTextStyleFor(style.fontFamily, style.fontStyle, fontWeight, fontSize,
                                            style.letterSpacing, style.lineHeight, style.lineThrough, style.underline);
    ParagraphStyle paragraph;
    // The line height is kept off the first ascent and the last descent, so it only spreads the
    // lines between them.
    paragraph.applyHeightToFirstAscent = false;
    paragraph.applyHeightToLastDescent = false;
    Paragraph painter(buildStyledSpan(base, text, style.runs), paragraph);
    const double limit = constrainedWidth.value_or(std::numeric_limits<double>::infinity());
    painter.layout(limit);
    // A text 80 wide in a limit of 200 gives 80; one 300 wide wraps and gives 200.
    return QRectF(0, 0, std::min(painter.maxIntrinsicWidth(), limit), painter.height());
}

}  // namespace vd
