// Measuring a text without a layer: the size its laid-out lines need.
#pragma once

#include "layers/text_runs/text_runs.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>
#include <string>

namespace vd {

struct TextMeasureStyle {
    std::string fontFamily{};
    QFont::Style fontStyle = QFont::StyleNormal;
    double letterSpacing = 0;
    std::optional<double> lineHeight{};
    bool lineThrough = false;
    bool underline = false;
    TextStyleRuns runs{};
};

// At (0, 0): the natural width capped at constrainedWidth and the height of all lines; an empty
// text is constrainedWidth (or fontSize) wide and 1.2 x fontSize high.
QRectF measureTextBounds(const QString& text, QFont::Weight fontWeight, double fontSize,
                         std::optional<double> constrainedWidth = {}, const TextMeasureStyle& style = {});

}  // namespace vd
