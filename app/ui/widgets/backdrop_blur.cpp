#include "ui/widgets/backdrop_blur.h"

#include "ui/widgets/box_painting.h"

#include <QHash>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace vd {

namespace {
constexpr double kDownscale = 4.0;
bool g_grabbing = false;

// Paints, with painter mapped to container's coordinates, what of container lies under rect and
// behind self: the container itself, then its children bottom to top up to the one holding self.
// Returns false once self is reached, so that nothing in front of it is drawn.
bool renderBehind(QPainter& painter, QWidget& container, const QWidget& self, const QRect& rect) {
    if (&container == &self) return false;
    const QRect visible = rect & container.rect();
    if (!visible.isEmpty())
        container.render(&painter, visible.topLeft(), QRegion(visible), QWidget::DrawWindowBackground);
    for (QObject* object : container.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow()) continue;
        const bool holdsSelf = child == &self || child->isAncestorOf(&self);
        if (!holdsSelf && !child->isVisible()) continue;
        const QRect inChild = rect.translated(-child->pos()) & child->rect();
        if (!holdsSelf) {
            if (!inChild.isEmpty())
                child->render(&painter, child->pos() + inChild.topLeft(), QRegion(inChild),
                              QWidget::DrawWindowBackground | QWidget::DrawChildren);
            continue;
        }
        painter.save();
        painter.translate(child->pos());
        const bool goOn = renderBehind(painter, *child, self, rect.translated(-child->pos()));
        painter.restore();
        if (!goOn) return false;
        return false;  // children above the one holding self are in front of it
    }
    return true;
}

}  // namespace

bool BackdropBlur::isGrabbing() {
    return g_grabbing;
}

void BackdropBlur::paint(QPainter& painter, QWidget& self, const QRect& rect, double sigma, std::size_t paletteHash) {
    if (rect.isEmpty() || g_grabbing) return;
    QWidget* window = self.window();
    const QRect inWindow(self.mapTo(window, rect.topLeft()), rect.size());
    const QSize small(std::max(1, int(std::ceil(rect.width() / kDownscale))),
                      std::max(1, int(std::ceil(rect.height() / kDownscale))));
    QImage behind(small, QImage::Format_ARGB32_Premultiplied);
    behind.fill(Qt::transparent);
    {
        QPainter grab(&behind);
        grab.setRenderHint(QPainter::SmoothPixmapTransform);
        grab.scale(1.0 / kDownscale, 1.0 / kDownscale);
        grab.translate(-inWindow.topLeft());
        g_grabbing = true;
        renderBehind(grab, *window, self, inWindow);
        g_grabbing = false;
    }
    const std::size_t contentHash =
        qHashBits(behind.constBits(), std::size_t(behind.sizeInBytes()));  // a quarter-size image: cheap
    if (_blurred.isNull() || _size != rect.size() || _paletteHash != paletteHash || _contentHash != contentHash ||
        _sigma != sigma) {
        _blurred = gaussianBlurred(behind, sigma / kDownscale);
        _size = rect.size();
        _paletteHash = paletteHash;
        _contentHash = contentHash;
        _sigma = sigma;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect), _blurred, QRectF(_blurred.rect()));
    painter.restore();
}

}  // namespace vd
