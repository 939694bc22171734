// Coloured accent light bands along the top and bottom edges of large surfaces.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QRectF>
#include <QSizeF>

#include <set>

class QPainter;

namespace vd {

enum class SurfaceLightEdge { top, bottom };

// Depth of an edge's band on a surface of height h; 0 means no band.
double edgeLightDepth(SurfaceLightEdge edge, double h);

// Paints the top and then the bottom band inside rect; nothing for an empty rect.
void paintSurfaceEdgeLight(QPainter& painter, const QRectF& rect, const TessarynPalette& palette);
// The same for the bands of `edges` only, top before bottom.
void paintSurfaceEdgeLight(QPainter& painter, const QRectF& rect, const TessarynPalette& palette,
                           const std::set<SurfaceLightEdge>& edges);

// Paints the stored edges over the whole size; repaints when the palette or the edges change.
class SurfaceEdgeLightPainter {
  public:
    SurfaceEdgeLightPainter(TessarynPalette palette, std::set<SurfaceLightEdge> edges);

    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const SurfaceEdgeLightPainter& old) const;

    const TessarynPalette& palette() const { return m_palette; }
    const std::set<SurfaceLightEdge>& edges() const { return m_edges; }

  private:
    TessarynPalette m_palette;
    std::set<SurfaceLightEdge> m_edges;
};

}  // namespace vd
