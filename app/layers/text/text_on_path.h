// Text set along a path: every grapheme cluster one glyph, placed at its distance along the
// path's first contour and turned to the path's direction there. Layer coordinates.
#pragma once

#include "core/geometry/vector_path.h"
#include "layers/text/text_layer.h"

#include <QPointF>
#include <QRectF>

#include <vector>

namespace vd {

class Canvas;

struct PositionedGlyph {
    QString text;
    QPointF position;  // where the glyph's advance begins, on the path
    double angle = 0;  // radians; reversed when flipped
    double advance = 0;  // the cluster's width plus the letter spacing that applies to it, once
    qsizetype textOffset = 0;
    double boxTop = 0;  // along the glyph's own y axis
    double boxHeight = 0;
};

struct PathTextLayout {
    std::vector<PositionedGlyph> glyphs;
    QRectF bounds;
};

struct PathTextRequest {
    TextAlign textAlign = TextAlign::left;
    PathBaseline pathBaseline = PathBaseline::on;
    QString text;
    bool flipPath = false;
    std::string fontFamily;
    QFont::Style fontStyle = QFont::StyleNormal;
    double fontSize = 16;
    double letterSpacing = 0;
    double startOffset = 0;
    QFont::Weight fontWeight = QFont::Normal;
    VectorPath path;
    TextStyleRuns runs;

    static PathTextRequest of(const TextLayer& layer);
};

// The placement of clusters whose advances are already known, for the layout and its tests.
struct ClusterAdvance {
    qsizetype offset;
    double advance;
};
struct PlacedCluster {
    size_t index;
    double distance;  // along the contour, after alignment, wrapping and flipping
};
std::vector<PlacedCluster> placeClusters(const std::vector<ClusterAdvance>& clusters, double length, bool closed,
                                         TextAlign align, double startOffset, bool flip);
// boxTop for an ascent and descent.
double pathBoxTop(PathBaseline baseline, double ascent, double descent);

PathTextLayout layoutTextOnPath(const PathTextRequest& request);
QRectF envelopeOfGlyphs(const std::vector<PositionedGlyph>& glyphs);
// The glyphs' envelope, else the path's bounds, else the unit rectangle.
QRectF measurePathTextBounds(const TextLayer& layer);
void renderTextOnPath(const TextLayer& layer, Canvas& canvas);

}  // namespace vd
