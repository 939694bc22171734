/*
 * Keeps itself as large as its parent and draws the light bands from an image, rendered anew when
 * the palette or the size in device pixels changes.
 */
#include "ui/widgets/tessaryn_edge_light.h"

#include <QEvent>
#include "ui/widgets/box_painting.h"

#include <QPainter>

namespace vd {

// The parent is used at once and must not be null. Later size changes arrive through the event
// filter.
TessarynEdgeLight::TessarynEdgeLight(QWidget* parent, double radius) : QWidget(parent), _radius(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    parent->installEventFilter(this);
    setGeometry(parent->rect());
}

void TessarynEdgeLight::setPalette(const TessarynPalette& palette) {
    if (palette == _palette) return;
    _palette = palette;
    _dirty = true;
    update();
}

bool TessarynEdgeLight::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
}

void TessarynEdgeLight::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    // Compared in device pixels: 360 x 200 at a ratio of 1.5 needs 540 x 300, so moving to a
    // screen with another ratio also renews the image.
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (_dirty || _cache.size() != pixels) {
        // The bands are layers with masks: costly enough to paint once per size and palette.
        _cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter starts, so that drawing uses logical coordinates and rect() fits
        // the image.
        _cache.setDevicePixelRatio(dpr);
        _cache.fill(Qt::transparent);
        QPainter bands(&_cache);
        bands.setRenderHint(QPainter::Antialiasing);
        if (_radius > 0) bands.setClipPath(roundedBox(QRectF(rect()), _radius));
        SurfaceEdgeLightPainter(_palette, {SurfaceLightEdge::top, SurfaceLightEdge::bottom}).paint(bands, size());
        _dirty = false;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), _cache);
}

}  // namespace vd
