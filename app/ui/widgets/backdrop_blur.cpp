#include "ui/widgets/backdrop_blur.h"

#include "ui/widgets/box_painting.h"

#include <QHash>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vd {

namespace {
constexpr double kDownscale = 4.0;
// What lies behind is rendered this far around a surface: one that slides by as much (a notice
// coming in) stays covered by its kept blur, and the blur's edge sees what lies past it.
constexpr int kCoverMargin = 16;
bool g_grabbing = false;

class Grabbing {
  public:
    Grabbing() { g_grabbing = true; }
    ~Grabbing() { g_grabbing = false; }
    Grabbing(const Grabbing&) = delete;
    Grabbing& operator=(const Grabbing&) = delete;
};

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
        renderBehind(painter, *child, self, rect.translated(-child->pos()));
        painter.restore();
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
    _wanted = {rect, sigma, paletteHash};
    QWidget* window = self.window();
    const QPoint origin = self.mapTo(window, QPoint(0, 0));
    const QRect inWindow = QRect(origin + rect.topLeft(), rect.size()) & window->rect();
    if (inWindow.isEmpty()) return;
    if (covers(inWindow, _wanted))
        refreshLater(self);
    else
        render(self, _wanted);
    if (_blurred.isNull()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(_covered.translated(-origin)), _blurred, QRectF(_blurred.rect()));
    painter.restore();
}

bool BackdropBlur::covers(const QRect& inWindow, const Wanted& wanted) const {
    return !_blurred.isNull() && _sigma == wanted.sigma && _paletteHash == wanted.paletteHash &&
           _covered.contains(inWindow);
}

bool BackdropBlur::render(QWidget& self, const Wanted& wanted) {
    QWidget* window = self.window();
    const QRect inWindow(self.mapTo(window, wanted.rect.topLeft()), wanted.rect.size());
    const QRect covered = inWindow.adjusted(-kCoverMargin, -kCoverMargin, kCoverMargin, kCoverMargin) & window->rect();
    if (covered.isEmpty()) return false;
    const QSize small(std::max(1, int(std::ceil(covered.width() / kDownscale))),
                      std::max(1, int(std::ceil(covered.height() / kDownscale))));
    QImage behind(small, QImage::Format_ARGB32_Premultiplied);
    behind.fill(Qt::transparent);
    {
        QPainter grab(&behind);
        grab.setRenderHint(QPainter::SmoothPixmapTransform);
        grab.scale(1.0 / kDownscale, 1.0 / kDownscale);
        grab.translate(-covered.topLeft());
        const Grabbing grabbing;
        renderBehind(grab, *window, self, covered);
    }
    ++_renders;
    _sinceRender.start();
    const std::size_t contentHash =
        qHashBits(behind.constBits(), std::size_t(behind.sizeInBytes()));  // a quarter-size image: cheap
    const bool same = !_blurred.isNull() && _covered.size() == covered.size() && _contentHash == contentHash &&
                      _sigma == wanted.sigma && _paletteHash == wanted.paletteHash;
    _covered = covered;
    if (same) return false;
    _blurred = gaussianBlurred(behind, wanted.sigma / kDownscale);
    _sigma = wanted.sigma;
    _paletteHash = wanted.paletteHash;
    _contentHash = contentHash;
    return true;
}

void BackdropBlur::refreshLater(QWidget& self) {
    if (_refreshPending) return;
    _refreshPending = true;
    const qint64 wait = std::max<qint64>(0, kBackdropRefreshMs - _sinceRender.elapsed());
    // Timed on self, so it never comes once self, and this blur with it, has gone.
    QTimer::singleShot(int(wait), &self, [this, widget = &self] { refresh(*widget); });
}

void BackdropBlur::refresh(QWidget& self) {
    _refreshPending = false;
    if (!self.isVisible() || _wanted.rect.isEmpty()) return;
    if (render(self, _wanted)) self.update(_wanted.rect);
}

}  // namespace vd
