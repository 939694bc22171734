// Paragraphs as the text layer lays them out: its alignment, left to right, no line limit, and
// one of two line-height behaviours (the first band's lines keep the line height off their
// first ascent; later lines take it).
#pragma once

#include "framework/canvas/paragraph.h"
#include "layers/text/text_layer.h"

namespace vd {

enum class LineBehaviour : std::uint8_t { firstLine, laterLine };

Qt::Alignment alignmentOf(TextAlign align);

// A paragraph of the span, not laid out yet.
Paragraph textPainter(TextSpan span, TextAlign align, LineBehaviour behaviour = LineBehaviour::firstLine);

// Laid out between the widths (infinity: unbounded).
Paragraph laidOutPainter(TextSpan span, TextAlign align, LineBehaviour behaviour, double minWidth, double maxWidth);

}  // namespace vd
