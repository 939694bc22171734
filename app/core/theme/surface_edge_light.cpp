/*
 * Paints each band of light in an image of its own and then draws that image onto the target.
 * edgeLightDepth first sets the band's height from the surface height, and a depth of 0 skips the
 * band. Inside the image the accent gradient is laid down at full strength, faded away from the
 * lit edge, given a 1-px line on that edge and faded at both sides. The order matters, since each
 * step works on the pixels left by the one before.
 */
#include "core/theme/surface_edge_light.h"

#include "core/theme/linear_gradient_style.h"
#include "framework/canvas/to_qcolor.h"
#include "framework/values/argb.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vd {
namespace {

QColor white(double alpha) {
    return toQColor(argbWithOpacity(0xFFFFFFFF, alpha));
}

QLinearGradient accentAcross(const QRectF& band, const TessarynPalette& palette, double alpha) {
    std::vector<uint32_t> colors;
    for (uint32_t color : palette.accentGradientColors) colors.push_back(argbWithOpacity(color, alpha));
    return LinearGradientStyle::horizontal(std::move(colors)).toQGradient(band);
}

QRectF bandOf(const QRectF& rect, SurfaceLightEdge edge, double depth) {
    return edge == SurfaceLightEdge::bottom ? QRectF(rect.left(), rect.bottom() - depth, rect.width(), depth)
                                            : QRectF(rect.left(), rect.top(), rect.width(), depth);
}

// Leaves the accent at strength a on the lit edge, 0.35 * a at 35% of the depth and nothing at the
// far side. For a dark bottom band that is 0.16, 0.056 and 0.
void fadeFromEdge(QPainter& layer, const QRectF& band, const QRectF& grown, bool bottom, double a) {
    const QPointF litEdge(band.center().x(), bottom ? band.bottom() : band.top());
    const QPointF farEdge(band.center().x(), bottom ? band.top() : band.bottom());
    QLinearGradient fade(litEdge, farEdge);
    fade.setColorAt(0.0, white(a));
    fade.setColorAt(0.35, white(0.35 * a));
    fade.setColorAt(1.0, white(0.0));
    // DestinationIn keeps the pixels already there and scales them by the alpha of the fill, so
    // the white of the fade does not show.
    layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    layer.fillRect(grown, fade);
}

void edgeLine(QPainter& layer, const QRectF& band, const TessarynPalette& palette, bool bottom, double b) {
    const QRectF strip(band.left(), bottom ? band.bottom() - 1.0 : band.top(), band.width(), 1.0);
    layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
    layer.fillRect(strip, accentAcross(band, palette, b));
}

void sideFade(QPainter& layer, const QRectF& band, const QRectF& grown) {
    const double width = band.width();
    // The fade takes 30% of the width, at most 96 px: a 200 px band uses 60 px and stops 0.3 and
    // 0.7, a 1000 px band 0.096 and 0.904. Staying below half keeps the two middle stops from
    // crossing.
    const double f = std::min(0.3 * width, 96.0);
    QLinearGradient fade(QPointF(band.left(), band.center().y()), QPointF(band.right(), band.center().y()));
    fade.setColorAt(0.0, white(0.0));
    fade.setColorAt(f / width, white(1.0));
    fade.setColorAt(1.0 - f / width, white(1.0));
    fade.setColorAt(1.0, white(0.0));
    layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    layer.fillRect(grown, fade);
}

void paintBand(QPainter& painter, const QRectF& rect, const TessarynPalette& palette, SurfaceLightEdge edge,
               double depth) {
    const QRectF band = bandOf(rect, edge, depth);
    // Also keeps sideFade from dividing by a zero width.
    if (band.isEmpty()) return;
    // The save layer: an image covering the band's whole pixels, drawn back once composed.
    const QRect pixels = band.toAlignedRect();
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is drawn. A separate layer is needed
        // because DestinationIn on the target would also fade what was painted there earlier.
        QPainter layer(&image);
        layer.setRenderHint(QPainter::Antialiasing);
        // Lets the steps below use the surface's coordinates although the image starts at 0,0.
        layer.translate(-pixels.topLeft());
        layer.setClipRect(band);
        // The fades fill one pixel beyond the band, since a pixel only partly covered by the fill
        // would keep some of its old strength. The clip still holds the result to the band.
        const QRectF grown = band.adjusted(-1.0, -1.0, 1.0, 1.0);
        const bool bottom = edge == SurfaceLightEdge::bottom;
        const bool dark = palette.isDark();
        layer.fillRect(band, accentAcross(band, palette, 1.0));
        fadeFromEdge(layer, band, grown, bottom, bottom ? (dark ? 0.16 : 0.17) : (dark ? 0.10 : 0.11));
        // Drawn after the edge fade so that it keeps its own strength, and before the side fade so
        // that its ends soften too.
        edgeLine(layer, band, palette, bottom, bottom ? (dark ? 0.40 : 0.46) : (dark ? 0.28 : 0.32));
        sideFade(layer, band, grown);
    }
    painter.drawImage(pixels.topLeft(), image);
}

}  // namespace

double edgeLightDepth(SurfaceLightEdge edge, double h) {
    // Written as a negation so that NaN is also turned away.
    if (!(h > 0.0)) return 0.0;
    const double bottom = std::min(0.45 * h, 240.0);
    // The top band gives way to the bottom one, keeping 190 px between them. At h = 1000 the
    // bottom is 240 and the top 150; at 400 they are 180 and 30; at 300 the top is 0.
    const double depth =
        edge == SurfaceLightEdge::bottom ? bottom : std::min({0.28 * h, 150.0, std::max(0.0, h - bottom - 190.0)});
    return std::min(depth, h);
}

void paintSurfaceEdgeLight(QPainter& painter, const QRectF& rect, const TessarynPalette& palette) {
    paintSurfaceEdgeLight(painter, rect, palette, {SurfaceLightEdge::top, SurfaceLightEdge::bottom});
}

void paintSurfaceEdgeLight(QPainter& painter, const QRectF& rect, const TessarynPalette& palette,
                           const std::set<SurfaceLightEdge>& edges) {
    if (!(rect.width() > 0.0) || !(rect.height() > 0.0)) return;
    for (SurfaceLightEdge edge : edges) {
        const double depth = edgeLightDepth(edge, rect.height());
        if (depth > 0.0) paintBand(painter, rect, palette, edge, depth);
    }
}

SurfaceEdgeLightPainter::SurfaceEdgeLightPainter(TessarynPalette palette, std::set<SurfaceLightEdge> edges)
    : m_palette(std::move(palette)), m_edges(std::move(edges)) {}

void SurfaceEdgeLightPainter::paint(QPainter& painter, const QSizeF& size) const {
    paintSurfaceEdgeLight(painter, QRectF(QPointF(0.0, 0.0), size), m_palette, m_edges);
}

bool SurfaceEdgeLightPainter::shouldRepaint(const SurfaceEdgeLightPainter& old) const {
    return m_palette != old.m_palette || m_edges != old.m_edges;
}

}  // namespace vd
