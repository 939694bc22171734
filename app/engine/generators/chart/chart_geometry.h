// A chart as a flat list of shapes for one pixel size: paths, rounded rectangles and one-line
// texts. Shapes name an ink, resolved against the style when painted.
#pragma once

#include "framework/canvas/rrect.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vd {

enum class ChartInk : uint8_t { series, track, label, grid, onSeries };

// The point of a text's box placed at its anchor point.
enum class ChartAnchor : uint8_t { topLeft, topCenter, topRight, centerLeft, center, centerRight, bottomLeft, bottomCenter };

struct ChartPathShape {
    QPainterPath path;
    bool stroke = false;
    double strokeWidth = 1;
    bool roundCap = false;
    std::optional<QRectF> clip;
};

struct ChartRRectShape {
    RRect rrect;
    double gradientTurn = 0;  // radians added to a linear gradient's angle
};

struct ChartTextShape {
    QString text;
    QPointF at;
    ChartAnchor anchor = ChartAnchor::topLeft;
    double fontSize = 8;
    int weight = 500;
    double maxWidth = 1;  // longer text ends in an ellipsis
};

struct ChartShape {
    std::variant<ChartPathShape, ChartRRectShape, ChartTextShape> kind;
    ChartInk ink = ChartInk::series;
    int seriesIndex = 0;
    double opacity = 1;
};

struct ChartGeometry {
    std::vector<ChartShape> shapes;  // later shapes paint over earlier ones
};

}  // namespace vd
