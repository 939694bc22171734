// Text placed line by line into the free horizontal slots between obstacles, band by band; the
// fitted lines use the same line list. Box space: origin at the top-left of the layer's bounds.
#pragma once

#include "framework/canvas/text_style.h"
#include "layers/text/text_layer.h"
#include "layers/text/wrap_obstacle.h"

#include <QPointF>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vd {

struct WrappedLine {
    std::pair<qsizetype, qsizetype> range;  // [start, end) of the content
    QPointF origin;                         // the slot's top-left
    double width = 0;                       // the slot's width
    double height = 0;
    bool firstBand = false;  // painted with the first-line height behaviour
    bool endsParagraph = false;

    bool operator==(const WrappedLine&) const = default;
};

struct WrappedTextLayout {
    std::vector<WrappedLine> lines;
    double height = 0;
};

// The styled span of the content's [start, end).
using SpanBuilder = std::function<TextSpan(qsizetype start, qsizetype end)>;

WrappedTextLayout computeWrappedLayout(const QString& text, const std::vector<WrapObstacle>& obstacles,
                                       const SpanBuilder& spans, TextAlign align, double fontSize, double width);

// The free intervals (slots) of the band [top, bottom), left to right, none narrower than minSlot.
std::vector<std::pair<double, double>> freeSlots(const std::vector<WrapObstacle>& obstacles, double top,
                                                 double bottom, double minSlot, double width);

}  // namespace vd
